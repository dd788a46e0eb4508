/*
 * Scripted mouse gestures drive the editing tools of the pattern editor in a headless window, and
 * the outcome is read back as corner positions, selection state and undo records. Every test
 * builds its own window, so positions and record counts start fresh. The mode is chosen first,
 * then a gesture is played through the fixture's mouse, and the world positions of the corners are
 * compared with values worked out by hand. Undo and redo are used both as behaviour under test and
 * as a way to restore the shape between two gestures.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Undo/UnReAddCubicControlPoint.h"
#include "PatternEditor/Undo/UnReChangeToCurve.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UnReTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::PatternEditor;
using TandrelTest::CTRL_KEY;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::Rectangle;
using TandrelTest::SHIFT_KEY;
using TandrelTest::WorldPoint;

namespace {

// Three 200-unit squares in a row with gaps of 200 units, so a point such as (300, 300) is empty
// and a rubber band can enclose one square alone.
struct ThreeSquares : EditorInHeadlessWindow {
    ThreeSquares()
        : m_A(AddPattern(Rectangle({0, 0}, {200, 200})))
        , m_B(AddPattern(Rectangle({400, 0}, {600, 200})))
        , m_C(AddPattern(Rectangle({800, 0}, {1000, 200})))
    {
        // Snapping could pull a dragged shape onto a neighbouring one, and the exact position
        // comparisons would then fail.
        m_Editor.SetSnapping(false);
    }
    Pattern& m_A;
    Pattern& m_B;
    Pattern& m_C;
};

// A square selected with a click of the transform tool.
struct SquareInTransformTool : EditorInHeadlessWindow {
    SquareInTransformTool()
        : m_Pattern(AddPattern(Rectangle({-100, -100}, {100, 100})))
    {
        m_Editor.SetSnapping(false);
        // The mode has to be set before the click, since the click must reach the transform tool
        // for the square to be selected by it.
        m_Editor.SetMode(PatternEditor::MODE_TRANSFORM_SHAPE);
        m_Mouse.Click({0.0f, 0.0f});
    }
    // Worked out anew from the current box and camera at each call, so a handle must be fetched
    // again once the shape has changed. The tests use 8 for rotation, 4 for the upper-right corner
    // and 3 for the right edge.
    vec2 Handle(int boxIndex)
    {
        return m_Pattern.GetBoundingRectangle().HandlePosition(boxIndex, m_Editor.GetCamera());
    }
    Pattern& m_Pattern;
};

// Walks the whole undo list, not just its top; each successful cast adds 1 to the count and each
// failed one adds 0.
template <typename Record> int CountRecords(const PatternEditor& editor)
{
    int count = 0;
    for (std::size_t i = 0; i < editor.GetUndoCount(); ++i)
        count += dynamic_cast<Record*>(editor.GetUndoRecord(i)) != nullptr;
    return count;
}

void ExpectNear(vec2 actual, vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(PatternEditorEditingTools, AClickSelectsOnlyThePressedPattern)
{
    ThreeSquares window;
    // Selecting directly leaves no undo record, so the single one counted below comes from the
    // click.
    window.m_B.Select();
    window.m_Mouse.Click({100.0f, 100.0f});
    EXPECT_TRUE(window.m_A.IsFullySelected(true));
    EXPECT_FALSE(window.m_B.IsSelected());
    EXPECT_EQ(CountRecords<Tandrel::UnReSelection>(window.m_Editor), 1);
}

TEST(PatternEditorEditingTools, ShiftOrDoubleClickKeepsWhatThePressMade)
{
    ThreeSquares window;
    window.m_B.Select();
    window.m_Mouse.Click({100.0f, 100.0f}, TandrelTest::LEFT_BUTTON, SHIFT_KEY);
    EXPECT_TRUE(window.m_A.IsSelected());
    EXPECT_TRUE(window.m_B.IsSelected());
    // A double click on a corner takes the whole shape.
    window.m_Mouse.Press({800.0f, 0.0f}, TandrelTest::LEFT_BUTTON, 0, true);
    // The release must not narrow the selection back to the corner under the cursor.
    window.m_Mouse.Release({800.0f, 0.0f});
    EXPECT_TRUE(window.m_C.IsFullySelected(true));
}

TEST(PatternEditorEditingTools, DraggingOneOfSeveralSelectedPatternsMovesThemAll)
{
    ThreeSquares window;
    window.m_A.Select();
    window.m_B.Select();
    // The offset is (30, -10): corner 0 of the first square goes from (0, 0) to (30, -10), that of
    // the second from (400, 0) to (430, -10). Both moves share one record.
    window.m_Mouse.Drag({100.0f, 100.0f}, {130.0f, 90.0f});
    EXPECT_EQ(WorldPoint(window.m_A, 0), vec2(30.0f, -10.0f));
    EXPECT_EQ(WorldPoint(window.m_B, 0), vec2(430.0f, -10.0f));
    EXPECT_EQ(WorldPoint(window.m_C, 0), vec2(800.0f, 0.0f));
    EXPECT_EQ(CountRecords<Tandrel::UnReTransform>(window.m_Editor), 1);
    // A click on one of them leaves it alone selected.
    window.m_Mouse.Click({530.0f, 90.0f});
    // After the move the second square spans x 430 to 630 and y -10 to 190, so the click at (530,
    // 90) hits its centre.
    EXPECT_FALSE(window.m_A.IsSelected());
    EXPECT_TRUE(window.m_B.IsFullySelected(true));
}

TEST(PatternEditorEditingTools, AVertexDragWithTheGridEndsOnAGridNode)
{
    EditorInHeadlessWindow window;
    Pattern& pattern = window.AddPattern({{3, 4}, {203, 2}, {198, 207}, {1, 196}});
    window.m_Editor.SetSnapping(false);
    window.m_Editor.SetGridActive(true);
    // The click is off the vertex; the drag is measured from the vertex.
    window.m_Mouse.Drag({206.0f, 0.0f}, {233.0f, 38.0f});
    // The end (233, 38) rounds to the node (230, 40). If the offset were counted from the press at
    // (206, 0), it would be (24, 40) and leave the corner at (227, 42), off the grid.
    EXPECT_EQ(WorldPoint(pattern, 1), vec2(230.0f, 40.0f));
    EXPECT_EQ(WorldPoint(pattern, 0), vec2(3.0f, 4.0f));
}

TEST(PatternEditorEditingTools, ShiftAndCtrlConstrainAVertexDrag)
{
    {
        EditorInHeadlessWindow window;
        Pattern& pattern = window.AddPattern({{0, 0}, {200, 0}, {200, 200}, {0, 200}});
        window.m_Editor.SetSnapping(false);
        window.m_Mouse.Drag({200.0f, 200.0f}, {260.0f, 205.0f}, SHIFT_KEY);
        // Shift keeps the larger part of the offset (60, 5), so y stays at 200.
        EXPECT_EQ(WorldPoint(pattern, 2), vec2(260.0f, 200.0f));
    }
    {
        EditorInHeadlessWindow window;
        Pattern& pattern = window.AddPattern({{0, 0}, {300, 0}, {100, 300}});
        window.m_Editor.SetSnapping(false);
        // Ctrl: along the lines meeting at the corner (here the bottom).
        window.m_Mouse.Drag({300.0f, 0.0f}, {250.0f, 10.0f}, CTRL_KEY);
        // The cursor ends 10 units from the bottom line and about 36 from the slanted one; the
        // corner lands on its projection onto the bottom, y = 0.
        ExpectNear(WorldPoint(pattern, 1), {250.0f, 0.0f});
    }
}

TEST(PatternEditorEditingTools, TransformToolTurnsWithTheRotationHandleAndScalesWithTheOthers)
{
    SquareInTransformTool window;
    Pattern& pattern = window.m_Pattern;
    PatternEditor& editor = window.m_Editor;
    ASSERT_TRUE(pattern.IsFullySelected(true));
    // A quarter turn about the centre.
    const vec2 handle = window.Handle(8);
    // Swapping to (-y, x) turns a vector by 90 degrees about the origin. This is a turn about the
    // centre only because the square is centred at (0, 0).
    window.m_Mouse.Drag(handle, vec2(-handle.y, handle.x), 0, 8);
    ExpectNear(WorldPoint(pattern, 0), {100.0f, -100.0f}, 1e-2f);
    // The first two matrix elements hold the cosine and sine of the turn, so this also proves that
    // the rotation went into the local matrix.
    const float angle = std::atan2(pattern.GetLocalMatrix()[1], pattern.GetLocalMatrix()[0]) * 180.0f / 3.14159265f;
    EXPECT_NEAR(angle, 90.0f, 1e-2f);
    editor.Undo();
    ExpectNear(WorldPoint(pattern, 0), {-100.0f, -100.0f}, 1e-3f);

    // The upper-right corner handle scales both axes by the larger factor.
    const vec2 corner = window.Handle(4);
    window.m_Mouse.Drag(corner, corner + vec2(100.0f, 20.0f));
    // The box grows from 200 to 300 in x (factor 1.5) and to 220 in y (factor 1.1). With 1.5 on
    // both axes and the opposite corner fixed at (-100, -100), this corner reaches -100 + 300 =
    // 200.
    ExpectNear(WorldPoint(pattern, 2), {200.0f, 200.0f}, 1e-2f);
    ExpectNear(WorldPoint(pattern, 0), {-100.0f, -100.0f}, 1e-2f);
    editor.Undo();
    // The right edge handle scales x only.
    const vec2 right = window.Handle(3);
    window.m_Mouse.Drag(right, right + vec2(100.0f, 50.0f));
    // Again 300 / 200 = 1.5 in x, with the left edge fixed; the 50 units of upward movement are
    // ignored.
    ExpectNear(WorldPoint(pattern, 2), {200.0f, 100.0f}, 1e-2f);
}

TEST(PatternEditorEditingTools, ALineDragAfterAHandleDragMovesRatherThanTurns)
{
    SquareInTransformTool window;
    Pattern& pattern = window.m_Pattern;
    const vec2 handle = window.Handle(8);
    window.m_Mouse.Drag(handle, handle + vec2(-5.0f, 0.0f));
    // A press on a line hits no handle; the rotation handle of the drag
    // before must not be taken for it.
    const vec2 before = WorldPoint(pattern, 0);
    // The first drag has tilted the square a little, so the press point is taken from the current
    // corners instead of fixed coordinates.
    const vec2 onBottom = (WorldPoint(pattern, 0) + WorldPoint(pattern, 1)) * 0.5f;
    window.m_Mouse.Drag(onBottom, onBottom + vec2(20.0f, 0.0f));
    ExpectNear(WorldPoint(pattern, 0), before + vec2(20.0f, 0.0f));
}

TEST(PatternEditorEditingTools, ChangeToCurveBendsAStraightLineWithOneRecordAndDragsItsControlPoint)
{
    EditorInHeadlessWindow window;
    Pattern& pattern = window.AddPattern(Rectangle({0, 0}, {200, 200}));
    PatternEditor& editor = window.m_Editor;
    editor.SetSnapping(false);
    editor.SetMode(PatternEditor::MODE_CHANGE_TO_CURVE);
    Line* bottom = pattern.GetLineList()[0];
    window.m_Mouse.Press({100.0f, 0.0f});
    // The press alone converts the line and adds the record, before any movement.
    ASSERT_EQ(bottom->GetKind(), Line::QUADRATIC_CURVE);
    ASSERT_EQ(CountRecords<Tandrel::UnReChangeToCurve>(editor), 1);
    Tandrel::Point* control = bottom->GetControlPoints()[0];
    window.m_Mouse.Move({100.0f, -20.0f});
    window.m_Mouse.Move({100.0f, -40.0f});
    window.m_Mouse.Release({100.0f, -40.0f});
    EXPECT_EQ(CountRecords<Tandrel::UnReTransform>(editor), 1);
    // The conversion and the drag are separate records, hence two undos and two redos below.
    EXPECT_EQ(editor.GetUndoCount(), 2u);
    const vec2 bent = TandrelTest::Map(pattern.GetWorldMatrix(), control->GetPosition());
    ExpectNear(bent, {100.0f, -40.0f});

    editor.Undo();
    editor.Undo();
    EXPECT_EQ(bottom->GetKind(), Line::STRAIGHT);
    EXPECT_TRUE(bottom->GetControlPoints().IsEmpty());
    editor.Redo();
    ASSERT_EQ(bottom->GetControlPoints().Size(), 1u);
    // The redo must bring back the same point object: the second redo moves it, and its position
    // is then read through this pointer.
    EXPECT_EQ(bottom->GetControlPoints()[0], control);
    editor.Redo();
    ExpectNear(TandrelTest::Map(pattern.GetWorldMatrix(), control->GetPosition()), {100.0f, -40.0f});
}

TEST(PatternEditorEditingTools, EditCurvePointInsertsIntoAQuadraticLineButNotAtItsEnd)
{
    EditorInHeadlessWindow window;
    Pattern& pattern = window.AddPattern(Rectangle({0, 0}, {200, 200}));
    PatternEditor& editor = window.m_Editor;
    Line* bottom = pattern.GetLineList()[0];
    // A zoomed-in view: 4 pixels are 0.04 units, so a click beside the
    // line's end hits the line rather than the corner point.
    editor.GetCamera()->SetViewport(true, 0, 0, 10000, 10000, 50.0f, false, false);
    // The line is bent directly instead of with a tool, so no record is made and the geometry has
    // to be updated by hand.
    bottom->MakeQuadratic(new Tandrel::Point(vec2(0.0f, -50.0f), false, 1));
    Tandrel::GiveControlPointToLine(*bottom, bottom->GetControlPoints()[0]);
    pattern.UpdateGeometry();
    editor.SetMode(PatternEditor::MODE_EDIT_CURVE_POINT);

    // A parameter this close to 0 lies beside the line's start, where the insertion is refused
    // without a record.
    window.m_Mouse.Click(TandrelTest::Map(pattern.GetWorldMatrix(), bottom->PointAtParameter(0.0002f)));
    EXPECT_EQ(CountRecords<Tandrel::UnReAddCubicControlPoint>(editor), 0);
    EXPECT_EQ(bottom->GetKind(), Line::QUADRATIC_CURVE);

    const vec2 middle = TandrelTest::Map(pattern.GetWorldMatrix(), bottom->PointAtParameter(0.5f));
    window.m_Mouse.Click(middle);
    EXPECT_EQ(CountRecords<Tandrel::UnReAddCubicControlPoint>(editor), 1);
    EXPECT_EQ(bottom->GetKind(), Line::CUBIC_CURVE);
    editor.Undo();
    EXPECT_EQ(bottom->GetKind(), Line::QUADRATIC_CURVE);
    EXPECT_EQ(bottom->GetControlPoints().Size(), 1u);
}

TEST(PatternEditorEditingTools, RubberBandFromEmptySpaceSelectsTheEnclosedItems)
{
    ThreeSquares window;
    window.m_C.Select();
    // The third square lies outside the band and stays selected only because Shift adds to the
    // selection; the next band, without Shift, replaces it.
    window.m_Mouse.Drag({-50.0f, -50.0f}, {250.0f, 250.0f}, SHIFT_KEY);
    EXPECT_TRUE(window.m_A.IsFullySelected(true));
    EXPECT_TRUE(window.m_C.IsSelected());
    window.m_Mouse.Drag({350.0f, -50.0f}, {650.0f, 250.0f});
    EXPECT_FALSE(window.m_A.IsSelected());
    EXPECT_FALSE(window.m_C.IsSelected());
    EXPECT_TRUE(window.m_B.IsFullySelected(true));
}

TEST(PatternEditorEditingTools, AddPointClicksLeaveNoRecordUntilLinesSplit)
{
    ThreeSquares window;
    window.m_Editor.SetMode(PatternEditor::MODE_ADD_POINT);
    window.m_Mouse.Move({100.0f, 1.0f});
    EXPECT_EQ(window.m_Mouse.Cursor(), PatternEditor::CURSOR_SPLIT_LINE);
    ASSERT_EQ(window.m_Editor.GetHoverShape(), &window.m_A);
    EXPECT_TRUE(window.m_A.GetLineList()[0]->IsMarked());
    // In this tool a click on a line only picks a place for a split, and the second click hits
    // nothing, so the undo list stays empty.
    window.m_Mouse.Click({100.0f, 0.0f});
    window.m_Mouse.Click({300.0f, 300.0f});
    EXPECT_EQ(window.m_Editor.GetUndoCount(), 0u);
}
