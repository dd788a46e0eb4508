#include "PatternEditor/Editor/EdgeNeighbours.h"

#include "Common/GeometricTests.h"
#include "Ingredient/Scene/Element.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"

namespace Tandrel {

namespace {
// Edges are connected when the earlier one ends at the later one's start
// (the same point record).
bool Connected(const LineEdge& earlier, const LineEdge& later)
{
    return earlier.GetEndSample() == later.GetStartSample();
}

UBP* StartRoot(const SegmentEdge& edge)
{
    return edge.GetStartEntry()->GetRootUBP();
}

UBP* EndRoot(const SegmentEdge& edge)
{
    return edge.GetEndEntry()->GetRootUBP();
}

bool OnPattern(const UBP* vertex)
{
    return vertex && vertex->GetShape() && vertex->GetShape()->GetType() == ElementType2DPattern;
}

// Joins the two groups under the root of into.
void MergeRoots(UBP* from, UBP* into)
{
    UBP* a = from->FindRoot();
    UBP* b = into->FindRoot();
    if (a != b)
        a->MergeInto(b);
}
} // namespace

std::span<const std::uint32_t> EdgesAtPoint(const EdgeVoxel& grid, const vec2& p)
{
    if (grid.GetTableSize() == 0)
        return {};
    std::int32_t x = 0, y = 0;
    grid.GetCell2D(p, x, y);
    const std::uint32_t bucket = grid.GetBucket2D(x, y);
    return {grid.GetBucketEntries(bucket), grid.GetBucketCount(bucket)};
}

bool AreSidesMatched(const SeamLinePair& pair)
{
    const std::vector<Segment*>& a = pair.GetFirst().GetSegments();
    const std::vector<Segment*>& b = pair.GetSecond().GetSegments();
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k]->GetSet() != b[k]->GetSet())
            return false;
    }
    return true;
}

vec2 PreviousConnectedEdgePoint(const std::vector<LineEdge>& edges, std::size_t i, bool atStart, bool& found)
{
    found = true;
    if (!atStart)
        return edges[i].GetStart();
    if (i > 0 && Connected(edges[i - 1], edges[i]))
        return edges[i - 1].GetStart();
    found = false;
    return vec2(0.0f, 0.0f);
}

vec2 NextConnectedEdgePoint(const std::vector<LineEdge>& edges, std::size_t i, bool atStart, bool& found)
{
    found = true;
    if (atStart)
        return edges[i].GetEnd();
    if (i + 1 < edges.size() && Connected(edges[i], edges[i + 1]))
        return edges[i + 1].GetEnd();
    found = false;
    return vec2(0.0f, 0.0f);
}

UBP* SegmentEdgeStartUBP(const std::vector<SegmentEdge>& edges, std::size_t i, bool atStart)
{
    if (!atStart)
        return StartRoot(edges[i]);
    const std::int32_t previous = edges[i].GetPreviousEdge();
    return previous < 0 ? nullptr : StartRoot(edges[static_cast<std::size_t>(previous)]);
}

UBP* SegmentEdgeEndUBP(const std::vector<SegmentEdge>& edges, std::size_t i, bool atStart)
{
    if (atStart)
        return EndRoot(edges[i]);
    const std::int32_t next = edges[i].GetNextEdge();
    return next < 0 ? nullptr : EndRoot(edges[static_cast<std::size_t>(next)]);
}

bool SegmentEdgesShareUBP(const std::vector<SegmentEdge>& edges, std::size_t a, std::size_t b, bool atStart)
{
    const UBP* before = SegmentEdgeStartUBP(edges, b, atStart);
    const UBP* after = SegmentEdgeEndUBP(edges, b, atStart);
    for (const UBP* vertex : {StartRoot(edges[a]), EndRoot(edges[a])}) {
        if (vertex && (vertex == before || vertex == after))
            return true;
    }
    return false;
}

bool SegmentEdgeEndDistanceCheck(const std::vector<SegmentEdge>& edges, std::size_t i, bool atStart, const vec2& x)
{
    if (edges.empty())
        return true;
    const SegmentEdge& edge = edges[i];
    const vec2 own = atStart ? edge.GetStart() : edge.GetEnd();
    const vec2 other = atStart ? edge.GetEnd() : edge.GetStart();
    const float d = Distance2D(x, own);
    if (Distance2D(x, other) < d)
        return false;
    const bool hasNeighbour = atStart ? i > 0 : i + 1 < edges.size();
    if (!hasNeighbour)
        return true;
    const SegmentEdge& neighbour = edges[atStart ? i - 1 : i + 1];
    if (!edge.IsAdjacent(neighbour))
        return true;
    const vec2 far = atStart ? neighbour.GetStart() : neighbour.GetEnd();
    return !(Distance2D(x, far) < d);
}

void BuildUBPOnSegmentLists(Pattern* pattern, const vec2& p, float radius, std::vector<SegmentEdge>& edges,
    std::size_t target, std::size_t source, bool useStart, bool patternSide, bool merged)
{
    SegmentEdge& edge = edges[target];
    const SegmentEdge& from = edges[source];
    UBPOnSegment* entry = useStart ? from.GetStartEntry() : from.GetEndEntry();
    UBP* u = entry->GetRootUBP();
    UBP* own = entry->GetVertex();
    UBPList& vertices = pattern->GetPatternVertices();

    UBP* candidate = nullptr;
    UBP* n = vertices.FindNearest(edge.GetSegment()->GetEntries(), p, radius, candidate);
    u->SetLinked(true);
    if (n)
        n->SetLinked(true);
    if (n == u) {
        n = nullptr;
    } else if (n) {
        if (candidate && candidate->IsConnectedTo(own))
            return;
        if ((OnPattern(u) && OnPattern(n)) || OnPattern(patternSide ? u : n))
            return;
    }
    if (!n) {
        if (OnPattern(u) && OnPattern(StartRoot(edge)) && OnPattern(EndRoot(edge)))
            return;
        if (patternSide && OnPattern(u))
            return;
        Shape2D* shape = edge.GetStartVertex()->GetShape();
        UBP trial(p, shape);
        trial.AttachToSegment(*edge.GetSegment());
        if (own->IsConnectedTo(&trial))
            return;
        n = vertices.CreateUBP(p, shape);
        n->AttachToSegment(*edge.GetSegment());
    }
    if (merged)
        n->SetMerged(true);
    if (patternSide)
        MergeRoots(u, n);
    else
        MergeRoots(n, u);
    edge.AddUBP(n);
}

} // namespace Tandrel
