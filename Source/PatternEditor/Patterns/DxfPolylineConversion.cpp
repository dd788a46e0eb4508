#include "PatternEditor/Patterns/DxfPolylineConversion.h"

#include "Cloth/ClothController.h"
#include "PatternEditor/Geometry/NearDuplicatePoints.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

constexpr std::int32_t CORNER = 0;
constexpr std::int32_t CURVE = 2;
// A vertex between two segments shorter than this, turning by less than
// the angle, in a run whose turns differ by less than the angle, lies on a
// curve.
constexpr float MAX_CURVE_SEGMENT = 20.0f;
constexpr float MAX_CURVE_TURN = 30.0f;

float Turn(vec2 a, vec2 b)
{
    return ClothController::AngleBetween2D(a, b);
}

// One mark per point, true to drop: runs of plain points are thinned up to
// the next curve point (the last run up to the first point again); curve
// points stay.
std::vector<bool> NearDuplicateMask(const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds)
{
    const std::size_t n = points.size();
    std::vector<bool> mask;
    std::vector<vec2> run;
    std::vector<bool> marks;
    for (std::size_t i = 0; i < n; ++i) {
        if (kinds[i] == CURVE) {
            mask.push_back(false);
            continue;
        }
        run.push_back(points[i]);
        if (kinds[(i + 1) % n] == CURVE) {
            MarkNearDuplicatePoints(run, marks);
            mask.insert(mask.end(), marks.begin(), marks.end());
            run.clear();
        } else if (i + 1 == n) {
            run.push_back(points[0]);
            MarkNearDuplicatePoints(run, marks);
            mask.insert(mask.end(), marks.begin(), marks.end() - 1);
            run.clear();
        }
    }
    return mask;
}

// Kind 2 for the vertices that lie on a smooth run of short segments.
std::vector<std::int32_t> DetectSmoothRuns(const std::vector<vec2>& p, const std::vector<std::int32_t>& kinds)
{
    const std::size_t n = p.size();
    std::vector<std::int32_t> result(n, CORNER);
    bool runOpen = false;
    float runTurn = 0.0f;
    for (std::size_t u = 1; u < n; ++u) {
        if (kinds[u] == CURVE) {
            result[u] = CURVE;
            runOpen = false;
            continue;
        }
        const std::size_t prev = u - 1;
        const std::size_t next = (u + 1) % n;
        const std::size_t next2 = (u + 2) % n;
        const vec2 d1 = p[u] - p[prev];
        const vec2 d2 = p[next] - p[u];
        const vec2 d3 = p[next2] - p[next];
        const float a12 = Turn(d1, d2);
        const float a23 = Turn(d2, d3);
        vec2 a = d1;
        vec2 b = d2;
        const bool gentle = kinds[prev] == CORNER && kinds[next] == CORNER && d1.Length() < MAX_CURVE_SEGMENT
            && d2.Length() < MAX_CURVE_SEGMENT && AngleBetweenVectors(a, b) < MAX_CURVE_TURN;
        const bool continues = runOpen && AngleDifference(a12, runTurn) < MAX_CURVE_TURN;
        const bool starts = !runOpen && u + 2 <= n && kinds[next2] == CORNER && AngleDifference(a23, a12) < MAX_CURVE_TURN;
        if (gentle && (continues || starts)) {
            result[u] = CURVE;
            runOpen = true;
            runTurn = a12;
        } else {
            runOpen = false;
        }
    }
    return result;
}

// The inner points of the thinned run, as curve points.
void EmitRun(const std::vector<vec2>& run, std::vector<vec2>& outPoints, std::vector<std::int32_t>& outKinds)
{
    std::vector<vec2> thinned;
    RemoveNearDuplicatePoints(run, thinned);
    for (std::size_t i = 1; i + 1 < thinned.size(); ++i) {
        outPoints.push_back(thinned[i]);
        outKinds.push_back(CURVE);
    }
}

} // namespace

bool ConvertDxfPolyline(std::vector<vec2>& points, std::vector<std::int32_t>& pointKinds,
    std::vector<vec2>& outPoints, std::vector<std::int32_t>& outKinds, bool asOutline)
{
    const std::vector<bool> mask = NearDuplicateMask(points, pointKinds);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i < mask.size() && mask[i])
            continue;
        points[kept] = points[i];
        pointKinds[kept] = pointKinds[i];
        ++kept;
    }
    points.resize(kept);
    pointKinds.resize(kept);
    const std::size_t minimum = asOutline ? 3 : 2;
    if (points.size() < minimum || std::find(pointKinds.begin(), pointKinds.end(), CORNER) == pointKinds.end())
        return false;

    const std::vector<std::int32_t> kinds = DetectSmoothRuns(points, pointKinds);
    std::vector<vec2> resultPoints;
    std::vector<std::int32_t> resultKinds;
    std::vector<vec2> run;
    for (std::size_t u = 0; u < points.size(); ++u) {
        if (kinds[u] == CORNER) {
            if (run.size() > 1) {
                run.push_back(points[u]);
                EmitRun(run, resultPoints, resultKinds);
            }
            resultPoints.push_back(points[u]);
            resultKinds.push_back(CORNER);
            run.assign(1, points[u]);
        } else {
            run.push_back(points[u]);
        }
        if (u + 1 == points.size() && run.size() > 1) {
            // The curve that runs back to the start.
            run.push_back(points[0]);
            EmitRun(run, resultPoints, resultKinds);
        }
    }
    if (std::find(resultKinds.begin(), resultKinds.end(), CURVE) != resultKinds.end()) {
        resultKinds.front() = CORNER;
        resultKinds.back() = CORNER;
    }
    outPoints = std::move(resultPoints);
    outKinds = std::move(resultKinds);
    return true;
}

} // namespace Tandrel
