// The hash grid of segment or line edges: each edge index is entered in
// every cell its box touches, so a query only tests the edges of the cells
// it covers. Cells share buckets by hashing, so queries still test boxes;
// the visit stamps keep an edge from being tested twice by one query. Kept
// by the collector beside its edge vector.
#pragma once

#include "PatternEditor/Geometry/Edge.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Geometry/SegmentEdge.h"
#include "Simulation/Collision/Voxel.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

// Refresh every box with the padding; the mean of (width + height), the
// grid's cell size. 0 for no edges.
float AverageSegmentEdgeBoxExtent(std::vector<SegmentEdge>& edges, float padding);
float AverageEdgeBoxExtent(std::vector<LineEdge>& edges, float padding);

class EdgeVoxel : public Voxel {
public:
    // Cells offered per edge, and the room a cell grows by.
    static constexpr std::int32_t BUCKETS_PER_EDGE = 2;
    static constexpr std::uint32_t CELL_CAPACITY_BLOCK = 10;

    // Grid kind of an edge grid once built.
    std::int32_t GetContentKind() const { return m_built ? EdgeContent : Voxel::GetContentKind(); }

    // Sizes the table for the edges, refreshes their boxes with the
    // padding, takes the mean box extent as the cell size and builds.
    void Setup(std::vector<SegmentEdge>& edges, float padding);
    void Setup(std::vector<LineEdge>& edges, float padding);

    // Enter every edge by its current box; the table must be set up.
    void BuildFromSegmentEdges(const std::vector<SegmentEdge>& edges);
    void BuildFromLineEdges(const std::vector<LineEdge>& edges);

    // Calls visit(index) once for each edge whose box meets [min, max]. The
    // query number must grow from query to query (visit stamps start at -1).
    template <typename EdgeT, typename Visit>
    void ForEachEdgeInBox(
        std::vector<EdgeT>& edges, const vec2& min, const vec2& max, std::int32_t query, Visit visit) const;

private:
    template <typename EdgeT> void Build(const std::vector<EdgeT>& edges);
    template <typename EdgeT> void SetupFor(const std::vector<EdgeT>& edges, float cellSize);

    bool m_built = false;
};

template <typename EdgeT, typename Visit>
void EdgeVoxel::ForEachEdgeInBox(
    std::vector<EdgeT>& edges, const vec2& min, const vec2& max, std::int32_t query, Visit visit) const
{
    if (GetTableSize() == 0)
        return;
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GetCell2D(min, x0, y0);
    GetCell2D(max, x1, y1);
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            const std::uint32_t bucket = GetBucket2D(x, y);
            const std::uint32_t* entries = GetBucketEntries(bucket);
            for (std::uint32_t k = 0; k < GetBucketCount(bucket); ++k) {
                EdgeT& edge = edges[entries[k]];
                const float* box = edge.GetBox();
                if (box[0] > max.x || box[2] < min.x || box[1] > max.y || box[3] < min.y)
                    continue;
                if (edge.Visit(query))
                    visit(entries[k]);
            }
        }
    }
}

} // namespace Tandrel
