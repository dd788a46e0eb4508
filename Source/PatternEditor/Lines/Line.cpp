#include "PatternEditor/Lines/Line.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Transformer2D.h"
#include "PatternEditor/Lines/LineGeometry.h"

namespace Tandrel {

Line::Line()
    : m_start(nullptr)
    , m_end(nullptr)
    , m_controlPoints(false)
    , m_ownedControlPoints(false)
    , m_spanStart(0.0f)
    , m_spanEnd(0.0f)
    , m_gid(0)
    , m_kind(STRAIGHT)
    , m_selected(false)
    , m_picked(false)
    , m_controlPointHovered(false)
    , m_controlPointMarked(false)
    , m_pins(false)
    , m_ownedPins(false)
    , m_index(-1)
    , m_marked(false)
    , m_elastic(false)
    , m_elasticRatio(DEFAULT_ELASTIC_RATIO)
    , m_elasticStiffness(DEFAULT_ELASTIC_STIFFNESS)
    , m_meshSpanStart(0.0f)
    , m_meshSpanEnd(0.0f)
{
    Reset();
}

Line::Line(Point* start, Point* end, bool selected, std::int32_t gid)
    : Line()
{
    m_start = start;
    m_end = end;
    m_selected = selected;
    m_gid = gid;
}

Line::Line(Point* start, Point* end, const std::vector<vec2>& controlPositions, std::int32_t kind, bool selected,
    std::int32_t gid)
    : Line()
{
    Init(start, end, controlPositions, kind, selected, gid);
}

Line::Line(
    const PointList& points, unsigned startIndex, unsigned endIndex, std::int32_t kind, bool selected, std::int32_t gid)
    : Line()
{
    TD_CHECK(startIndex < points.Size() && endIndex < points.Size());
    if (kind == STRAIGHT) {
        m_start = points[startIndex];
        m_end = points[endIndex];
        m_selected = selected;
        m_gid = gid;
        return;
    }
    const bool closesOutline = endIndex == 0 || endIndex < startIndex;
    const std::size_t controlEnd = closesOutline ? points.Size() : endIndex;
    std::vector<vec2> positions;
    for (std::size_t i = startIndex + 1; i < controlEnd; ++i)
        positions.push_back(points[i]->GetPosition());
    Init(points[startIndex], closesOutline ? points[0] : points[endIndex], positions, kind, selected, gid);
}

Line::Line(
    const Transformer2D& shape, const Line& source, Point* start, Point* end, const vec2& axisA, const vec2& axisB)
    : Line()
{
    m_start = start;
    m_end = end;
    m_kind = source.m_kind;
    m_gid = source.m_gid;
    m_elastic = source.m_elastic;
    m_elasticRatio = source.m_elasticRatio;
    m_elasticStiffness = source.m_elasticStiffness;
    if (m_kind == STRAIGHT)
        return;

    const mat3 shapeWorld = shape.GetWorldMatrix();
    const mat3 worldInverse = shape.GetInverseWorldMatrix();
    const vec2 direction = LineGeometry::Unit(axisA - axisB);
    const auto reflect = [&](const vec2& local) {
        const vec2 world = LineGeometry::Transform(shapeWorld, local);
        const vec2 foot = ProjectPointOnLine2D(axisA, direction, world);
        return LineGeometry::Transform(worldInverse, foot * 2.0f - world);
    };
    const PointList& controls = source.m_controlPoints;
    if (m_kind == QUADRATIC_CURVE) {
        if (!controls.IsEmpty())
            m_controlPoints.PushBack(new Point(reflect(controls[0]->GetPosition()), false, QUADRATIC_CURVE));
    } else {
        for (std::size_t i = controls.Size(); i-- > 0;)
            m_controlPoints.PushBack(new Point(reflect(controls[i]->GetPosition()), false, CUBIC_CURVE));
    }
    m_controlPoints.Renumber();
    AdoptControlPoints();
    UpdateSamples();
}

Line::Line(const Line& other)
    : Line()
{
    *this = other;
}

Line& Line::operator=(const Line& other)
{
    if (this == &other)
        return *this;
    m_start = other.m_start;
    m_end = other.m_end;
    m_sampleParameters = other.m_sampleParameters;
    m_samples = other.m_samples;
    m_spanStart = other.m_spanStart;
    m_spanEnd = other.m_spanEnd;
    m_kind = other.m_kind;
    m_selected = other.m_selected;
    m_picked = other.m_picked;
    m_controlPointHovered = other.m_controlPointHovered;
    m_controlPointMarked = other.m_controlPointMarked;
    m_index = other.m_index;
    m_particlePath = other.m_particlePath;
    m_springIndices = other.m_springIndices;
    m_marked = other.m_marked;
    m_auxiliary = other.m_auxiliary;
    m_elastic = other.m_elastic;
    m_elasticRatio = other.m_elasticRatio;
    m_elasticStiffness = other.m_elasticStiffness;
    m_gid = other.m_gid;
    m_meshSpanStart = other.m_meshSpanStart;
    m_meshSpanEnd = other.m_meshSpanEnd;

    m_controlPoints.SetOwns(false);
    m_controlPoints.Clear();
    for (const Point* source : other.m_controlPoints) {
        Point* copy = new Point(source->GetPosition(), source->IsSelected(), source->GetCurveTag());
        copy->SetIndex(source->GetIndex());
        copy->SetMarked(source->IsMarked());
        m_controlPoints.PushBack(copy);
    }
    AdoptControlPoints();

    m_pins.SetOwns(false);
    m_pins.Clear();
    for (const Pin* source : other.m_pins)
        m_pins.PushBack(new Pin(*source));
    m_ownedPins.SetOwns(true);
    for (Pin* pin : m_pins)
        m_ownedPins.PushBack(pin);
    return *this;
}

Line::~Line()
{
    ReleaseOwnedPoints();
}

void Line::AdoptControlPoints()
{
    m_controlPoints.SetOwns(false);
    // Points this line owned before stay owned: undo records may still
    // hold control points dropped from the curve.
    m_ownedControlPoints.SetOwns(true);
    for (Point* point : m_controlPoints) {
        if (!m_ownedControlPoints.Contains(point))
            m_ownedControlPoints.PushBack(point);
    }
}

void Line::Init(Point* start, Point* end, const std::vector<vec2>& controlPositions, std::int32_t kind, bool selected,
    std::int32_t gid)
{
    Reset();
    m_start = start;
    m_end = end;
    m_kind = kind;
    m_selected = selected;
    m_gid = gid;
    if (controlPositions.empty()) {
        m_kind = STRAIGHT;
        return;
    }
    for (const vec2& position : controlPositions)
        m_controlPoints.PushBack(new Point(position, false, kind));
    m_controlPoints.Renumber();
    AdoptControlPoints();
    UpdateSamples();
}

void Line::Reset()
{
    m_controlPoints.SetOwns(false);
    m_controlPoints.Clear();
    m_sampleParameters.clear();
    m_samples.clear();
    m_particlePath.clear();
    m_particleFlags.clear();
    m_springIndices.clear();
    m_pins.SetOwns(false);
    m_pins.Clear();
    m_markPositions.clear();
    m_seamLinks.clear();
    m_kind = STRAIGHT;
    m_gid = 0;
    m_selected = false;
    m_picked = false;
    m_controlPointHovered = false;
    m_controlPointMarked = false;
    m_marked = false;
    m_elastic = false;
    m_meshSpanStart = 0.0f;
    m_meshSpanEnd = 0.0f;
    m_elasticRatio = DEFAULT_ELASTIC_RATIO;
    m_elasticStiffness = DEFAULT_ELASTIC_STIFFNESS;
}

void Line::ClearCurve()
{
    m_controlPoints.SetOwns(false);
    m_controlPoints.Clear();
    m_samples.clear();
    m_sampleParameters.clear();
    m_kind = STRAIGHT;
}

void Line::ReleaseOwnedPoints()
{
    if (m_ownedControlPoints.Owns()) {
        // The curve list may refer to the points about to go.
        m_controlPoints.Clear();
    }
    m_ownedControlPoints.Clear();
    if (m_ownedPins.Owns())
        m_pins.Clear();
    m_ownedPins.Clear();
    m_markPositions.clear();
    m_seamLinks.clear();
}

void Line::MakeQuadratic(Point* control)
{
    m_controlPoints.SetOwns(false);
    m_controlPoints.Clear();
    m_samples.clear();
    m_sampleParameters.clear();
    m_kind = QUADRATIC_CURVE;
    m_controlPoints.PushBack(control);
    UpdateSamples();
}

void Line::RemoveSelectedControlPoints()
{
    for (std::size_t i = 0; i < m_controlPoints.Size(); ++i) {
        if (!m_controlPoints[i]->IsSelected())
            continue;
        m_controlPoints.RemoveAt(i);
        m_picked = false;
        if (m_controlPoints.IsEmpty()) {
            m_kind = STRAIGHT;
            m_controlPointHovered = false;
            m_controlPointMarked = false;
            m_selected = false;
        }
        return;
    }
}

void Line::FindCurvePointInsertIndex(const vec2& position, int& index) const
{
    if (m_kind != CUBIC_CURVE)
        return;
    index = 0;
    vec2 nearest;
    float u = 0.0f;
    NearestPoint(position, nearest, u);
    std::vector<float> parameters {0.0f};
    for (unsigned i = 0; i < m_controlPoints.Size(); ++i)
        parameters.push_back(ControlPointParameter(i));
    parameters.push_back(1.0f);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i] < u)
            index = static_cast<int>(i);
    }
}

void Line::SetSelected()
{
    m_picked = true;
    m_selected = false;
    if (m_kind == QUADRATIC_CURVE && !m_controlPoints.IsEmpty())
        m_controlPoints[0]->SetSelected(true);
}

void Line::ClearSelection()
{
    m_selected = false;
    m_picked = false;
    for (Point* control : m_controlPoints)
        control->SetSelected(false);
}

bool Line::IsSelectedWithEnds() const
{
    return m_selected || (m_start && m_start->IsSelected()) || (m_end && m_end->IsSelected());
}

bool Line::IsAnythingSelected() const
{
    if (IsSelectedWithEnds() || m_picked)
        return true;
    for (const Point* control : m_controlPoints) {
        if (control->IsSelected())
            return true;
    }
    return false;
}

bool Line::HasSelectedControlPoint() const
{
    if (m_kind == STRAIGHT)
        return false;
    for (const Point* control : m_controlPoints) {
        if (control->IsSelected())
            return true;
    }
    return false;
}

Point* Line::GetPointAt(unsigned i) const
{
    const std::size_t controls = m_controlPoints.Size();
    if (i == 0)
        return m_start;
    if (i <= controls)
        return m_controlPoints[i - 1];
    if (i == controls + 1)
        return m_end;
    return nullptr;
}

} // namespace Tandrel
