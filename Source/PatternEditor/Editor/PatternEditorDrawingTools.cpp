// The press and move cases of the drawing tools: polygon and inner polygon
// click by click, rectangle, dart and circle drags whose shape the 2D view
// creates after the release, and the trace tool that turns a chain of lines
// into a pattern or an inner shape.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/InputState.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/TraceLoopResult.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>

#include <memory>

namespace Tandrel {

namespace {

constexpr int PICK_LINES_AND_INSIDE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;
// Wider than the mask for finding a target pattern: points and handles count too, so a cursor
// resting on a corner still finds the pattern to snap to.
constexpr int PICK_SNAP_TARGETS = Shape2D::PICK_POINTS | Shape2D::PICK_LINES | Shape2D::PICK_HANDLES | Shape2D::PICK_INSIDE;
// The press of the inner polygon ignores a second click this close to the
// first one.
constexpr float SAME_CLICK_DISTANCE = 0.00001f;

float Distance(vec2 a, vec2 b)
{
    return (a - b).Length();
}

} // namespace

// --- Polygons (tools 0 and 3) ---

bool PatternEditor::PressPolygon(int* cursorId)
{
    *cursorId = CURSOR_POLYGON;
    const vec2 p = m_ButtonDownPosition;
    // Counts the points before this press, so n >= 3 means that three corners already stand when
    // the closing click arrives.
    const std::size_t n = m_ClickPoints.size();
    const float tolerance = PickPixels();
    // A further press on the last corner, such as the second half of a double click, is swallowed
    // and adds no duplicate corner.
    if (n >= 2 && Distance(p, m_ClickPoints.back()) < tolerance)
        return true;
    // The closing click adds no point of its own, because the outline runs back to the first one.
    // A pattern that fails validation is deleted, and the operation starts over in both cases.
    if (n >= 3 && Distance(p, m_ClickPoints.front()) < tolerance) {
        auto* pattern = new Pattern(m_ClickPoints, m_ClickPointKinds, this);
        if (pattern->Validate(true))
            AddPatternWithUndo(pattern);
        else
            delete pattern;
        StartOverOperation();
        return true;
    }
    // Points and kinds grow in step, one kind for each point. The first is STRAIGHT even in curve
    // mode; three clicks in that mode give STRAIGHT, CUBIC_CURVE, CUBIC_CURVE.
    m_ClickPointKinds.push_back(n > 0 && m_CurvePointMode ? Line::CUBIC_CURVE : Line::STRAIGHT);
    m_ClickPoints.push_back(p);
    return true;
}

bool PatternEditor::PressInnerPolygon(int* cursorId)
{
    *cursorId = CURSOR_INNER_POLYGON;
    // A copy from before snapping: the tests below measure the raw click, while the snap further
    // down moves only m_ButtonDownPosition.
    const vec2 p = m_ButtonDownPosition;
    const std::size_t n = m_ClickPoints.size();
    const float tolerance = PickPixels();
    if (n == 1 && Distance(p, m_ClickPoints.front()) < SAME_CLICK_DISTANCE)
        return true;
    // The first press that hits a shape fixes the target pattern for the whole outline. Presses
    // that hit nothing leave it open, and the next one tries again.
    if (!m_PickedPatternAtPress) {
        m_PickedPatternAtPress = PickShape(this, p, tolerance, false, PICK_LINES_AND_INSIDE);
        if (m_PickedPatternAtPress)
            m_TargetPattern = FindParentPattern(m_PickedPatternAtPress);
    }
    // Tested before the open ending, so closing wins when the first and last points are both
    // within reach. Without a target pattern the points are dropped.
    if (n >= 3 && Distance(p, m_ClickPoints.front()) < tolerance) {
        if (m_TargetPattern)
            AddInnerShapeIfValid(m_TargetPattern, m_ClickPoints, m_ClickPointKinds, true, false);
        StartOverOperation();
        return true;
    }
    // A press on the last point ends an open line, for which two points are enough. A double click
    // therefore places the last point and finishes.
    if (n >= 2 && Distance(p, m_ClickPoints.back()) < tolerance) {
        if (m_TargetPattern) {
            // No segment follows the end of an open line, so its kind is reset: STRAIGHT,
            // CUBIC_CURVE, CUBIC_CURVE becomes STRAIGHT, CUBIC_CURVE, STRAIGHT.
            m_ClickPointKinds.back() = Line::STRAIGHT;
            AddInnerShapeIfValid(m_TargetPattern, m_ClickPoints, m_ClickPointKinds, false, false);
        }
        StartOverOperation();
        return true;
    }
    m_ClickPointKinds.push_back(n > 0 && m_CurvePointMode ? Line::CUBIC_CURVE : Line::STRAIGHT);
    if (m_Snapping && m_TargetPattern)
        m_ButtonDownPosition += GetDrawPointSnapOffset(m_TargetPattern, p);
    m_ClickPoints.push_back(m_ButtonDownPosition);
    return true;
}

bool PatternEditor::MovePolygon(int* cursorId)
{
    *cursorId = m_Mode == MODE_POLYGON ? CURSOR_POLYGON : CURSOR_INNER_POLYGON;
    if (m_Mode == MODE_INNER_POLYGON && m_Snapping) {
        Shape2D* hit = PickShape(this, m_CursorPosition, PickPixels(), true, PICK_SNAP_TARGETS);
        if (Pattern* pattern = hit ? FindParentPattern(hit) : nullptr) {
            // Snap edges are collected once for each pattern the cursor enters. The move that
            // enters only collects; the offset is applied from the next move on.
            if (pattern == m_SnapPattern) {
                m_CursorPosition += GetDrawPointSnapOffset(pattern, m_CursorPosition);
            } else {
                CollectSnapEdges(pattern, true);
                m_SnapPattern = pattern;
            }
        }
    }
    if (m_ClickPoints.empty())
        return false;
    const vec2 last = m_ClickPoints.back();
    // Runs after the snap and replaces its result, so with Shift held the direction from the last
    // point counts for more than the snapped place.
    if (IsModifierHeld(KEY_MODIFIER_SHIFT))
        m_CursorPosition = last + ConstrainDragOffset(last);
    const float tolerance = PickPixels();
    // Puts the cursor exactly on the first or last point once it is within the distance at which a
    // press would close or end the outline. The first point is tested first, as in
    // PressInnerPolygon.
    if (Distance(m_ClickPoints.front(), m_CursorPosition) < tolerance)
        m_ButtonDownPosition = m_CursorPosition = m_ClickPoints.front();
    else if (Distance(last, m_CursorPosition) < tolerance)
        m_ButtonDownPosition = m_CursorPosition = last;
    return true;
}

// --- Drags the 2D view completes (tools 1, 2, 4, 15, 16) ---

bool PatternEditor::IsInsideSomePattern(vec2 point)
{
    // More than a query: a miss shows a message and starts the operation over, so callers only
    // have to return false. A hit on a line counts as inside.
    if (PickShape(this, point, PickPixels(), false, PICK_LINES_AND_INSIDE))
        return true;
    Tandrel::ShowMessage(QCoreApplication::translate("PatternEditor", "Please click inside of Pattern."));
    StartOverOperation();
    return false;
}

bool PatternEditor::PressRectangle(vec2 point, int* cursorId)
{
    *cursorId = m_Mode == MODE_RECTANGLE ? CURSOR_RECTANGLE : CURSOR_INNER_RECTANGLE;
    // The mode is tested first, so an outer rectangle may start anywhere and never raises the
    // message.
    if (m_Mode == MODE_INNER_RECTANGLE && !IsInsideSomePattern(point))
        return false;
    // All four corners start at the press. MoveDrawingTool relies on there being exactly four
    // before it writes to them by index.
    m_ClickPoints.assign(4, point);
    return true;
}

bool PatternEditor::PressDart()
{
    m_ClickPoints.assign(2, m_ButtonDownPosition);
    return true;
}

bool PatternEditor::PressCircle(int* cursorId)
{
    *cursorId = m_Mode == MODE_CIRCLE ? CURSOR_CIRCLE : CURSOR_INNER_CIRCLE;
    if (m_Mode == MODE_INNER_CIRCLE && !IsInsideSomePattern(m_ButtonDownPosition))
        return false;
    // Only the press point is kept for a circle; MoveDrawingTool sets the cursor shape for it but
    // leaves m_ClickPoints alone.
    m_ClickPoints.assign(1, m_ButtonDownPosition);
    return true;
}

bool PatternEditor::MoveDrawingTool(int* cursorId)
{
    switch (m_Mode) {
    case MODE_RECTANGLE:
    case MODE_INNER_RECTANGLE:
        *cursorId = m_Mode == MODE_RECTANGLE ? CURSOR_RECTANGLE : CURSOR_INNER_RECTANGLE;
        if (m_DrawingStarted && m_ClickPoints.size() == 4) {
            const vec2 press = m_ClickPoints[0];
            // Corner 0 stays at the press and the others follow the cursor: a press at (0, 0) with
            // the cursor at (10, 5) gives (0, 0), (0, 5), (10, 5), (10, 0).
            m_ClickPoints[1] = vec2(press.x, m_CursorPosition.y);
            m_ClickPoints[2] = m_CursorPosition;
            m_ClickPoints[3] = vec2(m_CursorPosition.x, press.y);
        }
        return true;
    case MODE_DART:
        *cursorId = CURSOR_DART;
        if (m_DrawingStarted && m_ClickPoints.size() == 2)
            m_ClickPoints[1] = m_CursorPosition;
        return true;
    case MODE_CIRCLE:
    case MODE_INNER_CIRCLE:
        *cursorId = m_Mode == MODE_CIRCLE ? CURSOR_CIRCLE : CURSOR_INNER_CIRCLE;
        return true;
    default:
        return false;
    }
}

// --- Trace (tool 20) ---

void PatternEditor::ChainOutline(
    const TraceLoopResult& chain, std::vector<vec2>& points, std::vector<std::int32_t>& kinds)
{
    // Flattens the chain into the parallel lists that the shape constructors take. Points A and B,
    // with a first line that has controls c1 and c2, become A, c1, c2, B; the corners are STRAIGHT
    // and the controls carry the line's kind.
    for (std::size_t i = 0; i < chain.m_Points.size(); ++i) {
        points.push_back(chain.m_Points[i]);
        kinds.push_back(Line::STRAIGHT);
        // A chain may have more points than lines; a point without a line of its own still enters
        // the outline.
        if (i >= chain.m_Lines.size())
            continue;
        const TraceLineRecord& line = chain.m_Lines[i];
        for (const vec2& control : line.m_ControlPoints) {
            points.push_back(control);
            kinds.push_back(line.m_Kind);
        }
    }
}

bool PatternEditor::PressTrace(vec2 point)
{
    // Saved before anything below changes the selection, since the undo record needs the state
    // from before the press.
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    m_PickedShape = PickLineAtCursor(point);
    Line* picked = m_PickedShape ? m_PickedShape->GetPickedLine() : nullptr;
    bool created = false;
    if (!picked) {
        g_Library.DeselectAll();
    } else {
        // Has to be read before the click below alters the selection; it later decides whether an
        // open chain becomes a shape.
        const bool wasSelected = picked->IsSelected() || picked->HasSelectedControlPoint();
        if (m_DoubleClick) {
            g_Library.DeselectAll();
            SelectTraceChain(m_PickedShape);
        } else {
            // The first argument is the one PressEditTool fills with ShiftHeld(). An unselected
            // line is thus clicked as if Shift were down and joins the selection, so a chain can
            // be gathered line by line.
            m_PickedShape->ClickSelect(!wasSelected, false);
        }
        m_BoxSelecting = false;

        std::vector<Line*> lines;
        std::vector<mat3> matrices;
        CollectChosenTraceLines(lines, matrices);
        TraceLoopResult chain;
        TraceClosedLoop(lines, matrices, chain);
        const std::size_t lineCount = chain.m_Closed ? chain.m_Lines.size() : chain.m_Lines.size() - 1;
        // Two straight lines enclose no area, so a closed loop of one or two lines passes only if
        // its first line has at least two control points. Three straight lines pass; an open chain
        // needs three entries.
        const bool tooFew = chain.m_Points.empty()
            || (chain.m_Closed && lineCount <= 2 && chain.m_Lines.front().m_ControlPoints.size() < 2)
            || (!chain.m_Closed && chain.m_Lines.size() < 3);
        if (!tooFew) {
            std::vector<vec2> outline;
            std::vector<std::int32_t> kinds;
            ChainOutline(chain, outline, kinds);
            // A throwaway shape for the containment test alone; the shape that stays is built
            // again from the same outline and kinds.
            const std::unique_ptr<Shape2D> probe(MakeShape(outline, kinds, nullptr, chain.m_Closed, false));
            Pattern* container = nullptr;
            for (Pattern* pattern : m_PatternList) {
                if (pattern->ContainsShapeAt(*probe, mat3::Identity())) {
                    container = pattern;
                    break;
                }
            }
            if (container) {
                // Inside a pattern a closed loop becomes an inner shape at once. An open chain
                // waits until the pressed line was already selected, so a first press merely
                // selects.
                if (chain.m_Closed || wasSelected) {
                    AddInnerShapeIfValid(container, outline, kinds, chain.m_Closed, false);
                    created = true;
                }
            } else if (chain.m_Closed) {
                // Outside all patterns only a closed loop creates something; an open chain there
                // stays a plain selection.
                AddPatternWithUndo(new Pattern(outline, kinds, this));
                StartOverOperation();
                created = true;
            }
        }
    }
    // The selection gets a record of its own only when the press did not go on to create a shape.
    if (!created)
        PushSelectionChange(*this, std::move(before));
    return true;
}

} // namespace Tandrel
