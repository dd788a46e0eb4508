// The line edges the pattern editor collects while a point is dragged: the
// still edges go into its snapping grid, the moving ones say by their state
// which of their ends follow the cursor.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Patterns/Pattern.h"

namespace Tandrel {

namespace {

std::int32_t StraightLineState(const Line& line)
{
    const bool start = line.GetStart()->IsSelected();
    const bool end = line.GetEnd()->IsSelected();
    if (line.IsSelected() || (start && end))
        return LineEdge::WHOLE_LINE_SELECTED;
    if (start)
        return LineEdge::START_SELECTED;
    if (end)
        return LineEdge::END_SELECTED;
    return LineEdge::NOTHING_SELECTED;
}

std::size_t Previous(std::size_t i, std::size_t count)
{
    return (i + count - 1) % count;
}

std::size_t Next(std::size_t i, std::size_t count)
{
    return (i + 1) % count;
}

} // namespace

void Shape2D::CollectLinesAtLineEnds(Line* line, std::vector<Line*>& lines, std::vector<vec2>& directions) const
{
    TD_CHECK(line);
    if (!line)
        return;
    CollectLinesAtPoint(line->GetStart(), lines, directions);
    CollectLinesAtPoint(line->GetEnd(), lines, directions);
}

std::int32_t Shape2D::AppendPieceEdges(
    std::vector<LineEdge>& edges, std::int32_t lineIndex, bool boundary, std::int32_t edgeIndex, std::int32_t state)
{
    const Line& line = *m_LineList[static_cast<std::size_t>(lineIndex)];
    const std::vector<Point>& samples = line.GetSamples();
    const std::vector<float>& parameters = line.GetSampleParameters();
    if (samples.size() < 2)
        return edgeIndex;
    const mat3 world = GetWorldMatrix();
    const std::size_t last = samples.size() - 2;
    for (std::size_t j = 0; j <= last; ++j) {
        const float t0 = j < parameters.size() ? parameters[j] : 0.0f;
        const float t1 = j + 1 < parameters.size() ? parameters[j + 1] : 1.0f;
        edges.emplace_back(this, &samples[j], &samples[j + 1], t0, t1, j == 0, j == last, &m_LineList, lineIndex,
            edgeIndex++, world, boundary ? 1 : 0);
        edges.back().SetSelectionCode(state);
    }
    return edgeIndex;
}

std::int32_t Shape2D::AppendLineEdges(
    std::vector<LineEdge>& edges, std::int32_t lineIndex, bool boundary, std::int32_t edgeIndex)
{
    const Line& line = *m_LineList[static_cast<std::size_t>(lineIndex)];
    const mat3 world = GetWorldMatrix();
    if (line.GetKind() == Line::STRAIGHT) {
        edges.emplace_back(this, line.GetStart(), line.GetEnd(), 0.0f, 1.0f, true, true, &m_LineList, lineIndex,
            edgeIndex, world, boundary ? 1 : 0);
        edges.back().SetSelectionCode(StraightLineState(line));
        return edgeIndex + 1;
    }
    // A dragged control point snaps as a point: one degenerate edge.
    for (const Point* control : line.GetControlPoints()) {
        if (control->IsSelected()) {
            edges.emplace_back(this, control, control, 0.0f, 1.0f, true, true, &m_LineList, lineIndex, edgeIndex, world,
                boundary ? 1 : 0);
            return edgeIndex + 1;
        }
    }
    const bool endSelected = line.GetStart()->IsSelected() || line.GetEnd()->IsSelected();
    return AppendPieceEdges(edges, lineIndex, boundary, edgeIndex,
        endSelected ? LineEdge::CURVE_END_SELECTED : LineEdge::WHOLE_LINE_SELECTED);
}

std::int32_t Shape2D::CollectOwnLineEdges(std::vector<LineEdge>& edges, bool allLines, std::int32_t edgeIndex)
{
    const bool boundary = IsPatternOrHole(*this);
    const std::size_t count = m_LineList.Size();
    std::int32_t next = edgeIndex;
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (allLines) {
            AppendLineEdges(edges, index, boundary, edgeIndex);
            continue;
        }
        const Line& line = *m_LineList[i];
        if (line.IsAnythingSelected() || m_LineList[Previous(i, count)]->IsSelectedWithEnds()
            || m_LineList[Next(i, count)]->IsSelectedWithEnds())
            continue;
        if (line.GetKind() == Line::STRAIGHT) {
            edges.emplace_back(this, line.GetStart(), line.GetEnd(), 0.0f, 1.0f, true, true, &m_LineList, index, next++,
                GetWorldMatrix(), boundary ? 1 : 0);
        } else {
            next = AppendPieceEdges(edges, index, boundary, next, LineEdge::WHOLE_LINE_SELECTED);
        }
    }
    return allLines ? edgeIndex : next;
}

void Shape2D::CollectLineEdges(std::vector<LineEdge>& edges, bool allLines, std::int32_t firstEdgeIndex)
{
    const std::int32_t next = CollectOwnLineEdges(edges, allLines, firstEdgeIndex);
    std::int32_t running = next;
    ForEachInternalShape([&](Shape2D& inner) {
        running = inner.CollectOwnLineEdges(edges, allLines, allLines ? firstEdgeIndex : running);
    });
}

void Shape2D::CollectOwnMovingEdges(std::vector<LineEdge>& edges, std::int32_t edgeIndex)
{
    const bool boundary = IsPatternOrHole(*this);
    const std::size_t count = m_LineList.Size();
    const bool closed = count > 0 && m_LineList.IsClosed();
    for (std::size_t i = 0; i < count; ++i) {
        const Line& line = *m_LineList[i];
        if (!line.IsAnythingSelected())
            continue;
        const std::size_t previous = Previous(i, count);
        const std::size_t next = Next(i, count);
        if (!m_LineList[previous]->IsAnythingSelected() && (line.IsSelected() || line.GetStart()->IsSelected()))
            AppendLineEdges(edges, static_cast<std::int32_t>(previous), boundary, edgeIndex);
        AppendLineEdges(edges, static_cast<std::int32_t>(i), boundary, edgeIndex);
        const bool lastOfOpen = i + 1 == count && !closed;
        if (!m_LineList[next]->IsAnythingSelected() && (line.IsSelected() || line.GetEnd()->IsSelected())
            && !lastOfOpen)
            AppendLineEdges(edges, static_cast<std::int32_t>(next), boundary, edgeIndex);
    }
}

void Shape2D::CollectMovingEdges(std::vector<LineEdge>& edges, std::int32_t edgeIndex)
{
    CollectOwnMovingEdges(edges, edgeIndex);
    ForEachInternalShape([&](Shape2D& inner) { inner.CollectOwnMovingEdges(edges, edgeIndex); });
}

} // namespace Tandrel
