/*
 * Builds circle polygons and places piece points for the pattern imports. Both kinds of function
 * work on plain vectors and keep no state, and the list version of the frame transform runs the
 * single-point version on each element in place.
 */
#include "PatternEditor/Patterns/ImportGeometry.h"

#include "Files/Amx/AmxRecords.h"
#include "PatternEditor/Lines/Line.h"

#include <cmath>
#include <numbers>

namespace Tandrel {

namespace {

// The comparisons are strict, so a radius of exactly 5 already gets 12 points and exactly 10 gets
// 15.
constexpr float SMALL_CIRCLE_RADIUS = 5.0f;
constexpr float MEDIUM_CIRCLE_RADIUS = 10.0f;
constexpr int SMALL_CIRCLE_POINTS = 9;
constexpr int MEDIUM_CIRCLE_POINTS = 12;
constexpr int LARGE_CIRCLE_POINTS = 15;

} // namespace

void MakeImportCirclePolygon(const vec2& centre, float radius, std::vector<vec2>& points, std::vector<std::int32_t>& kinds)
{
    const int count = radius < SMALL_CIRCLE_RADIUS ? SMALL_CIRCLE_POINTS
        : radius < MEDIUM_CIRCLE_RADIUS           ? MEDIUM_CIRCLE_POINTS
                                                  : LARGE_CIRCLE_POINTS;
    const double step = 2.0 * std::numbers::pi / count;
    // The start point is not repeated at the end. With 12 points the step is 30 degrees and the
    // last lies at 60.
    for (int i = 0; i < count; ++i) {
        const double angle = std::numbers::pi / 2.0 + step * i;
        points.push_back({centre.x + radius * static_cast<float>(std::cos(angle)),
            centre.y + radius * static_cast<float>(std::sin(angle))});
        kinds.push_back(Line::CUBIC_CURVE);
    }
}

vec2 TransformPointToFrame(const vec2& point, const AmxPlacement& placement)
{
    const vec2 origin {placement.x0, placement.y0};
    const vec2 q = point + vec2(placement.x0 - placement.partX, placement.y0 - placement.partY);
    // Coinciding frame points give an angle of 0, so the point is only shifted.
    const float theta = std::atan2(placement.y1 - placement.y0, placement.x1 - placement.x0);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const vec2 d = q - origin;
    return origin + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

void TransformPointsToFrame(std::vector<vec2>& points, const AmxPlacement& placement)
{
    for (vec2& point : points)
        point = TransformPointToFrame(point, placement);
}

} // namespace Tandrel
