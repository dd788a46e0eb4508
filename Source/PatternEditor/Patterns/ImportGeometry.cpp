#include "PatternEditor/Patterns/ImportGeometry.h"

#include "Files/Amx/AmxRecords.h"
#include "PatternEditor/Lines/Line.h"

#include <cmath>
#include <numbers>

namespace Tandrel {

vec2 TransformPointToFrame(const vec2& point, const AmxPlacement& placement)
{
    const vec2 origin {placement.x0, placement.y0};
    const vec2 q = point + vec2(placement.x0 - placement.partX, placement.y0 - placement.partY);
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
