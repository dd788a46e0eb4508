/*
 * Exchanges a line's control points and curve kind with the stored ones, and passes ownership of
 * the inserted point between line and record. The line is looked up by index on each exchange
 * rather than held by pointer. Geometry is updated next, then the selection of the side entered is
 * restored.
 */
#include "PatternEditor/Undo/UnReAddCubicControlPoint.h"

#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UnReChangeToCurve.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReAddCubicControlPoint::UnReAddCubicControlPoint(PatternEditor* editor, Shape2D* shape, const PointList& before,
    Point* newPoint, std::uint64_t lineIndex, std::int32_t kind, std::vector<ObjectSelectionState> selectionBefore,
    std::vector<ObjectSelectionState> selectionAfter)
    : m_Shape(shape)
    , m_Stored(before, kind)
    , m_NewPoint(newPoint)
    , m_LineIndex(lineIndex)
    , m_Before(std::move(selectionBefore))
    , m_After(std::move(selectionAfter))
{
    // The insertion is already in effect, so the line's side takes the point and m_OwnsPoint
    // starts as false.
    if (Line* line = LineAtIndex(*m_Shape, m_LineIndex))
        GiveControlPointToLine(*line, m_NewPoint);
    ShowInSceneTree(editor, m_Shape);
}

UnReAddCubicControlPoint::~UnReAddCubicControlPoint()
{
    // Only an undone point is deleted here; otherwise it belongs to the line's side.
    if (m_OwnsPoint)
        delete m_NewPoint;
}

void UnReAddCubicControlPoint::Undo(PatternEditor* editor)
{
    Exchange(editor, m_Before);
}

void UnReAddCubicControlPoint::Redo(PatternEditor* editor)
{
    Exchange(editor, m_After);
}

void UnReAddCubicControlPoint::Exchange(PatternEditor* editor, const std::vector<ObjectSelectionState>& selection)
{
    if (Line* line = LineAtIndex(*m_Shape, m_LineIndex)) {
        m_Stored.ExchangeWith(*line);
        // The samples are rebuilt from the restored control points.
        line->GetSamples().clear();
        // Tested after the exchange: undo brings back a list without the point, so the record
        // takes it; redo brings back one with it.
        m_OwnsPoint = !line->GetControlPoints().Contains(m_NewPoint);
        if (m_OwnsPoint)
            TakeControlPointFromLine(*line, m_NewPoint);
        else
            GiveControlPointToLine(*line, m_NewPoint);
    }
    // Needs the exchanged control points and cleared samples, so it follows them.
    m_Shape->UpdateGeometry();
    RestoreSceneSelection(editor, selection);
    ShowInSceneTree(editor, FirstRecordedObject(selection));
}

int UnReAddCubicControlPoint::MarkUpdateLevel()
{
    MarkShape(m_Shape, LEVEL_TOPOLOGY);
    return LEVEL_TOPOLOGY;
}

} // namespace Tandrel
