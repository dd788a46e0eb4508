#include "Simulation/Collision/Voxel.h"

#include "Simulation/Meshes/InteractiveEdge.h"
#include "Simulation/Meshes/InteractiveVertex.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using Tandrel::Voxel;

namespace {

using Box3 = std::array<float, 6>;

const float* BoxOf(const Box3& box)
{
    return box.data();
}

// How often an element index appears over all buckets.
int Occurrences(const Voxel& grid, uint32_t element)
{
    int found = 0;
    for (uint32_t bucket = 0; bucket < grid.GetTableSize(); ++bucket)
        for (uint32_t k = 0; k < grid.GetBucketCount(bucket); ++k)
            found += grid.GetBucketEntries(bucket)[k] == element ? 1 : 0;
    return found;
}

} // namespace

TEST(Voxel, NearestPrimeFollowsTheCandidateRule)
{
    struct Case {
        int32_t request;
        uint32_t size;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 5}, {4, 5}, {10, 11}, {20, 19}, {24, 23}, {26, 29}};
    for (const Case& c : cases)
        EXPECT_EQ(Tandrel::NearestPrime(c.request), c.size) << c.request;
    EXPECT_TRUE(Tandrel::IsPrimeCandidate(1));
    EXPECT_FALSE(Tandrel::IsPrimeCandidate(2));
    EXPECT_FALSE(Tandrel::IsPrimeCandidate(3));
    EXPECT_FALSE(Tandrel::IsPrimeCandidate(25));
    EXPECT_FALSE(Tandrel::IsPrimeCandidate(49));
    EXPECT_TRUE(Tandrel::IsPrimeCandidate(97));
}

TEST(Voxel, BoxSpanningEightCellsIsEnteredEightTimes)
{
    Voxel grid;
    grid.Initialize(4, 10);
    grid.SetCellSize(1.0f);
    const std::vector<Box3> boxes = {{0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f}};
    grid.Build3D(boxes, BoxOf);
    EXPECT_EQ(Occurrences(grid, 0), 8);
}

TEST(Voxel, OriginSitsOneCellBelowTheLowestBox)
{
    Voxel grid;
    grid.Initialize(10, 10);
    grid.SetCellSize(1.0f);
    const std::vector<Box3> boxes = {{-0.5f, 2.0f, 3.5f, 0.0f, 2.5f, 4.0f}, {5.0f, 5.0f, 5.0f, 6.0f, 6.0f, 6.0f}};
    grid.Build3D(boxes, BoxOf);
    int32_t x = 0, y = 0, z = 0;
    grid.GetOrigin(x, y, z);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 2);
    grid.GetCell3D(vec3(-0.5f, 2.0f, 3.5f), x, y, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(z, 1);
}

TEST(Voxel, FullBucketGrowsOnTheNextAppendAndKeepsItsMemory)
{
    Voxel grid;
    grid.Initialize(1, 10);
    ASSERT_EQ(grid.GetTableSize(), 1u);
    grid.SetCellSize(100.0f);
    std::vector<Box3> boxes(10, Box3 {0, 0, 0, 1, 1, 1});
    grid.Build3D(boxes, BoxOf);
    EXPECT_EQ(grid.GetBucketCount(0), 10u);
    EXPECT_EQ(grid.GetBucketCapacity(0), 10u);
    boxes.push_back(Box3 {0, 0, 0, 1, 1, 1});
    grid.Build3D(boxes, BoxOf);
    EXPECT_EQ(grid.GetBucketCount(0), 11u);
    EXPECT_EQ(grid.GetBucketCapacity(0), 20u);
    boxes.resize(2);
    grid.Build3D(boxes, BoxOf);
    EXPECT_EQ(grid.GetBucketCount(0), 2u);
    EXPECT_EQ(grid.GetBucketCapacity(0), 20u);
}

TEST(Voxel, Build2DUsesTheSquareCellHash)
{
    Voxel grid;
    grid.Initialize(20, 10);
    grid.SetCellSize(2.0f);
    const std::vector<std::array<float, 4>> boxes = {{1.0f, 1.0f, 3.0f, 1.5f}};
    grid.Build2D(boxes, [](const std::array<float, 4>& box) { return box.data(); });
    EXPECT_EQ(grid.GetContentKind(), Voxel::TriangleContent);
    // Cells (1, 1) and (2, 1) after the origin (-1, -1).
    EXPECT_EQ(Occurrences(grid, 0), 2);
    EXPECT_EQ(grid.GetBucketCount(grid.GetBucket2D(1, 1)), 1u);
    EXPECT_EQ(grid.GetBucket2D(1, 1), (33u + 1u + 5859909u) % grid.GetTableSize());
}

TEST(Voxel, CollisionBuildsSkipAbsentAndUnflaggedElements)
{
    std::vector<Tandrel::InteractiveVertex> vertices(3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const float c = static_cast<float>(i) * 10.0f;
        const float box[6] = {c, c, c, c + 1, c + 1, c + 1};
        std::copy(box, box + 6, vertices[i].m_Box);
    }
    vertices[1].m_Active = 0;
    vertices[2].m_Active = 0;
    vertices[2].m_Frozen = 1;
    Voxel grid;
    grid.Initialize(6, 40);
    grid.SetCellSize(4.0f);
    grid.BuildVertices(3, vertices.data());
    EXPECT_EQ(grid.GetContentKind(), Voxel::VertexContent);
    EXPECT_EQ(Occurrences(grid, 0), 1);
    EXPECT_EQ(Occurrences(grid, 1), 0);
    EXPECT_EQ(Occurrences(grid, 2), 1);

    std::vector<Tandrel::InteractiveEdge> edges(2);
    const uint8_t flags[2] = {0, 1};
    grid.BuildEdges(2, edges.data(), flags);
    EXPECT_EQ(grid.GetContentKind(), Voxel::EdgeContent);
    EXPECT_EQ(Occurrences(grid, 0), 0);
    EXPECT_EQ(Occurrences(grid, 1), 1);
}
