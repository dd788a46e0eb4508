#include "PatternEditor/Editor/PatternEditor.h"

#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UnReTransform.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using Tandrel::Shape2D;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;
using TandrelTest::WorldPoints;

namespace {

struct PatternWithInnerShapes : EditorInHeadlessWindow {
    PatternWithInnerShapes()
        : m_Pattern(AddPattern(Rectangle({0, 0}, {400, 400})))
        , m_First(AddInnerShape(m_Pattern, Rectangle({50, 50}, {150, 150}), false))
        , m_Second(AddInnerShape(m_Pattern, Rectangle({250, 250}, {350, 350}), false))
    {
    }
    Pattern& m_Pattern;
    Shape2D& m_First;
    Shape2D& m_Second;
};

void ExpectPointsNear(const std::vector<vec2>& actual, const std::vector<vec2>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << i;
    }
}

} // namespace

TEST(PatternEditorSelection, ATinyRubberBandOnlyClearsAndRecordsOnlyAChange)
{
    PatternWithInnerShapes window;
    PatternEditor& editor = window.m_Editor;
    editor.SetRubberBand({-10, -10}, {-10.05f, -10.05f});
    editor.BoxSelectElementsWithUndo(false);
    EXPECT_EQ(editor.GetUndoCount(), 0u);
    window.m_First.Select();
    editor.SetRubberBand({-10, -10}, {-10.05f, -10.05f});
    editor.BoxSelectElementsWithUndo(false);
    EXPECT_EQ(editor.GetUndoCount(), 1u);
    EXPECT_FALSE(window.m_First.IsSelected());
    // Without a band in progress nothing happens at all.
    window.m_First.Select();
    editor.StartOverOperation();
    editor.BoxSelectElementsWithUndo(false);
    EXPECT_TRUE(window.m_First.IsSelected());
}

TEST(PatternEditorSelection, ABandSelectingWhatWasSelectedRecordsNothing)
{
    PatternWithInnerShapes window;
    PatternEditor& editor = window.m_Editor;
    editor.SetRubberBand({30, 30}, {170, 170});
    editor.BoxSelectElementsWithUndo(false);
    ASSERT_EQ(editor.GetUndoCount(), 1u);
    EXPECT_TRUE(window.m_First.IsFullySelected(false));
    EXPECT_FALSE(window.m_Second.IsSelected());
    editor.SetRubberBand({30, 30}, {170, 170});
    editor.BoxSelectElementsWithUndo(false);
    EXPECT_EQ(editor.GetUndoCount(), 1u);
    // Additive keeps the first and adds the second.
    editor.SetRubberBand({230, 230}, {370, 370});
    editor.BoxSelectElementsWithUndo(true);
    EXPECT_TRUE(window.m_First.IsSelected());
    EXPECT_TRUE(window.m_Second.IsSelected());
    editor.Undo();
    EXPECT_FALSE(window.m_Second.IsSelected());
    EXPECT_TRUE(window.m_First.IsSelected());
}

TEST(PatternEditorSelection, WholePatternBandTogglesWithAdditive)
{
    EditorInHeadlessWindow window;
    Pattern& a = window.AddPattern(Rectangle({0, 0}, {100, 100}));
    Pattern& b = window.AddPattern(Rectangle({200, 0}, {300, 100}));
    PatternEditor& editor = window.m_Editor;
    a.Select();
    editor.SetRubberBand({-50, -50}, {350, 150});
    editor.BoxSelectWithUndo(true);
    EXPECT_FALSE(a.IsSelected());
    EXPECT_TRUE(b.IsFullySelected(true));
    editor.SetRubberBand({-50, -50}, {150, 150});
    editor.BoxSelectWithUndo(false);
    EXPECT_TRUE(a.IsFullySelected(true));
    EXPECT_FALSE(b.IsSelected());
    EXPECT_EQ(editor.GetUndoCount(), 2u);
}

TEST(PatternEditorSelection, CollectedListFollowsFullAndPartialSelection)
{
    PatternWithInnerShapes window;
    PatternEditor& editor = window.m_Editor;
    window.m_Pattern.Select();
    Tandrel::TransformerList list;
    editor.CollectSelectedPatterns(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], &window.m_Pattern);

    window.m_Pattern.DeselectAll();
    window.m_Pattern.GetPointList()[0]->SetSelected(true);
    window.m_Second.Select();
    list.clear();
    editor.CollectSelectedPatterns(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &window.m_Pattern);
    EXPECT_EQ(list[1], &window.m_Second);
}

TEST(PatternEditorSelection, InnerShapesOfOnePatternShareOneCopy)
{
    PatternWithInnerShapes window;
    PatternEditor& editor = window.m_Editor;
    window.m_First.Select();
    window.m_Second.Select();
    editor.SetPickedShape(&window.m_Second);
    editor.RebuildSelectedShapeList();
    ASSERT_EQ(editor.GetSelectedShapeCopyList().Size(), 1u);
    ASSERT_EQ(editor.GetSelectedShapeList().Size(), 2u);
    const Pattern* copy = editor.GetSelectedShapeCopyList()[0];
    EXPECT_EQ(copy->GetSourceId(), window.m_Pattern.GetId());
    EXPECT_EQ(editor.GetSelectedShapeList()[0]->GetParent(), copy);
    EXPECT_EQ(editor.GetSelectedShapeList()[1]->GetParent(), copy);
    EXPECT_EQ(editor.GetPickedShapeIndex(), 1);
    // The preview moves the copies only.
    editor.TransformSelectedPatterns(0, 0, vec2(10.0f, 0.0f));
    EXPECT_EQ(TandrelTest::WorldPoint(*editor.GetSelectedShapeList()[0], 0), vec2(60.0f, 50.0f));
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_First, 0), vec2(50.0f, 50.0f));
    editor.ClearSelectedShapeList();
}

TEST(PatternEditorSelection, TurningAQuarterBothWaysGivesTheShapesBackWithTwoRecords)
{
    EditorInHeadlessWindow window;
    Pattern& pattern = window.AddPattern({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    PatternEditor& editor = window.m_Editor;
    const std::vector<vec2> before = WorldPoints(pattern);
    pattern.Select();
    editor.RotateSelection(90.0f);
    ExpectPointsNear(WorldPoints(pattern), {{150, -50}, {150, 150}, {50, 150}, {50, -50}});
    editor.RotateSelection(-90.0f);
    ExpectPointsNear(WorldPoints(pattern), before);
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    EXPECT_TRUE(editor.GetSelectedShapeList().IsEmpty());
    editor.Undo();
    editor.Undo();
    ExpectPointsNear(WorldPoints(pattern), before);
}

TEST(PatternEditorSelection, AMirrorThatWouldPutAHoleOutsideItsPatternChangesNothing)
{
    EditorInHeadlessWindow window;
    // An L: the upper arm on the left, the lower arm to the right.
    Pattern& pattern = window.AddPattern({{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 300}, {0, 300}});
    Shape2D& upper = window.AddInnerShape(pattern, Rectangle({20, 200}, {80, 260}), true);
    Shape2D& lower = window.AddInnerShape(pattern, Rectangle({200, 20}, {260, 80}), true);
    PatternEditor& editor = window.m_Editor;
    upper.Select();
    lower.Select();
    TandrelTest::MessageBoxes().Clear();
    const std::vector<vec2> before = WorldPoints(upper);
    editor.ReflectSelection(10, vec2(-1.0f, 1.0f));
    EXPECT_EQ(editor.GetUndoCount(), 0u);
    EXPECT_EQ(WorldPoints(upper), before);
    EXPECT_FALSE(TandrelTest::MessageBoxes().Messages().empty());
    // Mirroring the whole pattern is fine and is one record.
    upper.Deselect();
    lower.Deselect();
    pattern.Select();
    editor.ReflectSelection(10, vec2(-1.0f, 1.0f));
    EXPECT_EQ(editor.GetUndoCount(), 1u);
    ExpectPointsNear({TandrelTest::WorldPoint(pattern, 1)}, {{0, 0}});
}

TEST(PatternEditorSelection, DragOffsetNeedsAMovingPointOfThePickedShape)
{
    PatternWithInnerShapes window;
    PatternEditor& editor = window.m_Editor;
    vec2 offset;
    EXPECT_FALSE(editor.GetDragOffset(offset));
    // A vertex drag in progress.
    window.m_Mouse.Press({400.0f, 400.0f});
    window.m_Mouse.Move({410.0f, 405.0f});
    ASSERT_TRUE(editor.HasPartialPointSelection());
    ASSERT_TRUE(editor.GetDragOffset(offset));
    EXPECT_EQ(offset, vec2(10.0f, 5.0f));
    editor.StartOverOperation();
}

TEST(PatternEditorSelection, TypedMoveCommitsTheWholeDistanceOnce)
{
    PatternWithInnerShapes window;
    PatternEditor& editor = window.m_Editor;
    editor.SetSnapping(false);
    window.m_Mouse.Press({400.0f, 400.0f});
    window.m_Mouse.Move({410.0f, 400.0f});
    editor.TranslateSelection(vec2(1.0f, 0.0f), 25.0f, 10.0f);
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Pattern, 2), vec2(425.0f, 400.0f));
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Pattern, 1), vec2(400.0f, 0.0f));
    editor.StartOverOperation();
}
