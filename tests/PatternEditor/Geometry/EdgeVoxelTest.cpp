#include "PatternEditor/Geometry/EdgeVoxel.h"

#include "Common/GeometricTests.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

using Tandrel::EdgeVoxel;
using Tandrel::LineEdge;
using Tandrel::LineList;
using Tandrel::Shape2D;

namespace {

// One edge per straight line of the shape's outline.
std::vector<LineEdge> CollectEdges(Shape2D& shape)
{
    std::vector<LineEdge> edges;
    LineList& lines = shape.GetLineList();
    for (std::size_t i = 0; i < lines.Size(); ++i) {
        edges.emplace_back(&shape, lines[i]->GetStart(), lines[i]->GetEnd(), 0.0f, 1.0f, true, true, &lines,
            static_cast<std::int32_t>(i), static_cast<std::int32_t>(i), shape.GetWorldMatrix(), 0);
    }
    return edges;
}

std::uint32_t TotalEntries(const EdgeVoxel& grid)
{
    std::uint32_t total = 0;
    for (std::uint32_t bucket = 0; bucket < grid.GetTableSize(); ++bucket)
        total += grid.GetBucketCount(bucket);
    return total;
}

} // namespace

TEST(EdgeBounds, ZeroLengthEdgeGetsABoxOfSideTwoTimesThePadding)
{
    Shape2D shape;
    TandrelTest::BuildOutline(shape, {{3, 4}, {3, 4}}, false);
    std::vector<LineEdge> edges = CollectEdges(shape);
    edges[0].UpdateBounds(0.0f);
    const float* box = edges[0].GetBox();
    EXPECT_NEAR(box[2] - box[0], 2e-5f, 1e-7f);
    EXPECT_NEAR(box[3] - box[1], 2e-5f, 1e-7f);
    EXPECT_NEAR(Tandrel::AverageEdgeBoxExtent(edges, 0.0f), 4e-5f, 2e-7f);
}

TEST(EdgeVoxel, EmptyEdgeVectorLeavesEveryCellEmpty)
{
    EdgeVoxel grid;
    std::vector<LineEdge> none;
    grid.Setup(none, 0.0f);
    EXPECT_EQ(grid.GetContentKind(), Tandrel::Voxel::EdgeContent);
    EXPECT_GT(grid.GetTableSize(), 0u);
    EXPECT_EQ(TotalEntries(grid), 0u);
}

TEST(EdgeVoxel, EdgeOverThreeByTwoCellsIsEnteredSixTimes)
{
    Shape2D shape;
    TandrelTest::BuildOutline(shape, {{0.5f, 0.5f}, {2.5f, 1.5f}}, false);
    std::vector<LineEdge> edges = CollectEdges(shape);
    edges[0].UpdateBounds(0.0f);
    EdgeVoxel grid;
    grid.Initialize(EdgeVoxel::BUCKETS_PER_EDGE * 1, EdgeVoxel::CELL_CAPACITY_BLOCK);
    grid.SetCellSize(1.0f);
    grid.BuildFromLineEdges(edges);
    EXPECT_EQ(TotalEntries(grid), 6u);
}

TEST(EdgeVoxel, NearestEdgeThroughTheGridMatchesABruteForceSearch)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> coordinate(-200.0f, 200.0f);
    std::uniform_real_distribution<float> step(-15.0f, 15.0f);
    // A random walk: short edges scattered over the plane, some crossing.
    std::vector<vec2> walk {{0.0f, 0.0f}};
    for (int i = 0; i < 400; ++i) {
        vec2 next = walk.back() + vec2(step(random), step(random));
        if (i % 40 == 39)
            next = vec2(coordinate(random), coordinate(random));
        walk.push_back(next);
    }
    Shape2D shape;
    TandrelTest::BuildOutline(shape, walk, false);
    std::vector<LineEdge> edges = CollectEdges(shape);
    EdgeVoxel grid;
    grid.Setup(edges, 0.5f);
    ASSERT_GE(TotalEntries(grid), edges.size());

    const float radius = 8.0f;
    for (std::int32_t query = 0; query < 500; ++query) {
        const vec2 p(coordinate(random), coordinate(random));
        std::int32_t expected = -1;
        float expectedDistance = FLT_MAX;
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const float d = Tandrel::DistancePointSegment2D(edges[k].GetStart(), edges[k].GetEnd(), p);
            if (d <= radius && d < expectedDistance) {
                expected = static_cast<std::int32_t>(k);
                expectedDistance = d;
            }
        }
        std::int32_t found = -1;
        float foundDistance = FLT_MAX;
        grid.ForEachEdgeInBox(edges, p - vec2(radius, radius), p + vec2(radius, radius), query, [&](std::uint32_t k) {
            const float d = Tandrel::DistancePointSegment2D(edges[k].GetStart(), edges[k].GetEnd(), p);
            if (d <= radius && (d < foundDistance || (d == foundDistance && static_cast<std::int32_t>(k) < found))) {
                found = static_cast<std::int32_t>(k);
                foundDistance = d;
            }
        });
        EXPECT_EQ(found, expected) << query;
    }
}
