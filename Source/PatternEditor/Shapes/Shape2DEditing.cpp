// Outline edits of the pattern editor: split, curve-point insertion,
// deletion, unfolding, drag offsets and rectangle collection. None deletes a
// point or a line: what leaves the outline stays with the caller's undo
// records, and new objects are handed back in the caller's lists too.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

inline vec2 MapPoint(const mat3& m, const vec2& p)
{
    return LineGeometry::Transform(m, p);
}

bool Closer(const vec2& a, const vec2& b, float distance)
{
    return (a - b).Length() < distance;
}

void DeselectScene()
{
    if (Shape2D::SceneHooks().deselectAll)
        Shape2D::SceneHooks().deselectAll();
}

float NearestParameter(const Line& line, const vec2& p)
{
    vec2 nearest;
    float t = 0.0f;
    line.NearestPoint(p, nearest, t);
    return t;
}

// The quadratic's control points left and right of the split point n, cut
// from the curve A-C-E.
void CutQuadratic(
    const Line& picked, const vec2& a, const vec2& c, const vec2& e, const vec2& n, vec2& left, vec2& right)
{
    const auto midpoints = [&] {
        left = (a + n) * 0.5f;
        right = (n + e) * 0.5f;
    };
    if (picked.IsNearlyStraight()) {
        midpoints();
        return;
    }
    const std::size_t m = picked.GetSamples().size();
    float bestT = 0.0f;
    float best = -1.0f;
    for (std::size_t k = 0; k < m; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(m);
        const vec2 q = a * ((1 - t) * (1 - t)) + c * (2 * t * (1 - t)) + e * (t * t);
        const float d = (q - n).Length();
        if (best < 0.0f || d < best) {
            best = d;
            bestT = t;
        }
    }
    const float t = bestT;
    const vec2 q = a * ((1 - t) * (1 - t)) + c * (2 * t * (1 - t)) + e * (t * t);
    const vec2 tangent = LineGeometry::Unit((c - a) * (2 * (1 - t)) + (e - c) * (2 * t));
    if (!IntersectLines2D(a, c, q, q + tangent, left) || !IntersectLines2D(c, e, q, q + tangent, right))
        midpoints();
}

} // namespace

bool Shape2D::CanSplitPickedLine() const
{
    TD_CHECK(m_PickedLine);
    const std::vector<vec2> positions
        = m_SplitPositions.empty() ? std::vector<vec2> {m_PickedPosition} : m_SplitPositions;
    for (const vec2& p : positions) {
        if (Closer(p, m_PickedLine->GetStart()->GetPosition(), SAME_POINT_DISTANCE)
            || Closer(p, m_PickedLine->GetEnd()->GetPosition(), SAME_POINT_DISTANCE))
            return false;
    }
    return true;
}

void Shape2D::SplitPickedLine(PointList& newPoints, LineList& newLines)
{
    TD_CHECK(m_PickedLine);
    DeselectScene();
    const mat3 world = GetWorldMatrix();
    m_LineList.UpdateParameters(world);
    Line* picked = m_PickedLine;
    const std::vector<vec2> positions
        = m_SplitPositions.empty() ? std::vector<vec2> {m_PickedPosition} : m_SplitPositions;
    std::vector<Point*> split;
    for (const vec2& p : positions) {
        Point* point = new Point(p, true, 0);
        newPoints.PushBack(point);
        split.push_back(point);
    }
    Point* s = picked->GetStart();
    Point* e = picked->GetEnd();
    const std::size_t n = split.size();
    const auto pieceStart = [&](std::size_t k) { return k == 0 ? s : split[k - 1]; };
    const auto pieceEnd = [&](std::size_t k) { return k == n ? e : split[k]; };
    std::vector<Line*> pieces;
    if (picked->GetKind() == Line::CUBIC_CURVE) {
        for (std::size_t k = 0; k <= n; ++k) {
            Point* a = pieceStart(k);
            Point* b = pieceEnd(k);
            const float t0 = NearestParameter(*picked, a->GetPosition());
            const float t1 = k == n ? 1.0f : NearestParameter(*picked, b->GetPosition());
            std::vector<vec2> controls;
            for (const Point* control : picked->GetControlPoints()) {
                const vec2 c = control->GetPosition();
                const float t = NearestParameter(*picked, c);
                if (t > t0 && t < t1 && (c - a->GetPosition()).Length() > SAME_POINT_DISTANCE
                    && (c - b->GetPosition()).Length() > SAME_POINT_DISTANCE)
                    controls.push_back(c);
            }
            pieces.push_back(new Line(a, b, controls, Line::CUBIC_CURVE, false, 0));
        }
    } else if (picked->GetKind() == Line::QUADRATIC_CURVE && !picked->GetControlPoints().IsEmpty()) {
        vec2 c = picked->GetControlPoints()[0]->GetPosition();
        const vec2 end = e->GetPosition();
        std::vector<vec2> controls;
        for (std::size_t i = 0; i < n; ++i) {
            const vec2 a = pieceStart(i)->GetPosition();
            vec2 left;
            vec2 right;
            CutQuadratic(*picked, a, c, end, split[i]->GetPosition(), left, right);
            controls.push_back(left);
            c = right;
        }
        controls.push_back(c);
        for (std::size_t k = 0; k <= n; ++k)
            pieces.push_back(new Line(pieceStart(k), pieceEnd(k), {controls[k]}, Line::QUADRATIC_CURVE, false, 0));
    } else {
        for (std::size_t k = 0; k <= n; ++k)
            pieces.push_back(new Line(pieceStart(k), pieceEnd(k), false, 0));
    }
    for (Line* piece : pieces)
        newLines.PushBack(piece);

    const int startIndex = m_PointList.IndexOf(s);
    std::size_t at = startIndex >= 0 ? static_cast<std::size_t>(startIndex) + 1 : m_PointList.Size();
    for (Point* point : split)
        m_PointList.Insert(at++, point);
    const int lineIndex = m_LineList.IndexOf(picked);
    TD_CHECK(lineIndex >= 0);
    m_LineList.RemoveAt(static_cast<std::size_t>(lineIndex));
    std::size_t lineAt = static_cast<std::size_t>(lineIndex);
    for (Line* piece : pieces)
        m_LineList.Insert(lineAt++, piece);
    m_LineList.UpdateParameters(world);
}

bool Shape2D::InsertPointAtPicked(Point*& newPoint)
{
    TD_CHECK(m_PickedLine);
    DeselectScene();
    Line* line = m_PickedLine;
    const vec2 p = m_PickedPosition;
    if (line->GetKind() != Line::CUBIC_CURVE) {
        if (Closer(p, line->GetStart()->GetPosition(), SAME_POINT_DISTANCE)
            || Closer(p, line->GetEnd()->GetPosition(), SAME_POINT_DISTANCE))
            return false;
    } else {
        for (const Point* control : line->GetControlPoints()) {
            if (Closer(p, control->GetPosition(), SAME_POINT_DISTANCE))
                return false;
        }
    }
    newPoint = new Point(p, true, Line::CUBIC_CURVE);
    if (line->GetKind() == Line::CUBIC_CURVE) {
        int index = 0;
        line->FindCurvePointInsertIndex(p, index);
        index = std::clamp(index, 0, line->GetControlPoints().Count());
        line->GetControlPoints().Insert(static_cast<std::size_t>(index), newPoint);
    } else {
        // The former control points stay owned by the line.
        line->ClearCurve();
        line->SetKind(Line::CUBIC_CURVE);
        line->GetControlPoints().PushBack(newPoint);
    }
    line->GetControlPoints().Renumber();
    UpdateGeometry();
    return true;
}

bool Shape2D::DeleteSelectedItems(LineList*& newLines)
{
    newLines = nullptr;
    // Also marks the points that go (index field = point count).
    const bool tooFew = DeleteLeavesTooFewPoints();
    if (HasSelection() && tooFew)
        return false;
    const std::int32_t marker = m_PointList.Count();
    const bool closed = m_LineList.IsClosed();
    std::vector<Point*> kept;
    for (Point* point : m_PointList) {
        if (point->GetIndex() != marker)
            kept.push_back(point);
    }
    std::vector<Line*> keptLines;
    for (Line* line : m_LineList) {
        const bool gone = line->IsSelected() || line->IsPicked() || line->GetStart()->GetIndex() == marker
            || line->GetEnd()->GetIndex() == marker;
        if (!gone)
            keptLines.push_back(line);
    }
    m_PointList.Items() = kept;
    m_LineList.Items() = keptLines;
    newLines = new LineList(true);
    const std::size_t count = kept.size();
    const std::size_t walk = closed ? count : (count > 0 ? count - 1 : 0);
    for (std::size_t j = 0; j < walk; ++j) {
        Point* from = kept[j];
        Point* to = kept[(j + 1) % count];
        if (HasLineBetween(m_LineList, from, to))
            continue;
        Line* line = new Line(from, to, false, 0);
        newLines->PushBack(line);
        std::size_t at = 0;
        for (std::size_t i = 0; i < m_LineList.Size(); ++i) {
            if (m_LineList[i]->GetEnd() == from) {
                at = i + 1;
                break;
            }
        }
        m_LineList.Insert(at, line);
    }
    m_PointList.Renumber();
    m_PickedLine = nullptr;
    m_PickedPoint = nullptr;
    UpdateGeometry();
    return true;
}

bool Shape2D::UnfoldAboutLine(PointList& newPoints, LineList& newLines, Line* axis)
{
    if (!m_LineList.IsClosed() || !axis)
        return false;
    const mat3 world = GetWorldMatrix();
    const mat3 inverse = GetInverseWorldMatrix();
    Point* pa = axis->GetStart();
    Point* pb = axis->GetEnd();
    const vec2 a = MapPoint(world, pa->GetPosition());
    const vec2 b = MapPoint(world, pb->GetPosition());
    const vec2 d = LineGeometry::Unit(b - a);
    m_PointList.Renumber();
    m_LineList.Renumber();
    const std::size_t n = m_PointList.Size();
    const std::size_t ia = static_cast<std::size_t>(m_PointList.IndexOf(pa));
    const std::size_t ib = static_cast<std::size_t>(m_PointList.IndexOf(pb));
    std::vector<Point*> mirrored;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const vec2 p = MapPoint(world, m_PointList[(ib + k) % n]->GetPosition());
        const vec2 f = ProjectPointOnLine2D(a, d, p);
        newPoints.AddPoint(MapPoint(inverse, f * 2.0f - p));
        mirrored.push_back(newPoints.Back());
    }
    for (Point* point : mirrored)
        m_PointList.Insert(ia + 1, point);
    const std::size_t total = m_PointList.Size();
    const int axisIndex = m_LineList.IndexOf(axis);
    const std::size_t lineCount = m_LineList.Size();
    std::vector<Line*> created;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // Backwards from the line before the axis.
        const std::size_t sourceIndex = (static_cast<std::size_t>(axisIndex) + lineCount - 1 - k) % lineCount;
        const Line& source = *m_LineList[sourceIndex];
        Point* start = m_PointList[(ia + k) % total];
        Point* end = m_PointList[(ia + k + 1) % total];
        created.push_back(new Line(*this, source, start, end, a, b));
    }
    for (Line* line : created)
        newLines.PushBack(line);
    m_LineList.RemoveAt(static_cast<std::size_t>(axisIndex));
    std::size_t at = static_cast<std::size_t>(axisIndex);
    for (Line* line : created)
        m_LineList.Insert(at++, line);
    m_LineList.Renumber();
    UpdateGeometry();
    return true;
}

void Shape2D::ComputeMoveOffsets(
    const PointList& endPoints, std::vector<vec2>& offsets, const vec2& offset, int mode) const
{
    if (mode == 2) {
        if (!endPoints.IsEmpty()) {
            offsets.push_back(offset);
            return;
        }
        for (const Line* line : m_LineList) {
            for (const Point* control : line->GetControlPoints()) {
                if (control->IsSelected()) {
                    offsets.push_back(offset);
                    return;
                }
            }
        }
        return;
    }
    if (mode == 0) {
        for (std::size_t i = 0; i < endPoints.Size(); ++i)
            offsets.push_back(offset);
    }
    for (const Line* line : m_LineList) {
        const bool selected = line->IsSelected();
        if (mode == 1 && !selected)
            continue;
        if (line->GetKind() == Line::QUADRATIC_CURVE) {
            if (selected)
                offsets.push_back(offset);
        } else if (line->GetKind() == Line::CUBIC_CURVE) {
            if (mode == 0 && selected) {
                for (std::size_t i = 0; i < line->GetControlPoints().Size(); ++i)
                    offsets.push_back(offset);
            } else if (mode == 1 || line->GetStart()->IsSelected() || line->GetEnd()->IsSelected()) {
                DistributeCurveOffset(*line, m_PickedPosition, offsets, offset);
            }
        }
    }
}

bool Shape2D::DiffersFromImport(std::vector<vec2> positions, std::vector<std::int32_t> curveTags,
    PatternEditor* /*editor*/, std::vector<std::int32_t> lineIds) const
{
    for (const Line* line : m_LineList) {
        if (std::find(lineIds.begin(), lineIds.end(), line->GetGid()) == lineIds.end())
            return true;
    }
    for (const std::int32_t id : lineIds) {
        if (!FindLineById(id))
            return true;
    }
    std::vector<std::int32_t> corners;
    std::vector<std::int32_t> runs;
    CountCurvePointRuns(corners, curveTags, runs);
    if (corners.size() != m_PointList.Size())
        return true;
    const auto differs = [](const vec2& a, const vec2& b) {
        return std::fabs(a.x - b.x) > SAME_POINT_DISTANCE || std::fabs(a.y - b.y) > SAME_POINT_DISTANCE;
    };
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const std::size_t at = static_cast<std::size_t>(corners[k]);
        if (at >= positions.size() || differs(positions[at], m_PointList[k]->GetPosition()))
            return true;
    }
    for (std::size_t l = 0; l < m_LineList.Size(); ++l) {
        const PointList& controls = m_LineList[l]->GetControlPoints();
        const std::size_t curvePoints = l < runs.size() ? static_cast<std::size_t>(runs[l]) : 0;
        if (controls.Size() != curvePoints)
            return true;
        const std::size_t corner = l < corners.size() ? static_cast<std::size_t>(corners[l]) : positions.size();
        for (std::size_t m = 0; m < controls.Size(); ++m) {
            const std::size_t at = corner + m + 1;
            if (at >= positions.size() || differs(controls[m]->GetPosition(), positions[at]))
                return true;
        }
    }
    return false;
}

} // namespace Tandrel
