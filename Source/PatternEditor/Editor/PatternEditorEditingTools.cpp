// The editing tools as mode cases of the mouse handlers: edit pattern (7)
// and transform shape (19) select and drag shapes, points and lines, tool 19
// also turns and scales with the transform box; change to curve (10) bends
// a straight line; edit curve point (14) moves points and control points and
// inserts control points; add point (8) splits a line. A drag never changes
// the document while it runs: the moves transform working copies, the
// release commits once with one undo record, and a release without motion
// is a click that reselects.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/InputState.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/UnReAddCubicControlPoint.h"
#include "PatternEditor/Undo/UnReChangeToCurve.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UnReTransform.h"

#include <algorithm>

namespace Tandrel {

namespace {

constexpr int PICK_EDIT = Shape2D::PICK_POINTS | Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;
constexpr int PICK_TRANSFORM = PICK_EDIT | Shape2D::PICK_HANDLES;
constexpr int PICK_CURVE_POINTS = Shape2D::PICK_POINTS | Shape2D::PICK_CONTROL_POINTS;
constexpr int PICK_POINTS_AND_LINES = Shape2D::PICK_POINTS | Shape2D::PICK_LINES;
// A floor for the add point tool: if PickPixels() gives 0.02, the pick still reaches 0.1, while
// 0.5 stays 0.5.
constexpr float MINIMUM_PICK_TOLERANCE = 0.1f;
// Handle numbers of Shape2D::GetPickedHandle.
constexpr int HANDLE_NONE = 0;
// Handle 0 means a move and 1 a turn; DragValue and MoveEditTool treat each number above 1 as a
// scale handle.
constexpr int HANDLE_ROTATION = 1;

bool ShiftHeld()
{
    return (g_KeyModifiers & KEY_MODIFIER_SHIFT) != 0;
}

bool ControlHeld()
{
    return (g_KeyModifiers & KEY_MODIFIER_CONTROL) != 0;
}

// A control point of a curve, not an outline point.
bool IsCurveControlPoint(const Point* point)
{
    return point && point->GetCurveTag() != 0;
}

} // namespace

Shape2D* PatternEditor::PickShapeAtPress(vec2 point, bool wholeShapeOnly, int flags)
{
    return PickShape(this, point, PickPixels(), wholeShapeOnly, flags);
}

void PatternEditor::MoveGridToPickedPoint(Shape2D* hit)
{
    // The drag is measured from the vertex, so that the grid snap of later
    // cursor positions puts the vertex itself on the grid.
    if (!m_GridActive || !hit->GetPickedPoint() || hit->GetPickedHandle() != HANDLE_NONE)
        return;
    const vec2 vertex = LineGeometry::Transform(hit->GetWorldMatrix(), hit->GetPickedPoint()->GetPosition());
    // All three positions move together, so the drag starts at zero. For a vertex at (10, 10)
    // pressed at (10.2, 9.9), a cursor snapped to (20, 10) now gives the offset (10, 0) and the
    // vertex lands on (20, 10); measured from the press it would end at (19.8, 10.1).
    m_ButtonDownPosition = m_CursorPosition = m_LastDragPosition = vertex;
}

// --- Press ---

bool PatternEditor::PressEditTool(vec2 point, int* cursorId, Pattern* patternFrom3D)
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    const bool transformTool = m_Mode == MODE_TRANSFORM_SHAPE;
    const int flags = transformTool ? PICK_TRANSFORM : PICK_EDIT;
    // When the caller names a pattern, only that one is searched, with a fixed tolerance in place
    // of the one taken from PickPixels().
    Shape2D* hit = patternFrom3D ? PickShape(patternFrom3D, point, PICK_TOLERANCE_FROM_3D, transformTool, flags)
                                 : PickShapeAtPress(point, transformTool, flags);
    m_PickedShape = hit;
    // With snapping on, the release commits this stored offset, so the value of an earlier drag
    // must not survive into a new one.
    m_SnappedDragOffset = vec2(0.0f, 0.0f);
    if (hit) {
        hit->ClickSelect(ShiftHeld(), m_DoubleClick);
        m_BoxSelecting = false;
        MoveGridToPickedPoint(hit);
        GetPickCursor(hit, cursorId);
        if (m_Snapping)
            CollectSnapEdges(FindParentPattern(hit), false);
    } else {
        // Shift keeps the present selection, so that the box started here can work on top of it.
        if (!ShiftHeld())
            g_Library.DeselectAll();
        SetRubberBand(point, point);
        *cursorId = CURSOR_EDIT_PATTERN;
    }
    PushSelectionChange(*this, std::move(before));
    return true;
}

// Bends the line at the press, with an undo record of its own, so that the following drag already
// has a control point to move. Lines that are not straight are only selected, and a press on
// nothing starts a box selection.
bool PatternEditor::PressChangeToCurve(vec2 point, int* cursorId)
{
    *cursorId = CURSOR_CHANGE_TO_CURVE;
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    g_Library.DeselectAll();
    Shape2D* hit = PickShapeAtPress(point, false, Shape2D::PICK_LINES);
    m_PickedShape = hit;
    Line* line = hit ? hit->GetPickedLine() : nullptr;
    if (line && line->GetKind() == Line::STRAIGHT) {
        // Selected and a control point: the drag that follows moves it.
        auto* control = new Point(hit->GetPickedPosition(), true, 1);
        g_Library.DeselectAll();
        line->Select();
        line->MakeQuadratic(control);
        hit->UpdateGeometry();
        // This record takes the selection before and after as well, which is why the branch
        // returns without calling PushSelectionChange.
        PushUndo(new UnReChangeToCurve(this, hit, line, control, false, std::move(before), SaveSceneSelection()));
        return true;
    }
    if (hit) {
        hit->ClickSelect(false, false);
        m_BoxSelecting = false;
    } else {
        SetRubberBand(point, point);
    }
    PushSelectionChange(*this, std::move(before));
    return true;
}

// Looks for points and control points first and for lines only if none is hit, so a press near an
// existing point drags it and does not insert another beside it.
bool PatternEditor::PressEditCurvePoint(vec2 point, int* cursorId)
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    g_Library.DeselectAll();
    Shape2D* hit = PickShapeAtPress(point, false, PICK_CURVE_POINTS);
    if (hit && hit->GetPickedPoint()) {
        m_PickedShape = hit;
        hit->SelectPickedItems();
        MoveGridToPickedPoint(hit);
        GetPickCursor(hit, cursorId);
        PushSelectionChange(*this, std::move(before));
        if (m_Snapping)
            CollectSnapEdges(FindParentPattern(hit), false);
        return true;
    }
    // Cleared so that the moves and the release after an insertion find no shape to drag.
    m_PickedShape = nullptr;
    hit = PickShapeAtPress(point, false, Shape2D::PICK_LINES);
    *cursorId = CURSOR_EDIT_CURVE;
    Line* line = hit ? hit->GetPickedLine() : nullptr;
    // Inserts nothing when no line is hit, when the line is a CUBIC_BEZIER or when the shape is a
    // print texture.
    if (!line || line->GetKind() == Line::CUBIC_BEZIER || hit->GetType() == ElementTypePrintTexture)
        return true;
    hit->GetLineList().Renumber();
    // The same points, not copies; never owning, as a line's curve list.
    PointList controlsBefore;
    // The list and the kind must be taken before InsertPointAtPicked, as the undo record describes
    // the line as it was before the insertion.
    controlsBefore.Items() = line->GetControlPoints().Items();
    const std::int32_t kindBefore = line->GetKind();
    Point* inserted = nullptr;
    // A refused insertion leaves no undo record.
    if (!hit->InsertPointAtPicked(inserted))
        return true;
    m_HoverShape = hit;
    // The record identifies the line by its place in the shape's list, not by pointer.
    const auto lineIndex = static_cast<std::uint64_t>(hit->GetLineList().IndexOf(line));
    PushUndo(new UnReAddCubicControlPoint(
        this, hit, controlsBefore, inserted, lineIndex, kindBefore, std::move(before), SaveSceneSelection()));
    return true;
}

bool PatternEditor::PressAddPoint(vec2 point)
{
    // SplitLine takes no arguments, so the pick has to be stored in m_PickedShape before the call.
    // A miss stores null there.
    m_PickedShape
        = PickShape(this, point, std::max(PickPixels(), MINIMUM_PICK_TOLERANCE), false, PICK_POINTS_AND_LINES);
    SplitLine();
    return true;
}

// --- Move ---

vec2 PatternEditor::ConstrainedDragOffset()
{
    // Requires a picked shape, except in the change to curve tool, which ignores both modifiers
    // and follows the cursor freely.
    vec2 offset = m_CursorPosition - m_ButtonDownPosition;
    if (m_Mode == MODE_CHANGE_TO_CURVE)
        return offset;
    // Shift is tested first and wins when Control is held too. The anchor is the picked item's
    // world position or, if there is none, the centre of the shape's box.
    if (ShiftHeld()) {
        vec2 anchor(0.0f, 0.0f);
        if (!GetPickedWorldPosition(anchor))
            anchor = m_PickedShape->GetBoundingBoxCenter();
        return ConstrainDragOffset(anchor);
    }
    // Control works on outlines only: throughout the edit pattern tool, and in the curve point
    // tool for a picked point that is no control point. The transform tool ignores it.
    const bool constrainsPoint = m_Mode == MODE_EDIT_PATTERN
        || (m_Mode == MODE_EDIT_CURVE_POINT && m_PickedShape->GetPickedPoint()
            && !IsCurveControlPoint(m_PickedShape->GetPickedPoint()));
    if (ControlHeld() && constrainsPoint)
        return ConstrainPointDrag();
    return offset;
}

// The meaning of the result depends on the handle: a turn in degrees in x, scale factors, or an
// offset. Each is the total since the press, not the step since the last move, so a preview can be
// repeated without adding up.
vec2 PatternEditor::DragValue(int handle, bool preview)
{
    if (handle == HANDLE_ROTATION) {
        const vec2 centre = m_PickedShape->GetBoundingBoxCenter();
        const vec2 now = m_CursorPosition - centre;
        const vec2 start = m_ButtonDownPosition - centre;
        // The difference of two directions seen from the box centre. The turn is thus zero at the
        // press wherever the handle was grabbed.
        return vec2(AngleDegrees(now.x, now.y) - AngleDegrees(start.x, start.y), 0.0f);
    }
    if (handle != HANDLE_NONE)
        return BoundingRectangle::GetHandleScale(
            m_PickedShape->GetBoundingRectangle(), handle, m_CursorPosition - m_ButtonDownPosition);
    // The release reuses the offset of the last preview and does not snap again, so the shape is
    // committed where the user saw it.
    if (!preview && m_Snapping)
        return m_SnappedDragOffset;
    vec2 offset = ConstrainedDragOffset();
    if (preview && m_Snapping) {
        const int pointMode = PointMoveMode();
        // The copies are first moved by the unsnapped offset and the edges collected before the
        // correction is worked out. An offset of (10, 0) with a correction of (0.3, 0) is stored
        // and returned as (10.3, 0), and MoveEditTool then places the copies with it.
        TransformSelectedPatterns(UnReTransform::KIND_MOVE, pointMode, offset);
        CollectCurveEdgesOfShape(FindParentPattern(m_PickedShape));
        offset += SnapPointToEdges(UnReTransform::KIND_MOVE, pointMode, offset, true);
        m_SnappedDragOffset = offset;
    }
    return offset;
}

bool PatternEditor::MoveEditTool(bool firstDrag, vec2 moveDelta, int* cursorId)
{
    // Without a left drag the move serves as hover feedback; only the curve point tool also shifts
    // its copies here.
    if (!m_LeftDragBinding) {
        if (m_Mode == MODE_EDIT_CURVE_POINT) {
            for (Pattern* pattern : m_PatternList)
                pattern->ClearMarks();
            *cursorId = CURSOR_EDIT_CURVE;
            if (m_PickedShape) {
                if (firstDrag) {
                    TD_CHECK(m_SelectedShapeList.IsEmpty());
                    RebuildSelectedShapeList();
                }
                const float amounts[2] = {moveDelta.x, moveDelta.y};
                // Moves by the step since the last event, unlike the left drag below, which
                // applies the total since the press.
                m_SelectedShapeList.Transform(UnReTransform::KIND_MOVE, amounts, POINT_MODE_PICKED, vec2(0.0f, 0.0f));
            }
        }
        HoverPick(m_CursorPosition, cursorId, ShiftHeld());
        return true;
    }
    // Working copies are made on the first move of a drag, so a plain click never creates them.
    // ReleaseEditTool relies on that when it tests the list.
    if (firstDrag && m_PickedShape)
        RebuildSelectedShapeList();
    if (!m_SelectedShapeList.IsEmpty() && m_PickedShape) {
        const int handle = m_PickedShape->GetPickedHandle();
        const vec2 value = DragValue(handle, true);
        if (handle > HANDLE_ROTATION) {
            // The copies scale about the anchor of their sources' boxes.
            m_SelectionScratch.clear();
            CollectSelectedPatterns(m_SelectionScratch);
            // Entry i of the scratch list is taken as the source of copy i, so both lists must
            // keep the same order. Testing both sizes keeps the index valid when their lengths
            // differ.
            for (std::size_t i = 0; i < m_SelectionScratch.size() && i < m_SelectedShapeList.Size(); ++i) {
                if (auto* source = dynamic_cast<Shape2D*>(m_SelectionScratch[i]))
                    m_SelectedShapeList[i]->GetBoundingRectangle() = source->GetBoundingRectangle();
            }
        }
        // The handle number goes where DragValue passes UnReTransform::KIND_MOVE, so handle
        // numbers and transform kinds have to stay in agreement.
        TransformSelectedPatterns(handle, PointMoveMode(), value);
        return true;
    }
    if (m_BoxSelecting)
        m_BoxEnd = m_CursorPosition;
    return true;
}

bool PatternEditor::MoveAddPoint(int* cursorId)
{
    *cursorId = CURSOR_SPLIT_LINE;
    for (Pattern* pattern : m_PatternList)
        pattern->ClearMarks();
    // Uses the same tolerance and flags as PressAddPoint, so the marked line is the one a press at
    // this place would split.
    m_HoverShape = PickShape(
        this, m_CursorPosition, std::max(PickPixels(), MINIMUM_PICK_TOLERANCE), false, PICK_POINTS_AND_LINES);
    // A hit that yields no line is dropped, so m_HoverShape is set only while one of its lines is
    // marked.
    if (m_HoverShape && m_HoverShape->GetPickedLine())
        m_HoverShape->GetPickedLine()->SetMarked(true);
    else
        m_HoverShape = nullptr;
    return true;
}

// --- Release ---

void PatternEditor::ReleaseEditTool(vec2 point)
{
    // Compared exactly with zero, so even the smallest motion counts as a drag.
    // MoveGridToPickedPoint sets both positions to the same vertex, which keeps a click on a
    // vertex at zero.
    const vec2 drag = m_CursorPosition - m_ButtonDownPosition;
    if (m_PickedShape && drag != vec2(0.0f, 0.0f)) {
        // Only a drag that previewed on working copies commits.
        if (!m_SelectedShapeList.IsEmpty())
            CommitDrag(m_PickedShape->GetPickedHandle());
        return;
    }
    if (m_PickedShape) {
        int scratch = 0;
        // The cursor id is not wanted at the release, so it goes into a throwaway variable.
        HoverPick(point, &scratch, ShiftHeld());
        // After a Shift click or a double click the selection made at the press stands; a plain
        // click is narrowed to the single item.
        if (!ShiftHeld() && !m_DoubleClick)
            ReselectClickedItem();
        return;
    }
    if (m_BoxSelecting)
        BoxSelectElementsWithUndo(ShiftHeld());
}

// Commits the previewed drag: DragValue is asked with preview off, so a snapped move takes the
// stored offset.
void PatternEditor::CommitDrag(int handle)
{
    // Invalid copies (the message shown) drop the drag.
    if (!ApplyTransform(handle, DragValue(handle, false), PointMoveMode(), m_PickedShape->GetSelectionAnchor(handle)))
        StartOverOperation();
}

// Narrows the selection to the item under the click: the point if one was picked, else the line,
// else the whole shape. The press cannot do this itself, because a drag may still follow and has
// to move all that is selected.
void PatternEditor::ReselectClickedItem()
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    g_Library.DeselectAll();
    Shape2D* shape = m_PickedShape;
    if (Point* point = shape->GetPickedPoint()) {
        // Must come before the search below, which finds the line through its selected control
        // point.
        point->SetSelected(true);
        if (IsCurveControlPoint(point)) {
            if (Line* line = shape->GetLineList().FindLineWithSelectedControlPoint())
                line->SetSelected();
        }
    } else if (Line* line = shape->GetPickedLine()) {
        line->Select();
    } else {
        shape->Select();
    }
    PushSelectionChange(*this, std::move(before));
    // The marks left by hovering are cleared on all patterns, so that the redraw shows only the
    // new selection.
    for (Pattern* pattern : m_PatternList)
        pattern->ClearMarks();
    Redraw2DView();
}

} // namespace Tandrel
