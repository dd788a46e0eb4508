#include "PatternEditor/Patterns/ImportGeometry.h"

#include "Files/Amx/AmxRecords.h"

#include <gtest/gtest.h>

namespace {

using namespace Tandrel;

TEST(ImportGeometry, CirclePolygonsStartAtTheTopWithMorePointsWhenLarger)
{
    struct Case {
        float radius;
        std::size_t count;
    } cases[] = {{0.0f, 9}, {4.9f, 9}, {5.0f, 12}, {9.9f, 12}, {10.0f, 15}, {300.0f, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        std::vector<vec2> points {{-1, -1}};
        std::vector<std::int32_t> kinds {0};
        MakeImportCirclePolygon(vec2(10, 20), c.radius, points, kinds);
        ASSERT_EQ(points.size(), c.count + 1);
        EXPECT_EQ(kinds.front(), 0);
        EXPECT_NEAR(points[1].x, 10.0f, 1e-4f);
        EXPECT_NEAR(points[1].y, 20.0f + c.radius, 1e-4f);
        for (std::size_t i = 1; i < points.size(); ++i) {
            EXPECT_EQ(kinds[i], 2);
            EXPECT_NEAR((points[i] - vec2(10, 20)).Length(), c.radius, 1e-3f);
        }
        if (c.radius > 0.0f) {
            // Counter-clockwise: the second point lies left of the top.
            EXPECT_LT(points[2].x, 10.0f);
        }
    }
}

TEST(ImportGeometry, PlacementFrameShiftsAndTurnsThePiece)
{
    AmxPlacement placement;
    placement.x0 = 100;
    placement.y0 = 50;
    placement.x1 = 100;
    placement.y1 = 150;
    std::vector<vec2> points {{10, 0}, {0, 0}};
    TransformPointsToFrame(points, placement);
    EXPECT_NEAR(points[0].x, 100.0f, 1e-4f);
    EXPECT_NEAR(points[0].y, 60.0f, 1e-4f);
    EXPECT_NEAR(points[1].x, 100.0f, 1e-4f);
    EXPECT_NEAR(points[1].y, 50.0f, 1e-4f);
    // The piece's own point lands on the frame's origin.
    placement.partX = 7;
    placement.partY = -3;
    const vec2 origin = TransformPointToFrame(vec2(7, -3), placement);
    EXPECT_NEAR(origin.x, 100.0f, 1e-4f);
    EXPECT_NEAR(origin.y, 50.0f, 1e-4f);
}

} // namespace
