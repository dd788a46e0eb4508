#include "PatternEditor/Geometry/SegmentSet.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Geometry/UBPList.h"

#include <algorithm>
#include <cfloat>
#include <map>

namespace Tandrel {

namespace {

bool LiesOnOutline(const Segment& segment)
{
    return segment.GetShape() && IsPatternOrHole(*segment.GetShape());
}

// Strictly monotonic positions; true when they ascend. A single position
// counts as ascending.
bool CheckChainPositions(const std::vector<float>& positions)
{
    const bool ascending = positions.size() < 2 || positions.front() < positions.back();
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        if (ascending)
            TD_CHECK(positions[i] < positions[i + 1]);
        else
            TD_CHECK(positions[i] > positions[i + 1]);
    }
    return ascending;
}

// J = i + 1 for the last pair of neighbours that lie strictly on both
// sides of the position; 0 when none do.
std::size_t SearchSplitIndex(const std::vector<float>& positions, float position)
{
    std::size_t j = 0;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const float a = positions[i];
        const float b = positions[i + 1];
        if ((a < position && position < b) || (b < position && position < a))
            j = i + 1;
    }
    return j;
}

// Copies entries [first, last] of the source into the piece's list.
void CopyEntries(const UBPOnSegmentList& source, std::size_t first, std::size_t last, UBPOnSegmentList& target)
{
    for (std::size_t i = first; i <= last; ++i)
        target.PushBack(new UBPOnSegment(*source[i]));
}

// Deletes the owned entries outside [first, last].
void KeepEntries(UBPOnSegmentList& entries, std::size_t first, std::size_t last)
{
    for (std::size_t i = entries.Size(); i-- > last + 1;)
        entries.EraseAt(i);
    for (std::size_t i = first; i-- > 0;)
        entries.EraseAt(i);
}

UBP* CreateSplitVertex(Segment& segment, float cut)
{
    UBPList* vertices = PatternVertexList(segment.GetPattern());
    TD_CHECK(vertices != nullptr);
    return vertices->CreateUBP(segment.PointAtParameter(cut), segment.GetShape());
}

// The split vertex becomes entry j, between two entries that stay.
void InsertSplitEntry(UBPOnSegmentList& entries, std::size_t j, UBP& vertex, float cut, float chainPosition)
{
    TD_CHECK(j != 0);
    TD_CHECK(j < entries.Size());
    auto* entry = new UBPOnSegment(&vertex, true);
    entry->SetMeshPosition(cut);
    entry->SetChainPosition(chainPosition);
    entries.Insert(j, entry);
    vertex.SetOnBoundary(entries[j - 1]->GetRootUBP()->IsOnBoundary() && entries[j + 1]->GetRootUBP()->IsOnBoundary());
}

} // namespace

SegmentSet::SegmentSet(Segment* first)
{
    insert(first);
    first->SetSet(this);
}

SegmentSet::~SegmentSet()
{
    clear();
}

void SegmentSet::UnifyDivisionCounts()
{
    TD_CHECK(!empty());
    std::int32_t largest = 0;
    float shortest = FLT_MAX;
    for (const Segment* segment : *this) {
        largest = std::max(largest, segment->GetDivisionCount());
        shortest = std::min(shortest, segment->GetLength(false));
    }
    const std::int32_t count
        = shortest / static_cast<float>(largest + 1) < 1.0f ? static_cast<std::int32_t>(shortest) : largest;
    for (Segment* segment : *this)
        segment->SetDivisionCount(count);
}

bool SegmentSet::HasOutlineSegmentOf(const Pattern* pattern) const
{
    return std::any_of(begin(), end(),
        [&](const Segment* segment) { return segment->GetPattern() == pattern && LiesOnOutline(*segment); });
}

void SegmentSet::Merge(SegmentSet& target, SegmentSet& source, bool keepDirections)
{
    TD_CHECK(&target != &source);
    SegmentSet* link = target.empty() ? &target : (*target.begin())->GetSet();
    for (Segment* segment : source) {
        segment->SetSet(link);
        target.insert(segment);
        if (!keepDirections)
            segment->SetDirection(!segment->GetDirection());
    }
    static_cast<std::set<Segment*>&>(source) = target;
    const Segment* previous = nullptr;
    for (const Segment* segment : target) {
        if (previous)
            TD_CHECK(segment->GetEntries().Size() == previous->GetEntries().Size());
        previous = segment;
    }
}

bool SegmentSet::IsSplitRefused(bool pointDefined, bool search, const UBP* startVertex) const
{
    if (!pointDefined || !search || !startVertex || !startVertex->IsOnPatternOutline())
        return false;
    return std::any_of(begin(), end(), [](const Segment* segment) { return LiesOnOutline(*segment); });
}

SegmentSet* SegmentSet::Split(float fraction, float chainPosition, bool referenceDirection, bool pointDefined,
    bool search, bool entryOrientation, const std::vector<float>& chainPositions, UBP* startVertex)
{
    // Deciding the refusal first leaves every member untouched when it
    // comes, wherever the refused member sits in the set.
    if (IsSplitRefused(pointDefined, search, startVertex))
        return nullptr;

    SegmentSet* pieces = new SegmentSet();
    std::map<Pattern*, UBP*> splitVertices;
    if (startVertex && startVertex->GetShape())
        splitVertices[startVertex->GetShape()->GetPattern()] = startVertex;

    for (Segment* segment : *this) {
        const float u = segment->GetStartParameter(pointDefined);
        const float w = segment->GetEndParameter(pointDefined);
        const bool forward = referenceDirection == segment->GetDirection();
        const float cut = forward ? u + (w - u) * fraction : u + (w - u) * (1.0f - fraction);
        const float length = segment->GetLength(false);
        const float density = length > 0.0f ? static_cast<float>(segment->GetDivisionCount()) / length : 0.0f;

        Segment* piece = new Segment(forward ? cut : u, forward ? w : cut, segment->GetDirection(),
            segment->GetPattern(), segment->GetShape(), pieces, pointDefined, segment->IsExcluded(), density);

        if (pointDefined) {
            piece->SetLine(segment->GetLine());
            UBPOnSegmentList& entries = segment->GetEntries();
            const bool sameOrientation = entryOrientation == segment->GetDirection();
            std::size_t j = 0;
            if (search) {
                CheckChainPositions(chainPositions);
                j = SearchSplitIndex(chainPositions, chainPosition);
                if (!sameOrientation)
                    j = entries.Size() - j;
                UBP* vertex = nullptr;
                if (startVertex) {
                    UBP*& entered = splitVertices[segment->GetPattern()];
                    if (!entered)
                        entered = CreateSplitVertex(*segment, cut);
                    vertex = entered;
                } else {
                    vertex = CreateSplitVertex(*segment, cut);
                }
                vertex->SetFixed(true);
                vertex->SetExcluded(segment->IsExcluded());
                InsertSplitEntry(entries, j, *vertex, cut, chainPosition);
            } else {
                const auto found = std::find(chainPositions.begin(), chainPositions.end(), chainPosition);
                TD_CHECK(found != chainPositions.end());
                j = static_cast<std::size_t>(found - chainPositions.begin());
                if (!sameOrientation)
                    j = entries.Size() - j - 1;
                TD_CHECK(j != 0);
                TD_CHECK(j + 1 < entries.Size());
            }
            entries.Renumber();
            const bool ascending = chainPositions.size() < 2 || chainPositions.front() < chainPositions.back();
            if (ascending == sameOrientation) {
                CopyEntries(entries, j, entries.Size() - 1, piece->GetEntries());
                KeepEntries(entries, 0, j);
            } else {
                CopyEntries(entries, 0, j, piece->GetEntries());
                KeepEntries(entries, j, entries.Size() - 1);
            }
        }

        pieces->insert(piece);
        std::vector<Segment*>& outline = segment->GetShape()->GetSegments();
        const auto at = std::find(outline.begin(), outline.end(), segment);
        TD_CHECK(at != outline.end());
        outline.insert(forward ? at + 1 : at, piece);
        if (forward)
            segment->SetEndParameter(cut, pointDefined);
        else
            segment->SetStartParameter(cut, pointDefined);
        if (!pointDefined)
            segment->SetDivisionCount(static_cast<std::int32_t>(segment->GetLength(false) * density));
    }

    const Segment* previous = nullptr;
    for (const Segment* segment : *this) {
        if (previous)
            TD_CHECK(segment->GetEntries().Size() == previous->GetEntries().Size());
        previous = segment;
    }
    return pieces;
}

} // namespace Tandrel
