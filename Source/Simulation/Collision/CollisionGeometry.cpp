#include "Simulation/Collision/CollisionGeometry.h"

#include <cmath>

namespace Tandrel {

namespace {

constexpr float MaxEdgeCosine = 0.99999f;
constexpr float MinSegmentLength = 0.1f;
constexpr float PlaneTolerance = 1e-6f;

// The two segments' unit directions, lengths and the distances along them
// of their mutually closest points.
bool ClosestDistances(const vec3& a0, const vec3& a1, const vec3& b0, const vec3& b1, vec3& ua, vec3& ub, float& la,
    float& lb, float& sa, float& sb)
{
    ua = a1 - a0;
    la = ua.Normalize();
    ub = b1 - b0;
    lb = ub.Normalize();
    const float c = ua.Dot(ub);
    if (std::fabs(c) > MaxEdgeCosine || la < MinSegmentLength || lb < MinSegmentLength)
        return false;
    const vec3 w = b0 - a0;
    const float along = w.Dot(ua);
    const float back = -ub.Dot(w);
    const float k = 1.0f / (1.0f - c * c);
    sa = (back * c + along) * k;
    sb = (along * c + back) * k;
    // Written so that a NaN fails.
    return sa >= 0.0f && sa <= la && sb >= 0.0f && sb <= lb;
}

} // namespace

bool EdgeEdgeClosestPoints(const vec3& a0, const vec3& a1, const vec3& b0, const vec3& b1, float& s, float& t)
{
    vec3 ua, ub;
    float la = 0.0f, lb = 0.0f, sa = 0.0f, sb = 0.0f;
    if (!ClosestDistances(a0, a1, b0, b1, ua, ub, la, lb, sa, sb))
        return false;
    s = sa / la;
    t = sb / lb;
    return true;
}

bool EdgeEdgeSeparation(const vec3& a0, const vec3& a1, const vec3& b0, const vec3& b1, float& s, float& t,
    vec3& direction, float& distance)
{
    vec3 ua, ub;
    float la = 0.0f, lb = 0.0f, sa = 0.0f, sb = 0.0f;
    if (!ClosestDistances(a0, a1, b0, b1, ua, ub, la, lb, sa, sb))
        return false;
    s = sa / la;
    t = sb / lb;
    direction = (a0 + ua * sa) - (b0 + ub * sb);
    distance = direction.Normalize();
    return true;
}

bool SegmentCrossesTriangle(const vec3& x0, const vec3& x1, const vec3& x2, const vec3& n, const vec3& s0,
    const vec3& s1, float& u, float& v, float& s)
{
    const float d0 = n.Dot(s0 - x0);
    const float d1 = n.Dot(s1 - x0);
    if ((d0 > 0.0f && d1 > 0.0f) || (d0 < 0.0f && d1 < 0.0f) || std::fabs(d1 - d0) < PlaneTolerance)
        return false;
    vec3 e1 = x1 - x0;
    vec3 e2 = x2 - x0;
    const float l1 = e1.Normalize();
    const float l2 = e2.Normalize();
    if (l1 < MinSegmentLength || l2 < MinSegmentLength)
        return false;
    const float c = e1.Dot(e2);
    const float g = 1.0f - c * c;
    if (std::fabs(g) < PlaneTolerance)
        return false;
    const float fraction = -d0 / (d1 - d0);
    const vec3 r = s0 + (s1 - s0) * fraction - x0;
    const float a1 = e1.Dot(r);
    const float a2 = e2.Dot(r);
    const float wu = (a1 - a2 * c) / (g * l1);
    const float wv = (a2 - a1 * c) / (g * l2);
    if (!(wu >= 0.0f && wv >= 0.0f && wu + wv <= 1.0f))
        return false;
    u = wu;
    v = wv;
    s = fraction;
    return true;
}

} // namespace Tandrel
