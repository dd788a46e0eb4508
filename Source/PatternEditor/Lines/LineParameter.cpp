// A line's place in its outline's arc-length parametrisation.
#include "PatternEditor/Lines/Line.h"

#include "Common/ErrorReport.h"

#include <algorithm>

namespace Tandrel {

bool Line::HasSamplePolyline() const
{
    return m_kind != STRAIGHT && m_samples.size() >= 2 && m_sampleParameters.size() == m_samples.size();
}

float Line::ToOutlineParameter(float t) const
{
    TD_CHECK(m_spanEnd >= m_spanStart);
    if (t == 0.0f)
        return m_spanStart;
    if (t == 1.0f)
        return m_spanEnd;
    return (1.0f - t) * m_spanStart + t * m_spanEnd;
}

unsigned Line::FindSampleSegment(float t) const
{
    TD_CHECK(!m_samples.empty());
    if (m_kind != STRAIGHT && !m_samples.empty()) {
        const std::size_t n = m_samples.size();
        if (t >= 1.0f)
            return static_cast<unsigned>(n - 1);
        if (!(t > 0.0f))
            return 0;
        const std::size_t parameterised = std::min(n, m_sampleParameters.size());
        for (std::size_t i = 0; i + 1 < parameterised; ++i) {
            if (t < m_sampleParameters[i + 1])
                return static_cast<unsigned>(i);
        }
    }
    TD_CHECK(false);
    return 0;
}

vec2 Line::PointAtParameter(float t) const
{
    // Curves without samples are taken by their chord.
    if (!HasSamplePolyline())
        return m_start->GetPosition() * (1.0f - t) + m_end->GetPosition() * t;
    const std::size_t n = m_samples.size();
    std::size_t i = FindSampleSegment(t);
    TD_CHECK(n >= 2);
    i = std::min(i, n - 2);
    const float width = m_sampleParameters[i + 1] - m_sampleParameters[i];
    const float u = width != 0.0f ? (t - m_sampleParameters[i]) / width : 0.0f;
    return m_samples[i].GetPosition() * (1.0f - u) + m_samples[i + 1].GetPosition() * u;
}

vec2 Line::PointAtOutlineParameter(float s) const
{
    TD_CHECK(m_spanStart <= s && s <= m_spanEnd);
    const float width = m_spanEnd - m_spanStart;
    return PointAtParameter(width > 0.0f ? (s - m_spanStart) / width : 0.0f);
}

float Line::ControlPointParameter(unsigned i) const
{
    TD_CHECK(!m_controlPoints.IsEmpty() && !m_sampleParameters.empty());
    TD_CHECK(i < m_controlPoints.Size());
    vec2 nearest;
    float t = 0.0f;
    NearestPoint(m_controlPoints[i]->GetPosition(), nearest, t);
    return t;
}

void Line::GetParticleSegment(unsigned i, std::uint32_t& a, std::uint32_t& b) const
{
    TD_CHECK(m_particlePath.size() >= 2 && i < m_particlePath.size() - 1);
    a = m_particlePath[i];
    b = m_particlePath[i + 1];
}

} // namespace Tandrel
