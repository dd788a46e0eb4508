#include "Simulation/Meshes/InteractiveMesh.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Collision/CollisionGeometry.h"
#include "Simulation/Collision/MovingTriangle.h"
#include "Simulation/Solver/ThreadScopes.h"

#include <gtest/gtest.h>

using Tandrel::InteractiveMesh;
using Tandrel::NoImpactTime;
using TandrelTest::BuildCollisionMesh;

namespace {

// Triangle 0 lies in z = 0; triangle 1 = (3, 4, 5) has its corners 4 and 5
// parked far away and corner 3 moving from `from` to `to`.
void RunVertexCase(InteractiveMesh& mesh, const vec3& from, const vec3& to)
{
    std::vector<vec3> start = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, from, {50, 50, 5}, {55, 50, 5}};
    BuildCollisionMesh(mesh, start, {0, 1, 2, 3, 4, 5});
    start[3] = to;
    mesh.m_Positions = start;
    mesh.BuildCollisionGrid(Tandrel::Voxel::VertexContent, nullptr);
    mesh.DetectSelfCollisions(InteractiveMesh::VertexTriangleDetection);
}

} // namespace

TEST(ContinuousCollision, VertexTriangleCases)
{
    struct Case {
        const char* name;
        vec3 from, to;
        bool hit;
        float time;
    };
    const Case cases[] = {
        {"fast crossing", {2, 2, 5}, {2, 2, -5}, true, 0.5f},
        {"crossing early", {2, 2, 1}, {2, 2, -99}, true, 0.01f},
        {"resting in the plane", {2, 2, 0}, {2, 2, 0}, true, 0.0f},
        {"parallel at a distance", {2, 2, 1}, {3, 3, 1}, false, 0.0f},
        {"crossing beside the triangle", {20, 20, 5}, {20, 20, -5}, false, 0.0f},
    };
    for (const Case& c : cases) {
        InteractiveMesh mesh;
        RunVertexCase(mesh, c.from, c.to);
        const auto& vertex = mesh.m_VertexRecords[3].m_Collision;
        const auto& triangle = mesh.m_TriangleRecords[0].m_Collision;
        if (!c.hit) {
            EXPECT_EQ(vertex.m_TimeOfImpact, NoImpactTime) << c.name;
            EXPECT_EQ(triangle.m_TimeOfImpact, NoImpactTime) << c.name;
            continue;
        }
        ASSERT_NEAR(vertex.m_TimeOfImpact, c.time, 1e-4f) << c.name;
        EXPECT_EQ(vertex.m_Triangle, 0u) << c.name;
        EXPECT_EQ(triangle.m_Vertex, 3u) << c.name;
        EXPECT_NEAR(vertex.m_Weights[1], 0.2f, 1e-4f) << c.name;
        EXPECT_NEAR(vertex.m_Weights[2], 0.2f, 1e-4f) << c.name;
        if (c.from.z > c.to.z) {
            // Against the downward motion.
            EXPECT_NEAR(vertex.m_Normal.z, 1.0f, 1e-5f) << c.name;
            EXPECT_NEAR(triangle.m_Normal.z, -1.0f, 1e-5f) << c.name;
        }
    }
}

TEST(ContinuousCollision, CornerNeverCollidesWithItsTriangle)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2});
    mesh.m_Positions[0] = vec3(0, 0, -5);
    mesh.BuildCollisionGrid(Tandrel::Voxel::VertexContent, nullptr);
    mesh.DetectSelfCollisions(InteractiveMesh::VertexTriangleDetection);
    for (const auto& vertex : mesh.m_VertexRecords)
        EXPECT_EQ(vertex.m_Collision.m_TimeOfImpact, NoImpactTime);
}

TEST(ContinuousCollision, TriangleKeepsTheEarlierOfTwoVertices)
{
    InteractiveMesh mesh;
    std::vector<vec3> start = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, 5}, {3, 2, 5}, {60, 60, 5}};
    BuildCollisionMesh(mesh, start, {0, 1, 2, 3, 4, 5});
    start[3] = vec3(2, 2, -5); // crosses at 0.5
    start[4] = vec3(3, 2, -15); // crosses at 0.25
    mesh.m_Positions = start;
    mesh.BuildCollisionGrid(Tandrel::Voxel::VertexContent, nullptr);
    mesh.DetectSelfCollisions(InteractiveMesh::VertexTriangleDetection);
    const auto& triangle = mesh.m_TriangleRecords[0].m_Collision;
    EXPECT_EQ(triangle.m_Vertex, 4u);
    EXPECT_NEAR(triangle.m_TimeOfImpact, 0.25f, 1e-4f);
    EXPECT_EQ(mesh.m_VertexRecords[3].m_Collision.m_TimeOfImpact, NoImpactTime);
    EXPECT_NEAR(mesh.m_VertexRecords[4].m_Collision.m_TimeOfImpact, 0.25f, 1e-4f);
}

TEST(ContinuousCollision, EdgeEdgeCases)
{
    // Edge 0 is (0,0,0)-(10,0,0); triangle 1's edge {3, 4} runs across it
    // along y at x and sweeps from height `from` to `to`; corner 5 stays
    // high above.
    struct Case {
        const char* name;
        float x, from, to;
        bool hit;
        float time;
    };
    const Case cases[] = {
        {"fast crossing", 5, 2, -2, true, 0.5f},
        {"crossing early", 5, 1, -99, true, 0.01f},
        {"passing beyond the edge's end", 15, 2, -2, false, 0.0f},
        {"staying above", 5, 2, 1, false, 0.0f},
    };
    for (const Case& c : cases) {
        InteractiveMesh mesh;
        std::vector<vec3> start
            = {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}, {c.x, -3, c.from}, {c.x, 3, c.from}, {c.x, -3, 20}};
        BuildCollisionMesh(mesh, start, {0, 1, 2, 3, 4, 5});
        start[3].z = c.to;
        start[4].z = c.to;
        mesh.m_Positions = start;
        mesh.BuildEdgeCollisionGrid();
        mesh.DetectSelfCollisions(InteractiveMesh::EdgeEdgeDetection);
        const auto& record = mesh.m_EdgeRecords[0].m_Collision;
        if (!c.hit) {
            EXPECT_EQ(record.m_TimeOfImpact, NoImpactTime) << c.name;
            continue;
        }
        ASSERT_NEAR(record.m_TimeOfImpact, c.time, 1e-4f) << c.name;
        EXPECT_EQ(record.m_OtherEdge, 3u) << c.name;
        EXPECT_NEAR(record.m_S, 0.5f, 1e-4f) << c.name;
        EXPECT_NEAR(record.m_T, 0.5f, 1e-4f) << c.name;
        // Edge 0 moves up relative to the falling edge: the normal points down.
        EXPECT_NEAR(record.m_Normal.z, -1.0f, 1e-5f) << c.name;
        // Only the lower-index edge holds the hit.
        EXPECT_EQ(mesh.m_EdgeRecords[3].m_Collision.m_TimeOfImpact, NoImpactTime) << c.name;
    }
}

// The edge pairs of an edge-edge pass are in edge order, each edge's in the
// order of the other edge, and the same at any thread count: for a sheet
// falling through another that it covers (pairs enough to be grouped by
// edge on all threads) and for one that crosses another at a corner (few,
// sorted).
TEST(ContinuousCollision, EdgePairsAreInEdgeOrderAtAnyThreadCount)
{
    constexpr int Cells = 20;
    const struct {
        const char* name;
        float shift;
        bool many;
    } cases[] = {{"covering", 3.0f, true}, {"at a corner", 185.0f, false}};
    for (const auto& c : cases) {
        std::vector<InteractiveMesh::EdgePair> single;
        for (int threads : {1, 3, 8}) {
            const TandrelTest::FixedThreadScope scope(threads);
            std::vector<vec3> positions;
            std::vector<uint32_t> indices;
            TandrelTest::AppendGrid(positions, indices, Cells, 10.0f, 0.0f);
            const size_t lower = positions.size();
            TandrelTest::AppendGrid(positions, indices, Cells, 10.0f, 1.0f, c.shift);
            InteractiveMesh mesh;
            BuildCollisionMesh(mesh, positions, indices);
            for (size_t k = lower; k < positions.size(); ++k)
                positions[k].z = -1.0f;
            mesh.m_Positions = positions;
            mesh.BuildEdgeCollisionGrid();
            mesh.DetectSelfCollisions(InteractiveMesh::EdgeEdgeDetection);
            const std::vector<InteractiveMesh::EdgePair>& pairs = mesh.m_EdgePairs;
            ASSERT_FALSE(pairs.empty()) << c.name;
            EXPECT_EQ(pairs.size() * 32 >= mesh.m_EdgeRecords.size(), c.many) << c.name << ": " << pairs.size();
            for (size_t k = 0; k < pairs.size(); ++k) {
                ASSERT_LT(pairs[k].edge, pairs[k].other) << c.name;
                if (k > 0) {
                    const auto& before = pairs[k - 1];
                    ASSERT_TRUE(
                        before.edge < pairs[k].edge || (before.edge == pairs[k].edge && before.other < pairs[k].other))
                        << c.name << ", " << threads << " threads, pair " << k;
                }
            }
            if (threads == 1) {
                single = pairs;
                continue;
            }
            ASSERT_EQ(pairs.size(), single.size()) << c.name << ", " << threads << " threads";
            for (size_t k = 0; k < pairs.size(); ++k) {
                EXPECT_EQ(pairs[k].edge, single[k].edge) << c.name << ", " << threads << " threads, pair " << k;
                EXPECT_EQ(pairs[k].other, single[k].other) << c.name << ", " << threads << " threads, pair " << k;
            }
        }
    }
}

TEST(ContinuousCollision, ClosestPointsRejectParallelAndShortSegments)
{
    float s = 0.0f, t = 0.0f;
    EXPECT_FALSE(Tandrel::EdgeEdgeClosestPoints({0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, s, t));
    EXPECT_FALSE(Tandrel::EdgeEdgeClosestPoints({0, 0, 0}, {0.05f, 0, 0}, {0, -1, 1}, {0, 1, 1}, s, t));
    ASSERT_TRUE(Tandrel::EdgeEdgeClosestPoints({0, 0, 0}, {10, 0, 0}, {2, -1, 1}, {2, 3, 1}, s, t));
    EXPECT_NEAR(s, 0.2f, 1e-6f);
    EXPECT_NEAR(t, 0.25f, 1e-6f);
}

TEST(ContinuousCollision, RootFinderFindsTheEarliestOfThreeRoots)
{
    // (t - 0.2)(t - 0.5)(t - 0.8)
    Tandrel::MovingTriangle cubic;
    cubic.m_Coefficients[0] = 1.0;
    cubic.m_Coefficients[1] = -1.5;
    cubic.m_Coefficients[2] = 0.66;
    cubic.m_Coefficients[3] = -0.08;
    cubic.m_RootTolerance = Tandrel::MovingTriangle::CollisionTolerance;
    cubic.UpdateSignFlags();
    float root = 0.0f;
    ASSERT_TRUE(cubic.FindEarliestRoot(0.0, 1.0, root));
    EXPECT_NEAR(root, 0.2f, 1e-5f);
    EXPECT_FALSE(cubic.FindEarliestRoot(0.85, 1.0, root));
}
