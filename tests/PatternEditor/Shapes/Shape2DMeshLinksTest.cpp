#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::Segment;
using Tandrel::Shape2D;

TEST(Shape2DMeshLinks, LineMeshPointsJoinTheSegmentsAndFlagTheGapOfAnExcludedOne)
{
    struct Case {
        bool middleExcluded;
        std::vector<std::uint32_t> indices;
        std::vector<bool> flags;
    };
    const Case cases[] = {
        {false, {1, 2, 3, 4, 5, 6}, {true, true, true, true, true, true}},
        {true, {1, 2, 3, 5, 6}, {true, true, true, false, true}},
    };
    for (const Case& c : cases) {
        Shape2D shape;
        TandrelTest::BuildOutline(shape, {{0, 0}, {30, 0}}, false);
        shape.GetLineList()[0]->GetMarkPositions() = {1.0f / 3.0f, 2.0f / 3.0f};
        Tandrel::SegmentSetList sets;
        shape.UpdateBreakPositions();
        shape.BuildSegments(sets);
        ASSERT_EQ(shape.GetSegments().size(), 3u);
        const std::vector<std::int32_t> particles[3] = {{1, 2, 3}, {3, 4, 5}, {5, 6}};
        for (std::size_t k = 0; k < 3; ++k)
            shape.GetSegments()[k]->GetMeshIndices() = particles[k];
        shape.GetSegments()[1]->SetExcluded(c.middleExcluded);
        shape.CollectLineMeshPoints(false);
        EXPECT_EQ(shape.GetLineList()[0]->GetParticlePath(), c.indices);
        EXPECT_EQ(shape.GetLineList()[0]->GetParticleFlags(), c.flags);
        shape.ClearSegments();
    }
}

TEST(Shape2DMeshLinks, AHolePointLiesInsideAndAHoleWithoutAreaIsReported)
{
    Shape2D hole;
    hole.SetHole(true);
    TandrelTest::BuildOutline(hole, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    vec2 point;
    ASSERT_TRUE(hole.GetHolePoint(point, true));
    EXPECT_TRUE(hole.ContainsPoint(point));

    Shape2D flat;
    flat.SetHole(true);
    TandrelTest::BuildOutline(flat, {{0, 0}, {10, 0}, {20, 0}}, true);
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(flat.GetHolePoint(point, false));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_FALSE(flat.GetHolePoint(point, true));
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);

    Shape2D line;
    line.SetHole(true);
    TandrelTest::BuildOutline(line, {{0, 0}, {10, 0}}, true);
    EXPECT_FALSE(line.GetHolePoint(point, false));
}

namespace {

// A square pattern whose bottom edge is one simple segment, and an internal
// line from (0, 0) to (10, 0) through a middle point, its ends merged with
// the pattern's corners as the cloth build merges sewn vertices.
struct SharedEdge {
    explicit SharedEdge(float middleY)
    {
        TandrelTest::BuildOutline(pattern, TandrelTest::SQUARE, true);
        TandrelTest::BuildOutline(inner, {{0, 0}, {5, middleY}, {10, 0}}, false);
        pattern.AddChild(&inner);
        pattern.GetInternalShapes().PushBack(&inner);
        pattern.UpdateBreakPositions();
        pattern.BuildSegments(sets);
        pattern.LinkSegmentsToLines();
        for (Shape2D* shape : {static_cast<Shape2D*>(&pattern), &inner}) {
            shape->RelinkLineAttachments();
            shape->BuildSegmentVertices(vertices);
        }
        inner.GetSegments().front()->GetEntries().Front()->GetVertex()->TryMerge(
            pattern.GetSegments()[0]->GetEntries().Front()->GetVertex());
        inner.GetSegments().back()->GetEntries().Back()->GetVertex()->TryMerge(
            pattern.GetSegments()[0]->GetEntries().Back()->GetVertex());
        pattern.UpdateMeshOutlineLength();
        pattern.ComputeSegmentPositions();
        pattern.CollectSharedVertices(vertexMap, segmentMap);
        inner.CollectSharedVertices(vertexMap, segmentMap);
    }
    ~SharedEdge()
    {
        pattern.ClearSegments();
        pattern.GetChildren().Clear();
        pattern.GetInternalShapes().Clear();
    }

    Pattern pattern;
    Shape2D inner;
    Tandrel::UBPList vertices;
    Tandrel::SegmentSetList sets;
    Shape2D::SharedVertexMap vertexMap;
    Shape2D::PointSegmentMap segmentMap;
    Tandrel::SeamLinePairList output {true};
};

} // namespace

TEST(Shape2DMeshLinks, ASegmentSharingItsEndsWithAStraightRunGetsOneSeam)
{
    struct Case {
        float middleY;
        std::size_t pairs;
    };
    for (const Case c : {Case {0.0f, 1u}, Case {0.05f, 1u}, Case {0.5f, 0u}}) {
        SCOPED_TRACE(testing::Message() << "middle " << c.middleY);
        SharedEdge edge(c.middleY);
        edge.pattern.CreateSeamLinePairs(edge.vertexMap, edge.segmentMap, &edge.output);
        edge.inner.CreateSeamLinePairs(edge.vertexMap, edge.segmentMap, &edge.output);
        ASSERT_EQ(edge.output.Size(), c.pairs);
        if (c.pairs == 0)
            continue;
        const Tandrel::SeamLinePair& pair = *edge.output[0];
        EXPECT_EQ(pair.GetFirst().GetShape(), &edge.pattern);
        EXPECT_EQ(pair.GetSecond().GetShape(), &edge.inner);
        EXPECT_TRUE(pair.GetFirst().IsBuilt());
        EXPECT_TRUE(pair.GetSecond().IsBuilt());
        EXPECT_TRUE(pair.GetSecond().IsForward());
        EXPECT_TRUE(pair.IsValid(true));
    }
}
