#include "Simulation/Meshes/InteractiveMesh.h"

#include "Simulation/Collision/CollisionMeshes.h"

#include <gtest/gtest.h>

using Tandrel::InteractiveMesh;
using TandrelTest::BuildCollisionMesh;
using TandrelTest::DetectProximityOnItself;

namespace {

float PathWeight(const InteractiveMesh& mesh, const Tandrel::IntersectionPath& path)
{
    const auto& step = path.front();
    return mesh.m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Weight;
}

} // namespace

TEST(IntersectionPaths, NoCrossingsGiveNoPaths)
{
    InteractiveMesh mesh;
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    TandrelTest::AppendGrid(positions, indices, 2, 5.0f, 0.0f);
    TandrelTest::AppendGrid(positions, indices, 2, 5.0f, 1.0f);
    BuildCollisionMesh(mesh, positions, indices);
    DetectProximityOnItself(mesh);
    EXPECT_TRUE(mesh.m_IntersectionPaths.empty());
    for (const auto& vertex : mesh.m_VertexRecords)
        for (const auto& proximity : vertex.m_Proximities)
            EXPECT_FALSE(proximity.m_InsideIntersection);
}

TEST(IntersectionPaths, ClosedCurveGivesTwoClosedPathsOfWeightFive)
{
    // A pyramid poking up through a flat sheet crosses it along a closed
    // square.
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    TandrelTest::AppendGrid(positions, indices, 4, 2.5f, 0.0f);
    const uint32_t apex = static_cast<uint32_t>(positions.size());
    TandrelTest::AppendPyramid(positions, indices, {5.2f, 5.1f, 2.0f}, 3.0f, 4.0f);
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, positions, indices);
    DetectProximityOnItself(mesh);
    ASSERT_EQ(mesh.m_IntersectionPaths.size(), 2u);
    for (const auto& path : mesh.m_IntersectionPaths) {
        EXPECT_EQ(path.m_EndKinds[0], 0);
        EXPECT_FALSE(path.empty());
        for (const auto& step : path) {
            const auto& crossing = mesh.m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index];
            EXPECT_FLOAT_EQ(crossing.m_Weight, 5.0f);
            EXPECT_TRUE(crossing.m_Visited);
        }
    }
    // Every crossing lies on one of the two paths.
    size_t crossings = 0;
    for (const auto& triangle : mesh.m_TriangleRecords)
        crossings += triangle.m_Intersections.size();
    EXPECT_EQ(mesh.m_IntersectionPaths[0].size() + mesh.m_IntersectionPaths[1].size(), crossings);
    // The apex is close to the sheet vertices inside the curve, and those
    // proximities are known to lie inside the crossing.
    bool insideFound = false;
    for (const auto& proximity : mesh.m_VertexRecords[apex].m_Proximities)
        insideFound = insideFound || proximity.m_InsideIntersection;
    for (uint32_t v = 0; v < apex; ++v)
        for (const auto& proximity : mesh.m_VertexRecords[v].m_Proximities)
            insideFound = insideFound || proximity.m_InsideIntersection;
    EXPECT_TRUE(insideFound);
}

TEST(IntersectionPaths, StripThroughTheSheetEndsOnItsOwnBoundary)
{
    // An upright strip passes through the middle of a flat sheet; the
    // curve ends where the strip's bottom-to-top boundary edges cross it.
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    TandrelTest::AppendGrid(positions, indices, 4, 2.5f, 0.0f);
    const uint32_t b = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(),
        {{2.1f, 5.1f, -2}, {5.1f, 5.2f, -2}, {8.1f, 5.1f, -2}, {2.1f, 5.1f, 2}, {5.1f, 5.2f, 2}, {8.1f, 5.1f, 2}});
    indices.insert(indices.end(), {b, b + 1, b + 3, b + 3, b + 1, b + 4, b + 1, b + 2, b + 4, b + 4, b + 2, b + 5});
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, positions, indices);
    DetectProximityOnItself(mesh, false, false, true);
    ASSERT_EQ(mesh.m_IntersectionPaths.size(), 2u);
    const auto& first = mesh.m_IntersectionPaths[0];
    const auto& second = mesh.m_IntersectionPaths[1];
    // One path holds the sheet's triangles (ends 1, 1), the other the
    // strip's (ends 3, 3).
    const auto sortedEnds = [](const Tandrel::IntersectionPath& path) {
        return std::make_pair(
            std::min(path.m_EndKinds[0], path.m_EndKinds[1]), std::max(path.m_EndKinds[0], path.m_EndKinds[1]));
    };
    const auto a = sortedEnds(first);
    const auto c = sortedEnds(second);
    EXPECT_TRUE((a == std::make_pair(1, 1) && c == std::make_pair(3, 3))
        || (a == std::make_pair(3, 3) && c == std::make_pair(1, 1)));
    EXPECT_FLOAT_EQ(PathWeight(mesh, first), 5.0f);
    EXPECT_FLOAT_EQ(PathWeight(mesh, second), 5.0f);
}

TEST(IntersectionPaths, CrossingEdgesLoseTheirEdgeProximities)
{
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    TandrelTest::AppendPyramidThroughSheet(positions, indices);
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, positions, indices);
    DetectProximityOnItself(mesh);
    for (const auto& path : mesh.m_IntersectionPaths)
        for (const auto& step : path) {
            const uint32_t crossing = mesh.m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Edge;
            for (uint32_t e : mesh.m_TriangleRecords[step.m_Triangle].m_Edges)
                for (const auto& proximity : mesh.m_EdgeRecords[crossing].m_Proximities)
                    if (proximity.m_OtherEdge == e) {
                        EXPECT_FALSE(proximity.m_Active);
                        break;
                    }
        }
}

TEST(IntersectionPaths, HitsOfCrossingEdgesAreCovered)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(
        mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, -1}, {2, 2, 1}, {2, 30, 3}}, {0, 1, 2, 3, 4, 5});
    DetectProximityOnItself(mesh, false, false, true);
    // Vertex 4 ends of the crossing edge {3, 4}; pretend it hit triangle 0.
    auto& hit = mesh.m_VertexRecords[4].m_Collision;
    hit.m_Triangle = 0;
    hit.m_TimeOfImpact = 0.5f;
    mesh.FlagCollisionsInIntersections();
    EXPECT_TRUE(hit.m_Covered);
}
