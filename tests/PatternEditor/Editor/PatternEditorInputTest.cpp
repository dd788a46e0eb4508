/*
 * Input handling of the pattern editor is checked here from single events up to a long editing
 * session. The first group sends mouse, wheel and key events to two plain squares, or calls a bare
 * editor, and checks cursors, popups, camera, modes and undo records. The session group works on a
 * sample skirt: it makes each edit a recorded step, keeps a snapshot of all positions after it,
 * and then walks the undo list back and forth against those snapshots. The last two tests add
 * synchronisation with the cloth, which runs as edits are pushed and can turn an edit back.
 */
#include "PatternEditor/Editor/PatternEditor.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "Support/TestEnvironment.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UnReTransform.h"
#include "Ingredient/Content/Camera.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::PatternEditor;
using TandrelTest::EditorInHeadlessWindow;
using TandrelTest::LEFT_BUTTON;
using TandrelTest::MIDDLE_BUTTON;
using TandrelTest::Rectangle;
using TandrelTest::RIGHT_BUTTON;

namespace {

// A 200 x 200 pattern centred at (0, 0) and one to its right.
struct TwoSquares : EditorInHeadlessWindow {
    // The gap from x = 100 to x = 300 gives the tests an empty spot at (200, 0).
    TwoSquares()
        : m_Left(AddPattern(Rectangle({-100, -100}, {100, 100})))
        , m_Right(AddPattern(Rectangle({300, -100}, {500, 100})))
    {
    }
    std::size_t UndoCount() const { return m_Editor.GetUndoCount(); }
    Pattern& m_Left;
    Pattern& m_Right;
};

// Looks at the newest record only. The test for an empty list comes first because n - 1 would wrap
// around for an unsigned zero.
template <typename Record> bool TopIs(const PatternEditor& editor)
{
    const std::size_t n = editor.GetUndoCount();
    return n > 0 && dynamic_cast<Record*>(editor.GetUndoRecord(n - 1)) != nullptr;
}

} // namespace

TEST(PatternEditorInput, SnapToGridRoundsHalvesAwayFromZero)
{
    PatternEditor editor;
    struct Case {
        float in;
        float out;
    };
    for (const Case& c : {Case {4.9f, 0.0f}, Case {5.0f, 10.0f}, Case {15.0f, 20.0f}, Case {-5.0f, -10.0f},
             Case {-4.9f, 0.0f}, Case {0.0f, 0.0f}}) {
        // y gets the negated input, so each case checks both signs and both axes at once: 5 must
        // become 10 in x while -5 becomes -10 in y.
        vec2 p(c.in, -c.in);
        editor.SnapToGrid(p);
        EXPECT_FLOAT_EQ(p.x, c.out) << c.in;
        EXPECT_FLOAT_EQ(p.y, -c.out) << c.in;
    }
}

TEST(PatternEditorInput, GridSnapsEveryPositionOfThePolygonToolsOnlyPointDragsElsewhere)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    editor.SetGridActive(true);
    for (int mode : {PatternEditor::MODE_POLYGON, PatternEditor::MODE_INNER_POLYGON}) {
        editor.SetMode(mode);
        window.m_Mouse.Press({23.0f, 36.0f});
        // With nodes every 10 units, 23 rounds down to 20 and 36 up to 40.
        EXPECT_EQ(editor.GetButtonDownPosition(), vec2(20.0f, 40.0f)) << mode;
        window.m_Mouse.Release({23.0f, 36.0f});
        window.m_Mouse.Move({-14.0f, 7.0f});
        EXPECT_EQ(editor.GetCursorPosition(), vec2(-10.0f, 10.0f)) << mode;
        // Ends the polygon begun by the press, so that the next tool in the loop starts with
        // nothing pending.
        editor.StartOverOperation();
    }
    // Tool 7: a hover and a whole-pattern drag are not snapped.
    editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
    window.m_Mouse.Move({-14.0f, 7.0f});
    EXPECT_EQ(editor.GetCursorPosition(), vec2(-14.0f, 7.0f));
    // The press is inside the left square and away from its outline, so the whole pattern is
    // dragged and the cursor position stays as given.
    window.m_Mouse.Press({1.0f, 2.0f});
    window.m_Mouse.Move({13.0f, 7.0f});
    window.m_Mouse.Move({23.0f, 17.0f});
    EXPECT_EQ(editor.GetCursorPosition(), vec2(23.0f, 17.0f));
    window.m_Mouse.Release({23.0f, 17.0f});
    // A vertex drag is snapped from its second move on (the first builds
    // the working copies), except with Shift or Ctrl held.
    window.m_Mouse.Press({300.0f, -100.0f});
    window.m_Mouse.Move({307.0f, -96.0f});
    window.m_Mouse.Move({317.0f, -86.0f});
    EXPECT_EQ(editor.GetCursorPosition(), vec2(320.0f, -90.0f));
    // The same position as in the move before, now with Shift: the raw value comes back, so the
    // constraint works on unsnapped coordinates.
    window.m_Mouse.Move({317.0f, -86.0f}, TandrelTest::SHIFT_KEY);
    EXPECT_EQ(editor.GetCursorPosition(), vec2(317.0f, -86.0f));
    // The drag is dropped here without a release.
    editor.StartOverOperation();
}

TEST(PatternEditorInput, PanDragMovesTheCameraAndReleasesWithoutStartingOver)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    const vec3 eye = editor.GetCamera()->GetEyePosition();
    window.m_Mouse.Press({0.0f, 0.0f}, MIDDLE_BUTTON);
    EXPECT_EQ(window.m_Mouse.Cursor(), PatternEditor::CURSOR_PAN);
    EXPECT_TRUE(window.m_Mouse.Move({10.0f, 5.0f}));
    EXPECT_TRUE(window.m_Mouse.Move({30.0f, 5.0f}));
    const vec3 moved = editor.GetCamera()->GetEyePosition();
    // The cursor went 30 right and 5 up in total, and the eye moves by the opposite amount, which
    // keeps the grabbed spot under the cursor.
    EXPECT_FLOAT_EQ(moved.x - eye.x, -30.0f);
    EXPECT_FLOAT_EQ(moved.y - eye.y, -5.0f);
    EXPECT_FLOAT_EQ(moved.z, eye.z);
    EXPECT_EQ(window.m_Mouse.Release({30.0f, 5.0f}), PatternEditor::POPUP_NONE);
    // Both patterns must still be there after the pan.
    EXPECT_TRUE(editor.GetPatternList().Size() == 2);
}

TEST(PatternEditorInput, WheelAndZoomDragChangeTheOrthographicWidth)
{
    TwoSquares window;
    Tandrel::Camera& camera = *window.m_Editor.GetCamera();
    const float start = camera.GetHalfWidth();
    window.m_Editor.WheelZoom(120);
    // One wheel notch of 120 changes the half width by 50 units.
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), start + 50.0f);
    window.m_Editor.WheelZoom(-120);
    window.m_Editor.WheelZoom(-120);
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), start - 50.0f);
    for (int k = 0; k < 200; ++k)
        window.m_Editor.WheelZoom(120);
    // 200 notches would add 10000 units, far more than the allowed range, so the value must stop
    // at the upper limit of 5000; the loop after it reaches the lower limit of 50 in the same way.
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 5000.0f);
    for (int k = 0; k < 200; ++k)
        window.m_Editor.WheelZoom(-120);
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), 50.0f);

    // Left and right together drag the zoom (the press itself is the popup
    // binding's, which tolerates the extra left button); a purely
    // horizontal drag zooms in by one step per move.
    for (int k = 0; k < 10; ++k)
        window.m_Editor.WheelZoom(120);
    // The ten notches before this lift the width off its lower limit, where zooming in would have
    // no effect. The view's y is set separately from the world position because the vertical part
    // of the zoom drag follows it.
    window.m_Mouse.SetViewY(300);
    window.m_Mouse.Press({800.0f, 0.0f}, LEFT_BUTTON | RIGHT_BUTTON);
    window.m_Mouse.Move({810.0f, 0.0f});
    EXPECT_EQ(window.m_Mouse.Cursor(), PatternEditor::CURSOR_ZOOM);
    // Read after the first move, so the two moves that follow account for the whole change: 2 x 20
    // = 40.
    const float before = camera.GetHalfWidth();
    window.m_Mouse.Move({820.0f, 0.0f});
    window.m_Mouse.Move({830.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), before - 40.0f);
    // Upwards zooms out.
    window.m_Mouse.SetViewY(250);
    // The world position is the same as before; only the view's y went from 300 to 250. One step
    // out gives -40 + 20 = -20 against the stored width.
    window.m_Mouse.Move({830.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera.GetHalfWidth(), before - 20.0f);
    window.m_Mouse.Release({830.0f, 0.0f});
}

TEST(PatternEditorInput, PopupOnEmptySpaceDeselectsAndRecordsOnlyAChange)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    EXPECT_EQ(window.m_Mouse.Click({200.0f, 0.0f}, RIGHT_BUTTON), PatternEditor::POPUP_VIEW);
    // Nothing was selected, so the click changes nothing and must not leave a record.
    EXPECT_EQ(window.UndoCount(), 0u);
    window.m_Left.Select();
    EXPECT_EQ(window.m_Mouse.Click({200.0f, 0.0f}, RIGHT_BUTTON), PatternEditor::POPUP_VIEW);
    EXPECT_EQ(window.UndoCount(), 1u);
    EXPECT_TRUE(TopIs<Tandrel::UnReSelection>(editor));
    EXPECT_FALSE(window.m_Left.IsSelected());
}

TEST(PatternEditorInput, PopupKindFollowsWhatTheClickSelected)
{
    struct Case {
        vec2 point;
        int popup;
        const char* what;
    };
    // The line case clicks one unit below the bottom line, outside the square, so it cannot pass
    // as a click on the inside.
    const Case cases[] = {{{-100.0f, -100.0f}, PatternEditor::POPUP_POINT, "corner"},
        {{0.0f, -101.0f}, PatternEditor::POPUP_LINE, "line"}, {{0.0f, 0.0f}, PatternEditor::POPUP_PATTERN, "inside"}};
    for (const Case& c : cases) {
        // A new window for each case starts without selection or records, so the count of 1
        // belongs to this click alone.
        TwoSquares window;
        EXPECT_EQ(window.m_Mouse.Click(c.point, RIGHT_BUTTON), c.popup) << c.what;
        EXPECT_EQ(window.UndoCount(), 1u) << c.what;
        EXPECT_TRUE(window.m_Left.IsSelected()) << c.what;
        // Only a click on the inside takes the whole pattern; a corner or a line leaves it partly
        // selected.
        EXPECT_EQ(window.m_Left.IsFullySelected(true), c.popup == PatternEditor::POPUP_PATTERN) << c.what;
    }
}

TEST(PatternEditorInput, AddPointToolRightReleaseAfterAPickOpensNoMenu)
{
    TwoSquares window;
    window.m_Editor.SetMode(PatternEditor::MODE_ADD_POINT);
    // The press picks the bottom line for the add-point tool. The release then belongs to that
    // pick, so neither a popup nor a record may follow.
    window.m_Mouse.Press({0.0f, -100.0f}, RIGHT_BUTTON);
    ASSERT_EQ(window.m_Editor.GetPickedShape(), &window.m_Left);
    EXPECT_EQ(window.m_Mouse.Release({0.0f, -100.0f}), PatternEditor::POPUP_NONE);
    EXPECT_EQ(window.UndoCount(), 0u);
}

TEST(PatternEditorInput, ArrowKeysMoveTheSelectionByTheKeyStepWithOneRecordEach)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    window.m_Mouse.Key(Qt::Key_Right);
    // Without a selection the key has nothing to move and adds no record.
    EXPECT_EQ(window.UndoCount(), 0u);
    window.m_Left.Select();
    editor.SetKeyMoveUnitDistance(7.0f);
    window.m_Mouse.Key(Qt::Key_Right);
    window.m_Mouse.Key(Qt::Key_Up);
    EXPECT_EQ(window.UndoCount(), 2u);
    EXPECT_TRUE(TopIs<Tandrel::UnReTransform>(editor));
    // One step of 7 to the right and one of 7 up: -100 + 7 = -93 on both axes.
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Left, 0), vec2(-93.0f, -93.0f));
    // The working copies used for the move must be gone once the key has been handled.
    EXPECT_FALSE(editor.HasElementSelection());
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(TandrelTest::WorldPoint(window.m_Left, 0), vec2(-100.0f, -100.0f));
}

TEST(PatternEditorInput, CtrlInThePolygonToolTogglesCurvePointsOnly)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    editor.SetMode(PatternEditor::MODE_POLYGON);
    editor.KeyDown(Qt::Key_Control);
    // Curve points are on only while the key is held; the release switches them off again.
    EXPECT_TRUE(editor.IsCurvePointMode());
    editor.KeyUp(Qt::Key_Control);
    EXPECT_FALSE(editor.IsCurvePointMode());
    EXPECT_EQ(window.UndoCount(), 0u);
}

TEST(PatternEditorInput, ModesSetTheSeamAndDisplaySwitches)
{
    PatternEditor editor;
    struct Case {
        int mode;
        bool seams;
        int displayBits;
    };
    constexpr int points = PatternEditor::DISPLAY_TOOL_POINTS;
    constexpr int handles = PatternEditor::DISPLAY_TOOL_HANDLES;
    // One editor runs through the rows in order, so each mode must also reverse what the one
    // before it set. Mode 11 clears both display bits, for example, and 14 has to bring them back.
    const Case cases[] = {{0, false, points | handles}, {4, false, points | handles}, {5, true, points},
        {6, true, points}, {7, false, points}, {9, true, points}, {11, false, 0}, {14, false, points | handles},
        {16, false, points | handles}, {19, false, points}, {20, false, points}};
    for (const Case& c : cases) {
        editor.SetMode(c.mode);
        EXPECT_EQ(editor.GetMode(), c.mode);
        EXPECT_EQ(editor.GetShow2DSeamLine(), c.seams) << c.mode;
        // The mask keeps other display flags out of the comparison.
        EXPECT_EQ(editor.GetDisplayFlags() & (points | handles), c.displayBits) << c.mode;
    }
}

TEST(PatternEditorInput, LeavingTheTraceToolClearsTheTraceMarks)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    editor.SetMode(PatternEditor::MODE_TRACE);
    window.m_Left.SetModeFlag(true);
    // Setting the mode that is already active must keep the mark; only a change to another mode
    // clears it.
    editor.SetMode(PatternEditor::MODE_TRACE);
    EXPECT_TRUE(window.m_Left.GetModeFlag());
    editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
    EXPECT_FALSE(window.m_Left.GetModeFlag());
}

TEST(PatternEditorInput, TransformToolHoverShowsHandleCursors)
{
    TwoSquares window;
    PatternEditor& editor = window.m_Editor;
    editor.SetMode(PatternEditor::MODE_TRANSFORM_SHAPE);
    window.m_Mouse.Move({200.0f, 300.0f});
    // With no pattern selected there are no handles to hit, so the tool shows its general cursor.
    EXPECT_EQ(window.m_Mouse.Cursor(), PatternEditor::CURSOR_TRANSFORM_PATTERN);
    window.m_Left.Select();
    const Tandrel::BoundingRectangle& box = window.m_Left.GetBoundingRectangle();
    // Handle positions depend on the camera as well as the box, so they are asked for instead of
    // written as fixed coordinates.
    window.m_Mouse.Move(box.HandlePosition(Tandrel::BoundingRectangle::ROTATION_HIT_INDEX, editor.GetCamera()));
    EXPECT_EQ(window.m_Mouse.Cursor(), PatternEditor::CURSOR_ROTATE);
    window.m_Mouse.Move(box.HandlePosition(0, editor.GetCamera()));
    EXPECT_EQ(window.m_Mouse.Cursor(), PatternEditor::CURSOR_RESIZE_RISING_DIAGONAL);
}

TEST(PatternEditorInput, AnEndedDragLeavesNoWorkingCopies)
{
    TwoSquares window;
    window.m_Mouse.Press({0.0f, 0.0f});
    // A single move is enough to build the working copies.
    window.m_Mouse.Move({5.0f, 0.0f});
    EXPECT_TRUE(window.m_Editor.HasElementSelection());
    window.m_Editor.StartOverOperation();
    EXPECT_FALSE(window.m_Editor.HasElementSelection());
}

// --- The scripted session on the sample skirt ---

namespace {

using Tandrel::Shape2D;

// Every position the session can change: the corners of both panels and of
// the inner shape, and the control points of the front's lines.
std::vector<vec2> SessionPositions(Pattern& front, Pattern& back, Shape2D& inner)
{
    // The shapes are visited in a fixed order, so two snapshots can be compared index by index.
    // Control points of all three shapes are collected.
    std::vector<vec2> positions;
    for (Shape2D* shape : {static_cast<Shape2D*>(&front), static_cast<Shape2D*>(&back), &inner}) {
        const std::vector<vec2> points = TandrelTest::WorldPoints(*shape);
        positions.insert(positions.end(), points.begin(), points.end());
        for (const Tandrel::Line* line : shape->GetLineList()) {
            for (const Tandrel::Point* control : line->GetControlPoints())
                positions.push_back(TandrelTest::Map(shape->GetWorldMatrix(), control->GetPosition()));
            // The kind of the line is stored as an extra entry, so a line that changes its kind is
            // noticed even where no coordinate differs.
            positions.push_back(vec2(static_cast<float>(line->GetKind()), 0.0f));
        }
    }
    return positions;
}

void ExpectSamePositions(const std::vector<vec2>& actual, const std::vector<vec2>& expected, std::size_t step)
{
    // A differing size means that points or control points were added or removed. The assertion
    // leaves only this function, not the calling test, and keeps the loop from reading past the
    // end.
    ASSERT_EQ(actual.size(), expected.size()) << "step " << step;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "step " << step << " position " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "step " << step << " position " << i;
    }
}

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is that to the end point. a and b must differ, since their squared distance is the
// divisor.
float DistanceToSegment(vec2 p, vec2 a, vec2 b)
{
    const vec2 d = b - a;
    const float t = std::clamp((p - a).Dot(d) / d.Dot(d), 0.0f, 1.0f);
    return (a + d * t - p).Length();
}

} // namespace

TEST(EditorInputSession, EditsOfTheSkirtLeaveOneRecordEachAndUndoRedoGiveThePositionsBack)
{
    TandrelTest::SkirtInHeadlessWindow window;
    PatternEditor& editor = window.Editor();
    TandrelTest::EditorMouse& mouse = window.m_Mouse;
    Pattern& front = window.m_Garment.GetFront();
    Pattern& back = window.m_Garment.GetBack();
    auto* innerShape = new Shape2D(Rectangle({-450, -50}, {-350, 50}), &front, &editor, true, false);
    // The inner shape goes into the child list, the list of internal shapes and the owner list.
    // The end of the test takes it out of the first two and leaves it in the owner list, which
    // holds the ownership.
    front.AddChild(innerShape);
    front.GetInternalShapes().PushBack(innerShape);
    front.GetInternalShapeOwners().PushBack(innerShape);
    front.GetInternalShapeOwners().SetOwns(true);
    Shape2D& inner = *innerShape;

    // The first entry is the state before any edit, so states[k] belongs to k applied records.
    std::vector<std::vector<vec2>> states {SessionPositions(front, back, inner)};
    // Runs one gesture, requires exactly one new record and stores the positions after it. An edit
    // made outside this helper would shift records against snapshots and break the undo walk
    // below.
    const auto step = [&](const char* what, auto&& action) {
        const std::size_t before = editor.GetUndoCount();
        action();
        EXPECT_EQ(editor.GetUndoCount(), before + 1) << what;
        states.push_back(SessionPositions(front, back, inner));
    };

    // Selection changes and edits are separate steps: a press that
    // selects and a drag that moves are two changes.
    const auto constrainedDrag = [&](vec2 from, vec2 to, int modifiers) {
        // The press carries no modifiers, because Shift at that moment would act on the selection;
        // they constrain only the movement. The move to the midpoint comes first since the first
        // move of a drag just builds the working copies.
        mouse.Press(from);
        mouse.Move((from + to) * 0.5f, modifiers);
        mouse.Move(to, modifiers);
        mouse.Release(to, modifiers);
    };
    // This point is inside the front but below the inner shape, which starts at y = -50.
    step("click", [&] { mouse.Click({-400.0f, -150.0f}); });
    EXPECT_TRUE(front.IsFullySelected(true));
    step("rubber band", [&] { mouse.Drag({50.0f, -300.0f}, {750.0f, 300.0f}, TandrelTest::SHIFT_KEY); });
    EXPECT_TRUE(back.IsFullySelected(true));
    EXPECT_TRUE(front.IsFullySelected(true));
    step("click back", [&] { mouse.Click({400.0f, 0.0f}); });
    EXPECT_FALSE(front.IsSelected());
    step("pattern drag", [&] { mouse.Drag({400.0f, 0.0f}, {450.0f, 20.0f}); });
    // The drag by (50, 20) takes this corner from (100, -225) to (150, -205).
    EXPECT_EQ(TandrelTest::WorldPoint(back, 0), vec2(150.0f, -205.0f));

    // The inner shape's corner dragged next to the front's right side snaps
    // onto it.
    const vec2 sideStart = TandrelTest::WorldPoint(front, 1);
    const vec2 sideEnd = TandrelTest::WorldPoint(front, 2);
    // The corner is selected in a step of its own, so the following drag adds only the record of
    // the move.
    step("select inner corner", [&] { mouse.Click({-350.0f, 50.0f}); });
    step("vertex snap", [&] { mouse.Drag({-350.0f, 50.0f}, {-171.0f, 52.0f}); });
    // The snap may land anywhere along the side, so the distance to the side is checked instead of
    // a fixed point.
    EXPECT_LT(DistanceToSegment(TandrelTest::WorldPoint(inner, 2), sideStart, sideEnd), 1e-3f);

    step("select back corner", [&] { mouse.Click({150.0f, -205.0f}); });
    step("shift drag", [&] { constrainedDrag({150.0f, -205.0f}, {120.0f, -196.0f}, TandrelTest::SHIFT_KEY); });
    // The offset is (-30, 9); Shift keeps the larger x part and y stays at -205.
    EXPECT_EQ(TandrelTest::WorldPoint(back, 0), vec2(120.0f, -205.0f));
    step("select front corner", [&] { mouse.Click({-700.0f, -225.0f}); });
    step("ctrl drag", [&] { constrainedDrag({-700.0f, -225.0f}, {-740.0f, -220.0f}, TandrelTest::CTRL_KEY); });
    // The hem runs along y = -225, so of the offset (-40, 5) only the part along it remains.
    EXPECT_EQ(TandrelTest::WorldPoint(front, 0), vec2(-740.0f, -225.0f));
    editor.SetGridActive(true);
    step("select waist corner", [&] { mouse.Click({-590.0f, 225.0f}); });
    step("grid drag", [&] { mouse.Drag({-588.0f, 226.0f}, {-577.0f, 262.0f}); });
    // The press is (2, 1) off the corner at (-590, 225), yet the corner ends on the node nearest
    // to the cursor: (-577, 262) rounds to (-580, 260).
    EXPECT_EQ(TandrelTest::WorldPoint(front, 3), vec2(-580.0f, 260.0f));
    editor.SetGridActive(false);

    // Tool 10 bends the front's hem, its drag moves the new control point.
    editor.SetMode(PatternEditor::MODE_CHANGE_TO_CURVE);
    Tandrel::Line* hem = front.GetLineList()[0];
    // Only the press belongs to this step, as it converts the line and adds the record. The button
    // stays down and the next step continues the same gesture.
    step("change to curve", [&] { mouse.Press({-400.0f, -225.0f}); });
    EXPECT_EQ(hem->GetKind(), Tandrel::Line::QUADRATIC_CURVE);
    step("bend", [&] {
        mouse.Move({-400.0f, -240.0f});
        mouse.Move({-400.0f, -265.0f});
        mouse.Release({-400.0f, -265.0f});
    });
    // Tool 14 inserts a control point into the bent hem.
    editor.SetMode(PatternEditor::MODE_EDIT_CURVE_POINT);
    // Taken after the bend, since the click has to hit the curve as it is now.
    const vec2 onHem = TandrelTest::Map(front.GetWorldMatrix(), hem->PointAtParameter(0.25f));
    step("curve point", [&] { mouse.Click(onHem); });
    EXPECT_EQ(hem->GetKind(), Tandrel::Line::CUBIC_CURVE);

    // Tool 19 turns the back a quarter and scales it by a corner handle.
    editor.SetMode(PatternEditor::MODE_TRANSFORM_SHAPE);
    step("select for turning", [&] { mouse.Click({420.0f, 20.0f}); });
    ASSERT_TRUE(back.IsFullySelected(true));
    const vec2 centre = back.GetBoundingBoxCenter();
    const vec2 handle = back.GetBoundingRectangle().HandlePosition(8, editor.GetCamera());
    const vec2 arm = handle - centre;
    // The back is not centred at the origin, so the arm from its centre to the handle is turned by
    // 90 degrees and added to the centre again.
    step("turn", [&] { mouse.Drag(handle, centre + vec2(-arm.y, arm.x), 0, 8); });
    const float angle = std::atan2(back.GetLocalMatrix()[1], back.GetLocalMatrix()[0]) * 180.0f / 3.14159265f;
    EXPECT_NEAR(angle, 90.0f, 1e-2f);
    // The turn has changed the box, so the corner handle is fetched again.
    const vec2 corner = back.GetBoundingRectangle().HandlePosition(4, editor.GetCamera());
    step("scale", [&] { mouse.Drag(corner, corner + vec2(45.0f, 45.0f)); });

    // Arrow keys in the edit tool.
    editor.SetMode(PatternEditor::MODE_EDIT_PATTERN);
    const vec2 beforeKey = TandrelTest::WorldPoint(back, 0);
    step("arrow key", [&] { mouse.Key(Qt::Key_Left); });
    // No key step was set in this test; the default moves by 10 units.
    EXPECT_NEAR(TandrelTest::WorldPoint(back, 0).x, beforeKey.x - 10.0f, 1e-3f);

    // Back through every state, then forward again.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        editor.Undo();
        ExpectSamePositions(SessionPositions(front, back, inner), states[k - 1], k - 1);
    }
    // An index of -1 means that no record is applied any more, though all of them can still be
    // redone.
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
    for (std::size_t k = 1; k < states.size(); ++k) {
        editor.Redo();
        ExpectSamePositions(SessionPositions(front, back, inner), states[k], k);
    }
    front.RemoveChild(innerShape);
    front.GetInternalShapes().Remove(innerShape);
}

TEST(EditorInputSession, AutoSynchronisationRebuildsTheClothOnlyForOutlineChanges)
{
    TandrelTest::SkirtInHeadlessWindow window;
    PatternEditor& editor = window.Editor();
    TandrelTest::EditorMouse& mouse = window.m_Mouse;
    // The cloth has to exist before the automatic mode is tested, as its id is the reference for
    // the checks below.
    ASSERT_TRUE(editor.Synchronize(true, false));
    editor.SetAutoSync(true);
    ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
    // Looks the controller up at every call instead of keeping a pointer, since a rebuild may
    // replace it. A changed id is the sign of a rebuild.
    const auto clothId = [] { return Tandrel::g_Library.GetClothController()->GetId(); };
    const int built = clothId();

    // A whole-pattern move (level 1) and a turn (level 2): the cloth stays.
    mouse.Drag({400.0f, 0.0f}, {430.0f, 0.0f});
    EXPECT_EQ(clothId(), built);
    editor.RotateSelection(90.0f);
    EXPECT_EQ(clothId(), built);
    EXPECT_TRUE(editor.IsAutoSync());
    // A vertex drag (level 3) rebuilds it.
    mouse.Drag({-700.0f, -225.0f}, {-720.0f, -225.0f});
    EXPECT_NE(clothId(), built);
    EXPECT_TRUE(editor.IsAutoSync());
    // The first synchronisation and every push redrew the 3D view once.
    EXPECT_EQ(window.m_Frame.GetHeadlessView3D().m_Redraws, 1 + static_cast<int>(editor.GetUndoCount()));
}

TEST(EditorInputSession, ARefusedSynchronisationUndoesAPressEditAtOnce)
{
    TandrelTest::SkirtInHeadlessWindow window;
    PatternEditor& editor = window.Editor();
    Tandrel::g_Library.GetMotion().SetHasClothAnimation(true);
    // The answer must be set before the press, because the question about the existing cloth
    // animation comes up while the press is being handled.
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    editor.SetAutoSync(true);
    editor.SetMode(PatternEditor::MODE_CHANGE_TO_CURVE);
    Tandrel::Line* hem = window.m_Garment.GetFront().GetLineList()[0];
    window.m_Mouse.Press({-400.0f, -225.0f});
    // By the time the press returns, the line has been converted, the synchronisation refused and
    // the record undone.
    EXPECT_EQ(hem->GetKind(), Tandrel::Line::STRAIGHT);
    EXPECT_FALSE(editor.IsAutoSync());
    EXPECT_EQ(editor.GetCurrentUndoIndex(), -1);
    // The undone record stays in the list, with the current index at -1 and the last at 0, so it
    // can still be redone.
    EXPECT_EQ(editor.GetLastUndoIndex(), 0);
    window.m_Mouse.Release({-400.0f, -225.0f});
    // Automatic synchronisation is off by now, so the redo raises no further question and the
    // curve remains.
    editor.Redo();
    EXPECT_EQ(hem->GetKind(), Tandrel::Line::QUADRATIC_CURVE);
}
