#include "Simulation/Meshes/InteractiveMesh.h"

#include "Simulation/Collision/CollisionMeshes.h"

#include <gtest/gtest.h>

using Tandrel::InteractiveMesh;
using TandrelTest::BuildCollisionMesh;

namespace {

void ExpectBox(const float* box, const std::vector<float>& expected)
{
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], expected[k], 1e-5f) << "entry " << k;
}

bool BucketsHold(const Tandrel::Voxel& grid, uint32_t element)
{
    for (uint32_t b = 0; b < grid.GetTableSize(); ++b)
        for (uint32_t i = 0; i < grid.GetBucketCount(b); ++i)
            if (grid.GetBucketEntries(b)[i] == element)
                return true;
    return false;
}

} // namespace

TEST(CollisionBounds, StaticTriangleBoxGrowsByMarginAndThickness)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    float mean = 0.0f;
    mesh.UpdateTriangleBoxes(0.02f, mean);
    ExpectBox(mesh.m_TriangleRecords[0].m_Box, {-1.52f, -1.52f, -1.52f, 2.52f, 2.52f, 1.52f});
    EXPECT_NEAR(mean, (4.04f + 4.04f + 3.04f) / 3.0f, 1e-5f);
}

TEST(CollisionBounds, NoPresentTriangleGivesMeanTen)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    mesh.m_TriangleRecords[0].m_Active = 0;
    float mean = 0.0f;
    mesh.UpdateSweptTriangleBoxes(0.1f, mean);
    EXPECT_FLOAT_EQ(mean, 10.0f);
    mesh.BuildCollisionGrid(Tandrel::Voxel::VertexContent, nullptr);
    EXPECT_FLOAT_EQ(mesh.m_VertexGrid.GetCellSize(), 20.0f);
}

TEST(CollisionBounds, VertexAtRestHasSweptBoxOfTwiceTheMargin)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    mesh.UpdateSweptVertexBoxes(0.1f);
    ExpectBox(mesh.m_VertexRecords[1].m_Box, {0.9f, -0.1f, -0.1f, 1.1f, 0.1f, 0.1f});
    mesh.UpdateSweptVertexBoxesThick(0.1f);
    ExpectBox(mesh.m_VertexRecords[1].m_Box, {-0.6f, -1.6f, -1.6f, 2.6f, 1.6f, 1.6f});
}

TEST(CollisionBounds, AbsentVertexKeepsItsBoxAndStaysOutOfTheGrid)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    mesh.m_VertexRecords[2].m_Active = 0;
    for (float& value : mesh.m_VertexRecords[2].m_Box)
        value = 7.0f;
    mesh.BuildCollisionGrid(Tandrel::Voxel::VertexContent, nullptr);
    ExpectBox(mesh.m_VertexRecords[2].m_Box, {7, 7, 7, 7, 7, 7});
    EXPECT_TRUE(BucketsHold(mesh.m_VertexGrid, 0));
    EXPECT_FALSE(BucketsHold(mesh.m_VertexGrid, 2));
}

TEST(CollisionBounds, ShortEdgeStaysOutOfEdgeGrids)
{
    InteractiveMesh mesh;
    // Corners 1 and 2 lie 1e-6 apart: edge {1, 2} is too short.
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 0.000001f, 0}}, {0, 1, 2});
    mesh.BuildEdgeCollisionGrid();
    EXPECT_TRUE(BucketsHold(mesh.m_EdgeGrid, 0));
    EXPECT_FALSE(BucketsHold(mesh.m_EdgeGrid, 1));
}

TEST(CollisionBounds, IntersectionGridIsSizedAndFilled)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    ASSERT_EQ(mesh.m_IntersectionGrid.GetTableSize(), 0u);
    mesh.BuildIntersectionGrid();
    EXPECT_GT(mesh.m_IntersectionGrid.GetTableSize(), 0u);
    EXPECT_EQ(mesh.m_IntersectionGrid.GetContentKind(), Tandrel::Voxel::EdgeContent);
    for (uint32_t e = 0; e < 3; ++e)
        EXPECT_TRUE(BucketsHold(mesh.m_IntersectionGrid, e));
}

TEST(CollisionBounds, TriangleMaskDropsAbsentTriangles)
{
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3});
    mesh.m_TriangleRecords[1].m_Active = 0;
    int32_t mask[2] = {1, 1};
    mesh.BuildCollisionGrid(Tandrel::Voxel::TriangleContent, mask);
    EXPECT_EQ(mask[0], 1);
    EXPECT_EQ(mask[1], 0);
    EXPECT_TRUE(BucketsHold(mesh.m_VertexGrid, 0));
    EXPECT_FALSE(BucketsHold(mesh.m_VertexGrid, 1));
}
