#include "Common/GeometricTests.h"

#include <algorithm>
#include <cfloat>

namespace {

// Two unit directions whose cross product is below this are parallel.
constexpr float PARALLEL_SINE = 1e-5f;
// Below this the segment test's denominator da x db is too small to divide by.
constexpr float MIN_SEGMENT_DENOMINATOR = 1e-5f;
// The line test is stricter: nearly parallel lines would meet far away.
constexpr float MIN_LINE_DENOMINATOR = 0.001f;
// How far beyond [0, 1] a segment parameter still counts as on the segment.
constexpr float SEGMENT_PARAM_TOLERANCE = 1e-5f;
// Shorter consecutive sample steps have no usable direction for the curvature.
constexpr float MIN_CURVATURE_STEP = 1e-5f;
// Edge length and 1 - cos^2 below which a triangle is degenerate for weights.
constexpr float MIN_BARYCENTRIC_EDGE = 1e-6f;
constexpr float MIN_BARYCENTRIC_DENOMINATOR = 1e-6f;
// |d0 . d1| above this: the lines are parallel.
constexpr float MAX_LINE_COSINE = 0.99999f;
// Triangles whose unnormalised normal is shorter than this are not hit.
constexpr float MIN_TRIANGLE_NORMAL = 0.01f;
// |n . direction| at or below this: the ray runs along the plane.
constexpr float MIN_RAY_PLANE_COSINE = 1e-5f;
// Slack on the weights of a ray hit so that edges shared by two triangles
// are hit from either side.
constexpr float RAY_HIT_WEIGHT_TOLERANCE = 0.01f;

vec2 UnitDirection(const vec2& v)
{
    vec2 u = v;
    Tandrel::Normalize2D(u);
    return u;
}

bool WithinSegment(float param)
{
    return param + SEGMENT_PARAM_TOLERANCE >= 0 && param - SEGMENT_PARAM_TOLERANCE <= 1;
}

// The shared core of the segment and line tests: parameters s on a and t on
// b of the crossing, false when the directions are parallel or the
// denominator falls below minDenominator.
bool CrossingParams(
    const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, float minDenominator, float& s, float& t)
{
    const vec2 da = a1 - a0;
    const vec2 db = b1 - b0;
    const vec2 o = b0 - a0;
    if (std::fabs(UnitDirection(da).Cross(UnitDirection(db))) < PARALLEL_SINE) {
        return false;
    }
    const float w = da.Cross(db);
    if (std::fabs(w) < minDenominator) {
        return false;
    }
    s = o.Cross(db) / w;
    t = o.Cross(da) / w;
    return true;
}

// Weights of b and c for p in the plane of abc (projected onto it when off
// it in 3D); no inside test.
template <typename V> bool TriangleWeights(const V& a, const V& b, const V& c, const V& p, float& wb, float& wc)
{
    V u1 = b - a;
    V u2 = c - a;
    const float length1 = u1.Length();
    const float length2 = u2.Length();
    if (length1 < MIN_BARYCENTRIC_EDGE || length2 < MIN_BARYCENTRIC_EDGE) {
        return false;
    }
    u1 = u1 / length1;
    u2 = u2 / length2;
    const float k = u1.Dot(u2);
    const float denominator = 1 - k * k;
    if (std::fabs(denominator) < MIN_BARYCENTRIC_DENOMINATOR) {
        return false;
    }
    const V ap = p - a;
    const float alpha = ap.Dot(u2);
    const float beta = ap.Dot(u1);
    wc = (alpha - beta * k) / denominator / length2;
    wb = (beta - alpha * k) / denominator / length1;
    return true;
}

} // namespace

namespace Tandrel {

bool EdgeCrossesLeftRay(const vec2& a, const vec2& b, const vec2& q)
{
    const float da = a.y - q.y;
    const float db = b.y - q.y;
    if (da == db || (da <= 0 && db <= 0) || (da > 0 && db > 0)) {
        return false;
    }
    const float x = a.x - da / (db - da) * (b.x - a.x);
    return q.x > x;
}

void ClosestPointOnSegment2D(vec2& result, const vec2& a, const vec2& b, const vec2& p, float& t)
{
    vec2 u = b - a;
    const float length = Normalize2D(u);
    const float h = (p - a).Dot(u);
    if (h < 0) {
        result = a;
        t = 0;
    } else if (h > length) {
        result = b;
        t = 1;
    } else {
        result = a + u * h;
        // A zero-length segment with p straight above or below it reaches here with h = 0.
        t = length > 0 ? h / length : 0;
    }
}

void ProjectPointOnLine2D(vec2& result, const vec2& o, const vec2& d, const vec2& p)
{
    const vec2 u = UnitDirection(d);
    result = o + u * (p - o).Dot(u);
}

float DistancePointSegment2D(const vec2& a, const vec2& b, const vec2& p)
{
    vec2 closest;
    float t;
    ClosestPointOnSegment2D(closest, a, b, p, t);
    return (closest - p).Length();
}

float DistanceSegmentSegment2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1)
{
    return std::min({DistancePointSegment2D(a0, a1, b0), DistancePointSegment2D(a0, a1, b1),
        DistancePointSegment2D(b0, b1, a0), DistancePointSegment2D(b0, b1, a1)});
}

bool IntersectSegments2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, vec2& point)
{
    float s;
    float t;
    if (!CrossingParams(a0, a1, b0, b1, MIN_SEGMENT_DENOMINATOR, s, t) || !WithinSegment(s) || !WithinSegment(t)) {
        return false;
    }
    point = a0 + (a1 - a0) * s;
    return true;
}

bool IntersectSegmentParams2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, float& s, float& t)
{
    return CrossingParams(a0, a1, b0, b1, MIN_SEGMENT_DENOMINATOR, s, t) && WithinSegment(s) && WithinSegment(t);
}

bool IntersectLines2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, vec2& point)
{
    float s;
    float t;
    if (!CrossingParams(a0, a1, b0, b1, MIN_LINE_DENOMINATOR, s, t)) {
        return false;
    }
    point = a0 + (a1 - a0) * s;
    return true;
}

float SignedCurvature2D(const vec2& p0, const vec2& p1, const vec2& p2)
{
    const vec2 step1 = p1 - p0;
    const vec2 step2 = p2 - p1;
    if (step1.Length() < MIN_CURVATURE_STEP || step2.Length() < MIN_CURVATURE_STEP) {
        return 0;
    }
    // The centre is where the perpendicular bisectors of the two steps meet.
    const vec2 u1 = UnitDirection(step1);
    const vec2 u2 = UnitDirection(step2);
    const vec2 m1 = (p0 + p1) * 0.5f;
    const vec2 m2 = (p1 + p2) * 0.5f;
    vec2 centre;
    if (!IntersectLines2D(m1, m1 + vec2(-u1.y, u1.x), m2, m2 + vec2(-u2.y, u2.x), centre)) {
        return 0;
    }
    const float radius = (p0 - centre).Length();
    return step1.Cross(step2) < 0 ? -1 / radius : 1 / radius;
}

bool Barycentric2D(const vec2& a, const vec2& b, const vec2& c, const vec2& p, vec3& weights)
{
    float wb = 0;
    float wc = 0;
    if (!TriangleWeights(a, b, c, p, wb, wc)) {
        return false;
    }
    weights = vec3(1 - wb - wc, wb, wc);
    return true;
}

bool BarycentricInTriangle3D(const vec3& a, const vec3& b, const vec3& c, const vec3& p, vec2& weights)
{
    float wb;
    float wc;
    if (!TriangleWeights(a, b, c, p, wb, wc) || wb < 0 || wc < 0 || wb + wc > 1) {
        return false;
    }
    weights = vec2(wb, wc);
    return true;
}

void ClosestLineParams3D(const vec3& p0, const vec3& d0, const vec3& p1, const vec3& d1, float params[2])
{
    const float k = d0.Dot(d1);
    if (std::fabs(k) > MAX_LINE_COSINE) {
        params[0] = FLT_MAX;
        params[1] = FLT_MAX;
        return;
    }
    const vec3 w = p1 - p0;
    const float d0w = d0.Dot(w);
    const float d1w = d1.Dot(w);
    const float denominator = 1 - k * k;
    params[0] = (d0w - k * d1w) / denominator;
    params[1] = (k * d0w - d1w) / denominator;
}

bool RayTriangleIntersect(const vec3* vertices, const unsigned int* indices, unsigned int triangle, const vec3& origin,
    const vec3& direction, vec3& hit)
{
    const vec3& v0 = vertices[indices[3 * triangle]];
    const vec3& v1 = vertices[indices[3 * triangle + 1]];
    const vec3& v2 = vertices[indices[3 * triangle + 2]];
    vec3 normal = (v1 - v0).Cross(v2 - v0);
    if (normal.Length() < MIN_TRIANGLE_NORMAL) {
        return false;
    }
    normal.Normalize();
    const float g = normal.Dot(direction);
    if (g >= -MIN_RAY_PLANE_COSINE && g <= MIN_RAY_PLANE_COSINE) {
        return false;
    }
    const float t = (v0 - origin).Dot(normal) / g;
    hit.z = t;
    if (t < 0) {
        return false;
    }
    float wb;
    float wc;
    if (!TriangleWeights(v0, v1, v2, origin + direction * t, wb, wc) || wb < -RAY_HIT_WEIGHT_TOLERANCE
        || wc < -RAY_HIT_WEIGHT_TOLERANCE || wb + wc > 1 + RAY_HIT_WEIGHT_TOLERANCE) {
        return false;
    }
    hit = vec3(wb, wc, t);
    return true;
}

} // namespace Tandrel
