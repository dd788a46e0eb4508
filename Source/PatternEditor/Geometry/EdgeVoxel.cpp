#include "PatternEditor/Geometry/EdgeVoxel.h"

namespace Tandrel {

namespace {

template <typename EdgeT> float AverageExtent(std::vector<EdgeT>& edges, float padding)
{
    if (edges.empty())
        return 0.0f;
    float sum = 0.0f;
    for (EdgeT& edge : edges) {
        edge.UpdateBounds(padding);
        sum += edge.GetBoxExtent();
    }
    return sum / static_cast<float>(edges.size());
}

} // namespace

float AverageSegmentEdgeBoxExtent(std::vector<SegmentEdge>& edges, float padding)
{
    return AverageExtent(edges, padding);
}

float AverageEdgeBoxExtent(std::vector<LineEdge>& edges, float padding)
{
    return AverageExtent(edges, padding);
}

template <typename EdgeT> void EdgeVoxel::SetupFor(const std::vector<EdgeT>& edges, float cellSize)
{
    Release();
    Initialize(BUCKETS_PER_EDGE * static_cast<std::int32_t>(edges.size()), CELL_CAPACITY_BLOCK);
    // A zero extent cannot happen for padded boxes; keep the cell size
    // positive for an empty vector all the same.
    SetCellSize(cellSize > 0.0f ? cellSize : 1.0f);
}

void EdgeVoxel::Setup(std::vector<SegmentEdge>& edges, float padding)
{
    SetupFor(edges, AverageSegmentEdgeBoxExtent(edges, padding));
    BuildFromSegmentEdges(edges);
}

void EdgeVoxel::Setup(std::vector<LineEdge>& edges, float padding)
{
    SetupFor(edges, AverageEdgeBoxExtent(edges, padding));
    BuildFromLineEdges(edges);
}

template <typename EdgeT> void EdgeVoxel::Build(const std::vector<EdgeT>& edges)
{
    m_built = true;
    if (GetTableSize() == 0)
        return;
    Build2D(edges, [](const EdgeT& edge) { return edge.GetBox(); });
}

void EdgeVoxel::BuildFromSegmentEdges(const std::vector<SegmentEdge>& edges)
{
    Build(edges);
}

void EdgeVoxel::BuildFromLineEdges(const std::vector<LineEdge>& edges)
{
    Build(edges);
}

} // namespace Tandrel
