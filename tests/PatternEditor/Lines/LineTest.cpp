#include "PatternEditor/Lines/Line.h"

#include "Ingredient/Scene/Transformer2D.h"

#include <gtest/gtest.h>

#include <memory>

using Tandrel::Line;
using Tandrel::Point;
using Tandrel::PointList;

namespace {

// Stand-in for the solver's spring record: the fields a line writes.
struct TestSpring {
    bool m_elastic = false;
    float m_elasticStiffness = 0.0f;
    float m_elasticRatio = 0.0f;
};

class LineFixture : public ::testing::Test {
protected:
    Point m_start {vec2(0.0f, 0.0f), false};
    Point m_end {vec2(100.0f, 0.0f), false};
};

} // namespace

TEST_F(LineFixture, DefaultsAfterReset)
{
    Line line(&m_start, &m_end, true, 7);
    EXPECT_EQ(line.GetKind(), Line::STRAIGHT);
    EXPECT_TRUE(line.IsSelected());
    EXPECT_EQ(line.GetGid(), 7);
    EXPECT_EQ(line.GetRubberBandRatio(), 0.8f);
    EXPECT_EQ(line.GetRubberBandStiffness(), 100000.0f);
    EXPECT_FALSE(line.IsRubberBand());
}

TEST_F(LineFixture, InitWithoutControlPositionsIsStraight)
{
    Line line(&m_start, &m_end, {}, Line::CUBIC_CURVE, false, 0);
    EXPECT_EQ(line.GetKind(), Line::STRAIGHT);
    EXPECT_TRUE(line.GetSamples().empty());
    EXPECT_TRUE(line.GetControlPoints().IsEmpty());
}

TEST_F(LineFixture, PickingAQuadraticSelectsItsControlPoint)
{
    Line line(&m_start, &m_end, {vec2(50.0f, 30.0f)}, Line::QUADRATIC_CURVE, false, 0);
    line.SetSelected();
    EXPECT_TRUE(line.IsPicked());
    EXPECT_FALSE(line.IsSelected());
    EXPECT_TRUE(line.GetControlPoints()[0]->IsSelected());
    EXPECT_FALSE(line.IsSelectedWithEnds());
    EXPECT_TRUE(line.IsAnythingSelected());
    m_end.SetSelected(true);
    EXPECT_TRUE(line.IsSelectedWithEnds());
    line.ClearSelection();
    EXPECT_FALSE(line.IsPicked());
    EXPECT_FALSE(line.GetControlPoints()[0]->IsSelected());
}

TEST_F(LineFixture, RemovingTheLastControlPointMakesItStraight)
{
    Line line(&m_start, &m_end, {vec2(50.0f, 30.0f)}, Line::CUBIC_CURVE, true, 0);
    line.GetControlPoints()[0]->SetSelected(true);
    line.RemoveSelectedControlPoints();
    EXPECT_EQ(line.GetKind(), Line::STRAIGHT);
    EXPECT_FALSE(line.IsSelected());
    EXPECT_TRUE(line.GetControlPoints().IsEmpty());
    // The removed point stays owned and goes with the line (ASan checks).
    EXPECT_EQ(line.GetOwnedControlPoints().Size(), 1u);
}

TEST_F(LineFixture, GetPointAtWalksStartControlsEnd)
{
    Line line(&m_start, &m_end, {vec2(30.0f, 10.0f), vec2(60.0f, -10.0f)}, Line::CUBIC_CURVE, false, 0);
    EXPECT_EQ(line.GetPointAt(0), &m_start);
    EXPECT_EQ(line.GetPointAt(2), line.GetControlPoints()[1]);
    EXPECT_EQ(line.GetPointAt(3), &m_end);
    EXPECT_EQ(line.GetPointAt(4), nullptr);
}

TEST_F(LineFixture, AssignmentDeepCopiesControlPointsAndPins)
{
    Line source(&m_start, &m_end, {vec2(50.0f, 30.0f)}, Line::QUADRATIC_CURVE, false, 3);
    source.GetPins().PushBack(new Tandrel::Pin(0.5f, 4));
    source.GetOwnedPins().SetOwns(true);
    source.GetOwnedPins().PushBack(source.GetPins()[0]);
    source.GetMarkPositions().push_back(0.3f);
    Line copy;
    copy = source;
    ASSERT_EQ(copy.GetControlPoints().Size(), 1u);
    EXPECT_NE(copy.GetControlPoints()[0], source.GetControlPoints()[0]);
    copy.GetControlPoints()[0]->SetPosition(vec2(0.0f, 99.0f));
    EXPECT_EQ(source.GetControlPoints()[0]->GetPosition(), vec2(50.0f, 30.0f));
    ASSERT_EQ(copy.GetPins().Size(), 1u);
    EXPECT_NE(copy.GetPins()[0], source.GetPins()[0]);
    EXPECT_EQ(copy.GetPins()[0]->GetVertex(), 4);
    EXPECT_TRUE(copy.GetMarkPositions().empty());
    EXPECT_EQ(copy.GetGid(), 3);
    EXPECT_EQ(copy.GetStart(), &m_start);
}

TEST(LineFromPointList, EndIndexZeroClosesTheOutline)
{
    PointList points(true);
    points.AddPoints({vec2(0, 0), vec2(10, 0), vec2(10, 10), vec2(0, 10)});
    Line closing(points, 1, 0, Line::CUBIC_CURVE, false, 0);
    EXPECT_EQ(closing.GetStart(), points[1]);
    EXPECT_EQ(closing.GetEnd(), points[0]);
    ASSERT_EQ(closing.GetControlPoints().Size(), 2u);
    EXPECT_EQ(closing.GetControlPoints()[0]->GetPosition(), vec2(10, 10));
    EXPECT_EQ(closing.GetControlPoints()[1]->GetPosition(), vec2(0, 10));
    EXPECT_NE(closing.GetControlPoints()[0], points[2]);
    EXPECT_EQ(closing.GetControlPoints()[1]->GetIndex(), 1);

    Line inner(points, 0, 2, Line::CUBIC_CURVE, false, 0);
    EXPECT_EQ(inner.GetEnd(), points[2]);
    EXPECT_EQ(inner.GetControlPoints().Size(), 1u);
}

TEST(LineMirror, ReflectsControlPointsAcrossTheAxisInReverse)
{
    Point a(vec2(0, 0), false), b(vec2(10, 0), false);
    Line source(&a, &b, {vec2(3, 2), vec2(7, 4)}, Line::CUBIC_CURVE, false, 5);
    source.SetRubberBand(true);
    mat3 world = mat3::Identity();
    world[6] = 5.0f; // shape moved right by 5
    Tandrel::Transformer2D shape;
    shape.SetLocalMatrix(world);
    Point ma(vec2(10, 0), false), mb(vec2(0, 0), false);
    Line mirror(shape, source, &ma, &mb, vec2(0, 0), vec2(1, 0)); // world x axis
    ASSERT_EQ(mirror.GetControlPoints().Size(), 2u);
    EXPECT_EQ(mirror.GetControlPoints()[0]->GetPosition(), vec2(7, -4));
    EXPECT_EQ(mirror.GetControlPoints()[1]->GetPosition(), vec2(3, -2));
    EXPECT_EQ(mirror.GetControlPoints()[0]->GetCurveTag(), 2);
    EXPECT_TRUE(mirror.IsRubberBand());
    EXPECT_EQ(mirror.GetGid(), 5);
    EXPECT_FALSE(mirror.GetSamples().empty());
}

TEST_F(LineFixture, ElasticSettingsReachOnlyValidSpringsOfAnElasticLine)
{
    Line line(&m_start, &m_end, false, 0);
    line.GetSpringIndices() = {0, 2, -1, 7}; // -1 and 7 lie outside the array
    std::vector<TestSpring> springs(3);
    std::span<TestSpring> view(springs);

    line.SetRubberBandStiffness(50.0f, view);
    EXPECT_EQ(springs[0].m_elasticStiffness, 0.0f); // not elastic yet
    line.SetRubberBand(true, view);
    line.SetRubberBandStiffness(50.0f, view);
    line.SetRubberBandRatio(0.5f, view);
    EXPECT_TRUE(springs[0].m_elastic);
    EXPECT_FALSE(springs[1].m_elastic);
    EXPECT_TRUE(springs[2].m_elastic);
    EXPECT_EQ(springs[2].m_elasticStiffness, 50.0f);
    EXPECT_EQ(springs[2].m_elasticRatio, 0.5f);

    line.SetRubberBand(false, view);
    EXPECT_FALSE(line.IsRubberBand());
    EXPECT_TRUE(springs[0].m_elastic); // the controller clears spring flags itself
}
