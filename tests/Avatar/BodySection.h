// The girth of a skin as a tape measure takes it: the convex hull perimeter
// of a horizontal slice through the triangles, near the body's vertical
// axis (so that the arms stay out). Millimetres, y up.
#pragma once

#include "Common/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace TandrelTest {

struct Point2 {
    double x;
    double z;
};

inline double Cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Monotone chain; the perimeter of the hull of the points.
inline double HullPerimeter(std::vector<Point2> points)
{
    if (points.size() < 3)
        return 0.0;
    std::sort(points.begin(), points.end(),
        [](const Point2& a, const Point2& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    std::vector<Point2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    double perimeter = 0.0;
    for (size_t i = 0; i + 1 < k; ++i)
        perimeter += std::hypot(hull[i + 1].x - hull[i].x, hull[i + 1].z - hull[i].z);
    return perimeter;
}

// The section at the height, keeping the crossings within radius of the
// vertical axis through (centreX, centreZ).
inline double SectionGirth(const vec3* positions, const uint32_t* triangles, uint32_t triangleCount, float height,
    float radius, float centreX = 0.0f, float centreZ = 0.0f)
{
    std::vector<Point2> crossings;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint32_t* corner = triangles + 3 * t;
        for (int e = 0; e < 3; ++e) {
            const vec3& p = positions[corner[e]];
            const vec3& q = positions[corner[(e + 1) % 3]];
            const double hp = p.y - height;
            const double hq = q.y - height;
            if ((hp > 0) == (hq > 0))
                continue;
            const double f = hp / (hp - hq);
            const Point2 c {p.x + f * (q.x - p.x), p.z + f * (q.z - p.z)};
            if (std::hypot(c.x - centreX, c.z - centreZ) <= radius)
                crossings.push_back(c);
        }
    }
    return HullPerimeter(crossings);
}

} // namespace TandrelTest
