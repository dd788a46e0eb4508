#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Geometry/UBPList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Tandrel::Line;
using Tandrel::Point;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::UNIT_TRIANGLE;

TEST(Shape2DQueries, ContainsPointOnlyInsideClosedOutlines)
{
    Shape2D closed;
    BuildOutline(closed, UNIT_TRIANGLE, true);
    EXPECT_TRUE(closed.ContainsPoint(vec2(10.0f / 3, 10.0f / 3)));
    EXPECT_FALSE(closed.ContainsPoint(vec2(8, 8)));
    Shape2D open;
    BuildOutline(open, UNIT_TRIANGLE, false);
    EXPECT_FALSE(open.ContainsPoint(vec2(10.0f / 3, 10.0f / 3)));
}

TEST(Shape2DQueries, TooCloseItems)
{
    struct Case {
        const char* name;
        std::vector<vec2> outline;
        bool closed;
        bool tooClose;
    } cases[] = {
        {"square", TandrelTest::SQUARE, true, false},
        {"starts 0.05 apart", {{0, 0}, {10, 0}, {10, 10}, {0.05f, 0}}, true, true},
        {"starts 0.1 apart", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0.1f, 0}, {0.1f, -10}}, false, false},
        {"doubling back", {{5, 0.05f}, {0, 0}, {10, 0}}, false, true},
    };
    for (const Case& c : cases) {
        Shape2D shape;
        BuildOutline(shape, c.outline, c.closed);
        EXPECT_EQ(shape.HasTooCloseItems(), c.tooClose) << c.name;
    }
}

TEST(Shape2DQueries, BoundingBoxOfCurvesAndEmptyShapes)
{
    Shape2D empty;
    empty.UpdateBoundingBox(true);
    EXPECT_GT(empty.GetBoundingRectangle().m_MinX, empty.GetBoundingRectangle().m_MaxX);

    Shape2D shape;
    BuildOutline(shape, {{0, 0}, {10, 0}}, false);
    Line* line = shape.GetLineList()[0];
    line->Init(line->GetStart(), line->GetEnd(), {vec2(5, 20)}, Line::QUADRATIC_CURVE, false, 0);
    shape.UpdateGeometry();
    EXPECT_EQ(shape.GetBoundingRectangle().m_MaxY, 20.0f);
    line->Init(line->GetStart(), line->GetEnd(), {vec2(5, 20)}, Line::CUBIC_CURVE, false, 0);
    shape.UpdateGeometry();
    EXPECT_NEAR(shape.GetBoundingRectangle().m_MaxY, 20.0f, 1e-3f);
    EXPECT_EQ(shape.GetBoundingRectangle().m_OutlineMaxX, 10.0f);
}

TEST(Shape2DQueries, RotationAboutAWorldPivot)
{
    Shape2D parent;
    Shape2D shape;
    parent.AddChild(&shape);
    BuildOutline(shape, {{4, 3}, {3, 3}}, false);
    shape.RotateInWorld(90.0f, vec2(3, 3));
    const vec2 p = Tandrel::LineGeometry::Transform(shape.GetWorldMatrix(), shape.GetPointList()[0]->GetPosition());
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    parent.RemoveChild(&shape);
}

TEST(Shape2DQueries, OutsideAndCrossingShapes)
{
    Shape2D big;
    BuildOutline(big, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    Shape2D inner;
    BuildOutline(inner, {{10, 10}, {20, 10}, {20, 20}}, true);
    Shape2D crossing;
    BuildOutline(crossing, {{90, 50}, {150, 50}, {150, 60}}, true);
    EXPECT_FALSE(Tandrel::IsOutside(big, inner));
    EXPECT_TRUE(Tandrel::IsOutside(inner, big));
    EXPECT_TRUE(big.IntersectsShape(crossing));
    EXPECT_FALSE(Tandrel::IsOutside(big, crossing));
    EXPECT_TRUE(big.ContainsShapeAt(inner, mat3::Identity()));
}

TEST(Shape2DQueries, CurvePointRunsAndLineHelpers)
{
    std::vector<std::int32_t> corners;
    std::vector<std::int32_t> runs;
    Tandrel::CountCurvePointRuns(corners, {0, 1, 1, 0, 0, 1}, runs);
    EXPECT_EQ(corners, (std::vector<std::int32_t> {0, 3, 4}));
    EXPECT_EQ(runs, (std::vector<std::int32_t> {2, 0, 1}));

    Shape2D shape;
    BuildOutline(shape, UNIT_TRIANGLE, true);
    Point* a = shape.GetPointList()[0];
    Point* b = shape.GetPointList()[1];
    EXPECT_TRUE(Tandrel::HasLineBetween(shape.GetLineList(), a, b));
    EXPECT_FALSE(Tandrel::HasLineBetween(shape.GetLineList(), b, a));

    mat3 r;
    Tandrel::AxisAngleToMatrix3(r, 3.1415927f / 2, vec3(0, 0, 1));
    EXPECT_NEAR(r[1], 1.0f, 1e-6f);
    EXPECT_NEAR(r[3], -1.0f, 1e-6f);
}

TEST(Shape2DQueries, CurveOffsetFallsOffFromTheSelectedEnd)
{
    Shape2D shape;
    BuildOutline(shape, {{0, 0}, {30, 0}}, false);
    Line* line = shape.GetLineList()[0];
    line->Init(line->GetStart(), line->GetEnd(), {vec2(10, 5), vec2(20, 5)}, Line::CUBIC_CURVE, false, 0);
    shape.UpdateGeometry();
    line->GetStart()->SetSelected(true);
    std::vector<vec2> offsets;
    shape.DistributeCurveOffset(*line, vec2(0, 0), offsets, vec2(0, 3));
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_GT(offsets[0].y, offsets[1].y);
    EXPECT_GT(offsets[1].y, 0.0f);
    EXPECT_LT(offsets[0].y, 3.0f);
}

// A hole square from (100, 0) to (110, 10) in the world, one segment per
// side with only its corner vertices, and the vertices of another shape's
// chains.
class SegmentChains : public ::testing::Test {
protected:
    SegmentChains()
    {
        BuildOutline(m_square, TandrelTest::SQUARE, true);
        m_square.SetHole(true);
        mat3 placement = mat3::Identity();
        placement[6] = 100.0f;
        m_square.SetLocalMatrix(placement);
        m_square.UpdateBreakPositions();
        m_square.BuildSegments(m_sets);
        m_square.LinkSegmentsToLines();
        m_square.BuildSegmentVertices(m_squareVertices);
    }
    ~SegmentChains() override { m_square.ClearSegments(); }

    // A corner of the square (0 to 3), or a free vertex of the other shape.
    struct ChainPoint {
        int corner;
        vec2 world;
        bool boundary;
    };
    bool IsOutside(const std::vector<ChainPoint>& points)
    {
        Tandrel::UBPOnSegmentList chain;
        for (const ChainPoint& p : points) {
            Tandrel::UBP* vertex = p.corner >= 0
                ? m_square.GetSegments()[static_cast<std::size_t>(p.corner)]->GetEntries()[0]->GetVertex()
                : m_otherVertices.CreateUBP(p.world, &m_other);
            vertex->SetOnBoundary(p.boundary);
            chain.Append(vertex, false);
        }
        return m_square.IsEdgeChainOutside(chain.Items());
    }

    Shape2D m_square;
    Shape2D m_other;
    Tandrel::UBPList m_squareVertices;
    Tandrel::UBPList m_otherVertices;
    Tandrel::SegmentSetList m_sets;
};

TEST_F(SegmentChains, InsideCountsCrossingsOfTheSegmentEdgesInTheLocalFrame)
{
    ASSERT_EQ(m_square.GetSegments().size(), 4u);
    EXPECT_TRUE(m_square.IsInsideSegmentChains(vec2(5, 5)));
    EXPECT_FALSE(m_square.IsInsideSegmentChains(vec2(105, 5)));
    EXPECT_FALSE(m_square.IsInsideSegmentChains(vec2(-5, 5)));
}

TEST_F(SegmentChains, EdgeChainOutside)
{
    const auto free = [](float x, float y, bool boundary) { return ChainPoint {-1, vec2(x, y), boundary}; };
    const auto corner = [](int index) { return ChainPoint {index, vec2(), true}; };
    struct Case {
        const char* name;
        std::vector<ChainPoint> chain;
        bool outside;
    } cases[] = {
        {"one entry", {free(105, 5, false)}, true},
        {"inner ends inside", {free(102, 2, false), free(108, 8, false)}, false},
        {"one inner end inside", {free(120, 5, false), free(105, 5, false)}, false},
        {"inner ends outside", {free(120, 5, false), free(130, 5, false)}, true},
        {"outline end and inner end outside", {free(100, 5, true), free(90, 5, false)}, true},
        {"outline ends, second entry inside", {free(100, 5, true), free(105, 5, false), free(110, 5, true)}, false},
        {"outline ends, second entry outside", {free(100, 2, true), free(95, 5, false), free(100, 8, true)}, true},
        {"along an outline edge", {corner(1), corner(0)}, true},
        {"across the square", {corner(0), corner(2)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOutside(c.chain), c.outside) << c.name;
}

TEST(Shape2DQueries, OrderedIntervalLists)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> spans;
        bool ordered;
    } cases[] = {
        {"none", {}, true},
        {"in order", {{0.0f, 0.25f}, {0.25f, 0.5f}, {0.5f, 1.0f}}, true},
        {"empty span", {{0.0f, 0.25f}, {0.3f, 0.3f}}, false},
        {"reversed span", {{0.4f, 0.2f}}, false},
        {"equal starts", {{0.2f, 0.3f}, {0.2f, 0.4f}}, false},
        {"starts fall", {{0.5f, 0.7f}, {0.2f, 0.4f}}, false},
    };
    for (const Case& c : cases) {
        Shape2D shape;
        BuildOutline(shape, UNIT_TRIANGLE, true);
        for (const auto& [start, end] : c.spans) {
            auto* segment = new Tandrel::Segment(0.0f, 1.0f, shape.GetLineList()[0], true, nullptr, &shape);
            segment->SetStartParameter(start, false);
            segment->SetEndParameter(end, false);
            shape.GetSegments().push_back(segment);
        }
        EXPECT_EQ(Tandrel::IsOrderedIntervalList(shape), c.ordered) << c.name;
        shape.ClearSegments();
    }
}

} // namespace
