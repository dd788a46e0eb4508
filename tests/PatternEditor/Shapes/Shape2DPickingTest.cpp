#include "Common/TDGL.h"

#include "PatternEditor/Shapes/Shape2D.h"

#include "Support/GLTestFixture.h"
#include "Support/TestEnvironment.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::Shape2D;
using TandrelTest::BuildOutline;

// A 64-pixel view 128 world units wide: one pixel is two world units, so
// the pick margins and handle sizes depend on the viewport.
class Shape2DPickingTest : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        m_camera.SetViewport(true, 0, 0, kFramebufferSize, kFramebufferSize, 64.0f, false, false);
        Tandrel::ShapeSceneHooks hooks;
        hooks.editorCamera = [this](const Tandrel::PatternEditor*) { return &m_camera; };
        Shape2D::SetSceneHooks(hooks);
        BuildOutline(m_shape, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    }
    void TearDown() override { Shape2D::SetSceneHooks({}); }

    float Tolerance() const { return m_camera.PixelsToWorld(5.0f); }

    Tandrel::Camera m_camera;
    Shape2D m_shape;
};

TEST_F(Shape2DPickingTest, PixelSizesFollowTheViewport)
{
    EXPECT_FLOAT_EQ(m_shape.PixelsToWorld(5.0f), 10.0f);
}

TEST_F(Shape2DPickingTest, ClickOnTheOutlinePicksTheLine)
{
    EXPECT_EQ(m_shape.PickTopmost(vec2(50, 3), Tolerance(), false, Shape2D::PICK_LINES), &m_shape);
    EXPECT_EQ(m_shape.GetPickedLine(), m_shape.GetLineList()[0]);
    EXPECT_NEAR(m_shape.GetPickedParameter(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(m_shape.GetPickedDistance(), 3.0f);
    // The same click just beyond the tolerance misses.
    EXPECT_EQ(m_shape.PickTopmost(vec2(50, 10), Tolerance(), false, Shape2D::PICK_LINES), nullptr);
}

TEST_F(Shape2DPickingTest, PointsArePickedStrictlyInsideTheTolerance)
{
    const int flags = Shape2D::PICK_POINTS;
    EXPECT_EQ(m_shape.PickTopmost(vec2(103, 104), Tolerance(), false, flags), &m_shape);
    EXPECT_EQ(m_shape.GetPickedPoint(), m_shape.GetPointList()[2]);
    EXPECT_EQ(m_shape.PickTopmost(vec2(110, 100), Tolerance(), false, flags), nullptr);
    EXPECT_EQ(m_shape.PickTopmost(vec2(103, 104), Tolerance(), true, flags), &m_shape);
    EXPECT_EQ(m_shape.GetPickedPoint(), nullptr);
}

TEST_F(Shape2DPickingTest, ClickInsideCountsOnlyWithTheInsideFlag)
{
    EXPECT_EQ(m_shape.PickTopmost(vec2(50, 50), Tolerance(), false, Shape2D::PICK_LINES), nullptr);
    EXPECT_EQ(m_shape.PickTopmost(vec2(50, 50), Tolerance(), false, Shape2D::PICK_INSIDE), &m_shape);
    EXPECT_EQ(m_shape.GetPickedLine(), nullptr);
    // Far outside the grown box nothing is asked at all.
    EXPECT_EQ(m_shape.PickTopmost(vec2(300, 50), Tolerance(), false, Shape2D::PICK_INSIDE), nullptr);
}

TEST_F(Shape2DPickingTest, HandlesOfASelectedShape)
{
    // Corner handle 0 sits P(20) = 40 beyond the lower left corner.
    const vec2 corner(-40, -40);
    EXPECT_EQ(m_shape.PickTopmost(corner, Tolerance(), false, Shape2D::PICK_HANDLES), nullptr);
    m_shape.Select();
    EXPECT_EQ(m_shape.PickTopmost(corner + vec2(11, -11), Tolerance(), false, Shape2D::PICK_HANDLES), &m_shape);
    EXPECT_EQ(m_shape.GetPickedHandle(), 2);
    // The rotation handle is P(30) = 60 above the top row of handles.
    EXPECT_EQ(m_shape.PickTopmost(vec2(50, 200), Tolerance(), false, Shape2D::PICK_HANDLES), &m_shape);
    EXPECT_EQ(m_shape.GetPickedHandle(), 1);
    m_shape.Deselect();
    EXPECT_EQ(m_shape.GetPickedHandle(), 0);
}

TEST_F(Shape2DPickingTest, RubberBandCollectsWholeShapesAndInnerItems)
{
    std::vector<Tandrel::Point*> points;
    std::vector<Tandrel::Line*> lines;
    // The box shrunk by P(4) + P(2) = 12 lies inside, though its border
    // crosses the band.
    EXPECT_TRUE(m_shape.CollectItemsInRect(vec2(95, 95), vec2(5, 5), points, lines, true));
    EXPECT_EQ(points.size(), 4u);
    EXPECT_EQ(lines.size(), 4u);

    points.clear();
    lines.clear();
    EXPECT_FALSE(m_shape.CollectItemsInRect(vec2(-5, -5), vec2(50, 50), points, lines, true));
    EXPECT_TRUE(m_shape.CollectItemsInRect(vec2(-5, -5), vec2(50, 50), points, lines, false));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], m_shape.GetPointList()[0]);
    EXPECT_TRUE(lines.empty());

    // A point on the band's edge is not taken; a line touching it is.
    points.clear();
    EXPECT_TRUE(m_shape.CollectItemsInRect(vec2(0, -5), vec2(100, 0), points, lines, false));
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], m_shape.GetLineList()[0]);
}

TEST(Shape2DSelection, DeletingTheSelectionLeavesEnoughPoints)
{
    struct Case {
        const char* name;
        std::vector<vec2> outline;
        bool closed;
        std::vector<int> selected;
        bool tooFew;
    } cases[] = {
        {"square, two selected", TandrelTest::SQUARE, true, {0, 2}, true},
        {"square, one selected", TandrelTest::SQUARE, true, {1}, false},
        {"open three, one selected", TandrelTest::UNIT_TRIANGLE, false, {1}, false},
        {"open three, two selected", TandrelTest::UNIT_TRIANGLE, false, {0, 1}, true},
    };
    for (const Case& c : cases) {
        Shape2D shape;
        BuildOutline(shape, c.outline, c.closed);
        for (const int i : c.selected)
            shape.GetPointList()[static_cast<std::size_t>(i)]->SetSelected(true);
        EXPECT_EQ(shape.DeleteLeavesTooFewPoints(), c.tooFew) << c.name;
    }
}

TEST(Shape2DSelection, ClickSelectionOfItemsAndWholeShapes)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    shape.SetPickedLine(shape.GetLineList()[1]);
    shape.ClickSelect(false, false);
    EXPECT_EQ(TandrelTest::SelectionString(shape), "....|.s..");
    shape.ClickSelect(true, false);
    EXPECT_EQ(TandrelTest::SelectionString(shape), "....|....");
    shape.SetPickedLine(nullptr);
    shape.ClickSelect(false, false);
    EXPECT_TRUE(shape.IsFullySelected(true));
    EXPECT_FATAL_CHECK(shape.SelectItems({}, {}, false, false));
}

TEST(Shape2DSelection, LinesAtAPointAndSplitLengths)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    std::vector<Tandrel::Line*> lines;
    std::vector<vec2> directions;
    shape.CollectLinesAtPoint(shape.GetPointList()[0], lines, directions);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], shape.GetLineList()[0]);
    EXPECT_EQ(lines[1], shape.GetLineList()[3]);
    EXPECT_EQ(directions[0], vec2(10, 0));
    float before = 0;
    float after = 0;
    shape.GetPickedLineSplitLengths(before, after);
    EXPECT_EQ(before, -1.0f);
    shape.SetPickedLine(shape.GetLineList()[0]);
    shape.SetPickedParameter(0.25f);
    shape.GetPickedLineSplitLengths(before, after);
    EXPECT_FLOAT_EQ(before, 2.5f);
    EXPECT_FLOAT_EQ(after, 7.5f);
}

} // namespace
