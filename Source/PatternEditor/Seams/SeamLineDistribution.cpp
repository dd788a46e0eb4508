// Sewing one side onto several: the source seam line is cut into pieces for
// the first seam lines of the pairs, and seam ends are pulled onto nearby
// ends of other seams. Distances are outline lengths (pattern-window units).
#include "PatternEditor/Seams/SeamLinePairList.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <vector>

namespace Tandrel {

namespace {

// Places on a shape's lines that seam ends are pulled onto: lines[i] with
// the local parameter parameters[i].
struct SnapPoints {
    std::vector<Line*> lines;
    std::vector<float> parameters;

    void Add(Line* line, float t)
    {
        lines.push_back(line);
        parameters.push_back(t);
    }
    void AddEnds(const SeamLine& seamLine)
    {
        Add(seamLine.GetStartLine(), seamLine.GetStartParameter());
        Add(seamLine.GetEndLine(), seamLine.GetEndParameter());
    }
};

// The fractions of the source at which pieces 0 .. count - 1 end: running
// sums of the lengths over their total, the last exactly 1. Lengths that
// sum to 0 cut equal pieces.
std::vector<float> PieceEndFractions(const std::vector<float>& lengths)
{
    float total = 0.0f;
    for (const float length : lengths)
        total += length;
    std::vector<float> fractions(lengths.size());
    float sum = 0.0f;
    for (std::size_t j = 0; j < lengths.size(); ++j) {
        sum += lengths[j];
        fractions[j] = total > 0.0f ? sum / total : static_cast<float>(j + 1) / static_cast<float>(lengths.size());
    }
    fractions.back() = 1.0f;
    return fractions;
}

} // namespace

void SeamLinePairList::DistributeSeam(
    const SeamLinePairList& allPairs, const SeamLine& source, bool excludeLast, float snapDistance)
{
    TD_CHECK(Size() >= 2);
    const std::size_t count = excludeLast ? Size() - 1 : Size();
    std::vector<float> lengths(count);
    for (std::size_t j = 0; j < count; ++j)
        lengths[j] = (*this)[j]->GetSecond().GetLength(false);
    const std::vector<float> fractions = PieceEndFractions(lengths);

    Shape2D* shape = source.GetShape();
    TD_CHECK(shape != nullptr);
    const LineList& lines = shape->GetLineList();
    // Taken before the first piece overwrites the first pair's seam line.
    const bool firstWasWholeLoop = (*this)[0]->GetFirst().IsWholeLoop(false);

    SnapPoints snap;
    snap.AddEnds(source);
    for (const SeamLinePair* pair : allPairs) {
        for (const SeamLine* side : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (side->GetShape() == shape)
                snap.AddEnds(*side);
        }
    }
    const bool snapping = snapDistance != 0.0f;
    const auto placeAt = [&](float position, bool snapIt, float& t) {
        Line* line = lines.LineAtOutlineParameter(position, t);
        if (snapIt && line != nullptr)
            lines.SnapParameter(snap.lines, snap.parameters, *line, t, snapDistance, false);
        return line;
    };

    float start = source.GetStartPosition(false);
    for (std::size_t j = 0; j < count; ++j) {
        const float end = source.GetPositionAt(fractions[j], false);
        float startT = 0.0f;
        float endT = 0.0f;
        Line* startLine = placeAt(start, j > 0 && snapping, startT);
        Line* endLine = placeAt(end, j + 1 < count && snapping, endT);

        SeamLinePair& pair = *(*this)[j];
        SeamLine& piece = pair.GetFirst();
        piece.Setup(shape, pair.GetSecond().GetColour(), startLine, endLine, startT, endT, source.IsForward());
        // Coinciding ends read as the whole outline; only a first piece
        // that replaces a whole-loop seam keeps that meaning.
        if (piece.GetLength(false) == lines.GetTotalLength() && !(j == 0 && firstWasWholeLoop))
            piece.SetWholeLoopFlag(false);
        const bool tooShort = snapDistance > piece.GetLength(false);
        piece.SetErrorMark(tooShort);
        pair.GetSecond().SetErrorMark(tooShort);
        start = end;
    }
}

void SeamLinePairList::SnapSeamEnd(
    const SeamLine& seamLine, const LineList& lines, const Line& line, float& t, float distance, bool isStart) const
{
    SnapPoints snap;
    for (const SeamLinePair* pair : *this) {
        for (const SeamLine* side : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (side == &seamLine) {
                if (isStart)
                    snap.Add(side->GetEndLine(), side->GetEndParameter());
                else
                    snap.Add(side->GetStartLine(), side->GetStartParameter());
            } else if (side->GetShape() == seamLine.GetShape()) {
                snap.AddEnds(*side);
            }
        }
    }
    lines.SnapParameter(snap.lines, snap.parameters, line, t, distance, true);
}

void SeamLinePairList::SnapSeamEnds(SeamLine& seamLine, float distance)
{
    Shape2D* shape = seamLine.GetShape();
    if (shape == nullptr || seamLine.GetStartLine() == nullptr || seamLine.GetEndLine() == nullptr)
        return;
    const LineList& lines = shape->GetLineList();
    float startT = seamLine.GetStartParameter();
    SnapSeamEnd(seamLine, lines, *seamLine.GetStartLine(), startT, distance, true);
    // Set keeps the colour and the flags of the seam line.
    seamLine.Set(shape, seamLine.GetStartLine(), seamLine.GetEndLine(), startT, seamLine.GetEndParameter(),
        seamLine.IsForward());
    float endT = seamLine.GetEndParameter();
    SnapSeamEnd(seamLine, lines, *seamLine.GetEndLine(), endT, distance, false);
    seamLine.Set(shape, seamLine.GetStartLine(), seamLine.GetEndLine(), seamLine.GetStartParameter(), endT,
        seamLine.IsForward());
    seamLine.NormaliseEnds();
}

void SeamLinePairList::SnapAllSeamEnds(float distance)
{
    for (SeamLinePair* pair : *this) {
        SnapSeamEnds(pair->GetFirst(), distance);
        SnapSeamEnds(pair->GetSecond(), distance);
    }
}

} // namespace Tandrel
