#include "PatternEditor/Undo/UnReChangeToCurve.h"

#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

void GiveControlPointToLine(Line& line, Point* point)
{
    // The owner list only ever holds points the line owns.
    PointList& owners = line.GetOwnedControlPoints();
    owners.SetOwns(true);
    if (!owners.Contains(point))
        owners.PushBack(point);
}

void TakeControlPointFromLine(Line& line, Point* point)
{
    line.GetOwnedControlPoints().Remove(point);
}

void RestoreCurveSelection(PatternEditor* editor, const std::vector<ObjectSelectionState>& selection)
{
    RestoreSceneSelection(editor, selection);
    ShowInSceneTree(editor, FirstRecordedObject(selection));
}

UnReChangeToCurve::UnReChangeToCurve(PatternEditor* editor, Shape2D* shape, Line* line, Point* controlPoint,
    bool straightened, std::vector<ObjectSelectionState> before, std::vector<ObjectSelectionState> after)
    : m_Shape(shape)
    , m_Line(line)
    , m_ControlPoint(controlPoint)
    , m_Straightened(straightened)
    , m_Before(std::move(before))
    , m_After(std::move(after))
{
    if (!m_Straightened)
        GiveControlPointToLine(*m_Line, m_ControlPoint);
    ShowInSceneTree(editor, m_Shape);
}

UnReChangeToCurve::~UnReChangeToCurve()
{
    if (m_OwnsPoint)
        delete m_ControlPoint;
}

void UnReChangeToCurve::Undo(PatternEditor* editor)
{
    Apply(editor, m_Straightened, m_Before);
}

void UnReChangeToCurve::Redo(PatternEditor* editor)
{
    Apply(editor, !m_Straightened, m_After);
}

void UnReChangeToCurve::Apply(PatternEditor* editor, bool curve, const std::vector<ObjectSelectionState>& selection)
{
    if (curve)
        m_Line->MakeQuadratic(m_ControlPoint);
    else
        m_Line->ClearCurve();
    // Only a point this record made changes hands; a straightened curve's
    // point stays with whoever owned it.
    if (!m_Straightened) {
        if (curve)
            GiveControlPointToLine(*m_Line, m_ControlPoint);
        else
            TakeControlPointFromLine(*m_Line, m_ControlPoint);
        m_OwnsPoint = !curve;
    }
    m_Shape->UpdateGeometry();
    RestoreCurveSelection(editor, selection);
}

int UnReChangeToCurve::MarkUpdateLevel()
{
    MarkShape(m_Shape, LEVEL_OUTLINE);
    return LEVEL_OUTLINE;
}

} // namespace Tandrel
