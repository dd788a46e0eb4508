#include "PatternEditor/Patterns/DxfPolylineConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Tandrel::ConvertDxfPolyline;

struct Converted {
    bool ok = false;
    std::vector<vec2> points;
    std::vector<std::int32_t> kinds;
};

Converted Convert(std::vector<vec2> points, std::vector<std::int32_t> kinds, bool asOutline)
{
    Converted result;
    result.ok = ConvertDxfPolyline(points, kinds, result.points, result.kinds, asOutline);
    return result;
}

Converted Convert(const std::vector<vec2>& points, bool asOutline)
{
    return Convert(points, std::vector<std::int32_t>(points.size(), 0), asOutline);
}

long Count(const std::vector<std::int32_t>& kinds, std::int32_t kind)
{
    return std::count(kinds.begin(), kinds.end(), kind);
}

TEST(DxfPolylineConversion, AnArcSampledEvery5UnitsBecomesOneCurve)
{
    std::vector<vec2> arc;
    const float radius = 50.0f;
    const float step = 5.0f / radius;
    for (int i = 0; i <= 20; ++i) {
        const float angle = step * static_cast<float>(i);
        arc.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    const Converted result = Convert(arc, false);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.kinds.front(), 0);
    EXPECT_EQ(result.kinds.back(), 0);
    EXPECT_EQ(Count(result.kinds, 0), 2);
    EXPECT_EQ(result.points.front(), arc.front());
    EXPECT_EQ(result.points.back(), arc.back());
    EXPECT_GE(Count(result.kinds, 2), 10);
}

TEST(DxfPolylineConversion, SharpOrLongTurnsStayCorners)
{
    struct Case {
        const char* name;
        float length;
        float turn;
    } cases[] = {{"a zig-zag of 10-unit segments turning 40 degrees", 10.0f, 40.0f},
        {"turns under 30 degrees on 25-unit segments", 25.0f, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<vec2> points {{0, 0}};
        float heading = 0.0f;
        for (int i = 0; i < 12; ++i) {
            heading += (i % 2 == 0 ? c.turn : -c.turn) * std::numbers::pi_v<float> / 180.0f;
            points.push_back(points.back() + vec2(std::cos(heading), std::sin(heading)) * c.length);
        }
        const Converted result = Convert(points, false);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(Count(result.kinds, 2), 0);
        EXPECT_EQ(result.points.size(), points.size());
    }
}

TEST(DxfPolylineConversion, CurvePointsAreKeptAndNearDuplicatesDropped)
{
    const Converted result = Convert({{0, 0}, {100, 0}, {100, 0.05f}, {100, 100}, {50, 120}, {0, 100}},
        {0, 0, 0, 0, 2, 0}, true);
    ASSERT_TRUE(result.ok);
    // The point 0.05 from its neighbour goes; the curve point stays.
    EXPECT_EQ(result.points.size(), 5u);
    EXPECT_EQ(result.kinds, (std::vector<std::int32_t> {0, 0, 0, 2, 0}));
}

TEST(DxfPolylineConversion, TooFewPointsOrNoCornerFail)
{
    EXPECT_FALSE(Convert({{0, 0}, {10, 0}}, true).ok);
    EXPECT_TRUE(Convert({{0, 0}, {10, 0}}, false).ok);
    EXPECT_FALSE(Convert({{0, 0}}, false).ok);
    EXPECT_FALSE(Convert({{0, 0}, {10, 0}, {10, 10}}, {2, 2, 2}, true).ok);
    Converted untouched;
    std::vector<vec2> points {{0, 0}, {0.01f, 0}, {0.02f, 0}};
    std::vector<std::int32_t> kinds(3, 0);
    untouched.points = {{9, 9}};
    EXPECT_FALSE(ConvertDxfPolyline(points, kinds, untouched.points, untouched.kinds, true));
    EXPECT_EQ(untouched.points, (std::vector<vec2> {{9, 9}}));
}

} // namespace
