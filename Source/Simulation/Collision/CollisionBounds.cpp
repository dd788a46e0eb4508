// Static and swept boxes of the collision-aware mesh, the grid builders and
// the hierarchy of the self-tests: the broad phase.
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Tandrel {

namespace {

// The mean box size when no box was recomputed.
constexpr float DefaultMeanBoxSize = 10.0f;
constexpr float GridMargin = 0.1f;
// Edges shorter than this stay out of the edge grids, mm.
constexpr float MinGridEdgeLength = 1e-5f;
constexpr int32_t GridCapacityStep = 40;

float BoxSize(const float* box)
{
    return (box[3] - box[0]) + (box[4] - box[1]) + (box[5] - box[2]);
}

float MeanSize(double sum, uint32_t count)
{
    return count == 0 ? DefaultMeanBoxSize : static_cast<float>(sum / (3.0 * count));
}

int32_t TwiceCount(size_t count)
{
    return static_cast<int32_t>(std::min<uint64_t>(2ull * count, INT32_MAX));
}

} // namespace

namespace {

// Fits the box of each present record; fitOne(i) fits record i's.
template <typename Record, typename FitOne>
void FitBoxes(const std::vector<Record>& records, ThreadChoice& choice, const FitOne& fitOne)
{
    const int64_t count = static_cast<int64_t>(records.size());
    const ThreadChoice::Run run(choice, ThreadLimit(), static_cast<double>(records.size()));
#pragma omp parallel for schedule(static) num_threads(run.Threads())
    for (int64_t i = 0; i < count; ++i) {
        if (records[i].IsPresent())
            fitOne(static_cast<uint32_t>(i));
    }
}

// Summed in order, so that the grid's cell size does not depend on the
// thread count.
template <typename Record> float MeanBoxSize(const std::vector<Record>& records)
{
    double sum = 0.0;
    uint32_t count = 0;
    for (const Record& record : records) {
        if (!record.IsPresent())
            continue;
        sum += BoxSize(record.m_Box);
        ++count;
    }
    return MeanSize(sum, count);
}

} // namespace

void InteractiveMesh::FitVertexBoxes(float margin, bool swept, bool thick)
{
    const CollisionHierarchy::BoxFit fit {margin, swept, thick};
    FitBoxes(m_VertexRecords, m_CollisionThreads[VertexBoxRegion], [&](uint32_t i) { FitVertexBox(i, fit); });
}

void InteractiveMesh::FitEdgeBoxes(float margin, bool swept, bool thick)
{
    const CollisionHierarchy::BoxFit fit {margin, swept, thick};
    FitBoxes(m_EdgeRecords, m_CollisionThreads[EdgeBoxRegion], [&](uint32_t e) { FitEdgeBox(e, fit); });
}

void InteractiveMesh::FitTriangleBoxes(float margin, bool swept, bool thick)
{
    const CollisionHierarchy::BoxFit fit {margin, swept, thick};
    FitBoxes(m_TriangleRecords, m_CollisionThreads[TriangleBoxRegion], [&](uint32_t t) { FitTriangleBox(t, fit); });
}

void InteractiveMesh::UpdateVertexBoxes(float margin)
{
    FitVertexBoxes(margin, false, true);
}

void InteractiveMesh::UpdateEdgeBoxes(float margin)
{
    FitEdgeBoxes(margin, false, true);
}

void InteractiveMesh::UpdateTriangleBoxes(float margin, float& meanSize)
{
    FitTriangleBoxes(margin, false, true);
    meanSize = MeanBoxSize(m_TriangleRecords);
}

void InteractiveMesh::UpdateSweptVertexBoxes(float margin)
{
    FitVertexBoxes(margin, true, false);
}

void InteractiveMesh::UpdateSweptVertexBoxesThick(float margin)
{
    FitVertexBoxes(margin, true, true);
}

void InteractiveMesh::UpdateSweptEdgeBoxes(float margin, float& meanSize)
{
    FitEdgeBoxes(margin, true, false);
    meanSize = MeanBoxSize(m_EdgeRecords);
}

void InteractiveMesh::UpdateSweptTriangleBoxes(float margin, float& meanSize)
{
    FitTriangleBoxes(margin, true, false);
    meanSize = MeanBoxSize(m_TriangleRecords);
}

void InteractiveMesh::UpdateSweptTriangleBoxesThick(float margin)
{
    FitTriangleBoxes(margin, true, true);
}

void InteractiveMesh::BuildCollisionGrid(int32_t kind, int32_t* triangleMask)
{
    float mean = 0.0f;
    UpdateSweptTriangleBoxes(GridMargin, mean);
    m_VertexGrid.SetCellSize(2.0f * mean);
    const uint32_t triangleCount = static_cast<uint32_t>(m_TriangleRecords.size());
    if (kind == Voxel::VertexContent) {
        UpdateSweptVertexBoxes(GridMargin);
        m_VertexGrid.BuildVertices(static_cast<uint32_t>(m_VertexRecords.size()), m_VertexRecords.data());
    } else if (kind == Voxel::TriangleContent && triangleMask) {
        for (uint32_t t = 0; t < triangleCount; ++t) {
            if (triangleMask[t] > 0)
                triangleMask[t] = m_TriangleRecords[t].IsPresent() ? 1 : 0;
        }
        m_VertexGrid.BuildTriangles(triangleCount, m_TriangleRecords.data(), triangleMask);
    } else if (kind == Voxel::TriangleContent) {
        m_VertexGrid.BuildMovingTriangles(triangleCount, m_TriangleRecords.data());
    }
}

void InteractiveMesh::BuildEdgeGrid(Voxel& grid)
{
    m_EdgeGridMask.resize(m_EdgeRecords.size());
    for (size_t j = 0; j < m_EdgeRecords.size(); ++j) {
        const InteractiveEdge& edge = m_EdgeRecords[j];
        const float length = (m_Positions[edge.m_Second] - m_Positions[edge.m_First]).Length();
        m_EdgeGridMask[j] = edge.IsPresent() && length >= MinGridEdgeLength ? 1 : 0;
    }
    grid.BuildEdges(static_cast<uint32_t>(m_EdgeRecords.size()), m_EdgeRecords.data(), m_EdgeGridMask.data());
}

void InteractiveMesh::BuildEdgeCollisionGrid()
{
    float mean = 0.0f;
    UpdateSweptEdgeBoxes(GridMargin, mean);
    m_EdgeGrid.SetCellSize(2.0f * mean);
    BuildEdgeGrid(m_EdgeGrid);
}

void InteractiveMesh::PrepareSelfTest(
    CollisionHierarchy::Pass pass, const uint8_t* edgeMask, const CollisionHierarchy::BoxFit& fit, bool sameMotion)
{
    if (!m_Hierarchy.Matches(m_CollisionTopology)) {
        m_Hierarchy.Build(*this);
        m_Hierarchy.SetVersion(m_CollisionTopology);
    }
    {
        const ThreadChoice::Run run(m_CollisionThreads[RefitRegion], ThreadLimit(), m_TriangleRecords.size());
        m_Hierarchy.Refit(*this, pass, edgeMask, fit, sameMotion, run.Threads());
    }
    const ThreadChoice::Run run(m_CollisionThreads[PairRegion], ThreadLimit(), m_TriangleRecords.size());
    m_Hierarchy.CollectPairs(*this, m_CullFlatRegions, m_LeafPairs, run.Threads());
}

void InteractiveMesh::PrefetchLeafPair(int64_t p) const
{
    if (p >= static_cast<int64_t>(m_LeafPairs.size()))
        return;
    const CollisionHierarchy::LeafPair pair = m_LeafPairs[static_cast<size_t>(p)];
    m_Hierarchy.PrefetchRecords(*this, pair.first);
    if (pair.second != pair.first)
        m_Hierarchy.PrefetchRecords(*this, pair.second);
}

void InteractiveMesh::BuildIntersectionGrid()
{
    // Nothing else sizes this grid; without a table it would stay empty.
    if (m_IntersectionGrid.GetTableSize() == 0 && !m_EdgeRecords.empty())
        m_IntersectionGrid.Initialize(TwiceCount(m_EdgeRecords.size()), GridCapacityStep);
    float mean = 0.0f;
    UpdateTriangleBoxes(GridMargin, mean);
    m_IntersectionGrid.SetCellSize(2.0f * mean);
    UpdateEdgeBoxes(GridMargin);
    BuildEdgeGrid(m_IntersectionGrid);
}

} // namespace Tandrel
