// Polyline samples of the curve kinds and their arc-length parameters.
#include "PatternEditor/Lines/Line.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

constexpr unsigned MIN_PIECE_SAMPLES = 2;
constexpr unsigned MAX_PIECE_SAMPLES = 30;
// Pieces whose ends are closer than this are sampled by their ends alone.
constexpr float SHORT_PIECE_LENGTH = 1.0f;
constexpr float STRAIGHT_CURVATURE = 0.0001f;
// One sample per this length along a nearly straight piece.
constexpr float STRAIGHT_SAMPLE_SPACING = 50.0f;
// Largest area between a piece and its polyline.
constexpr float MAX_AREA_ERROR = 0.1f;
constexpr int JACOBI_SWEEPS = 10;
// Spline points closer than this are one point: a zero chord would divide.
constexpr float COINCIDENT_DISTANCE = 1e-6f;
constexpr float ARC_COLLINEAR_EPSILON = 0.00001f;
// One arc sample per this arc length.
constexpr float ARC_SAMPLE_SPACING = 2.0f;
// Ten metres of arc at that spacing: a nearly straight arc of a huge radius
// gets its samples spread over it instead of without end.
constexpr float MAX_ARC_SAMPLES = 5000.0f;
constexpr float PI_F = 3.1415927f;
constexpr float ONE_THIRD = 0.33333334f;

vec2 Hermite(const vec2& p, const vec2& chord, const vec2& startTangent, const vec2& endTangent, float t)
{
    const float h01 = t * t * (3.0f - 2.0f * t);
    const float h10 = t * (t - 1.0f) * (t - 1.0f);
    const float h11 = t * t * (t - 1.0f);
    return p + chord * h01 + startTangent * h10 + endTangent * h11;
}

vec2 Quadratic(const vec2& s, const vec2& c, const vec2& e, float t)
{
    const float u = 1.0f - t;
    return s * (u * u) + c * (2.0f * t * u) + e * (t * t);
}

vec2 CubicBezier(const vec2& a, const vec2& b1, const vec2& b2, const vec2& z, float t)
{
    const float u = 1.0f - t;
    return a * (u * u * u) + b1 * (3.0f * t * u * u) + b2 * (3.0f * t * t * u) + z * (t * t * t);
}

std::vector<vec2> WithoutCoincidentNeighbours(const std::vector<vec2>& points)
{
    std::vector<vec2> kept;
    for (const vec2& p : points) {
        if (kept.empty() || (p - kept.back()).Length() >= COINCIDENT_DISTANCE)
            kept.push_back(p);
    }
    return kept;
}

} // namespace

unsigned CubicSampleCount(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3)
{
    if ((p3 - p0).Length() < SHORT_PIECE_LENGTH)
        return MIN_PIECE_SAMPLES;
    const float curvature
        = (std::fabs(SignedCurvature2D(p0, p1, p2)) + std::fabs(SignedCurvature2D(p1, p2, p3))) * 0.5f;
    const float length = (p1 - p0).Length() + (p2 - p1).Length() + (p3 - p2).Length();
    if (curvature < STRAIGHT_CURVATURE) {
        const float x = length / STRAIGHT_SAMPLE_SPACING;
        if (x > static_cast<float>(MAX_PIECE_SAMPLES))
            return MAX_PIECE_SAMPLES;
        // A piece without a usable length (not finite) takes its ends alone.
        if (!(x >= static_cast<float>(MIN_PIECE_SAMPLES)))
            return MIN_PIECE_SAMPLES;
        return static_cast<unsigned>(x);
    }
    // The piece taken as a circular arc: the area between the arc and its
    // inscribed polygon of m chords.
    const float radius = 1.0f / curvature;
    const float angle = length * curvature;
    const auto areaError = [&](int chords) {
        const float m = static_cast<float>(chords);
        return (angle * 0.5f * radius * radius) - (std::sin(angle / m) * (m * 0.5f) * radius * radius);
    };
    int lo = 1;
    int hi = static_cast<int>(MAX_PIECE_SAMPLES);
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        if (areaError(mid) > MAX_AREA_ERROR)
            lo = mid;
        else
            hi = mid;
    }
    return static_cast<unsigned>(lo + 1);
}

void ComputeSplineTangents(const std::vector<vec2>& points, std::vector<vec2>& chords, std::vector<vec2>& startTangents,
    std::vector<vec2>& endTangents)
{
    const std::size_t n = points.size();
    TD_CHECK(n >= 3);
    chords.assign(n, vec2(0.0f, 0.0f));
    for (std::size_t j = 0; j + 1 < n; ++j)
        chords[j] = points[j + 1] - points[j];

    // Chord-length ratios tie the pieces' local parameters together.
    std::vector<float> ratio(n - 1, 1.0f);
    for (std::size_t j = 0; j + 2 < n; ++j) {
        const double here = std::hypot(static_cast<double>(chords[j].x), static_cast<double>(chords[j].y));
        const double next = std::hypot(static_cast<double>(chords[j + 1].x), static_cast<double>(chords[j + 1].y));
        ratio[j] = next > 0.0 ? static_cast<float>(here / next) : 1.0f;
    }

    std::vector<float> a(n, 0.0f), b(n, 0.0f), c(n, 0.0f);
    std::vector<vec2> rhs(n);
    b[0] = 2.0f;
    c[0] = ratio[0];
    rhs[0] = chords[0] * 3.0f;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float r = ratio[i - 1];
        a[i] = 1.0f;
        b[i] = 2.0f * r * (r + 1.0f);
        c[i] = r * r * ratio[i];
        rhs[i] = (chords[i] * (r * r) + chords[i - 1]) * 3.0f;
    }
    a[n - 1] = 1.0f;
    b[n - 1] = 2.0f * ratio[n - 2];
    rhs[n - 1] = chords[n - 2] * 3.0f;

    // A fixed number of Jacobi sweeps, not an exact solve, defines the
    // curve's shape.
    const auto divide = [](const vec2& v, float d) { return d != 0.0f ? v / d : vec2(0.0f, 0.0f); };
    std::vector<vec2> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = divide(rhs[i], b[i]);
    std::vector<vec2> next(n);
    for (int sweep = 0; sweep < JACOBI_SWEEPS; ++sweep) {
        next[0] = divide(rhs[0] - x[1] * c[0], b[0]);
        for (std::size_t i = 1; i + 1 < n; ++i)
            next[i] = divide(rhs[i] - x[i - 1] * a[i] - x[i + 1] * c[i], b[i]);
        next[n - 1] = divide(rhs[n - 1] - x[n - 2] * a[n - 1], b[n - 1]);
        x.swap(next);
    }

    startTangents = x;
    endTangents.assign(n, vec2(0.0f, 0.0f));
    for (std::size_t j = 0; j + 1 < n; ++j)
        endTangents[j] = startTangents[j + 1] * ratio[j];
}

void SampleCurve(const std::vector<vec2>& input, std::vector<Point>& samples)
{
    samples.clear();
    const std::vector<vec2> points = WithoutCoincidentNeighbours(input);
    if (points.size() < 3) {
        for (const vec2& p : points)
            samples.emplace_back(p, false, 0);
        return;
    }
    std::vector<vec2> chords, startTangents, endTangents;
    ComputeSplineTangents(points, chords, startTangents, endTangents);
    samples.emplace_back(points[0], false, 0);
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
        const auto at = [&](float t) { return Hermite(points[j], chords[j], startTangents[j], endTangents[j], t); };
        const unsigned m
            = CubicSampleCount(at(0.0f), at(static_cast<float>(1 / 3.0)), at(static_cast<float>(2 / 3.0)), at(1.0f));
        for (unsigned k = 1; k < m; ++k)
            samples.emplace_back(at(static_cast<float>(k) / static_cast<float>(m - 1)), false, 0);
    }
}

void Line::UpdateSamples()
{
    switch (m_kind) {
    case QUADRATIC_CURVE:
        SampleQuadratic();
        break;
    case CUBIC_CURVE:
        SampleCubicCurve();
        break;
    case CUBIC_BEZIER:
        SampleBezierChain();
        break;
    case CIRCULAR_ARC:
        SampleArc();
        break;
    default:
        break;
    }
}

void Line::SampleQuadratic()
{
    m_samples.clear();
    if (m_controlPoints.IsEmpty())
        return;
    const vec2 s = m_start->GetPosition();
    const vec2 c = m_controlPoints[0]->GetPosition();
    const vec2 e = m_end->GetPosition();
    const unsigned m = CubicSampleCount(
        Quadratic(s, c, e, 0.0f), Quadratic(s, c, e, ONE_THIRD), Quadratic(s, c, e, 2.0f * ONE_THIRD), e);
    for (unsigned i = 0; i < m; ++i)
        m_samples.emplace_back(Quadratic(s, c, e, static_cast<float>(i) / static_cast<float>(m - 1)), false, 0);
}

void Line::SampleCubicCurve()
{
    std::vector<vec2> points {m_start->GetPosition()};
    for (const Point* control : m_controlPoints)
        points.push_back(control->GetPosition());
    // A last control point on the end point ends the curve itself.
    if (m_controlPoints.IsEmpty() || m_controlPoints.Back()->GetPosition() != m_end->GetPosition())
        points.push_back(m_end->GetPosition());
    points = WithoutCoincidentNeighbours(points);
    if (points.size() > 2) {
        SampleCurve(points, m_samples);
    } else {
        m_samples.clear();
        m_sampleParameters.clear();
    }
}

void Line::SampleBezierChain()
{
    std::vector<vec2> q {m_start->GetPosition()};
    for (const Point* control : m_controlPoints)
        q.push_back(control->GetPosition());
    q.push_back(m_end->GetPosition());
    const std::size_t n = q.size();
    m_samples.clear();
    m_sampleParameters.clear();
    if (n == 2)
        return;
    m_samples.emplace_back(q[0], false, 0);
    // A chain of p pieces has 3p + 1 points; other counts wrap to the start.
    for (std::size_t i = 0; i < n / 3; ++i) {
        const vec2 a = q[3 * i];
        const vec2 b1 = q[(3 * i + 1) % n];
        const vec2 b2 = q[(3 * i + 2) % n];
        const vec2 z = q[(3 * i + 3) % n];
        const unsigned m = CubicSampleCount(CubicBezier(a, b1, b2, z, 0.0f), CubicBezier(a, b1, b2, z, ONE_THIRD),
            CubicBezier(a, b1, b2, z, 2.0f * ONE_THIRD), CubicBezier(a, b1, b2, z, 3.0f * ONE_THIRD));
        if (m <= 1)
            continue;
        for (unsigned j = 1; j < m; ++j)
            m_samples.emplace_back(
                CubicBezier(a, b1, b2, z, static_cast<float>(j) / static_cast<float>(m - 1)), false, 0);
    }
}

void Line::SampleArc()
{
    if (m_controlPoints.IsEmpty())
        return;
    const vec2 s = m_start->GetPosition();
    const vec2 c = m_controlPoints[0]->GetPosition();
    const vec2 e = m_end->GetPosition();
    const float det = (c.y - e.y) * (c.x - s.x) - (c.x - e.x) * (c.y - s.y);
    if (std::fabs(det) < ARC_COLLINEAR_EPSILON)
        return;

    // The centre is equidistant from the three points.
    const float r1 = (c.LengthSquared() - s.LengthSquared()) * 0.5f;
    const float r2 = (c.LengthSquared() - e.LengthSquared()) * 0.5f;
    const vec2 cs = c - s;
    const vec2 ce = c - e;
    const vec2 centre((r1 * ce.y - cs.y * r2) / det, (cs.x * r2 - r1 * ce.x) / det);
    const float radius = (c - centre).Length();

    const vec2 uS = LineGeometry::Unit(s - centre);
    const float aS = AngleDegrees(uS.x, uS.y);
    const float aC = AngleDegrees(c.x - centre.x, c.y - centre.y);
    const float aE = AngleDegrees(e.x - centre.x, e.y - centre.y);

    vec3 g(cs.x, cs.y, 1.0f);
    vec3 h(e.x - c.x, e.y - c.y, 1.0f);
    g.Normalize();
    h.Normalize();
    const bool clockwise = g.x * h.y - g.y * h.x < 0.0f;

    const float delta = std::fabs(aS - aE);
    float sweep;
    if (!clockwise)
        sweep = (aC > aS && aE > aC) ? delta : 360.0f - delta;
    else
        sweep = (aS >= aC && aC >= aE) ? delta : 360.0f - delta;

    const float arcSamples = sweep * PI_F / 180.0f * radius / ARC_SAMPLE_SPACING;
    m_samples.clear();
    // Not finite, or less than one sample: the arc has none.
    if (!(arcSamples >= 1.0f))
        return;
    const int m = static_cast<int>(std::min(arcSamples, MAX_ARC_SAMPLES));
    for (int i = 0; i < m; ++i) {
        float alpha = static_cast<float>(i) * (sweep / static_cast<float>(m)) * PI_F / 180.0f;
        if (clockwise)
            alpha = -alpha;
        const vec2 direction(
            std::cos(alpha) * uS.x - std::sin(alpha) * uS.y, std::sin(alpha) * uS.x + std::cos(alpha) * uS.y);
        m_samples.emplace_back(centre + LineGeometry::Unit(direction) * radius, false, 0);
    }
    m_samples.emplace_back(e, false, 0);
}

void Line::UpdateSampleParameters(const mat3& world)
{
    const std::size_t n = m_samples.size();
    if (n == 0)
        return;
    const float length = LengthTransformed(world);
    m_sampleParameters.assign(n, 0.0f);
    float acc = 0.0f;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        acc += (LineGeometry::Transform(world, m_samples[k + 1].GetPosition())
            - LineGeometry::Transform(world, m_samples[k].GetPosition()))
                   .Length();
        // A curve of zero length is parametrised by sample count.
        m_sampleParameters[k + 1]
            = length > 0.0f ? acc / length : static_cast<float>(k + 1) / static_cast<float>(n - 1);
    }
    m_sampleParameters[0] = 0.0f;
    m_sampleParameters[n - 1] = 1.0f;
}

void Line::UpdateParticleArcLengths(std::span<const vec3> positions, std::span<const std::uint32_t> remap)
{
    m_particleArcLengths.clear();
    const std::size_t m = m_particlePath.size();
    if (m == 0)
        return;
    // Path entries come from files: one outside the remapping or the
    // positions adds no length instead of being read.
    const auto position = [&](std::size_t k, vec3& out) {
        const std::uint32_t particle = m_particlePath[k];
        if (particle >= remap.size() || remap[particle] >= positions.size())
            return false;
        out = positions[remap[particle]];
        return true;
    };
    std::vector<float> running(m, 0.0f);
    bool havePrevious = false;
    vec3 previous(0.0f, 0.0f, 0.0f);
    for (std::size_t k = 0; k < m; ++k) {
        vec3 here;
        const bool valid = position(k, here);
        float step = 0.0f;
        if (valid && havePrevious)
            step = (here - previous).Length();
        if (valid) {
            previous = here;
            havePrevious = true;
        }
        running[k] = (k == 0 ? 0.0f : running[k - 1]) + step;
    }
    const float total = running[m - 1];
    m_particleArcLengths.push_back(0.0f);
    for (std::size_t k = 0; k + 1 < m; ++k) {
        m_particleArcLengths.push_back(
            total > 0.0f ? running[k + 1] / total : static_cast<float>(k + 1) / static_cast<float>(m - 1));
    }
    TD_CHECK(m_particleArcLengths.size() == m);
}

} // namespace Tandrel
