#include "Simulation/Meshes/InteractiveMesh.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Collision/CollisionGeometry.h"

#include <gtest/gtest.h>

using Tandrel::InteractiveMesh;
using TandrelTest::BuildCollisionMesh;
using TandrelTest::DetectProximityOnItself;

namespace {

// Triangle 0 lies flat in z = 0; vertex 3 of the far sliver (3, 4, 5)
// stands at `probe`.
void BuildProbe(InteractiveMesh& mesh, const vec3& probe)
{
    BuildCollisionMesh(
        mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, probe, {30, 30, probe.z}, {31, 30, probe.z}}, {0, 1, 2, 3, 4, 5});
}

const Tandrel::VertexTriangleProximity* FindProximity(const InteractiveMesh& mesh, uint32_t vertex, uint32_t triangle)
{
    for (const auto& proximity : mesh.m_VertexRecords[vertex].m_Proximities)
        if (proximity.m_Triangle == triangle)
            return &proximity;
    return nullptr;
}

} // namespace

TEST(ProximityDetection, VertexTriangleCases)
{
    struct Case {
        const char* name;
        float height;
        bool recorded;
    };
    // Half-thicknesses 0.75: the reach is 1.54.
    const Case cases[] = {
        {"in the plane", 0.0f, true},
        {"1 above", 1.0f, true},
        {"1 below", -1.0f, true},
        {"2 above", 2.0f, false},
    };
    for (const Case& c : cases) {
        InteractiveMesh mesh;
        BuildProbe(mesh, {2, 3, c.height});
        mesh.SetThicknessAll(0.75f);
        DetectProximityOnItself(mesh, true, false, false);
        const auto* proximity = FindProximity(mesh, 3, 0);
        if (!c.recorded) {
            EXPECT_EQ(proximity, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(proximity, nullptr) << c.name;
        // The offset search stops at a tolerance of 0.1.
        EXPECT_NEAR(proximity->m_Distance, std::fabs(c.height), 0.1f) << c.name;
        EXPECT_NEAR(proximity->m_Weights[1], 0.2f, 1e-3f) << c.name;
        EXPECT_NEAR(proximity->m_Weights[2], 0.3f, 1e-3f) << c.name;
        EXPECT_TRUE(proximity->m_Active) << c.name;
        if (c.height != 0.0f) {
            EXPECT_NEAR(proximity->m_Normal.z, c.height > 0 ? 1.0f : -1.0f, 1e-5f) << c.name;
        }
    }
}

TEST(ProximityDetection, AllSwitchesOffKeepsTheLists)
{
    InteractiveMesh mesh;
    BuildProbe(mesh, {2, 3, 1});
    DetectProximityOnItself(mesh);
    ASSERT_NE(FindProximity(mesh, 3, 0), nullptr);
    mesh.m_Positions[3].z = 50.0f;
    DetectProximityOnItself(mesh, false, false, false);
    EXPECT_NE(FindProximity(mesh, 3, 0), nullptr);
}

TEST(ProximityDetection, CrossedEdgesAreCloseWithinTheGap)
{
    // Two flat diamonds, one above the other, whose shared edges cross at
    // right angles above (5, 5).
    for (const float gap : {0.03f, 0.05f}) {
        InteractiveMesh mesh;
        BuildCollisionMesh(mesh,
            {{1, 5, 0}, {9, 5, 0}, {5, 1, 0}, {5, 9, 0}, {5, 1, gap}, {5, 9, gap}, {1, 5, gap}, {9, 5, gap}},
            {0, 2, 1, 0, 1, 3, 4, 7, 5, 4, 5, 6});
        mesh.SetThicknessAll(0.0f);
        DetectProximityOnItself(mesh, false, true, false);
        const uint32_t lower = mesh.m_TriangleRecords[0].m_Edges[2]; // {0, 1}
        const uint32_t upper = mesh.m_TriangleRecords[2].m_Edges[2]; // {4, 5}
        bool found = false;
        for (uint32_t e : {lower, upper})
            for (const auto& proximity : mesh.m_EdgeRecords[e].m_Proximities)
                if (proximity.m_OtherEdge == (e == lower ? upper : lower)) {
                    found = true;
                    EXPECT_NEAR(proximity.m_Distance, gap, 1e-5f);
                    EXPECT_NEAR(proximity.m_S, 0.5f, 1e-5f);
                }
        EXPECT_EQ(found, gap < 0.04f) << "gap " << gap;
    }
}

TEST(ProximityDetection, EdgeDirectionAlongItsOwnTriangleIsNotFree)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2});
    const uint32_t bottom = 0; // {0, 1}; the triangle lies towards +y
    EXPECT_FALSE(mesh.IsEdgeDirectionFree(bottom, {0, 1, 0}));
    EXPECT_TRUE(mesh.IsEdgeDirectionFree(bottom, {0, -1, 0}));
    EXPECT_TRUE(mesh.IsEdgeDirectionFree(bottom, {0, 0, 1}));
}

TEST(ProximityDetection, EdgeThroughTriangleMidHeightIsOneCrossing)
{
    // Edge {3, 4} stands upright through triangle 0 at (2, 2); its only
    // triangle is upright too.
    InteractiveMesh mesh;
    BuildCollisionMesh(
        mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, -1}, {2, 2, 1}, {2, 30, 3}}, {0, 1, 2, 3, 4, 5});
    DetectProximityOnItself(mesh, false, false, true);
    const uint32_t upright = mesh.m_TriangleRecords[1].m_Edges[0];
    int count = 0;
    for (const auto& crossing : mesh.m_TriangleRecords[0].m_Intersections) {
        if (crossing.m_Edge != upright)
            continue;
        ++count;
        EXPECT_NEAR(crossing.m_EdgeParameter, 0.5f, 1e-5f);
        EXPECT_NEAR(crossing.m_Weights[1], 0.2f, 1e-5f);
        EXPECT_NEAR(crossing.m_Weights[2], 0.2f, 1e-5f);
    }
    EXPECT_EQ(count, 1);
}

TEST(ProximityDetection, EdgeSharingAVertexNeverCrosses)
{
    // Edge {0, 3} pierces triangle 0's plane only at its own corner.
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, -5}, {3, 3, -5}}, {0, 1, 2, 0, 3, 4});
    DetectProximityOnItself(mesh, false, false, true);
    for (const auto& crossing : mesh.m_TriangleRecords[0].m_Intersections) {
        const auto& edge = mesh.m_EdgeRecords[crossing.m_Edge];
        EXPECT_NE(edge.m_First, 0u);
        EXPECT_NE(edge.m_Second, 0u);
    }
}

TEST(ProximityDetection, SegmentCrossingCases)
{
    struct Case {
        const char* name;
        vec3 s0, s1;
        bool crosses;
        float s;
    };
    const Case cases[] = {
        {"through the middle", {2, 2, -1}, {2, 2, 3}, true, 0.25f},
        {"both ends above", {2, 2, 1}, {2, 2, 3}, false, 0},
        {"in the plane", {2, 2, 0}, {3, 3, 0}, false, 0},
        {"beside the triangle", {8, 8, -1}, {8, 8, 1}, false, 0},
    };
    for (const Case& c : cases) {
        float u = 0, v = 0, s = 0;
        const bool crosses
            = Tandrel::SegmentCrossesTriangle({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 1}, c.s0, c.s1, u, v, s);
        EXPECT_EQ(crosses, c.crosses) << c.name;
        if (crosses) {
            EXPECT_NEAR(s, c.s, 1e-6f) << c.name;
        }
    }
}

TEST(ProximityDetection, ExtraPassFindsTheSameCrossings)
{
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    TandrelTest::AppendPyramidThroughSheet(positions, indices);
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, positions, indices);
    DetectProximityOnItself(mesh, false, false, true);
    size_t detected = 0;
    for (const auto& triangle : mesh.m_TriangleRecords)
        detected += triangle.m_Intersections.size();
    ASSERT_GT(detected, 0u);
    mesh.BuildIntersectionGrid();
    mesh.DetectIntersections(mesh);
    size_t extra = 0;
    for (const auto& triangle : mesh.m_TriangleRecords)
        extra += triangle.m_Intersections.size();
    EXPECT_EQ(extra, detected);
}
