#include "PatternEditor/Shapes/Shape2D.h"

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tandrel::Shape2D;
using Tandrel::Shape2DList;
using TandrelTest::BuildOutline;
using TandrelTest::SelectionString;
using TandrelTest::SQUARE;

TEST(Shape2D, DefaultsAfterConstruction)
{
    Shape2D shape;
    EXPECT_EQ(shape.GetType(), Tandrel::ElementType2DShape);
    EXPECT_EQ(shape.GetName(), "Shape2D");
    EXPECT_TRUE(shape.IsShown());
    EXPECT_TRUE(shape.IsFolded());
    EXPECT_FALSE(shape.IsHole());
    EXPECT_EQ(shape.GetInnerBendingScale(), 1.0f);
    EXPECT_EQ(shape.GetFoldValue(), 0.0f);
    EXPECT_EQ(shape.GetEditState(), Shape2D::EDIT_STATE_NEW);
    EXPECT_TRUE(shape.IsChanged());
    EXPECT_EQ(shape.GetBoundingRectangle().m_PickedHandle, -1);
    EXPECT_EQ(shape.GetColor().x, 0.55f);
    shape.SetHole(true);
    shape.ResetColor();
    EXPECT_EQ(shape.GetColor().z, 0.55f);
    EXPECT_EQ(shape.GetPickedHandle(), 0);
}

TEST(Shape2D, FoldValuesAndPanelAngles)
{
    EXPECT_EQ(Shape2D::FoldValueToAngle(0.0f), 180);
    EXPECT_EQ(Shape2D::FoldValueToAngle(-1.0f), 0);
    EXPECT_EQ(Shape2D::FoldValueToAngle(1.0f), 360);
    EXPECT_NEAR(Shape2D::FoldAngleToValue(90.0f), std::sin(-3.1415927f / 4), 1e-6f);
}

TEST(Shape2D, BendingValuesNeedAnOwningPattern)
{
    Shape2D shape;
    EXPECT_FATAL_CHECK(shape.SetInnerBendingScale(2.0f));
    EXPECT_FATAL_CHECK(shape.SetFoldValue(0.5f));
}

TEST(Shape2D, RubberBandValuesPerSelection)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    const std::vector<float> before = shape.GetRubberBandStrengths();
    shape.SetSelectedRubberBandStrength(5.0f);
    EXPECT_EQ(shape.GetRubberBandStrengths(), before);
    shape.GetLineList()[1]->Select();
    shape.SetSelectedRubberBandStrength(5.0f);
    shape.SetSelectedRubberBandRatio(0.5f);
    EXPECT_EQ(shape.GetRubberBandStrengths()[1], 5.0f);
    EXPECT_EQ(shape.GetRubberBandStrengths()[0], before[0]);
    EXPECT_EQ(shape.GetRubberBandRatios()[1], 0.5f);
    EXPECT_EQ(shape.GetRubberBandRatios()[2], Tandrel::Line::DEFAULT_ELASTIC_RATIO);
}

TEST(Shape2D, LookupsAndLengths)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    shape.GetLineList()[2]->SetGid(42);
    EXPECT_EQ(shape.FindLineById(42), shape.GetLineList()[2]);
    EXPECT_EQ(shape.FindLineById(7), nullptr);
    EXPECT_EQ(shape.IndexOfLine(shape.GetLineList()[3]), 3);
    EXPECT_FLOAT_EQ(shape.GetOutlineLength(), 40.0f);
    shape.GetLineList()[0]->Select();
    EXPECT_FLOAT_EQ(shape.GetSelectedLinesLength(), 10.0f);
    EXPECT_EQ(shape.GetBoundingBoxCenter(), vec2(5, 5));
    EXPECT_EQ(shape.GetIndexInPattern(), -1);
}

TEST(Shape2D, NodeDepthCountsShapesUpToTheTop)
{
    Shape2D editor;
    editor.SetType(1);
    Shape2D pattern;
    Shape2D inner;
    editor.AddChild(&pattern);
    pattern.AddChild(&inner);
    EXPECT_EQ(pattern.GetNodeDepth(), 1);
    EXPECT_EQ(inner.GetNodeDepth(), 2);
    pattern.RemoveChild(&inner);
    editor.RemoveChild(&pattern);
}

TEST(Shape2D, SelectionSnapshotsRestorePointsLinesAndControlPoints)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    shape.GetPointList()[1]->SetSelected(true);
    shape.GetLineList()[2]->Select();
    std::vector<Tandrel::ObjectSelectionState> states;
    shape.SaveSelectionState(states);
    ASSERT_EQ(states.size(), 1u);
    const std::string saved = SelectionString(shape);
    shape.Deselect();
    EXPECT_EQ(SelectionString(shape), "....|....");
    states[0].Restore();
    EXPECT_EQ(SelectionString(shape), saved);
}

TEST(Shape2DList, PendingDeletionTakesWholeOrTooSmallShapes)
{
    Shape2D whole;
    Shape2D partial;
    Shape2D untouched;
    Shape2D* shapes[] = {&whole, &partial, &untouched};
    for (Shape2D* shape : shapes)
        BuildOutline(*shape, SQUARE, true);
    whole.Select();
    partial.GetPointList()[0]->SetSelected(true);
    Shape2DList list;
    for (Shape2D* shape : shapes)
        list.PushBack(shape);
    list.RemoveDeletedShapes();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], &partial);
    EXPECT_EQ(list[1], &untouched);
}

} // namespace

namespace {

struct ClothRecorder {
    int thickBorderBuilds = 0;
    std::vector<std::pair<std::uint32_t, float>> scales;
    std::vector<std::pair<std::uint32_t, float>> folds;
};

// A shape of a pattern in the current cloth, whose solver holds 4 wings.
class Shape2DClothTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tandrel::ShapeSceneHooks hooks;
        auto* controller = reinterpret_cast<Tandrel::ClothController*>(&m_recorder);
        hooks.currentClothController = [controller] { return controller; };
        hooks.isPatternInCurrentCloth = [](Tandrel::Pattern*) { return true; };
        hooks.buildThickBorder = [this](Tandrel::ClothController*) { ++m_recorder.thickBorderBuilds; };
        hooks.setBendingWingScale
            = [this](Tandrel::ClothController*, std::uint32_t w, float v) { m_recorder.scales.emplace_back(w, v); };
        hooks.setBendingWingFold
            = [this](Tandrel::ClothController*, std::uint32_t w, float v) { m_recorder.folds.emplace_back(w, v); };
        hooks.bendingWingCount = [](Tandrel::ClothController*) { return std::size_t {4}; };
        Shape2D::SetSceneHooks(hooks);
        m_pattern.AddChild(&m_shape);
        m_shape.GetBendingWingIndices() = {1, 3, 9};
    }
    void TearDown() override
    {
        m_pattern.RemoveChild(&m_shape);
        Shape2D::SetSceneHooks({});
    }

    ClothRecorder m_recorder;
    Tandrel::Pattern m_pattern;
    Shape2D m_shape;
};

TEST_F(Shape2DClothTest, FoldAndBendingReachTheWingsInTheTable)
{
    m_shape.SetFolded(false);
    EXPECT_EQ(m_recorder.thickBorderBuilds, 0); // a new shape only stores it
    m_shape.SetEditState(Shape2D::EDIT_STATE_LOADED);
    m_shape.SetFolded(true);
    EXPECT_EQ(m_recorder.thickBorderBuilds, 1);

    m_shape.SetInnerBendingScale(2.0f);
    m_shape.SetFoldValue(-0.5f);
    using Entries = std::vector<std::pair<std::uint32_t, float>>;
    EXPECT_EQ(m_recorder.scales, (Entries {{1, 2.0f}, {3, 2.0f}}));
    EXPECT_EQ(m_recorder.folds, (Entries {{1, -0.5f}, {3, -0.5f}}));
}

} // namespace

namespace {

TEST(Shape2DTransform, MovesSelectedPointsOrTheWholeShape)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    const float move[2] = {3, 4};
    shape.GetPointList()[2]->SetSelected(true);
    shape.Transform(0, move, 0, vec2(0, 0));
    EXPECT_EQ(shape.GetPointList()[2]->GetPosition(), vec2(13, 14));
    EXPECT_EQ(shape.GetPointList()[1]->GetPosition(), vec2(10, 0));
    EXPECT_EQ(shape.GetLocalMatrix()[6], 0.0f);

    shape.Select();
    shape.Transform(0, move, 0, vec2(0, 0));
    EXPECT_EQ(shape.GetPointList()[2]->GetPosition(), vec2(13, 14));
    EXPECT_EQ(shape.GetLocalMatrix()[6], 3.0f);
    EXPECT_EQ(shape.GetLocalMatrix()[7], 4.0f);
    EXPECT_EQ(shape.GetBoundingRectangle().m_MinX, 3.0f);

    const float scale[2] = {2, 2};
    shape.Transform(2, scale, 0, vec2(3, 4));
    EXPECT_EQ(shape.GetBoundingRectangle().m_MaxX, 3.0f + 26.0f);
}

} // namespace

namespace {

TEST(Shape2DTransform, CornerMoveIsTurnedIntoTheShapeFrame)
{
    struct Case {
        float degrees;
        vec2 localChange;
    };
    const Case cases[] = {{0, {5, 0}}, {90, {0, -5}}};
    for (const Case& c : cases) {
        Shape2D shape;
        BuildOutline(shape, SQUARE, true);
        const float turn[1] = {c.degrees};
        shape.Transform(1, turn, 0, vec2(0, 0));
        shape.GetPointList()[2]->SetSelected(true);
        const float move[2] = {5, 0};
        shape.Transform(0, move, 0, vec2(0, 0));
        const vec2 p = shape.GetPointList()[2]->GetPosition();
        EXPECT_NEAR(p.x, 10 + c.localChange.x, 1e-4f) << c.degrees;
        EXPECT_NEAR(p.y, 10 + c.localChange.y, 1e-4f) << c.degrees;
        EXPECT_EQ(shape.GetPointList()[1]->GetPosition(), vec2(10, 0));
    }
}

TEST(Shape2DTransform, WholeMoveNeedsTheChildrenSelectedToo)
{
    Shape2D parent;
    BuildOutline(parent, SQUARE, true);
    auto* child = new Shape2D;
    BuildOutline(*child, TandrelTest::UNIT_TRIANGLE, true);
    parent.AddChild(child);
    for (Tandrel::Point* point : parent.GetPointList())
        point->SetSelected(true);
    for (Tandrel::Line* line : parent.GetLineList())
        line->SetSelectedFlag(true);
    const float move[2] = {5, 0};
    // The child stays: the parent's points move one by one.
    parent.Transform(0, move, 0, vec2(0, 0));
    EXPECT_EQ(parent.GetLocalMatrix()[6], 0.0f);
    EXPECT_EQ(parent.GetPointList()[0]->GetPosition(), vec2(5, 0));
    for (Tandrel::Point* point : child->GetPointList())
        point->SetSelected(true);
    for (Tandrel::Line* line : child->GetLineList())
        line->SetSelectedFlag(true);
    parent.Transform(0, move, 0, vec2(0, 0));
    EXPECT_EQ(parent.GetLocalMatrix()[6], 5.0f);
    EXPECT_EQ(parent.GetPointList()[0]->GetPosition(), vec2(5, 0));
    EXPECT_EQ(parent.GetBoundingRectangle().m_MaxX, 20.0f);
    parent.RemoveChild(child);
    delete child;
}

} // namespace
