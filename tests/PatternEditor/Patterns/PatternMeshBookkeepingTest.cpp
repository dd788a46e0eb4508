#include "PatternEditor/Patterns/Pattern.h"

#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Patterns/MeshablePattern.h"
#include "PatternEditor/Geometry/SegmentEdge.h"

#include <gtest/gtest.h>

#include <limits>

using Tandrel::Pattern;
using TandrelTest::MeshablePattern;
using TandrelTest::Rectangle;

TEST(PatternMeshBookkeeping, MeshPointCountsTruncateLengthOverResolution)
{
    struct Case {
        float length;
        float resolution;
        std::int32_t count;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {25.0f, 10.0f, 2},
        {29.99f, 10.0f, 2},
        {30.0f, 10.0f, 3},
        // Out of range: clamped to 1, the particle distance default for
        // a value that is not a number.
        {30.0f, 0.0f, 30},
        {30.0f, -4.0f, 30},
        {30.0f, nan, 1},
    };
    for (const Case& c : cases) {
        MeshablePattern mesh({{0, 0}, {c.length, 0}, {c.length, c.length}}, c.resolution);
        Pattern& pattern = mesh.Get();
        mesh.PrepareSegments();
        const Tandrel::Segment* first = pattern.GetSegments().front();
        ASSERT_FLOAT_EQ(first->GetLength(false), c.length);
        EXPECT_EQ(first->GetDivisionCount(), c.count) << c.length << " / " << c.resolution;
    }
}

TEST(PatternMeshBookkeeping, BuildingVerticesTwiceKeepsOneSet)
{
    MeshablePattern mesh(Rectangle(0, 0, 30, 30));
    mesh.AddShape({{10, 10}, {10, 20}}, false, false);
    Pattern& pattern = mesh.Get();
    mesh.PrepareSegments();
    pattern.BuildSegmentVertices();
    const std::size_t count = pattern.GetPatternVertices().Size();
    pattern.BuildSegmentVertices();
    EXPECT_EQ(pattern.GetPatternVertices().Size(), count);
    // Both shapes share the pattern's list.
    EXPECT_EQ(pattern.GetInternalShapes()[0]->GetSegments().front()->GetEntries().Front()->GetVertex()->GetShape(),
        pattern.GetInternalShapes()[0]);
}

TEST(PatternMeshBookkeeping, InnerLineVerticesAreFlaggedOutlineVerticesNot)
{
    MeshablePattern mesh(Rectangle(0, 0, 40, 40));
    mesh.AddShape({{10, 10}, {10, 30}}, false, false);
    mesh.AddShape(Rectangle(20, 20, 30, 30), true, true);
    Pattern& pattern = mesh.Get();
    mesh.PrepareSegments();
    for (Tandrel::UBP* vertex : pattern.GetPatternVertices())
        vertex->SetOnBoundary(true);
    pattern.ClassifyInternalSegments();
    for (const Tandrel::Segment* segment : pattern.GetInternalShapes()[0]->GetSegments()) {
        for (const Tandrel::UBPOnSegment* entry : segment->GetEntries())
            EXPECT_TRUE(entry->GetRootUBP()->IsOnBoundary());
    }
    for (const Tandrel::Shape2D* shape : {static_cast<Tandrel::Shape2D*>(&pattern), pattern.GetInternalShapes()[1]}) {
        for (const Tandrel::Segment* segment : shape->GetSegments()) {
            for (const Tandrel::UBPOnSegment* entry : segment->GetEntries())
                EXPECT_FALSE(entry->GetRootUBP()->IsOnBoundary());
        }
    }
}

TEST(PatternMeshBookkeeping, DirectedEdgesAndIndexOffsets)
{
    MeshablePattern mesh(Rectangle(0, 0, 30, 30));
    Pattern& pattern = mesh.Get();
    pattern.SetMesh(10, 1, new std::uint32_t[3] {4, 7, 9}, new vec3[10] {}, new vec2[10] {});
    EXPECT_TRUE(pattern.TriangleHasDirectedEdge(0, 4, 7));
    EXPECT_TRUE(pattern.TriangleHasDirectedEdge(0, 7, 9));
    EXPECT_TRUE(pattern.TriangleHasDirectedEdge(0, 9, 4));
    EXPECT_FALSE(pattern.TriangleHasDirectedEdge(0, 7, 4));
    EXPECT_FALSE(pattern.TriangleHasDirectedEdge(0, 1, 2));

    std::vector<std::uint32_t>& path = pattern.GetLineList()[0]->GetParticlePath();
    path = {0, 3, 5};
    pattern.OffsetMeshPointIndices(100);
    EXPECT_EQ(path, (std::vector<std::uint32_t> {100, 103, 105}));
    pattern.OffsetMeshPointIndices(-100);
    EXPECT_EQ(path, (std::vector<std::uint32_t> {0, 3, 5}));
    pattern.RemapMeshPointIndices({9, 8, 7, 6, 5});
    EXPECT_EQ(path, (std::vector<std::uint32_t> {9, 6, 5}));
}

TEST(PatternMeshBookkeeping, AverageBoxExtentOfNoEdgesIsZero)
{
    std::vector<Tandrel::LineEdge> lineEdges;
    std::vector<Tandrel::SegmentEdge> segmentEdges;
    float result = -1.0f;
    EXPECT_EQ(Tandrel::AverageEdgeBoxExtent(0, lineEdges, result, 1.0f), 0.0f);
    EXPECT_EQ(result, 0.0f);
    result = -1.0f;
    EXPECT_EQ(Tandrel::AverageSegmentEdgeBoxExtent(0, segmentEdges, result, 1.0), 0.0f);
    EXPECT_EQ(result, 0.0f);
}
