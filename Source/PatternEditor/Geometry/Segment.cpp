#include "PatternEditor/Geometry/Segment.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tandrel {

Segment::Segment(float start, float end, bool direction, Pattern* pattern, Shape2D* shape, SegmentSet* /*building*/,
    bool pointDefined, bool excluded, float density)
    : m_direction(direction)
    , m_pattern(pattern)
    , m_shape(shape)
    , m_excluded(excluded)
{
    TD_CHECK(start < end);
    if (!pointDefined) {
        m_start = start;
        m_end = end;
        m_divisionCount = static_cast<std::int32_t>(GetLength(false) * density);
    }
}

Segment::Segment(float start, float end, Line* line, bool direction, Pattern* pattern, Shape2D* shape)
    : m_start(start)
    , m_end(end)
    , m_direction(direction)
    , m_line(line)
    , m_pattern(pattern)
    , m_shape(shape)
{
    TD_CHECK(start < end);
}

Segment::Segment(const Segment& other)
    : m_start(other.m_start)
    , m_end(other.m_end)
    , m_direction(other.m_direction)
    , m_line(other.m_line)
    , m_pattern(other.m_pattern)
    , m_shape(other.m_shape)
{
    TD_CHECK(m_start < m_end);
}

Segment::~Segment()
{
    m_entries.Clear();
}

float Segment::GetStartParameter(bool pointDefined) const
{
    if (!pointDefined)
        return m_start;
    TD_CHECK(m_entries.Size() >= 2);
    return m_entries.Front()->GetMeshPosition();
}

float Segment::GetEndParameter(bool pointDefined) const
{
    if (!pointDefined)
        return m_end;
    TD_CHECK(m_entries.Size() >= 2);
    return m_entries.Back()->GetMeshPosition();
}

void Segment::SetStartParameter(float value, bool pointDefined)
{
    if (!pointDefined)
        m_start = value;
}

void Segment::SetEndParameter(float value, bool pointDefined)
{
    if (!pointDefined)
        m_end = value;
}

float Segment::GetLength(bool useSecondLength) const
{
    TD_CHECK(m_shape != nullptr);
    if (!m_shape)
        return 0.0f;
    return m_shape->GetLineList().SpanLength(m_start, m_end, useSecondLength);
}

float Segment::MinSpacing(bool pointDefined) const
{
    if (!pointDefined)
        return GetLength(false) / static_cast<float>(m_divisionCount + 1);
    TD_CHECK(m_entries.Size() >= 2);
    float spacing = FLT_MAX;
    for (std::size_t i = 0; i + 1 < m_entries.Size(); ++i)
        spacing = std::min(spacing, Distance2D(m_entries[i]->GetPosition(), m_entries[i + 1]->GetPosition()));
    return spacing;
}

vec2 Segment::DivisionPoint(unsigned i) const
{
    TD_CHECK(m_divisionCount != 0);
    TD_CHECK(m_line != nullptr);
    const float f = static_cast<float>(i + 1) / static_cast<float>(m_divisionCount + 1);
    const float lo = std::min(m_start, m_end);
    const float hi = std::max(m_start, m_end);
    return m_line->PointAtOutlineParameter(lo + f * (hi - lo));
}

std::int32_t Segment::GetParticleIndex(unsigned i) const
{
    TD_CHECK(i < m_meshIndices.size());
    TD_CHECK(m_end > m_start);
    return m_meshIndices[i];
}

vec2 Segment::PointAtParameter(float x) const
{
    TD_CHECK(m_entries.Size() >= 2);
    bool matched = false;
    float lowParameter = 0.0f;
    float highParameter = 0.0f;
    vec2 lowPosition(0.0f, 0.0f);
    vec2 highPosition(0.0f, 0.0f);
    for (std::size_t i = 0; i + 1 < m_entries.Size(); ++i) {
        const UBPOnSegment& a = *m_entries[i];
        const UBPOnSegment& b = *m_entries[i + 1];
        const float pa = a.GetMeshPosition();
        const float pb = b.GetMeshPosition();
        if (pa <= x && x <= pb) {
            matched = true;
            lowParameter = pa;
            lowPosition = a.GetPosition();
            highParameter = pb;
            highPosition = b.GetPosition();
        } else if (pb <= x && x <= pa) {
            matched = true;
            lowParameter = pb;
            lowPosition = b.GetPosition();
            highParameter = pa;
            highPosition = a.GetPosition();
        }
    }
    TD_CHECK(matched);
    // Whatever the check did, an unmatched x gives the nearest entry.
    if (!matched) {
        const UBPOnSegment* nearest = nullptr;
        for (const UBPOnSegment* entry : m_entries) {
            if (nearest == nullptr
                || std::fabs(entry->GetMeshPosition() - x) < std::fabs(nearest->GetMeshPosition() - x))
                nearest = entry;
        }
        return nearest != nullptr ? nearest->GetPosition() : vec2(0.0f, 0.0f);
    }
    const float width = highParameter - lowParameter;
    // Two entries at one mesh position: either end is the point.
    const float s = width != 0.0f ? (x - lowParameter) / width : 0.0f;
    return lowPosition * (1.0f - s) + highPosition * s;
}

} // namespace Tandrel
