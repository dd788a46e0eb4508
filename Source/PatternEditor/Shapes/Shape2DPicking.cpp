// What lies under the mouse on a shape, and the selection and hover marks
// the editor changes with it.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>
#include <cfloat>

namespace Tandrel {

namespace {

inline vec2 MapPoint(const mat3& m, const vec2& p)
{
    return LineGeometry::Transform(m, p);
}

// Shrinks the rubber-band test box so that a box drawn just around a shape
// still takes it whole.
constexpr float BAND_SHRINK_PIXELS = 4.0f;
constexpr float BAND_SHRINK_EXTRA_PIXELS = 2.0f;

bool IsLineSelected(const Line* line)
{
    return line->IsSelected() || line->IsPicked();
}

void SetAllMarks(Shape2D& shape, bool marked)
{
    shape.SetMarked(marked);
    for (Point* point : shape.GetPointList())
        point->SetMarked(marked);
    for (Line* line : shape.GetLineList()) {
        line->SetMarked(marked);
        line->SetControlPointMarked(marked);
        for (Point* control : line->GetControlPoints())
            control->SetMarked(marked);
    }
}

void DeselectScene()
{
    if (Shape2D::SceneHooks().deselectAll)
        Shape2D::SceneHooks().deselectAll();
}

} // namespace

bool Shape2D::IsSelected() const
{
    for (const Point* point : m_PointList) {
        if (point->IsSelected())
            return true;
    }
    for (const Line* line : m_LineList) {
        if (IsLineSelected(line))
            return true;
    }
    for (const Line* line : m_LineList) {
        for (const Point* control : line->GetControlPoints()) {
            if (control->IsSelected())
                return true;
        }
    }
    return false;
}

void Shape2D::Select()
{
    for (Point* point : m_PointList)
        point->SetSelected(true);
    for (Line* line : m_LineList)
        line->Select();
    for (Transformer* child : m_Children)
        child->Select();
}

void Shape2D::Deselect()
{
    for (Point* point : m_PointList)
        point->SetSelected(false);
    for (Line* line : m_LineList)
        line->ClearSelection();
    m_BoundingRect.m_PickedHandle = -1;
}

Transformer* Shape2D::PickTopmost(const vec2& point, float tolerance, bool clearItemPick, int flags)
{
    m_PickedPoint = nullptr;
    m_PickedLine = nullptr;
    m_BoundingRect.m_LastHit = -1;
    const Camera* camera = GetCamera();
    if (!m_BoundingRect.ContainsPoint(point, camera))
        return nullptr;
    for (auto it = m_Children.Items().rbegin(); it != m_Children.Items().rend(); ++it) {
        if (Transformer* hit = (*it)->PickTopmost(point, tolerance, clearItemPick, flags))
            return hit;
    }
    if (GetType() != ElementTypePrintTexture && PickPointOrLine(point, tolerance, flags)) {
        if (clearItemPick) {
            m_PickedPoint = nullptr;
            m_PickedLine = nullptr;
        }
        return this;
    }
    if ((flags & PICK_HANDLES) && IsSelected()) {
        Transformer* parent = GetParent();
        const bool parentOffers = parent && parent->GetType() == ElementType2DPattern && parent->IsSelected();
        if (!parentOffers) {
            m_BoundingRect.m_PickedHandle = m_BoundingRect.HitHandle(point, camera);
            if (m_BoundingRect.m_PickedHandle >= 0)
                return this;
        }
    }
    if ((flags & PICK_INSIDE) && ContainsPoint(MapPoint(GetInverseWorldMatrix(), point)))
        return this;
    return nullptr;
}

Transformer* Shape2D::PickNearest(const vec2& point, float tolerance, float* distance)
{
    float childDistance = FLT_MAX;
    Transformer* child = Transformer::PickNearest(point, tolerance, &childDistance);
    PickLine(point, tolerance);
    if (child && m_PickedDistance > childDistance) {
        if (distance)
            *distance = childDistance;
        return child;
    }
    if (distance)
        *distance = m_PickedDistance;
    return this;
}

bool Shape2D::PickPointOrLine(const vec2& point, float tolerance, int flags)
{
    m_PickedPoint = nullptr;
    m_PickedLine = nullptr;
    const vec2 local = MapPoint(GetInverseWorldMatrix(), point);
    const mat3 world = GetWorldMatrix();
    if (!m_BoundingRect.ContainsPoint(point, GetCamera()))
        return false;
    if ((flags & (PICK_POINTS | PICK_CONTROL_POINTS))
        && PickPoint(world, point, local, tolerance, (flags & PICK_CONTROL_POINTS) != 0))
        return true;
    if (flags & PICK_LINES)
        return PickLine(point, tolerance);
    return false;
}

bool Shape2D::PickPoint(
    const mat3& world, const vec2& point, const vec2& localPoint, float tolerance, bool withControlPoints)
{
    m_PickedPoint = m_PointList.Nearest(localPoint);
    if (m_PickedPoint && (MapPoint(world, m_PickedPoint->GetPosition()) - point).Length() < tolerance) {
        m_PickedPosition = m_PickedPoint->GetPosition();
        return true;
    }
    m_PickedPoint = nullptr;
    if (!withControlPoints)
        return false;
    m_PickedLine = m_LineList.NearestControlPoint(localPoint);
    if (!m_PickedLine || m_PickedLine->GetKind() == Line::STRAIGHT)
        return false;
    for (Point* control : m_PickedLine->GetControlPoints()) {
        if ((MapPoint(world, control->GetPosition()) - point).Length() < tolerance) {
            m_PickedLine->SetControlPointHovered(true);
            m_PickedPoint = control;
            m_PickedPosition = control->GetPosition();
            return true;
        }
    }
    m_PickedPoint = nullptr;
    m_PickedLine = nullptr;
    return false;
}

bool Shape2D::PickLine(const vec2& point, float tolerance)
{
    m_PickedLine = nullptr;
    m_PickedDistance = FLT_MAX;
    const vec2 local = MapPoint(GetInverseWorldMatrix(), point);
    const mat3 world = GetWorldMatrix();
    if (!m_BoundingRect.ContainsPoint(point, GetCamera()))
        return false;
    vec2 nearest;
    float t = 0.0f;
    Line* line = m_LineList.NearestLine(local, nearest, t);
    if (!line)
        return false;
    const float d = (MapPoint(world, nearest) - point).Length();
    if (d < tolerance) {
        m_PickedDistance = d;
        m_PickedPosition = nearest;
        m_PickedParameter = t;
        m_PickedLine = line;
        return true;
    }
    return false;
}

bool Shape2D::IsFullySelected(bool withChildren) const
{
    if (!m_PointList.AllSelected() || !m_LineList.AllSelected())
        return false;
    if (!withChildren)
        return true;
    bool all = true;
    ForEachChildShape([&](Shape2D& child) { all = all && child.IsFullySelected(false); });
    return all;
}

void Shape2D::SelectItems(
    const std::vector<Point*>& points, const std::vector<Line*>& lines, bool toggle, bool wholeShape)
{
    TD_CHECK(!points.empty() || !lines.empty());
    if (!toggle && wholeShape) {
        DeselectScene();
    } else if (!toggle) {
        if (std::any_of(points.begin(), points.end(), [](const Point* p) { return !p->IsSelected(); }))
            DeselectScene();
        if (std::any_of(lines.begin(), lines.end(), [](const Line* l) { return !IsLineSelected(l); }))
            DeselectScene();
    }
    if (wholeShape) {
        for (Point* point : m_PointList)
            point->SetSelected(true);
        for (Line* line : m_LineList)
            line->Select();
        return;
    }
    for (Point* point : points)
        point->SetSelected(toggle ? !point->IsSelected() : true);
    for (Line* line : lines) {
        if (toggle && IsLineSelected(line))
            line->ClearSelection();
        else
            line->Select();
    }
}

void Shape2D::ClickSelect(bool toggle, bool wholeShape)
{
    std::vector<Point*> points;
    std::vector<Line*> lines;
    if (m_PickedPoint)
        points.push_back(m_PickedPoint);
    if (m_PickedLine)
        lines.push_back(m_PickedLine);
    const bool nothingPicked = points.empty() && lines.empty();
    if (nothingPicked) {
        points = m_PointList.Items();
        lines = m_LineList.Items();
    }
    if (!points.empty() || !lines.empty())
        SelectItems(points, lines, toggle, wholeShape);
    if (!nothingPicked)
        return;
    ForEachChildShape([&](Shape2D& child) {
        if (!toggle)
            child.Deselect();
        child.ClickSelect(true, wholeShape);
    });
}

void Shape2D::SelectPickedItems()
{
    TD_CHECK(m_PickedPoint);
    m_PickedPoint->SetSelected(true);
    if (m_PickedLine) {
        m_PickedLine->SetSelected();
        m_PickedLine = nullptr;
    }
}

void Shape2D::MarkAll()
{
    SetAllMarks(*this, true);
    ForEachChildShape([](Shape2D& child) { child.MarkAll(); });
}

void Shape2D::ClearMarks()
{
    SetAllMarks(*this, false);
    ForEachChildShape([](Shape2D& child) { child.ClearMarks(); });
}

void Shape2D::MarkPickedItem()
{
    if (!m_PickedPoint && !m_PickedLine) {
        MarkAll();
    } else if (m_PickedLine) {
        if (m_PickedLine->IsControlPointHovered()) {
            if (m_PickedPoint)
                m_PickedPoint->SetMarked(true);
            m_PickedLine->SetControlPointMarked(true);
        } else {
            m_PickedLine->SetMarked(true);
        }
    } else {
        m_PickedPoint->SetMarked(true);
    }
}

void Shape2D::MarkSelected()
{
    for (Point* point : m_PointList) {
        if (point->IsSelected())
            point->SetMarked(true);
    }
    for (Line* line : m_LineList) {
        if (line->IsSelected())
            line->SetMarked(true);
    }
    ForEachChildShape([](Shape2D& child) { child.MarkSelected(); });
}

void Shape2D::FlagSelectedPoints()
{
    for (Point* point : m_PointList)
        point->SetIndex(point->IsSelected() ? 1 : 0);
    for (Line* line : m_LineList) {
        if (IsLineSelected(line)) {
            line->GetStart()->SetIndex(1);
            line->GetEnd()->SetIndex(1);
        }
    }
}

bool Shape2D::CollectItemsInRect(
    const vec2& a, const vec2& b, std::vector<Point*>& points, std::vector<Line*>& lines, bool wholeOnly)
{
    const float m = PixelsToWorld(BAND_SHRINK_PIXELS) + PixelsToWorld(BAND_SHRINK_EXTRA_PIXELS);
    if (IsBoxInsideRect(a, b, m)) {
        points.insert(points.end(), m_PointList.begin(), m_PointList.end());
        lines.insert(lines.end(), m_LineList.begin(), m_LineList.end());
        return true;
    }
    if (wholeOnly)
        return false;
    const float x0 = std::min(a.x, b.x);
    const float x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float y1 = std::max(a.y, b.y);
    const vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    vec2 normals[4];
    for (int i = 0; i < 4; ++i) {
        const vec2 d = corners[(i + 1) % 4] - corners[i];
        normals[i] = LineGeometry::Unit(vec2(d.y, -d.x));
    }
    const std::size_t before = points.size() + lines.size();
    CollectPointsInQuad(normals, corners, points);
    CollectLinesInBox(vec2(x0, y0), vec2(x1, y1), lines);
    return points.size() + lines.size() > before;
}

void Shape2D::CollectLinesAtPoint(Point* p, std::vector<Line*>& lines, std::vector<vec2>& directions) const
{
    TD_CHECK(p);
    const std::size_t first = lines.size();
    for (Line* line : m_LineList) {
        if (line->GetStart() == p || line->GetEnd() == p)
            lines.push_back(line);
    }
    const mat3 world = GetWorldMatrix();
    for (std::size_t i = first; i < lines.size(); ++i) {
        const Line* line = lines[i];
        const auto& samples = line->GetSamples();
        if (line->GetKind() == Line::STRAIGHT || samples.size() < 2) {
            directions.push_back(
                MapPoint(world, line->GetEnd()->GetPosition()) - MapPoint(world, line->GetStart()->GetPosition()));
            continue;
        }
        const Point& next = line->GetStart() == p ? samples[1] : samples[samples.size() - 2];
        directions.push_back(MapPoint(world, p->GetPosition()) - MapPoint(world, next.GetPosition()));
    }
}

void Shape2D::GetPickedLineSplitLengths(float& before, float& after) const
{
    if (!m_PickedLine) {
        before = after = -1.0f;
        return;
    }
    const float length = m_PickedLine->LengthTransformed(GetWorldMatrix());
    before = length * m_PickedParameter;
    after = (1.0f - m_PickedParameter) * length;
}

bool Shape2D::DeleteLeavesTooFewPoints()
{
    const bool closed = m_LineList.IsClosed();
    m_PointList.Renumber();
    const std::int32_t n = m_PointList.Count();
    for (Line* line : m_LineList) {
        if (IsLineSelected(line)) {
            line->GetStart()->SetIndex(n);
            line->GetEnd()->SetIndex(n);
        }
    }
    for (Point* point : m_PointList) {
        if (point->IsSelected())
            point->SetIndex(n);
    }
    const auto remaining
        = std::count_if(m_PointList.begin(), m_PointList.end(), [n](const Point* p) { return p->GetIndex() != n; });
    return closed ? remaining <= 2 : remaining <= 1;
}

bool Shape2D::IsDeletedAsWhole()
{
    if (IsFullySelected(false))
        return true;
    if (!HasSelection())
        return false;
    const bool tooFew = DeleteLeavesTooFewPoints();
    m_PointList.Renumber();
    return tooFew;
}

void Shape2D::CollectPointsInQuad(const vec2 normals[4], const vec2 edgePoints[4], std::vector<Point*>& points) const
{
    const mat3 world = GetWorldMatrix();
    for (Point* point : m_PointList) {
        const vec2 p = MapPoint(world, point->GetPosition());
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k)
            inside = (p - edgePoints[k]).Dot(normals[k]) < 0.0f;
        if (inside)
            points.push_back(point);
    }
}

void Shape2D::CollectLinesInBox(const vec2& min, const vec2& max, std::vector<Line*>& lines) const
{
    const mat3 world = GetWorldMatrix();
    for (Line* line : m_LineList) {
        vec2 lineMin;
        vec2 lineMax;
        line->GetBounds(lineMin, lineMax, world, vec2(0, 0), vec2(0, 0), false, false);
        if (lineMin.x >= min.x && lineMin.y >= min.y && lineMax.x <= max.x && lineMax.y <= max.y)
            lines.push_back(line);
    }
}

} // namespace Tandrel
