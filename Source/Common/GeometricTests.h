// Free functions on points of the plane and of space shared by the pattern
// geometry, the shape operations, the mesher, picking and the cloth solver.
// Their tolerances are part of the behaviour: callers rely on exactly which
// inputs count as parallel, degenerate or inside. Nothing here allocates.
#pragma once

#include "Common/Vector.h"

namespace Tandrel {

// One step of the even-odd point-in-polygon test: true when edge ab crosses
// the horizontal line through q strictly to the left of q. An edge end at
// q's height counts as below it, so horizontal edges never cross.
bool EdgeCrossesLeftRay(const vec2& a, const vec2& b, const vec2& q);

// Closest point of segment ab to p, with its parameter t in [0, 1]. A
// degenerate segment takes (1, 0) as its direction; when a = b, t is 0
// unless p lies beyond it in x.
void ClosestPointOnSegment2D(vec2& result, const vec2& a, const vec2& b, const vec2& p, float& t);

// Orthogonal projection of p on the infinite line through o along d (d need
// not be unit length; one shorter than 1e-5 counts as (1, 0)).
void ProjectPointOnLine2D(vec2& result, const vec2& o, const vec2& d, const vec2& p);
inline vec2 ProjectPointOnLine2D(const vec2& o, const vec2& d, const vec2& p)
{
    vec2 result;
    ProjectPointOnLine2D(result, o, d, p);
    return result;
}

float DistancePointSegment2D(const vec2& a, const vec2& b, const vec2& p);

// The smallest distance from an endpoint of one segment to the other
// segment. Segments crossing in their interiors do not give 0.
float DistanceSegmentSegment2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1);

inline float Distance2D(const vec2& p, const vec2& q)
{
    return (p - q).Length();
}

// Crossing of segments a0a1 and b0b1, both parameters allowed 1e-5 beyond
// [0, 1]. Parallel or degenerate segments give false.
bool IntersectSegments2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, vec2& point);

// The same test giving the parameters s on segment a and t on segment b.
// They are written whenever the segments are not parallel, even when a
// parameter then falls out of range and the result is false.
bool IntersectSegmentParams2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, float& s, float& t);

// Crossing of the infinite lines through a0a1 and b0b1; lines whose
// direction cross product is below 0.001 count as parallel.
bool IntersectLines2D(const vec2& a0, const vec2& a1, const vec2& b0, const vec2& b1, vec2& point);

// Signed curvature of the circle through three consecutive samples: +1/r for
// a counter-clockwise turn (y up), -1/r for a clockwise one, 0 for repeated
// or nearly collinear points.
float SignedCurvature2D(const vec2& p0, const vec2& p1, const vec2& p2);

// Weights (wa, wb, wc) of p in triangle abc. No inside test: points outside
// get a negative weight. False for a degenerate triangle.
bool Barycentric2D(const vec2& a, const vec2& b, const vec2& c, const vec2& p, vec3& weights);

// Weights (wb, wc) of p, projected onto the plane of abc, written only when
// it lies inside the triangle (no tolerance).
bool BarycentricInTriangle3D(const vec3& a, const vec3& b, const vec3& c, const vec3& p, vec2& weights);

// Parameters (s, t) of the mutually closest points p0 + s d0 and p1 + t d1 of
// two lines with unit directions; nearly parallel lines give the largest
// float for both.
void ClosestLineParams3D(const vec3& p0, const vec3& d0, const vec3& p1, const vec3& d1, float params[2]);

// Hit of a ray with triangle number `triangle` of an indexed mesh (indices
// 3k, 3k + 1, 3k + 2). On a hit, hit = (wb, wc, t) with the point
// V0 + wb (V1 - V0) + wc (V2 - V0) = origin + t direction; the weights may
// stray 0.01 outside the triangle so that shared edges are not missed. Tiny
// triangles (normal shorter than 0.01), rays along the plane and hits behind
// the origin give false.
bool RayTriangleIntersect(const vec3* vertices, const unsigned int* indices, unsigned int triangle, const vec3& origin,
    const vec3& direction, vec3& hit);

} // namespace Tandrel
