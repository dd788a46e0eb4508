/*
 * Answers questions about a list of seam pairs and applies changes to both sides of each pair. The
 * queries scan in list order and stop at the first pair that settles the answer; those with
 * skipLast let QueriedCount set how far the scan goes. Add also enters the pair in the scene
 * library and counts a reference to it, while SnapAllSeamEnds pulls seam ends onto nearby line
 * ends.
 */
#include "PatternEditor/SeamLinePairList.h"

#include "Common/GeometricTests.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"

namespace Tandrel {

bool SeamLinePairList::AreAllValid() const
{
    // An empty list counts as not valid; the loop alone would report true for it.
    if (IsEmpty())
        return false;
    for (const SeamLinePair* pair : *this) {
        if (!pair->IsValid(false))
            return false;
    }
    return true;
}

bool SeamLinePairList::AnyTouchesLine(const Shape2D* shape, const Line* line, bool skipLast) const
{
    for (std::size_t i = 0; i < QueriedCount(skipLast); ++i) {
        const SeamLinePair& pair = *(*this)[i];
        if (pair.GetFirst().TouchesLine(shape, line) || pair.GetSecond().TouchesLine(shape, line))
            return true;
    }
    return false;
}

bool SeamLinePairList::AnyOverlaps(const SeamLine* seamLine, bool skipLast) const
{
    for (std::size_t i = 0; i < QueriedCount(skipLast); ++i) {
        const SeamLinePair& pair = *(*this)[i];
        if (pair.GetFirst().Overlaps(seamLine, false) || pair.GetSecond().Overlaps(seamLine, false))
            return true;
    }
    return false;
}

// Looks only at the second side of each pair, and the first valid one on the shape decides. When
// none matches, forward keeps the caller's value, so it may be used only after a true result.
bool SeamLinePairList::FindDirectionOnShape(const Shape2D* shape, bool& forward, bool skipLast) const
{
    for (std::size_t i = 0; i < QueriedCount(skipLast); ++i) {
        const SeamLine& second = (*this)[i]->GetSecond();
        if (second.IsValid(false) && second.GetShape() == shape) {
            forward = second.IsForward();
            return true;
        }
    }
    return false;
}

bool SeamLinePairList::HasMarkedSeam() const
{
    for (const SeamLinePair* pair : *this) {
        if (pair->GetFirst().GetErrorMark() || pair->GetSecond().GetErrorMark())
            return true;
    }
    return false;
}

// One matching side is enough, so a seam between two patterns changes with either of them.
void SeamLinePairList::SetPatternPairsFlag(const Pattern* pattern, bool active)
{
    for (SeamLinePair* pair : *this) {
        if (pair->GetFirst().GetPattern() == pattern || pair->GetSecond().GetPattern() == pattern)
            pair->SetActive(active);
    }
}

// Sides are compared by address, so null clears the flag on every side. The excepted side keeps
// the flag it had; it is not set here.
void SeamLinePairList::ClearPickFlagsExcept(const SeamLine* seamLine)
{
    for (SeamLinePair* pair : *this) {
        for (SeamLine* side : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (side != seamLine)
                side->SetPickFlag(false);
        }
    }
}

void SeamLinePairList::Add(SeamLinePair* pair)
{
    PushBack(pair);
    g_Library.AddSeamLinePair(pair);
    // Counts this list's hold on the pair, apart from its entry in the library.
    pair->AddReference();
}

} // namespace Tandrel

namespace Tandrel {

namespace {
// Onto the start (0) or the end (1) of the end's line when the end lies
// within the tolerance of it.
void SnapSeamEnd(SeamLine& seamLine, bool isStart, float tolerance)
{
    Line* line = isStart ? seamLine.GetStartLine() : seamLine.GetEndLine();
    if (!line || !seamLine.HasParametersInRange())
        return;
    const float t = isStart ? seamLine.GetStartParameter() : seamLine.GetEndParameter();
    const vec2 p = line->PointAtParameter(t);
    // With a tolerance of 3, an end 2 units from the line's start gets parameter 0. The start is
    // tried first, so an inner end within reach of both goes there. The tests on t skip an end
    // that already sits exactly on that line end.
    if (t != 0.0f && Distance2D(p, line->GetStart()->GetPosition()) <= tolerance)
        seamLine.SetEndPoint(isStart, line, 0.0f);
    else if (t != 1.0f && Distance2D(p, line->GetEnd()->GetPosition()) <= tolerance)
        seamLine.SetEndPoint(isStart, line, 1.0f);
}
} // namespace

void SeamLinePairList::SnapAllSeamEnds(float tolerance)
{
    for (SeamLinePair* pair : *this) {
        for (SeamLine* seamLine : {&pair->GetFirst(), &pair->GetSecond()}) {
            SnapSeamEnd(*seamLine, true, tolerance);
            SnapSeamEnd(*seamLine, false, tolerance);
        }
    }
}

} // namespace Tandrel
