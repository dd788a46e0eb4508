#include "PatternEditor/Shapes/BoundingRectangle.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::BoundingRectangle;

BoundingRectangle Box(float minX, float minY, float maxX, float maxY)
{
    BoundingRectangle box;
    box.m_MinX = minX;
    box.m_MinY = minY;
    box.m_MaxX = maxX;
    box.m_MaxY = maxY;
    return box;
}

TEST(BoundingRectangle, DragScalesOfEveryHandle)
{
    const BoundingRectangle box = Box(0, 0, 100, 50);
    struct Case {
        int handle;
        vec2 drag;
        vec2 scale;
    } cases[] = {
        {2, {-10, -10}, {1.2f, 1.2f}},
        {3, {10, -10}, {1.2f, 1.2f}},
        {5, {10, 10}, {1.2f, 1.2f}},
        {4, {-30, 5}, {1.3f, 1.3f}},
        {8, {7, -5}, {1.0f, 1.1f}},
        {9, {7, -5}, {1.0f, 0.9f}},
        {7, {20, 9}, {1.2f, 1.0f}},
        {6, {20, 9}, {0.8f, 1.0f}},
    };
    for (const Case& c : cases) {
        const vec2 s = BoundingRectangle::GetHandleScale(box, c.handle, c.drag);
        EXPECT_NEAR(s.x, c.scale.x, 1e-5f) << "handle " << c.handle;
        EXPECT_NEAR(s.y, c.scale.y, 1e-5f) << "handle " << c.handle;
    }
}

TEST(BoundingRectangle, FlatBoxesAndDragsOntoTheAnchorKeepAScaleAboveZero)
{
    EXPECT_EQ(BoundingRectangle::GetHandleScale(Box(0, 0, 100, 0), 8, vec2(0, 30)).y, 1.0f);
    EXPECT_EQ(BoundingRectangle::GetHandleScale(Box(0, 0, 0, 50), 2, vec2(3, 3)).x, 1.0f);
    // Handle 7 dragged left by the whole width and beyond, handle 9 down
    // past the bottom edge.
    for (const float dx : {-100.0f, -150.0f})
        EXPECT_GT(BoundingRectangle::GetHandleScale(Box(0, 0, 100, 50), 7, vec2(dx, 0)).x, 0.0f);
    EXPECT_GT(BoundingRectangle::GetHandleScale(Box(0, 0, 100, 50), 9, vec2(0, -50)).y, 0.0f);
}

TEST(BoundingRectangle, HandleNumbersAndAnchors)
{
    const int numbers[] = {2, 8, 3, 7, 5, 9, 4, 6, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(BoundingRectangle::HandleNumber(i), numbers[i]);
    EXPECT_EQ(BoundingRectangle::HandleNumber(-1), 0);
    EXPECT_EQ(BoundingRectangle::HandleNumber(9), 0);
    const vec2 min(1, 2);
    const vec2 max(5, 10);
    EXPECT_EQ(BoundingRectangle::GetHandleAnchorPoint(2, min, max), max);
    EXPECT_EQ(BoundingRectangle::GetHandleAnchorPoint(3, min, max), vec2(1, 10));
    EXPECT_EQ(BoundingRectangle::GetHandleAnchorPoint(4, min, max), vec2(5, 2));
    EXPECT_EQ(BoundingRectangle::GetHandleAnchorPoint(9, min, max), min);
    EXPECT_EQ(BoundingRectangle::GetHandleAnchorPoint(10, min, max), vec2(3, 6));
    EXPECT_EQ(BoundingRectangle::GetHandleAnchorPoint(11, min, max), vec2(0, 0));
}

// Without a camera a pixel is one world unit: margin 20, half size 6.
TEST(BoundingRectangle, HitTestIsStrictAndContainmentInclusive)
{
    BoundingRectangle box = Box(0, 0, 100, 50);
    EXPECT_EQ(box.HitHandle(vec2(-20, -20), nullptr), 0);
    EXPECT_EQ(box.HitHandle(vec2(-14, -20), nullptr), -1);
    EXPECT_EQ(box.HitHandle(vec2(50, 70 + 30), nullptr), 8);
    EXPECT_EQ(box.m_LastHit, 8);
    // A tiny box: every handle overlaps the first, which wins.
    BoundingRectangle tiny = Box(0, 0, 0.1f, 0.1f);
    EXPECT_EQ(tiny.HitHandle(vec2(-15, -15), nullptr), 0);

    EXPECT_TRUE(box.ContainsPoint(vec2(-26, -26), nullptr));
    EXPECT_TRUE(box.ContainsPoint(vec2(126, 50 + 26 + 30), nullptr));
    EXPECT_FALSE(box.ContainsPoint(vec2(126.01f, 0), nullptr));
    EXPECT_FALSE(box.ContainsPoint(vec2(0, 106.01f), nullptr));
}

} // namespace
