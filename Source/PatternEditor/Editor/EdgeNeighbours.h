// Neighbourhood queries on the edge lists of the cloth build: the points of
// connected line edges around a line end, the vertices around an end of a
// segment edge, and the attachment of a loose vertex to another edge.
// Edges are indexed by their position in the list.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Geometry/EdgeVoxel.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/SegmentEdge.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Tandrel {

class SeamLinePair;
class UBP;

// The edge indices in the bucket of the point's cell, in the order the grid
// received them; edges of cells sharing the bucket are included.
std::span<const std::uint32_t> EdgesAtPoint(const EdgeVoxel& grid, const vec2& p);

// The k-th segments of the two collected sides of the pair lie in one set.
bool AreSidesMatched(const SeamLinePair& pair);

// The pattern's outline, its holes, then its other internal shapes, each
// with whether it bounds the cloth: the order the cloth build numbers its
// edges in.
template <typename Visit> void ForEachShapeInEdgeOrder(Pattern& pattern, Visit visit)
{
    visit(static_cast<Shape2D&>(pattern), true);
    for (Shape2D* shape : pattern.GetInternalShapes()) {
        if (shape->IsHole())
            visit(*shape, true);
    }
    for (Shape2D* shape : pattern.GetInternalShapes()) {
        if (!shape->IsHole())
            visit(*shape, false);
    }
}

// atStart false: the start of edge i. atStart true: the start of edge i - 1
// when that edge ends where edge i starts; else not found and (0, 0).
vec2 PreviousConnectedEdgePoint(const std::vector<LineEdge>& edges, std::size_t i, bool atStart, bool& found);
// atStart true: the end of edge i. atStart false: the end of edge i + 1
// when it starts where edge i ends; else not found and (0, 0).
vec2 NextConnectedEdgePoint(const std::vector<LineEdge>& edges, std::size_t i, bool atStart, bool& found);

// The vertex (root) before the end of edge i under test: for its start the
// previous edge's start vertex, for its end its own start vertex. Null when
// there is no previous edge.
UBP* SegmentEdgeStartUBP(const std::vector<SegmentEdge>& edges, std::size_t i, bool atStart);
// The vertex after it: for the start the edge's own end vertex, for the end
// the next edge's end vertex; null without a next edge.
UBP* SegmentEdgeEndUBP(const std::vector<SegmentEdge>& edges, std::size_t i, bool atStart);
// An end vertex of edge a is one of the two neighbours of that end of b.
bool SegmentEdgesShareUBP(const std::vector<SegmentEdge>& edges, std::size_t a, std::size_t b, bool atStart);
// The vertex at that end of edge i is at least as near to x as the other
// vertex of the edge and, across an adjacent neighbour edge on that side,
// as that edge's far vertex. True for an empty list.
bool SegmentEdgeEndDistanceCheck(const std::vector<SegmentEdge>& edges, std::size_t i, bool atStart, const vec2& x);

// Attaches the vertex at one end of edges[source] to edges[target] at p:
// an existing vertex of the pattern within the radius along the target is
// reused, else one is created there. patternSide picks which of the two
// becomes the root; merged flags the attached vertex. Two vertices that
// both lie on patterns are never joined.
void BuildUBPOnSegmentLists(Pattern* pattern, const vec2& p, float radius, std::vector<SegmentEdge>& edges,
    std::size_t target, std::size_t source, bool useStart, bool patternSide, bool merged);

} // namespace Tandrel
