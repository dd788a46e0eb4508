// The 2D math the line code uses under short names, on the common vector
// math and geometric tests; mat3 transforms are column-major
// (x' = m0 x + m3 y + m6, y' = m1 x + m4 y + m7).
#pragma once

#include "Common/GeometricTests.h"
#include "Common/Vector.h"

namespace Tandrel::LineGeometry {

inline vec2 Transform(const mat3& m, const vec2& p)
{
    return {m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]};
}

// Unit vector; shorter than 1e-5 gives (1, 0).
inline vec2 Unit(vec2 v)
{
    Normalize2D(v);
    return v;
}

inline vec2 ClosestOnSegment(const vec2& a, const vec2& b, const vec2& p, float& t)
{
    vec2 result;
    ClosestPointOnSegment2D(result, a, b, p, t);
    return result;
}

} // namespace Tandrel::LineGeometry
