#include "PatternEditor/Geometry/NearDuplicatePoints.h"

#include "Common/ErrorReport.h"

namespace Tandrel {

namespace {
constexpr float kTolerance = 0.1f;

float Distance(const vec2& a, const vec2& b)
{
    return (b - a).Length();
}
} // namespace

void MarkNearDuplicatePoints(const std::vector<vec2>& polygon, std::vector<bool>& marks)
{
    marks.clear();
    const size_t count = polygon.size();
    if (count == 0)
        return;
    marks.assign(count, false);
    float length = 0.0f;
    for (size_t i = 0; i + 1 < count; ++i) {
        length += Distance(polygon[i], polygon[i + 1]);
        if (length < kTolerance) {
            marks[i + 1] = true;
            continue;
        }
        // The last kept point before i; point 0 never counts as a reference.
        size_t kept = 0;
        for (size_t k = i; k-- > 0;) {
            if (!marks[k]) {
                kept = k;
                break;
            }
        }
        if (kept != 0 && Distance(polygon[kept], polygon[i]) < kTolerance) {
            length += Distance(polygon[kept], polygon[i]);
            marks[i + 1] = true;
        } else {
            length = 0.0f;
            marks[i + 1] = false;
        }
    }

    // The last point stays; the points just before it within the tolerance go.
    marks[count - 1] = false;
    float tail = 0.0f;
    for (size_t b = count - 1; b >= 1; --b) {
        tail += Distance(polygon[b - 1], polygon[b]);
        if (!(tail < kTolerance))
            break;
        marks[b - 1] = true;
    }
}

void RemoveNearDuplicatePoints(const std::vector<vec2>& polygon, std::vector<vec2>& output)
{
    TD_CHECK(polygon.size() >= 3);
    std::vector<bool> marks;
    MarkNearDuplicatePoints(polygon, marks);
    for (size_t i = 0; i < polygon.size(); ++i) {
        if (!marks[i])
            output.push_back(polygon[i]);
    }
}

} // namespace Tandrel
