// The input layer of the pattern window: the tool modes, the frame of the
// three mouse handlers (bindings, zoom and pan drags, right-button popup
// picking, grid snapping, the cursor id handed back), the wheel, the keys
// and the hover pick. What a tool does between press and release is a mode
// case of PressTool, MoveTool and ReleaseTool.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/InputState.h"
#include "Common/SettingsNumbers.h"
#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UnReTransform.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tandrel {

namespace {

// Pick flag sets of the tools (Shape2D::PICK_*).
constexpr int PICK_POINTS_AND_LINES = Shape2D::PICK_POINTS | Shape2D::PICK_LINES;
constexpr int PICK_EDIT = PICK_POINTS_AND_LINES | Shape2D::PICK_INSIDE;
constexpr int PICK_TRANSFORM = PICK_EDIT | Shape2D::PICK_HANDLES;
constexpr int PICK_CURVE_POINTS = Shape2D::PICK_POINTS | Shape2D::PICK_CONTROL_POINTS;
// Hovering in MODE_EDIT_CURVE_POINT uses this wider set, so lines light up as well. The popup pick
// of the same mode takes PICK_CURVE_POINTS, where a line alone is no hit.
constexpr int PICK_CURVE_ITEMS = PICK_CURVE_POINTS | Shape2D::PICK_LINES;
constexpr int PICK_TEXTURE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;
// The sewing tools' popup picks the nearest seam within 15 pixels.
constexpr float SEAM_POPUP_PIXELS = 15.0f;
// A press never picks with less than this tolerance (pattern units).
constexpr float MINIMUM_PICK_TOLERANCE = 0.1f;
// Zoom steps in orthographic half-width units: per wheel event (times the
// increment setting) and per zoom-drag event.
constexpr float WHEEL_ZOOM_STEP = 50.0f;
constexpr float DRAG_ZOOM_STEP = 20.0f;

// Box index of a transform-box handle to its cursor: lower-left, lower,
// lower-right, right, upper-right, upper, upper-left, left, rotation.
constexpr int HANDLE_CURSORS[BoundingRectangle::HANDLE_COUNT] = {PatternEditor::CURSOR_RESIZE_RISING_DIAGONAL,
    PatternEditor::CURSOR_RESIZE_VERTICAL, PatternEditor::CURSOR_RESIZE_FALLING_DIAGONAL,
    PatternEditor::CURSOR_RESIZE_HORIZONTAL, PatternEditor::CURSOR_RESIZE_RISING_DIAGONAL,
    PatternEditor::CURSOR_RESIZE_VERTICAL, PatternEditor::CURSOR_RESIZE_FALLING_DIAGONAL,
    PatternEditor::CURSOR_RESIZE_HORIZONTAL, PatternEditor::CURSOR_ROTATE};

// The increment scales the zoom. The direction is only compared with zero, so every nonzero value
// means the same.
struct ZoomSettings {
    float increment;
    int direction;
};

// Runs again for each wheel or zoom-drag event, so a changed preference takes effect at the next
// event without any notification. A missing direction counts as 1.
ZoomSettings ReadZoomSettings()
{
    SettingsArea settings("preference");
    settings.beginGroup(QString::fromLatin1(MainFrameBase::VIEW_CONTROL_GROUP));
    settings.beginGroup(QString::fromLatin1(MainFrameBase::VIEW_CONTROL_SUBGROUP));
    return {static_cast<float>(ReadZoomIncrement(settings, 1.0)),
        settings.value(QStringLiteral("ZoomDirection"), 1).toInt()};
}

// A value that is not a number zooms neither way.
std::int16_t ToZoomDirection(double value)
{
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    // The test has to come before the clamp: comparisons with NaN are false, so std::clamp would
    // hand it through, and converting NaN to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Truncation drops the fraction toward zero, so 0.3 and -0.3 both become 0. The clamp comes
    // before the cast because converting an out-of-range double is undefined; 40000.7 becomes
    // 40000 and then 32767.
    return static_cast<std::int16_t>(std::clamp(std::trunc(value), lowest, highest));
}

// A line that is merely picked counts as selected here, which matters both for the popup choice
// and for the marking in HoverPick.
bool IsLineSelected(const Line* line)
{
    return line->IsSelected() || line->IsPicked();
}

} // namespace

// --- Modes ---

void PatternEditor::SetMode(int mode)
{
    // Must stay ahead of the assignment to m_Mode: the running operation is wound up while the
    // mode still names the tool being left.
    StartOverOperation();
    if (m_Mode == MODE_TRACE && mode != MODE_TRACE)
        m_PatternList.SetModeFlag(false);
    m_Mode = mode;
    m_Show2DSeamLine = mode == MODE_SEGMENT_SEWING || mode == MODE_FREE_SEWING || mode == MODE_EDIT_SEAM_LINE;
    // Both tests rely on the numeric order of the MODE_ constants. A mode inserted inside one of
    // the two ranges becomes a drawing tool here without further notice, and moving a constant can
    // take it out.
    const bool drawing = (mode >= MODE_POLYGON && mode <= MODE_INNER_RECTANGLE)
        || (mode >= MODE_EDIT_CURVE_POINT && mode <= MODE_INNER_CIRCLE);
    if (drawing)
        m_DisplayFlags |= DISPLAY_TOOL_POINTS | DISPLAY_TOOL_HANDLES;
    else if (mode == MODE_EDIT_TEXTURE)
        m_DisplayFlags &= ~(DISPLAY_TOOL_POINTS | DISPLAY_TOOL_HANDLES);
    else
        m_DisplayFlags = (m_DisplayFlags & ~DISPLAY_TOOL_HANDLES) | DISPLAY_TOOL_POINTS;
}

// ButtonUp asks this after ReleaseTool has run. Modes that end up in the default case keep their
// state across releases, which lets a polygon or a sewing collect points over several clicks.
bool PatternEditor::EndsWithRelease() const
{
    switch (m_Mode) {
    case MODE_EDIT_PATTERN:
    case MODE_ADD_POINT:
    case MODE_EDIT_SEAM_LINE:
    case MODE_CHANGE_TO_CURVE:
    case MODE_TEXTURE_SHAPE:
    case MODE_EDIT_CURVE_POINT:
    case MODE_TRANSFORM_SHAPE:
        return true;
    // The click tools leave their points to the 2D view, which creates the
    // shape and starts over itself.
    case MODE_RECTANGLE:
    case MODE_DART:
    case MODE_INNER_RECTANGLE:
    case MODE_CIRCLE:
    case MODE_INNER_CIRCLE:
        // With click points still in the list the state must survive the release, or the view
        // would find nothing to build the shape from. An empty list means nothing is waiting, so
        // the operation can be reset.
        return m_ClickPoints.empty();
    default:
        return false;
    }
}

// Tells a point move which points it applies to, depending on the tool. Arrow-key moves do not ask
// here; KeyDown passes POINT_MODE_SELECTION in every mode.
int PatternEditor::PointMoveMode() const
{
    if (m_Mode == MODE_CHANGE_TO_CURVE)
        return POINT_MODE_CURVE;
    if (m_Mode == MODE_EDIT_CURVE_POINT)
        return POINT_MODE_PICKED;
    return POINT_MODE_SELECTION;
}

// --- Queries ---

bool PatternEditor::HasPartialPointSelection() const
{
    // The order of the tests matters, since m_PickedShape is checked before it is dereferenced. A
    // picked transform-box handle or a fully selected shape rules the state out, because those
    // drags act on the whole shape. MouseMove uses the answer for grid snapping, KeyDown and KeyUp
    // for the Shift and Control constraints.
    return (m_Mode == MODE_EDIT_PATTERN || m_Mode == MODE_EDIT_CURVE_POINT) && m_PickedShape
        && m_PickedShape->GetPickedHandle() == 0 && !m_SelectedShapeList.IsEmpty()
        && !m_PickedShape->IsFullySelected(true);
}

bool PatternEditor::IsSeamDragActive() const
{
    if (m_Mode == MODE_EDIT_SEAM_LINE) {
        const int part = m_SeamLinePairList.GetPickResult();
        // Needs m_LeftDragBinding, which ButtonUp clears before it calls ReleaseTool. During the
        // release this branch therefore reports false already.
        return m_PickedShape && m_PickedShape->GetPickedLine() && m_LeftDragBinding && (part == 1 || part == 2);
    }
    // Clicks come in pairs, start and end of a stretch. After 1 or 3 points a stretch is open and
    // follows the cursor; after 0, 2 or 4 none is.
    if (m_Mode == MODE_FREE_SEWING)
        return m_PickedShape && m_PickedShape->GetPickedLine() && m_ClickPoints.size() % 2 == 1;
    return false;
}

bool PatternEditor::HasElementSelection() const
{
    return !m_SelectedShapeCopyList.IsEmpty() && !m_SelectedShapeList.IsEmpty();
}

bool PatternEditor::IsModifierHeld(int modifier) const
{
    return (g_KeyModifiers & modifier) != 0;
}

// Converts the fixed pixel radius to pattern units, so the pick area keeps its size on screen at
// any zoom. Without a camera the pixel count itself serves as the length.
float PatternEditor::PickPixels() const
{
    return m_Camera ? m_Camera->PixelsToWorld(PICK_PIXELS) : PICK_PIXELS;
}

// When no point or line is picked, the function returns false and leaves out untouched. KeyDown
// and KeyUp ignore the result and depend on that: the value they put into the variable beforehand
// then serves as the anchor.
bool PatternEditor::GetPickedWorldPosition(vec2& out) const
{
    if (!m_PickedShape || (!m_PickedShape->GetPickedPoint() && !m_PickedShape->GetPickedLine()))
        return false;
    out = LineGeometry::Transform(m_PickedShape->GetWorldMatrix(), m_PickedShape->GetPickedPosition());
    return true;
}

// Rounds each coordinate to the nearest multiple of the grid size, halves away from zero. Since
// trunc cuts toward zero, the half cell is added with the sign of the coordinate. With a grid of
// 10, 14 gives 10, 15 gives 20 and -14 gives -19 / 10, cut to -1, so -10. The grid size is a
// divisor and must not be zero.
void PatternEditor::SnapToGrid(vec2& point) const
{
    const float g = m_GridSize;
    for (int i = 0; i < 2; ++i) {
        const float c = point[i];
        point[i] = c > 0.0f ? std::trunc((c + g / 2.0f) / g) * g : std::trunc((c - g / 2.0f) / g) * g;
    }
}

// A picked point or line wins over a transform-box handle. The range check guards the
// HANDLE_CURSORS lookup, since PickShape sets m_PickedHandle to -1 when no handle was hit; such a
// shape gets the move cursor.
void PatternEditor::GetPickCursor(Shape2D* shape, int* cursorId)
{
    if (!shape || !cursorId)
        return;
    const int box = shape->GetBoundingRectangle().m_PickedHandle;
    if (shape->GetPickedPoint() || shape->GetPickedLine())
        *cursorId = CURSOR_MOVE_POINT;
    else if (shape->GetPickedHandle() != 0 && box >= 0 && box < BoundingRectangle::HANDLE_COUNT)
        *cursorId = HANDLE_CURSORS[box];
    else
        *cursorId = CURSOR_MOVE_SHAPE;
}

void PatternEditor::MarkSelectedPatterns()
{
    for (Pattern* pattern : m_PatternList)
        pattern->MarkSelected();
}

Shape2D* PatternEditor::PickShape(Transformer* root, vec2 point, float tolerance, bool wholeShapeOnly, int flags)
{
    // A topmost hit that is no Shape2D turns into null and so counts as a miss.
    auto* hit = dynamic_cast<Shape2D*>(root->PickTopmost(point, tolerance, wholeShapeOnly, flags));
    // A point, line or inside hit leaves the handle of an earlier pick
    // behind; it must not turn the next drag into a rotation or scaling.
    if (hit && hit->GetBoundingRectangle().m_LastHit < 0)
        hit->GetBoundingRectangle().m_PickedHandle = -1;
    return hit;
}

// --- Mouse ---

bool PatternEditor::ButtonDown(
    int viewY, vec2 point, int* cursorId, bool doubleClick, Pattern* patternFrom3D, vec2 screenPoint)
{
    // Stored before any binding is tested, because PopupPickSeamLine needs the screen position of
    // the press when the right button is released.
    m_PressScreenPoint = screenPoint;
    // The bindings are tested in the order popup, pan, zoom, left drag, and the first match ends
    // the handler. Only a left drag without Alt reaches PressTool.
    if (MainFrameBase::IsPopupMenuBinding()) {
        m_PopupMenuBinding = true;
        if (m_Mode == MODE_SEGMENT_SEWING || m_Mode == MODE_FREE_SEWING || m_Mode == MODE_EDIT_SEAM_LINE) {
            float distance = 0.0f;
            const float tolerance = m_Camera ? m_Camera->PixelsToWorld(SEAM_POPUP_PIXELS) : SEAM_POPUP_PIXELS;
            m_PickedShape = dynamic_cast<Shape2D*>(PickNearest(point, tolerance, &distance));
        } else {
            // The shape found here stays in m_PickedShape until the release, where ButtonUp uses
            // it to suppress the menu of the add-point tool. If the pixel radius shrinks to 0.04
            // units at high zoom, 0.1 is used; the pick in PopupPick has no such floor.
            m_PickedShape
                = PickShape(this, point, std::max(PickPixels(), MINIMUM_PICK_TOLERANCE), false, PICK_POINTS_AND_LINES);
        }
        return true;
    }
    if (MainFrameBase::IsPanBinding()) {
        *cursorId = CURSOR_PAN;
        m_PanBinding = true;
        return true;
    }
    if (MainFrameBase::IsZoomBinding()) {
        *cursorId = CURSOR_ZOOM;
        m_ZoomDragCoordinate = viewY;
        return true;
    }
    if (!MainFrameBase::IsLeftDragWithoutAlt())
        return true;
    m_LeftDragBinding = true;
    m_DoubleClick = doubleClick;
    const bool polygonTool = m_Mode == MODE_POLYGON || m_Mode == MODE_INNER_POLYGON;
    if (m_GridActive && polygonTool)
        SnapToGrid(point);
    // Comes after the grid snapping on purpose: the constrained point is rebuilt from the last
    // click and replaces the snapped one, so it need not lie on the grid.
    if (polygonTool && IsModifierHeld(KEY_MODIFIER_SHIFT) && !m_ClickPoints.empty()) {
        const vec2 last = m_ClickPoints.back();
        point = last + ConstrainDragOffset(last);
    }
    // All three positions start at the same, possibly snapped, point. The first move then measures
    // its delta from the press, and the total offset of a drag is m_CursorPosition minus
    // m_ButtonDownPosition.
    m_ButtonDownPosition = m_CursorPosition = m_LastDragPosition = point;
    return PressTool(point, cursorId, patternFrom3D);
}

bool PatternEditor::MouseMove(int viewY, vec2 point, vec2 delta, bool anyButton, int* cursorId)
{
    // The flags are read afresh on every move instead of being kept from the press. ButtonUp
    // chooses its branch by them, so what it sees is the state of the last press or move.
    m_LeftDragBinding = MainFrameBase::IsLeftDragWithoutAlt();
    m_PopupMenuBinding = MainFrameBase::IsPopupMenuBinding();
    m_PanBinding = MainFrameBase::IsPanBinding();
    if (MainFrameBase::IsZoomBinding()) {
        ZoomDrag(viewY, cursorId);
        return true;
    }
    if (m_PopupMenuBinding)
        return false;
    if (m_PanBinding) {
        *cursorId = CURSOR_PAN;
        // The point under the cursor stays put.
        if (m_Camera)
            m_Camera->MoveEye(vec3(-delta.x, -delta.y, 0.0f));
        return true;
    }
    // Has to be evaluated before m_DrawingStarted is set below. It is true for the first move with
    // a button held and false for the following ones, which lets the tools do their drag setup
    // once.
    const bool firstDrag = anyButton && !m_DrawingStarted;
    if (anyButton)
        m_DrawingStarted = true;
    const bool polygonTool = m_Mode == MODE_POLYGON || m_Mode == MODE_INNER_POLYGON;
    // Only a free drag of single points or lines snaps. Whole shapes move without the grid, and
    // with Shift or Control held the constraint functions determine the offset.
    const bool freePointDrag = HasPartialPointSelection() && anyButton && !IsModifierHeld(KEY_MODIFIER_SHIFT)
        && !IsModifierHeld(KEY_MODIFIER_CONTROL);
    if (m_GridActive && (polygonTool || freePointDrag))
        SnapToGrid(point);
    m_CursorPosition = point;
    // Taken from the stored positions and not from the delta parameter, which serves panning
    // alone. With snapping on, the tool sees jumps: on a grid of 10 the delta stays 0 until the
    // cursor rounds to the next line, then it is 10. The old m_LastDragPosition must be read
    // before the next line overwrites it.
    const vec2 moveDelta = m_CursorPosition - m_LastDragPosition;
    m_LastDragPosition = point;
    return MoveTool(firstDrag, moveDelta, cursorId);
}

int PatternEditor::ButtonUp(vec2 point)
{
    // Ending a pan or a popup press returns early, so neither runs ReleaseTool nor resets an
    // operation in progress.
    if (m_PanBinding) {
        m_PanBinding = false;
        return POPUP_NONE;
    }
    if (m_PopupMenuBinding) {
        m_PopupMenuBinding = false;
        // During a left drag, and after a right press of the add-point tool
        // (the view offers the split-by-length dialog), no menu.
        if (m_LeftDragBinding || (m_Mode == MODE_ADD_POINT && m_PickedShape))
            return POPUP_NONE;
        return PopupPick(point);
    }
    m_LeftDragBinding = false;
    ReleaseTool(point);
    // Asked only after ReleaseTool, which still needs the picked shape and the working state that
    // starting over gives up.
    if (EndsWithRelease())
        StartOverOperation();
    return POPUP_NONE;
}

void PatternEditor::ZoomDrag(int viewY, int* cursorId)
{
    const ZoomSettings zoom = ReadZoomSettings();
    double v = static_cast<double>(zoom.increment) * static_cast<double>(viewY - m_ZoomDragCoordinate);
    // Rounding to float removes the excess digits of the double product before ToZoomDirection
    // truncates. An increment of 0.7 over 10 pixels gives 6.99999988 in double, which would be cut
    // to 6; as a float it is 7.
    v = static_cast<float>(v);
    if (zoom.direction != 0)
        v = -v;
    if (m_Camera)
        m_Camera->ZoomOrtho(ToZoomDirection(v), DRAG_ZOOM_STEP);
    *cursorId = CURSOR_ZOOM;
    // Each event measures from the previous one, not from the press, so a drag that turns back
    // reverses the zoom at once.
    m_ZoomDragCoordinate = viewY;
}

void PatternEditor::WheelZoom(int delta)
{
    if (!m_Camera)
        return;
    const ZoomSettings zoom = ReadZoomSettings();
    const int signedDelta = static_cast<std::int16_t>(delta);
    // The sign rule is the reverse of ZoomDrag: a nonzero direction keeps the wheel's sign here
    // but negates the drag distance there. A delta of 120 gives 120 with direction 1 and -120 with
    // direction 0. Negating -32768 gives 32768, which fits the int and is clamped to 32767
    // afterwards.
    const int s = zoom.direction != 0 ? signedDelta : -signedDelta;
    m_Camera->ZoomOrtho(ToZoomDirection(s), zoom.increment * WHEEL_ZOOM_STEP);
}

// --- Popup pick of the right-button release ---

int PatternEditor::PopupPick(vec2 point)
{
    // The snapshot must be taken before anything below changes the selection. It is handed to
    // PushSelectionChange at the end on every path, including a miss that deselects everything.
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    const float tolerance = PickPixels();
    Shape2D* hit = nullptr;
    bool picked = true;
    // This first switch only decides what can be hit in each mode. Modes without a pick of their
    // own clear the flag, and then the same happens as on a miss: everything is deselected and the
    // view menu opens.
    switch (m_Mode) {
    case MODE_EDIT_PATTERN:
        hit = PickShape(this, point, tolerance, false, PICK_EDIT);
        break;
    case MODE_EDIT_SEAM_LINE:
        hit = PickShape(this, point, tolerance, false, PICK_TRANSFORM);
        break;
    case MODE_CHANGE_TO_CURVE:
        hit = PickShape(this, point, tolerance, false, Shape2D::PICK_LINES);
        break;
    case MODE_EDIT_TEXTURE:
        hit = PickShape(this, point, tolerance, true, PICK_TEXTURE);
        break;
    case MODE_EDIT_CURVE_POINT:
        hit = PickShape(this, point, tolerance, false, PICK_CURVE_POINTS);
        break;
    case MODE_TRANSFORM_SHAPE:
        hit = PickShape(this, point, tolerance, true, PICK_TRANSFORM);
        break;
    case MODE_TRACE:
        hit = PickLineAtCursor(point);
        break;
    default:
        picked = false;
        break;
    }
    int result = POPUP_VIEW;
    if (!picked || !hit) {
        g_Library.DeselectAll();
    } else {
        switch (m_Mode) {
        case MODE_EDIT_PATTERN:
        case MODE_TRANSFORM_SHAPE:
            // The click may change the selection, so the tests that follow look at the state after
            // it. Their order sets the priority: a fully selected shape gets the pattern menu even
            // when a point was hit, and a line with a selected control point gets the point menu
            // before the line menu is considered.
            hit->ClickSelect(false, false);
            if (!hit->IsSelected())
                result = POPUP_NONE;
            else if (hit->IsFullySelected(true))
                result = POPUP_PATTERN;
            else if (hit->GetPickedPoint() && hit->GetPickedPoint()->IsSelected())
                result = POPUP_POINT;
            else if (hit->GetPickedLine() && hit->GetPickedLine()->HasSelectedControlPoint())
                result = POPUP_POINT;
            else if (hit->GetPickedLine() && IsLineSelected(hit->GetPickedLine()))
                result = POPUP_LINE;
            else
                result = POPUP_PATTERN;
            break;
        case MODE_EDIT_SEAM_LINE:
            result = PopupPickSeamLine(hit, point);
            break;
        case MODE_CHANGE_TO_CURVE:
            // A hit line opens no menu in this mode and leaves the selection as it was; only a
            // miss leads to the view menu.
            result = POPUP_NONE;
            break;
        case MODE_EDIT_TEXTURE:
            hit->ClickSelect(false, false);
            result = hit->IsSelected() ? POPUP_PATTERN : POPUP_NONE;
            break;
        case MODE_EDIT_CURVE_POINT: {
            // Clearing first leaves just the items of this pick selected. The point menu then
            // requires a picked point whose curve tag is not 0; a plain corner point gets selected
            // but opens no menu.
            g_Library.DeselectAll();
            Point* pickedPoint = hit->GetPickedPoint();
            if (pickedPoint)
                hit->SelectPickedItems();
            result = pickedPoint && pickedPoint->IsSelected() && pickedPoint->GetCurveTag() != 0 ? POPUP_POINT
                                                                                                 : POPUP_NONE;
            break;
        }
        // Only MODE_TRACE arrives here, since the other modes that can set a hit have their own
        // case.
        default:
            result = POPUP_LINE;
            break;
        }
    }
    PushSelectionChange(*this, std::move(before));
    return result;
}

int PatternEditor::PopupPickSeamLine(Shape2D* hit, vec2 point)
{
    // A pair counts once, whether one or both of its halves are selected. With two or more such
    // pairs, or with a selected pattern, the existing selection survives the right click;
    // otherwise it is cleared before the new seam line is selected.
    const auto selectedPairs
        = std::count_if(m_SeamLinePairList.begin(), m_SeamLinePairList.end(), [](const SeamLinePair* pair) {
              return pair->GetFirst().GetSelectionState() != 0 || pair->GetSecond().GetSelectionState() != 0;
          });
    const bool patternSelected = std::any_of(
        m_PatternList.begin(), m_PatternList.end(), [](const Pattern* pattern) { return pattern->IsSelected(); });
    if (selectedPairs <= 1 && !patternSelected)
        g_Library.DeselectAll();
    m_BoxSelecting = false;
    Line* line = hit->GetPickedLine();
    const QPoint screen(static_cast<int>(m_PressScreenPoint.x), static_cast<int>(m_PressScreenPoint.y));
    // The line can be null, because the pick also accepts the inside and the handles of a shape.
    // The picked parameter belongs to the line and is converted to an outline parameter for the
    // seam search.
    if (line
        && m_SeamLinePairList.PickSeamLine(
            hit, point, line->ToOutlineParameter(hit->GetPickedParameter()), PickPixels(), screen)) {
        if (SeamLine* seamLine = m_SeamLinePairList.GetPickedSeamLine())
            seamLine->SetSelectionState(m_SeamLinePairList.GetPickResult());
        return POPUP_SEAM_LINE;
    }
    // Reached when no seam line lies under the cursor. The hit replaces the shape that ButtonDown
    // picked by nearest distance; after a seam line hit that earlier pick stays.
    m_PickedShape = hit;
    return POPUP_CONNECTED_SEAM_LINE;
}

// --- Hover ---

void PatternEditor::HoverPick(vec2 point, int* cursorId, bool shiftHeld)
{
    // Marks are cleared before the new pick, so a shape the cursor has left does not stay
    // highlighted. Trace mode can also mark base shapes and base lines, which the pattern loop
    // does not cover.
    for (Pattern* pattern : m_PatternList)
        pattern->ClearMarks();
    if (m_Mode == MODE_TRACE) {
        for (Shape2D* shape : m_BaseShapeList)
            shape->ClearMarks();
        for (Pattern* pattern : m_PatternList) {
            for (DummyShape2D* baseLine : pattern->GetBaseLines())
                baseLine->ClearMarks();
        }
    }
    m_HoverShape = nullptr;
    const float tolerance = PickPixels();
    switch (m_Mode) {
    case MODE_EDIT_CURVE_POINT:
        m_HoverShape = PickShape(this, point, tolerance, false, PICK_CURVE_ITEMS);
        break;
    case MODE_TRANSFORM_SHAPE:
        m_HoverShape = PickShape(this, point, tolerance, true, PICK_TRANSFORM);
        break;
    case MODE_TRACE:
        // Unlike the other cases this can change m_PickedShape too: once no base shape is hit,
        // PickLineAtCursor stores its shape pick there, null included.
        m_HoverShape = PickLineAtCursor(point);
        break;
    default:
        m_HoverShape = PickShape(this, point, tolerance, false, PICK_EDIT);
        break;
    }
    Shape2D* hover = m_HoverShape;
    if (!hover) {
        switch (m_Mode) {
        case MODE_EDIT_PATTERN:
            *cursorId = CURSOR_EDIT_PATTERN;
            break;
        case MODE_EDIT_CURVE_POINT:
            *cursorId = CURSOR_EDIT_CURVE;
            break;
        case MODE_CHANGE_TO_CURVE:
            *cursorId = CURSOR_CHANGE_TO_CURVE;
            break;
        default:
            *cursorId = CURSOR_TRANSFORM_PATTERN;
            break;
        }
        return;
    }
    Point* pickedPoint = hover->GetPickedPoint();
    Line* pickedLine = hover->GetPickedLine();
    if (pickedPoint) {
        *cursorId = CURSOR_MOVE_POINT;
    } else if (pickedLine) {
        *cursorId = m_Mode == MODE_CHANGE_TO_CURVE ? CURSOR_CHANGE_TO_CURVE
            : m_Mode == MODE_TRACE                 ? CURSOR_EDIT_PATTERN
                                                   : CURSOR_MOVE_POINT;
    } else if (hover->GetPickedHandle() != 0) {
        GetPickCursor(hover, cursorId);
    } else if (m_Mode != MODE_CHANGE_TO_CURVE) {
        *cursorId = CURSOR_MOVE_SHAPE;
    }
    // These two modes work on lines only, so a hit without a picked line marks nothing.
    if (m_Mode == MODE_CHANGE_TO_CURVE || m_Mode == MODE_TRACE) {
        if (pickedLine)
            pickedLine->SetMarked(true);
        return;
    }
    // True when the item under the cursor already belongs to the selection, so that a drag from
    // here would take the whole selection along. The edit and transform tools then mark all
    // selected patterns; with Shift held, or over an unselected item, just the picked item is
    // marked.
    const bool dragsSelection = (hover->IsFullySelected(true) && !pickedPoint && !pickedLine)
        || (pickedPoint && pickedPoint->IsSelected()) || (pickedLine && IsLineSelected(pickedLine));
    if ((m_Mode == MODE_EDIT_PATTERN || m_Mode == MODE_TRANSFORM_SHAPE) && !shiftHeld && dragsSelection)
        MarkSelectedPatterns();
    else
        hover->MarkPickedItem();
}

// --- Keys ---

void PatternEditor::KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        Shape2D* shape = DeepestSelectedShape();
        if (!shape)
            return;
        // Set up once per key move. Further arrow presses, such as auto-repeat, find m_KeyMoving
        // set and keep the start position and the working copies.
        if (!m_KeyMoving) {
            m_KeyMoveStart = m_KeyMoveCurrent = shape->GetBoundingBoxCenter();
            RebuildSelectedShapeList();
            m_PickedShape = shape;
        }
        const float s = m_KeyMoveUnitDistance;
        vec2 step(0.0f, 0.0f);
        if (key == Qt::Key_Up)
            step = vec2(0.0f, s);
        else if (key == Qt::Key_Down)
            step = vec2(0.0f, -s);
        else if (key == Qt::Key_Left)
            step = vec2(-s, 0.0f);
        else
            step = vec2(s, 0.0f);
        // Adds up the steps so that KeyUp can pass on the total as one move. Three presses of the
        // right arrow with a unit distance of 5 end in an offset of (15, 0).
        m_KeyMoveCurrent += step;
        m_SelectionScratch.clear();
        CollectSelectedPatterns(m_SelectionScratch);
        // Pairs both lists by index, so the collected patterns and the working copies must be in
        // the same order. The loop ends with the shorter list, and an entry that is no Shape2D is
        // skipped without shifting the pairing.
        for (std::size_t i = 0; i < m_SelectionScratch.size() && i < m_SelectedShapeList.Size(); ++i) {
            if (auto* source = dynamic_cast<Shape2D*>(m_SelectionScratch[i]))
                m_SelectedShapeList[i]->SetLocalMatrix(source->GetLocalMatrix());
        }
        const float amounts[2] = {step.x, step.y};
        m_SelectedShapeList.Transform(UnReTransform::KIND_MOVE, amounts, POINT_MODE_SELECTION, vec2(0.0f, 0.0f));
        m_KeyMoving = true;
        return;
    }
    case Qt::Key_Shift: {
        if (!HasPartialPointSelection())
            return;
        vec2 anchor(1.0f, 0.0f);
        GetPickedWorldPosition(anchor);
        MoveWorkingCopies(ConstrainDragOffset(anchor));
        return;
    }
    case Qt::Key_Control:
        if (m_Mode == MODE_POLYGON || m_Mode == MODE_INNER_POLYGON)
            m_CurvePointMode = true;
        else if (HasPartialPointSelection())
            MoveWorkingCopies(ConstrainPointDrag());
        return;
    default:
        return;
    }
}

void PatternEditor::KeyUp(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        if (m_Mode == MODE_SEGMENT_SEWING || m_Mode == MODE_FREE_SEWING) {
            EndOneToManySewing();
            return;
        }
        if (HasPartialPointSelection()) {
            // Letting go of Shift returns the copies to the unconstrained offset, the full
            // distance from the press to the cursor.
            MoveWorkingCopies(m_CursorPosition - m_ButtonDownPosition);
            m_GuideLines.clear();
        } else if ((m_Mode == MODE_PASTE && (!m_CopyPatternList.IsEmpty() || !m_CopyShapeList.IsEmpty()))
            || ((m_Mode == MODE_POLYGON || m_Mode == MODE_INNER_POLYGON) && !m_ClickPoints.empty())
            || m_Mode == MODE_EDIT_PATTERN || m_Mode == MODE_EDIT_CURVE_POINT || m_Mode == MODE_TRANSFORM_SHAPE) {
            m_GuideLines.clear();
        }
        return;
    case Qt::Key_Control:
        if (m_Mode == MODE_POLYGON || m_Mode == MODE_INNER_POLYGON) {
            m_CurvePointMode = false;
        } else if (HasPartialPointSelection()) {
            vec2 picked(0.0f, 0.0f);
            GetPickedWorldPosition(picked);
            // Measured from the picked point or line position, not from the press. With the point
            // at x = 100, the press at 101 and the cursor at 130, this gives 30 where the Shift
            // branch gives 29.
            MoveWorkingCopies(m_CursorPosition - picked);
            m_GuideLines.clear();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // A release without a preceding key move returns without touching the state. If the
        // validation fails, the move is not finished, but the operation is still started over,
        // which drops it.
        if (m_SelectedShapeCopyList.ValidateAll(true)) {
            if (!m_KeyMoving)
                return;
            FinishKeyboardMove(m_KeyMoveCurrent - m_KeyMoveStart);
        }
        StartOverOperation();
        return;
    default:
        return;
    }
}

// --- Tool dispatch ---

bool PatternEditor::PressTool(vec2 point, int* cursorId, Pattern* patternFrom3D)
{
    // Modes without a case accept the press and do nothing, whereas MoveTool answers false for
    // them.
    switch (m_Mode) {
    case MODE_EDIT_PATTERN:
    case MODE_TRANSFORM_SHAPE:
        return PressEditTool(point, cursorId, patternFrom3D);
    case MODE_CHANGE_TO_CURVE:
        return PressChangeToCurve(point, cursorId);
    case MODE_EDIT_CURVE_POINT:
        return PressEditCurvePoint(point, cursorId);
    case MODE_ADD_POINT:
        return PressAddPoint(point);
    case MODE_POLYGON:
        return PressPolygon(cursorId);
    case MODE_INNER_POLYGON:
        return PressInnerPolygon(cursorId);
    case MODE_RECTANGLE:
    case MODE_INNER_RECTANGLE:
        return PressRectangle(point, cursorId);
    case MODE_DART:
        return PressDart();
    case MODE_CIRCLE:
    case MODE_INNER_CIRCLE:
        return PressCircle(cursorId);
    case MODE_TRACE:
        return PressTrace(point);
    case MODE_SEGMENT_SEWING:
        *cursorId = CURSOR_SEGMENT_SEWING;
        return PressSegmentSewing();
    case MODE_FREE_SEWING:
        *cursorId = CURSOR_FREE_SEWING;
        return PressFreeSewing(point);
    case MODE_EDIT_SEAM_LINE:
        *cursorId = CURSOR_EDIT_SEAM_LINE;
        return PressEditSeamLine(point);
    case MODE_EDIT_TEXTURE:
        return PressEditTexture(point, cursorId);
    case MODE_TEXTURE_SHAPE:
        return PressTextureShape(point);
    case MODE_PRINT_TEXTURE:
        // The 2D view places the print texture after this press.
        *cursorId = CURSOR_EDIT_TEXTURE;
        return true;
    case MODE_PASTE:
        *cursorId = CURSOR_EDIT_PATTERN;
        return true;
    default:
        return true;
    }
}

bool PatternEditor::MoveTool(bool firstDrag, vec2 moveDelta, int* cursorId)
{
    switch (m_Mode) {
    case MODE_EDIT_PATTERN:
    case MODE_CHANGE_TO_CURVE:
    case MODE_EDIT_CURVE_POINT:
    case MODE_TRANSFORM_SHAPE:
        return MoveEditTool(firstDrag, moveDelta, cursorId);
    case MODE_ADD_POINT:
        return MoveAddPoint(cursorId);
    case MODE_POLYGON:
    case MODE_INNER_POLYGON:
        return MovePolygon(cursorId);
    case MODE_RECTANGLE:
    case MODE_INNER_RECTANGLE:
    case MODE_DART:
    case MODE_CIRCLE:
    case MODE_INNER_CIRCLE:
        return MoveDrawingTool(cursorId);
    case MODE_TRACE:
        *cursorId = CURSOR_EDIT_PATTERN;
        HoverPick(m_CursorPosition, cursorId, IsModifierHeld(KEY_MODIFIER_SHIFT));
        return true;
    case MODE_SEGMENT_SEWING:
        *cursorId = CURSOR_SEGMENT_SEWING;
        // Refreshed before MoveSegmentSewing, which receives no position and has to work from the
        // members.
        m_HoverShape = PickSeamShape(m_CursorPosition);
        return MoveSegmentSewing();
    case MODE_FREE_SEWING:
        *cursorId = CURSOR_FREE_SEWING;
        return MoveFreeSewing();
    case MODE_EDIT_SEAM_LINE:
        *cursorId = CURSOR_EDIT_SEAM_LINE;
        return MoveEditSeamLine(firstDrag);
    case MODE_EDIT_TEXTURE:
        return MoveEditTexture(moveDelta, cursorId);
    case MODE_TEXTURE_SHAPE:
        return MoveTextureShape();
    case MODE_PRINT_TEXTURE:
        *cursorId = CURSOR_INSERT_PRINT_TEXTURE;
        return true;
    case MODE_PASTE:
        return MovePaste();
    default:
        return false;
    }
}

void PatternEditor::ReleaseTool(vec2 point)
{
    // Modes missing here do their work on press and move. MODE_ADD_POINT is one of them, yet
    // EndsWithRelease still makes ButtonUp start it over.
    switch (m_Mode) {
    case MODE_EDIT_PATTERN:
    case MODE_CHANGE_TO_CURVE:
    case MODE_EDIT_CURVE_POINT:
    case MODE_TRANSFORM_SHAPE:
        ReleaseEditTool(point);
        return;
    case MODE_EDIT_SEAM_LINE:
        ReleaseEditSeamLine();
        return;
    case MODE_EDIT_TEXTURE:
        ReleaseEditTexture();
        return;
    case MODE_TEXTURE_SHAPE:
        ReleaseTextureShape();
        return;
    case MODE_PASTE:
        ReleasePaste();
        return;
    default:
        return;
    }
}

} // namespace Tandrel
