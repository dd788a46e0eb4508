#include "Common/GeometricTests.h"
#include "PatternEditor/Patterns/MeshLookup.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <cfloat>

namespace Tandrel {

namespace {

constexpr std::int32_t LOOKUP_CELLS_PER_TRIANGLE = 2;
constexpr std::uint32_t LOOKUP_ENTRIES_PER_CELL = 10;
constexpr float BOX_GROWTH = 1.0f;
// Barycentric weights down to this still count as inside: vertices on the
// old outline land inside despite rounding.
constexpr float INSIDE_TOLERANCE = -0.01f;
// The half sides of the widening searches: the first is twice this, and
// each further one doubles.
constexpr float FIRST_WIDENING_HALF = 75.0f;
constexpr int WIDENING_COUNT = 4;

bool BoxContains(const float* box, const vec2& p, float margin)
{
    return p.x >= box[0] - margin && p.y >= box[1] - margin && p.x <= box[2] + margin && p.y <= box[3] + margin;
}

bool Weights(const std::vector<vec2>& points, const MeshLookupTriangle& triangle, const vec2& p, vec3& weights)
{
    return Barycentric2D(points[triangle.m_A], points[triangle.m_B], points[triangle.m_C], p, weights);
}

vec3 Weighted(const vec3* positions, const MeshLookupTriangle& triangle, const vec3& w)
{
    return w.x * positions[triangle.m_A] + w.y * positions[triangle.m_B] + w.z * positions[triangle.m_C];
}

// Searches 1 and 2 of the carry-over; -1 when neither finds a triangle.
class CarryOverSearch {
public:
    CarryOverSearch(const vec3* positions, const std::vector<vec2>& points, std::vector<MeshLookupTriangle>& triangles,
        const Voxel& grid)
        : m_Positions(positions)
        , m_Points(points)
        , m_Triangles(triangles)
        , m_Grid(grid)
    {
    }

    bool OwnCell(std::int32_t stamp, const vec2& p, vec3& position)
    {
        std::int32_t candidate = -1;
        bool inside = false;
        WalkGridCells2D(m_Grid, p, p, [&](std::uint32_t index) {
            MeshLookupTriangle& triangle = m_Triangles[index];
            if (inside || triangle.m_VisitStamp >= stamp)
                return;
            triangle.m_VisitStamp = stamp;
            vec3 w;
            if (!BoxContains(triangle.m_Box, p, 0.0f) || !Weights(m_Points, triangle, p, w))
                return;
            if (w.x > INSIDE_TOLERANCE && w.y > INSIDE_TOLERANCE && w.z > INSIDE_TOLERANCE) {
                position = Weighted(m_Positions, triangle, w);
                inside = true;
            } else {
                candidate = static_cast<std::int32_t>(index);
            }
        });
        if (!inside && candidate >= 0)
            position = Pattern::InterpolatePosition(m_Positions, m_Points, m_Triangles[candidate], p);
        return inside || candidate >= 0;
    }

    bool Widening(std::int32_t stamp, const vec2& p, vec3& position)
    {
        float best = FLT_MAX;
        std::int32_t candidate = -1;
        float half = FIRST_WIDENING_HALF;
        for (int round = 0; round < WIDENING_COUNT; ++round) {
            half *= 2.0f;
            const vec2 reach {half, half};
            WalkGridCells2D(m_Grid, p - reach, p + reach, [&](std::uint32_t index) {
                MeshLookupTriangle& triangle = m_Triangles[index];
                if (triangle.m_VisitStamp >= stamp || !BoxContains(triangle.m_Box, p, half))
                    return;
                triangle.m_VisitStamp = stamp;
                vec3 w;
                if (!Weights(m_Points, triangle, p, w))
                    return;
                const vec2 centroid
                    = (m_Points[triangle.m_A] + m_Points[triangle.m_B] + m_Points[triangle.m_C]) * (1.0f / 3.0f);
                const float distance = Distance2D(p, centroid);
                if (distance < best) {
                    best = distance;
                    candidate = static_cast<std::int32_t>(index);
                }
            });
            if (candidate >= 0) {
                position = Pattern::InterpolatePosition(m_Positions, m_Points, m_Triangles[candidate], p);
                return true;
            }
        }
        return false;
    }

    bool FirstUsable(const vec2& p, vec3& position) const
    {
        for (const MeshLookupTriangle& triangle : m_Triangles) {
            vec3 w;
            if (Weights(m_Points, triangle, p, w)) {
                position = Weighted(m_Positions, triangle, w);
                return true;
            }
        }
        return false;
    }

    // Every old triangle is degenerate: the old vertex nearest in 2D, so
    // that the vertex stays on the old cloth.
    vec3 NearestOldVertex(const vec2& p) const
    {
        float best = FLT_MAX;
        vec3 position {p.x, p.y, 0.0f};
        for (std::size_t i = 0; i < m_Points.size(); ++i) {
            const float distance = Distance2D(p, m_Points[i]);
            if (distance < best) {
                best = distance;
                position = m_Positions[i];
            }
        }
        return position;
    }

private:
    const vec3* m_Positions;
    const std::vector<vec2>& m_Points;
    std::vector<MeshLookupTriangle>& m_Triangles;
    const Voxel& m_Grid;
};

} // namespace

void Pattern::BuildMeshLookup(std::vector<vec2>& points, std::vector<MeshLookupTriangle>& triangles, Voxel& grid) const
{
    if (m_MeshVertexCount == 0 || m_MeshPoints2D == nullptr)
        return;
    grid.Release();
    grid.Initialize(LOOKUP_CELLS_PER_TRIANGLE * static_cast<std::int32_t>(m_TriangleCount), LOOKUP_ENTRIES_PER_CELL);
    points.assign(m_MeshPoints2D, m_MeshPoints2D + m_MeshVertexCount);
    triangles.clear();
    triangles.reserve(m_TriangleCount);
    for (std::uint32_t t = 0; t < m_TriangleCount; ++t) {
        MeshLookupTriangle triangle;
        triangle.m_A = m_TriangleIndices[3 * t];
        triangle.m_B = m_TriangleIndices[3 * t + 1];
        triangle.m_C = m_TriangleIndices[3 * t + 2];
        triangles.push_back(triangle);
    }
    grid.SetCellSize(ComputeTriangleBoxes(points, triangles));
    grid.Build2D(triangles, [](const MeshLookupTriangle& triangle) { return triangle.m_Box; });
}

void Pattern::BuildMeshLookup(MeshLookup& lookup) const
{
    BuildMeshLookup(lookup.m_Points, lookup.m_Triangles, lookup.m_Grid);
}

float Pattern::ComputeTriangleBoxes(const std::vector<vec2>& points, std::vector<MeshLookupTriangle>& triangles)
{
    float sides = 0.0f;
    for (MeshLookupTriangle& triangle : triangles) {
        const vec2& a = points[triangle.m_A];
        const vec2& b = points[triangle.m_B];
        const vec2& c = points[triangle.m_C];
        triangle.m_Box[0] = std::min({a.x, b.x, c.x}) - BOX_GROWTH;
        triangle.m_Box[1] = std::min({a.y, b.y, c.y}) - BOX_GROWTH;
        triangle.m_Box[2] = std::max({a.x, b.x, c.x}) + BOX_GROWTH;
        triangle.m_Box[3] = std::max({a.y, b.y, c.y}) + BOX_GROWTH;
        sides += (triangle.m_Box[2] - triangle.m_Box[0]) + (triangle.m_Box[3] - triangle.m_Box[1]);
    }
    // No triangles: any positive size serves the empty grid.
    if (triangles.empty())
        return 1.0f;
    return sides / static_cast<float>(2 * triangles.size());
}

void Pattern::CarryOverPositions(const vec3* oldPositions, const std::vector<vec2>& oldPoints,
    std::vector<MeshLookupTriangle>& oldTriangles, const Voxel& oldGrid)
{
    if (m_MeshVertexCount == 0 || m_MeshPoints2D == nullptr || oldPoints.empty())
        return;
    if (m_ParticlePositions == nullptr)
        m_ParticlePositions = new vec3[m_MeshVertexCount];
    for (MeshLookupTriangle& triangle : oldTriangles)
        triangle.m_VisitStamp = -1;
    CarryOverSearch search(oldPositions, oldPoints, oldTriangles, oldGrid);
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        const vec2& p = m_MeshPoints2D[i];
        const auto stamp = static_cast<std::int32_t>(i);
        vec3& position = m_ParticlePositions[i];
        if (!search.OwnCell(stamp, p, position) && !search.Widening(stamp, p, position)
            && !search.FirstUsable(p, position))
            position = search.NearestOldVertex(p);
    }
}

void Pattern::CarryOverPositions(const vec3* oldPositions, MeshLookup& oldLookup)
{
    CarryOverPositions(oldPositions, oldLookup.m_Points, oldLookup.m_Triangles, oldLookup.m_Grid);
}

vec3 Pattern::InterpolatePosition(
    const vec3* oldPositions, const std::vector<vec2>& oldPoints, const MeshLookupTriangle& triangle, const vec2& point)
{
    vec3 w;
    if (!Weights(oldPoints, triangle, point, w))
        return oldPositions[triangle.m_A];
    return Weighted(oldPositions, triangle, w);
}

} // namespace Tandrel
