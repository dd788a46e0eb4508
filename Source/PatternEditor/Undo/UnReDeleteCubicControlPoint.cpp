#include "PatternEditor/Undo/UnReDeleteCubicControlPoint.h"

#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

StoredCurve::StoredCurve(const PointList& controlPoints, std::int32_t curveKind)
    : points(controlPoints.Items())
    , owns(controlPoints.Owns())
    , kind(curveKind)
{
}

void StoredCurve::ExchangeWith(Line& line)
{
    PointList& live = line.GetControlPoints();
    std::swap(live.Items(), points);
    const bool liveOwns = live.Owns();
    live.SetOwns(owns);
    owns = liveOwns;
    const std::int32_t liveKind = line.GetKind();
    line.SetKind(kind);
    kind = liveKind;
    for (Point* point : live)
        point->SetSelected(false);
}

Line* LineAtIndex(Shape2D& shape, std::uint64_t index)
{
    LineList& lines = shape.GetLineList();
    return index < lines.Size() ? lines[static_cast<std::size_t>(index)] : nullptr;
}

UnReDeleteCubicControlPoint::UnReDeleteCubicControlPoint(
    PatternEditor* editor, Shape2D* shape, const PointList& before, std::uint64_t lineIndex, std::int32_t kind)
    : m_Shape(shape)
    , m_Stored(before, kind)
    , m_LineIndex(lineIndex)
{
    ShowInSceneTree(editor, m_Shape);
}

void UnReDeleteCubicControlPoint::Undo(PatternEditor* editor)
{
    Exchange(editor);
}

void UnReDeleteCubicControlPoint::Redo(PatternEditor* editor)
{
    Exchange(editor);
}

void UnReDeleteCubicControlPoint::Exchange(PatternEditor* editor)
{
    if (Line* line = LineAtIndex(*m_Shape, m_LineIndex))
        m_Stored.ExchangeWith(*line);
    m_Shape->UpdateGeometry();
    ShowInSceneTree(editor, m_Shape);
}

int UnReDeleteCubicControlPoint::MarkUpdateLevel()
{
    MarkShape(m_Shape, LEVEL_TOPOLOGY);
    return LEVEL_TOPOLOGY;
}

} // namespace Tandrel
