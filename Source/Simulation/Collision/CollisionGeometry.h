// Segment and triangle tests shared by the continuous, proximity and
// intersection detection of the collision-aware mesh.
#pragma once

#include "Common/Vector.h"

namespace Tandrel {

// Closest points of the segments A0A1 and B0B1 as fractions s (on A) and t
// (on B); false for nearly parallel segments, segments shorter than 0.1 or
// closest points outside either segment.
bool EdgeEdgeClosestPoints(const vec3& a0, const vec3& a1, const vec3& b0, const vec3& b1, float& s, float& t);
// As EdgeEdgeClosestPoints, with the unit direction from B's closest point
// to A's and their distance.
bool EdgeEdgeSeparation(const vec3& a0, const vec3& a1, const vec3& b0, const vec3& b1, float& s, float& t,
    vec3& direction, float& distance);
// Crossing of the segment s0s1 with the triangle x0x1x2 of normal n: the
// crossing point's weights u (of x1), v (of x2) and its fraction s along
// the segment.
bool SegmentCrossesTriangle(const vec3& x0, const vec3& x1, const vec3& x2, const vec3& n, const vec3& s0,
    const vec3& s1, float& u, float& v, float& s);
// Box overlap of two six-float boxes (min x, y, z, max x, y, z); touching
// boxes overlap.
inline bool BoxesOverlap(const float* a, const float* b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a[axis] > b[axis + 3] || b[axis] > a[axis + 3])
            return false;
    }
    return true;
}

} // namespace Tandrel
