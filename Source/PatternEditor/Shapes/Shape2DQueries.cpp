// Geometric questions asked of a shape (box, containment, crossings, items
// too close to mesh) and the transforms of its points as a whole.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Geometry/Segment.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

constexpr float PI = 3.1415927f;
// Closer than this (strictly), items cannot be meshed apart.
constexpr float TOO_CLOSE_DISTANCE = 0.1f;
// Keeps the curve-offset parameter off the line ends it divides by.
constexpr float END_PARAMETER_MARGIN = 1e-5f;

inline vec2 MapPoint(const mat3& m, const vec2& p)
{
    return LineGeometry::Transform(m, p);
}

mat3 Translation(const vec2& v)
{
    mat3 m = mat3::Identity();
    m[6] = v.x;
    m[7] = v.y;
    return m;
}

mat3 ParentInverse(const Shape2D& shape)
{
    if (auto* parent = dynamic_cast<const Transformer2D*>(shape.GetParent()))
        return parent->GetInverseWorldMatrix();
    return mat3::Identity();
}

bool Near(const vec2& a, const vec2& b)
{
    return (a - b).Length() < TOO_CLOSE_DISTANCE;
}

} // namespace

void Shape2D::UpdateBoundingBox(bool recursive)
{
    m_BoundingRect.SetEmpty();
    const mat3 world = GetWorldMatrix();
    for (const Point* point : m_PointList)
        m_BoundingRect.Expand(MapPoint(world, point->GetPosition()));
    for (const Line* line : m_LineList) {
        if (line->GetKind() == Line::QUADRATIC_CURVE) {
            if (!line->GetControlPoints().IsEmpty())
                m_BoundingRect.Expand(MapPoint(world, line->GetControlPoints()[0]->GetPosition()));
        } else if (line->GetKind() != Line::STRAIGHT) {
            for (const Point& sample : line->GetSamples())
                m_BoundingRect.Expand(MapPoint(world, sample.GetPosition()));
        }
    }
    m_BoundingRect.StoreOutlineBox();
    for (Transformer* child : m_Children) {
        auto* shape = dynamic_cast<Shape2D*>(child);
        if (!shape)
            continue;
        if (recursive)
            shape->UpdateBoundingBox(true);
        m_BoundingRect.Merge(shape->m_BoundingRect);
    }
    auto* parent = dynamic_cast<Shape2D*>(GetParent());
    if (parent && parent->GetType() == ElementType2DPattern)
        parent->UpdateBoundingBox(false);
}

bool Shape2D::IsBoxInsideRect(const vec2& a, const vec2& b, float margin) const
{
    const float bx0 = std::min(m_BoundingRect.m_MinX + margin, m_BoundingRect.m_MaxX - margin);
    const float bx1 = std::max(m_BoundingRect.m_MinX + margin, m_BoundingRect.m_MaxX - margin);
    const float by0 = std::min(m_BoundingRect.m_MinY + margin, m_BoundingRect.m_MaxY - margin);
    const float by1 = std::max(m_BoundingRect.m_MinY + margin, m_BoundingRect.m_MaxY - margin);
    const float x0 = std::min(a.x, b.x);
    const float x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float y1 = std::max(a.y, b.y);
    return x1 >= bx1 && y1 >= by1 && bx0 >= x0 && by0 >= y0;
}

bool Shape2D::ContainsPoint(const vec2& q) const
{
    if (!m_LineList.IsClosed())
        return false;
    unsigned crossings = 0;
    for (const Line* line : m_LineList)
        crossings += line->CountCrossings(q);
    return crossings % 2 == 1;
}

bool Shape2D::IsInsideSegmentChains(const vec2& q) const
{
    const mat3 inverse = GetInverseWorldMatrix();
    unsigned crossings = 0;
    for (const Segment* segment : m_Segments) {
        const UBPOnSegmentList& entries = segment->GetEntries();
        for (std::size_t i = 0; i + 1 < entries.Size(); ++i) {
            const vec2 a = MapPoint(inverse, entries[i]->GetPosition());
            const vec2 b = MapPoint(inverse, entries[i + 1]->GetPosition());
            if (EdgeCrossesLeftRay(a, b, q))
                ++crossings;
        }
    }
    return crossings % 2 == 1;
}

bool Shape2D::IsEdgeChainOutside(std::span<UBPOnSegment* const> chain) const
{
    if (chain.size() < 2)
        return true;
    const mat3 inverse = GetInverseWorldMatrix();
    const UBPOnSegment& first = *chain.front();
    const UBPOnSegment& last = *chain.back();
    const vec2 a = MapPoint(inverse, first.GetPosition());
    const vec2 b = MapPoint(inverse, last.GetPosition());
    const bool firstOnBoundary = first.GetRootUBP()->IsOnBoundary();
    const bool lastOnBoundary = last.GetRootUBP()->IsOnBoundary();
    // An end off the outlines decides alone: inside means the chain is in.
    if (!firstOnBoundary || !lastOnBoundary)
        return !((!firstOnBoundary && IsInsideSegmentChains(a)) || (!lastOnBoundary && IsInsideSegmentChains(b)));
    // Both ends on outlines: a point between them decides.
    vec2 middle;
    if (chain.size() > 2) {
        middle = MapPoint(inverse, chain[1]->GetPosition());
    } else {
        const UBP* u = first.GetRootUBP();
        const UBP* v = last.GetRootUBP();
        for (const Segment* segment : m_Segments) {
            const UBPOnSegmentList& entries = segment->GetEntries();
            if (entries.Size() != 2)
                continue;
            const UBP* s = entries[0]->GetRootUBP();
            const UBP* t = entries[1]->GetRootUBP();
            // The edge is one of this shape's outline edges.
            if ((s == u && t == v) || (s == v && t == u))
                return true;
        }
        middle = (a + b) * 0.5f;
    }
    return !IsInsideSegmentChains(middle);
}

bool Shape2D::IntersectsShape(const Shape2D& other) const
{
    const mat3 world = GetWorldMatrix();
    const mat3 otherWorld = other.GetWorldMatrix();
    for (const Line* line : m_LineList) {
        for (const Line* otherLine : other.m_LineList) {
            if (IntersectLines(*line, *otherLine, world, otherWorld))
                return true;
        }
    }
    return false;
}

bool Shape2D::ContainsShapeAt(const Shape2D& other, const mat3& placement) const
{
    if (other.m_PointList.IsEmpty())
        return false;
    const vec2 placed = MapPoint(placement, other.m_PointList[0]->GetPosition());
    const vec2 local = MapPoint(GetInverseWorldMatrix(), placed);
    return ContainsPoint(local) && !IntersectsShape(other);
}

bool IsOutside(const Shape2D& a, const Shape2D& b)
{
    if (!b.GetPointList().IsEmpty()) {
        const vec2 world = MapPoint(b.GetWorldMatrix(), b.GetPointList()[0]->GetPosition());
        if (a.ContainsPoint(MapPoint(a.GetInverseWorldMatrix(), world)))
            return false;
    }
    return !a.IntersectsShape(b);
}

bool Shape2D::HasTooCloseItems() const
{
    const std::size_t n = m_LineList.Size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (Near(m_LineList[i]->GetStart()->GetPosition(), m_LineList[j]->GetStart()->GetPosition()))
                return true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Line& li = *m_LineList[i];
        if (!li.IsNearlyStraight())
            continue;
        const vec2 si = li.GetStart()->GetPosition();
        const vec2 ei = li.GetEnd()->GetPosition();
        for (std::size_t j = i + 1; j < n; ++j) {
            const Line& lj = *m_LineList[j];
            if (!lj.IsNearlyStraight())
                continue;
            const vec2 sj = lj.GetStart()->GetPosition();
            const vec2 ej = lj.GetEnd()->GetPosition();
            if (Near(ei, sj)) {
                if (DistancePointSegment2D(sj, ej, si) < TOO_CLOSE_DISTANCE)
                    return true;
            } else if (Near(ej, si)) {
                if (DistancePointSegment2D(si, ei, sj) < TOO_CLOSE_DISTANCE)
                    return true;
            } else if (DistancePointSegment2D(sj, ej, si) < TOO_CLOSE_DISTANCE
                || DistancePointSegment2D(si, ei, sj) < TOO_CLOSE_DISTANCE) {
                return true;
            }
        }
    }
    return false;
}

void Shape2D::TransformPoints(const mat3& m)
{
    for (Point* point : m_PointList)
        point->SetPosition(MapPoint(m, point->GetPosition()));
    for (Line* line : m_LineList) {
        if (line->GetKind() == Line::STRAIGHT)
            continue;
        for (Point* control : line->GetControlPoints())
            control->SetPosition(MapPoint(m, control->GetPosition()));
    }
}

void Shape2D::CopyPointPositions(const Shape2D& other)
{
    for (std::size_t i = 0; i < other.m_PointList.Size() && i < m_PointList.Size(); ++i)
        m_PointList[i]->SetPosition(other.m_PointList[i]->GetPosition());
    for (std::size_t i = 0; i < other.m_LineList.Size() && i < m_LineList.Size(); ++i) {
        const Line* source = other.m_LineList[i];
        if (source->GetKind() == Line::STRAIGHT)
            continue;
        PointList& controls = m_LineList[i]->GetControlPoints();
        const PointList& sourceControls = source->GetControlPoints();
        for (std::size_t j = 0; j < sourceControls.Size() && j < controls.Size(); ++j)
            controls[j]->SetPosition(sourceControls[j]->GetPosition());
    }
    UpdateGeometry();
}

void Shape2D::RotateInWorld(float degrees, const vec2& pivot)
{
    mat3 rotation;
    AxisAngleToMatrix3(rotation, degrees * PI / 180.0f, vec3(0.0f, 0.0f, 1.0f));
    m_LocalMatrix = ParentInverse(*this) * Translation(pivot) * rotation * Translation(vec2(-pivot.x, -pivot.y))
        * GetWorldMatrix();
}

void Shape2D::ScaleInWorld(const vec2& scale, const vec2& pivot)
{
    mat3 scaling = mat3::Identity();
    scaling[0] = scale.x;
    scaling[4] = scale.y;
    m_LocalMatrix = ParentInverse(*this) * Translation(pivot) * scaling * Translation(vec2(-pivot.x, -pivot.y))
        * GetWorldMatrix();
}

void Shape2D::TranslateInWorld(const vec2& offset)
{
    m_LocalMatrix = ParentInverse(*this) * Translation(offset) * GetWorldMatrix();
}

void Shape2D::UpdateLineParameters(bool recurse)
{
    m_LineList.UpdateParameters(GetWorldMatrix());
    if (recurse && GetType() == ElementType2DPattern)
        ForEachChildShape([](Shape2D& child) { child.UpdateLineParameters(false); });
}

bool Shape2D::IsForwardRunCloser(float a, float b, const Shape2D& other, float c, float d) const
{
    const float e = m_LineList.DirectedArcLength(a, b, true, true);
    const float f = other.m_LineList.DirectedArcLength(c, d, true, true);
    const float g = other.m_LineList.DirectedArcLength(c, d, false, true);
    return f >= 0.0f && (g < 0.0f || std::fabs(e - g) > std::fabs(e - f));
}

void Shape2D::DistributeCurveOffset(
    const Line& line, const vec2& position, std::vector<vec2>& out, const vec2& offset) const
{
    float t = 0.0f;
    if (line.GetStart()->IsSelected()) {
        t = END_PARAMETER_MARGIN;
    } else if (line.GetEnd()->IsSelected()) {
        t = 1.0f - END_PARAMETER_MARGIN;
    } else {
        vec2 nearest;
        line.NearestPoint(position, nearest, t);
    }
    for (unsigned i = 0; i < line.GetControlPoints().Size(); ++i) {
        const float b = line.ControlPointParameter(i);
        float w;
        if (b < t) {
            if (t == 0.0f)
                t = END_PARAMETER_MARGIN;
            w = b / t;
        } else {
            if (t == 1.0f)
                t = 1.0f - END_PARAMETER_MARGIN;
            w = 1.0f - (b - t) / (1.0f - t);
        }
        out.push_back(offset * w);
    }
}

bool IsOrderedIntervalList(const Shape2D& shape)
{
    const std::vector<Segment*>& segments = shape.GetSegments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i]->GetStart() >= segments[i]->GetEnd())
            return false;
        if (i > 0 && segments[i - 1]->GetStart() >= segments[i]->GetStart())
            return false;
    }
    return true;
}

bool HasLineBetween(const LineList& lines, const Point* start, const Point* end)
{
    for (const Line* line : lines) {
        if (line->GetStart() == start && line->GetEnd() == end)
            return true;
    }
    return false;
}

void AxisAngleToMatrix3(mat3& out, float radians, const vec3& a)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float k = 1.0f - c;
    out(0, 0) = c + k * a.x * a.x;
    out(0, 1) = k * a.x * a.y - s * a.z;
    out(0, 2) = k * a.x * a.z + s * a.y;
    out(1, 0) = k * a.y * a.x + s * a.z;
    out(1, 1) = c + k * a.y * a.y;
    out(1, 2) = k * a.y * a.z - s * a.x;
    out(2, 0) = k * a.z * a.x - s * a.y;
    out(2, 1) = k * a.z * a.y + s * a.x;
    out(2, 2) = c + k * a.z * a.z;
}

void CountCurvePointRuns(
    std::vector<std::int32_t>& corners, const std::vector<std::int32_t>& flags, std::vector<std::int32_t>& runs)
{
    corners.clear();
    runs.clear();
    const std::int32_t n = static_cast<std::int32_t>(flags.size());
    for (std::int32_t i = 0; i < n; ++i) {
        if (flags[static_cast<std::size_t>(i)] == 0)
            corners.push_back(i);
    }
    std::int32_t counter = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        ++counter;
        if (std::find(corners.begin(), corners.end(), i) != corners.end()) {
            runs.push_back(counter - 1);
            counter = 0;
        }
    }
    runs.push_back(counter);
}

} // namespace Tandrel
