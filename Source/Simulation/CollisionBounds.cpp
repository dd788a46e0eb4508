// Static and swept boxes of the collision-aware mesh and the grid builders
// of the broad phase.
#include "Simulation/InteractiveMesh.h"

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

void ResetBox(float* box)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::numeric_limits<float>::max();
        box[axis + 3] = -std::numeric_limits<float>::max();
    }
}

void GrowBox(float* box, const vec3& p)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::min(box[axis], p[axis]);
        box[axis + 3] = std::max(box[axis + 3], p[axis]);
    }
}

void PadBox(float* box, float h)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] -= h;
        box[axis + 3] += h;
    }
}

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

void InteractiveMesh::UpdateVertexBoxes(float margin)
{
    const size_t count = m_VertexRecords.size();
    for (size_t i = 0; i < count; ++i) {
        InteractiveVertex& vertex = m_VertexRecords[i];
        if (!vertex.IsPresent())
            continue;
        ResetBox(vertex.m_Box);
        GrowBox(vertex.m_Box, m_Positions[i]);
        PadBox(vertex.m_Box, margin + vertex.m_Thickness);
    }
}

void InteractiveMesh::UpdateEdgeBoxes(float margin)
{
    for (InteractiveEdge& edge : m_EdgeRecords) {
        if (!edge.IsPresent())
            continue;
        ResetBox(edge.m_Box);
        GrowBox(edge.m_Box, m_Positions[edge.m_First]);
        GrowBox(edge.m_Box, m_Positions[edge.m_Second]);
        PadBox(edge.m_Box, margin + edge.m_Thickness);
    }
}

void InteractiveMesh::UpdateTriangleBoxes(float margin, float& meanSize)
{
    double sum = 0.0;
    uint32_t updated = 0;
    const size_t count = m_TriangleRecords.size();
    for (size_t t = 0; t < count; ++t) {
        InteractiveTriangle& triangle = m_TriangleRecords[t];
        if (!triangle.IsPresent())
            continue;
        ResetBox(triangle.m_Box);
        for (int k = 0; k < 3; ++k)
            GrowBox(triangle.m_Box, m_Positions[m_Indices[3 * t + k]]);
        PadBox(triangle.m_Box, margin + triangle.m_Thickness);
        sum += BoxSize(triangle.m_Box);
        ++updated;
    }
    meanSize = MeanSize(sum, updated);
}

void InteractiveMesh::UpdateSweptVertexBoxes(float margin)
{
    const int64_t count = static_cast<int64_t>(m_VertexRecords.size());
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < count; ++i) {
        InteractiveVertex& vertex = m_VertexRecords[i];
        if (!vertex.IsPresent())
            continue;
        ResetBox(vertex.m_Box);
        GrowBox(vertex.m_Box, m_Positions[i]);
        GrowBox(vertex.m_Box, m_PreviousPositions[i]);
        PadBox(vertex.m_Box, margin);
    }
}

void InteractiveMesh::UpdateSweptVertexBoxesThick(float margin)
{
    const int64_t count = static_cast<int64_t>(m_VertexRecords.size());
#pragma omp parallel for schedule(static)
    for (int64_t i = 0; i < count; ++i) {
        InteractiveVertex& vertex = m_VertexRecords[i];
        if (!vertex.IsPresent())
            continue;
        ResetBox(vertex.m_Box);
        GrowBox(vertex.m_Box, m_Positions[i]);
        GrowBox(vertex.m_Box, m_PreviousPositions[i]);
        PadBox(vertex.m_Box, margin + vertex.m_Thickness);
    }
}

void InteractiveMesh::UpdateSweptEdgeBoxes(float margin, float& meanSize)
{
    double sum = 0.0;
    uint32_t updated = 0;
    for (InteractiveEdge& edge : m_EdgeRecords) {
        if (!edge.IsPresent())
            continue;
        ResetBox(edge.m_Box);
        for (uint32_t vertex : {edge.m_First, edge.m_Second}) {
            GrowBox(edge.m_Box, m_Positions[vertex]);
            GrowBox(edge.m_Box, m_PreviousPositions[vertex]);
        }
        PadBox(edge.m_Box, margin);
        sum += BoxSize(edge.m_Box);
        ++updated;
    }
    meanSize = MeanSize(sum, updated);
}

void InteractiveMesh::UpdateSweptTriangleBoxes(float margin, float& meanSize)
{
    const int64_t count = static_cast<int64_t>(m_TriangleRecords.size());
    uint32_t updated = 0;
    float sum = 0.0f;
#pragma omp parallel for schedule(static) reduction(+ : updated, sum)
    for (int64_t t = 0; t < count; ++t) {
        InteractiveTriangle& triangle = m_TriangleRecords[t];
        if (!triangle.IsPresent())
            continue;
        ResetBox(triangle.m_Box);
        for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = m_Indices[3 * t + k];
            GrowBox(triangle.m_Box, m_Positions[vertex]);
            GrowBox(triangle.m_Box, m_PreviousPositions[vertex]);
        }
        PadBox(triangle.m_Box, margin);
        sum += BoxSize(triangle.m_Box);
        ++updated;
    }
    meanSize = MeanSize(sum, updated);
}

void InteractiveMesh::UpdateSweptTriangleBoxesThick(float margin)
{
    const int64_t count = static_cast<int64_t>(m_TriangleRecords.size());
#pragma omp parallel for schedule(static)
    for (int64_t t = 0; t < count; ++t) {
        InteractiveTriangle& triangle = m_TriangleRecords[t];
        if (!triangle.IsPresent())
            continue;
        ResetBox(triangle.m_Box);
        for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = m_Indices[3 * t + k];
            GrowBox(triangle.m_Box, m_Positions[vertex]);
            GrowBox(triangle.m_Box, m_PreviousPositions[vertex]);
        }
        PadBox(triangle.m_Box, margin + triangle.m_Thickness);
    }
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

namespace {

void BuildEdgeGrid(Voxel& grid, const std::vector<InteractiveEdge>& edges, const std::vector<vec3>& positions)
{
    std::vector<uint8_t> mask(edges.size(), 0);
    for (size_t j = 0; j < edges.size(); ++j) {
        const InteractiveEdge& edge = edges[j];
        const float length = (positions[edge.m_Second] - positions[edge.m_First]).Length();
        mask[j] = edge.IsPresent() && length >= MinGridEdgeLength ? 1 : 0;
    }
    grid.BuildEdges(static_cast<uint32_t>(edges.size()), edges.data(), mask.data());
}

} // namespace

void InteractiveMesh::BuildEdgeCollisionGrid()
{
    float mean = 0.0f;
    UpdateSweptEdgeBoxes(GridMargin, mean);
    m_EdgeGrid.SetCellSize(2.0f * mean);
    BuildEdgeGrid(m_EdgeGrid, m_EdgeRecords, m_Positions);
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
    BuildEdgeGrid(m_IntersectionGrid, m_EdgeRecords, m_Positions);
}

} // namespace Tandrel
