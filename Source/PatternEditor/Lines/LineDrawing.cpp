// How a line is shown: in the pattern view by its selection and mark state,
// as a span between two parameters, and on the cloth in 3D.
#include "Common/TDGL.h"

#include "Common/ErrorReport.h"
#include "Common/GLHelpers.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Lines/Line.h"

#include <algorithm>

namespace Tandrel {

namespace {

struct LineColours {
    vec3 selection {1.0f, 1.0f, 0.0f};
    vec3 markedSelection {1.0f, 1.0f, 0.0f};
    vec3 mark {46.0f / 255.0f, 170.0f / 255.0f, 241.0f / 255.0f};
    vec3 handle {202.0f / 255.0f, 69.0f / 255.0f, 3.0f / 255.0f};
};

LineColours& Colours()
{
    static LineColours colours;
    return colours;
}

const vec3 PARTICLE_END_COLOUR {243.0f / 255.0f, 65.0f / 255.0f, 1.0f};
constexpr float HANDLE_SIZE = 5.0f;
constexpr float MARKED_HANDLE_EXTRA = 4.0f;
constexpr float HANDLE_EXTRA = 2.0f;
constexpr float HANDLE_LIGHTEN = 0.4f;
constexpr float WIDE_WIDTH = 2.0f;
constexpr float THICK_WIDTH = 4.0f;
constexpr float PARTICLE_END_RADIUS = 5.0f;
constexpr int PARTICLE_END_SUBDIVISIONS = 5;

void Colour(const vec3& c)
{
    glColor3f(c.x, c.y, c.z);
}

void Vertex(const vec2& p)
{
    glVertex2f(p.x, p.y);
}

vec2 Lerp(const vec2& a, const vec2& b, float t)
{
    return a * (1.0f - t) + b * t;
}

} // namespace

void Line::SetDisplayColours(const vec3& selection, const vec3& markedSelection, const vec3& mark, const vec3& handle)
{
    Colours() = LineColours {selection, markedSelection, mark, handle};
}

void Line::Draw(const vec3& colour, float width, int flags, bool thick) const
{
    constexpr int DRAW_HANDLES = 8;
    const LineColours& c = Colours();
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    const bool selected = m_selected || m_picked;
    if (m_marked && selected)
        Colour(c.markedSelection);
    else if (m_marked)
        Colour(c.mark);
    else if (selected)
        Colour(c.selection);
    else
        Colour(colour);
    glLineWidth(m_marked || m_selected ? (thick ? THICK_WIDTH : WIDE_WIDTH) : width);

    const bool polyline = m_kind >= QUADRATIC_CURVE && m_kind <= CIRCULAR_ARC && !m_samples.empty();
    if (polyline) {
        glBegin(GL_LINE_STRIP);
        for (const Point& sample : m_samples)
            Vertex(sample.GetPosition());
        glEnd();
        if ((flags & DRAW_HANDLES) && !m_controlPoints.IsEmpty()) {
            if (m_kind == QUADRATIC_CURVE) {
                const Point* control = m_controlPoints[0];
                if (control->IsMarked()) {
                    DrawOutlinedPoint(control->GetPosition(), c.handle, c.mark, HANDLE_SIZE, MARKED_HANDLE_EXTRA);
                } else {
                    const vec3 light(
                        c.handle.x + HANDLE_LIGHTEN, c.handle.y + HANDLE_LIGHTEN, c.handle.z + HANDLE_LIGHTEN);
                    DrawOutlinedPoint(
                        control->GetPosition(), m_picked ? c.handle : light, c.handle, HANDLE_SIZE, HANDLE_EXTRA);
                }
            } else {
                for (const Point* control : m_controlPoints)
                    control->Draw(c.handle, false);
            }
        }
    } else {
        glBegin(GL_LINES);
        Vertex(m_start->GetPosition());
        Vertex(m_end->GetPosition());
        glEnd();
    }
    glPopAttrib();
}

void Line::DrawSpan(float a, float b) const
{
    if (m_kind == STRAIGHT || m_samples.empty()) {
        Vertex(Lerp(m_start->GetPosition(), m_end->GetPosition(), a));
        Vertex(Lerp(m_start->GetPosition(), m_end->GetPosition(), b));
        return;
    }
    const std::size_t n = m_samples.size();
    TD_CHECK(n != 1);
    const unsigned last = static_cast<unsigned>(n - 2);
    const auto fraction = [&](unsigned segment, float t) {
        if (segment + 1 >= m_sampleParameters.size())
            return 0.0f;
        const float width = m_sampleParameters[segment + 1] - m_sampleParameters[segment];
        return width != 0.0f ? (t - m_sampleParameters[segment]) / width : 0.0f;
    };
    const auto at = [&](unsigned segment, float f) {
        return Lerp(m_samples[segment].GetPosition(), m_samples[segment + 1].GetPosition(), f);
    };
    unsigned i = std::min(FindSampleSegment(a), last);
    const unsigned k = std::min(FindSampleSegment(b), last);
    float g = fraction(i, a);
    const float f = fraction(k, b);
    const bool forward = a < b;
    // Each step leaves one segment, so n segments reach any target.
    for (std::size_t steps = 0; steps <= n; ++steps) {
        if (i == k && (forward ? g <= f : g >= f)) {
            Vertex(at(i, g));
            Vertex(at(i, f));
            return;
        }
        Vertex(at(i, g));
        Vertex(at(i, forward ? 1.0f : 0.0f));
        if (forward) {
            i = i == last ? 0 : i + 1;
            g = 0.0f;
        } else {
            i = i == 0 ? last : i - 1;
            g = 1.0f;
        }
    }
}

void Line::DrawIndexedLineStrip(std::span<const vec3> positions, std::uint32_t base, bool markEnds) const
{
    if (m_particlePath.empty())
        return;
    const auto position = [&](std::uint32_t entry, vec3& out) {
        const std::size_t index = static_cast<std::size_t>(base) + entry;
        if (index >= positions.size())
            return false;
        out = positions[index];
        return true;
    };
    Colour(Colours().selection);
    glBegin(GL_LINE_STRIP);
    for (const std::uint32_t entry : m_particlePath) {
        vec3 p;
        if (position(entry, p))
            glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
    if (!markEnds)
        return;
    Colour(PARTICLE_END_COLOUR);
    for (const std::uint32_t entry : {m_particlePath.front(), m_particlePath.back()}) {
        vec3 p;
        if (!position(entry, p))
            continue;
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        DrawGluSphere(PARTICLE_END_RADIUS, PARTICLE_END_SUBDIVISIONS, PARTICLE_END_SUBDIVISIONS, false);
        glPopMatrix();
    }
}

void Line::DrawLengthLabel(std::span<const vec3> positions, std::uint32_t base, const mat3& m) const
{
    const std::size_t n = m_particlePath.size();
    if (n < 2)
        return;
    const auto at = [&](std::size_t k, vec3& out) {
        const std::size_t index = static_cast<std::size_t>(base) + m_particlePath[k];
        if (index >= positions.size())
            return false;
        out = positions[index];
        return true;
    };
    vec3 label;
    if (n % 2 == 0) {
        vec3 a;
        vec3 b;
        if (!at(n / 2 - 1, a) || !at(n / 2, b))
            return;
        label = (a + b) * 0.5f;
    } else if (!at((n - 1) / 2, label)) {
        return;
    }
    RenderLabel(label, QString("%1").arg(FormatLengthLabel(LengthTransformed(m))), CLOTH_LABEL_POINT_SIZE);
}

} // namespace Tandrel
