#include "Files/Dxf/DxfBlock.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::DxfBlock;
using Tandrel::DxfPolyline;

DxfPolyline Polyline(std::vector<vec2> points, bool closed, int layer, int mark = 0)
{
    return DxfPolyline(std::move(points), closed, layer, mark);
}

DxfPolyline Square(float size, int layer, bool closed = true)
{
    return Polyline({{0, 0}, {size, 0}, {size, size}, {0, size}}, closed, layer);
}

TEST(DxfPolyline, ClosedByFlagOrByMeetingEnds)
{
    EXPECT_TRUE(Polyline({{0, 0}, {10, 0}}, true, 1).IsClosed());
    EXPECT_TRUE(Polyline({{0, 0}, {10, 0}, {0.05f, 0}}, false, 1).IsClosed());
    EXPECT_FALSE(Polyline({{0, 0}, {10, 0}, {0.2f, 0}}, false, 1).IsClosed());
    EXPECT_FALSE(Polyline({{0, 0}}, false, 1).IsClosed());
    EXPECT_FLOAT_EQ(Square(10, 1).GetPerimeter(), 40.0f);
    EXPECT_FLOAT_EQ(Polyline({{0, 0}, {10, 0}}, false, 1).GetPerimeter(), 20.0f);
    EXPECT_EQ(Polyline({{3, 4}}, false, 1).GetPerimeter(), 0.0f);
}

TEST(DxfBlock, PickOutlineTakesTheSewLineInsideItsCuttingLine)
{
    struct Case {
        const char* name;
        float boundary;
        float sew;
        bool swap;
        int expectedLayer;
    } cases[] = {
        {"sew line inside", 100, 90, false, 14},
        {"swap takes the cutting line", 100, 90, true, 1},
        {"equal: the boundary", 100, 100, false, 1},
        {"equal with swap: the sew line", 100, 100, true, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfBlock block;
        block.m_boundaryPolylines.push_back(Square(c.boundary / 4, 1));
        block.m_sewPolylines.push_back(Square(c.sew / 4, 14));
        DxfPolyline outline;
        ASSERT_TRUE(block.PickOutline(outline, c.swap));
        EXPECT_EQ(outline.m_layer, c.expectedLayer);
        EXPECT_EQ(block.m_outline.m_layer, c.expectedLayer);
        // The other one stays in its list for the inner lines.
        EXPECT_EQ(block.m_boundaryPolylines.size() + block.m_sewPolylines.size(), 1u);
        block.CollectInnerLines();
        ASSERT_EQ(block.m_innerLines.size(), 1u);
        EXPECT_NE(block.m_innerLines[0].m_layer, c.expectedLayer);
    }
}

TEST(DxfBlock, PickOutlineNeedsAClosedCuttingLineOrASewLineWithLength)
{
    DxfPolyline outline;
    DxfBlock openCut;
    openCut.m_boundaryPolylines.push_back(Square(10, 1, false));
    EXPECT_FALSE(openCut.PickOutline(outline, false));
    DxfBlock openSew;
    openSew.m_sewPolylines.push_back(Square(10, 14, false));
    EXPECT_TRUE(openSew.PickOutline(outline, false));
    EXPECT_TRUE(openSew.m_sewPolylines.empty());
    // A sew line without length is no candidate: the cutting line is taken.
    DxfBlock zeroSew;
    zeroSew.m_sewPolylines.push_back(Polyline({{5, 5}, {5, 5}}, false, 14));
    zeroSew.m_boundaryPolylines.push_back(Square(10, 1));
    ASSERT_TRUE(zeroSew.PickOutline(outline, false));
    EXPECT_EQ(outline.m_layer, 1);
    DxfBlock none;
    EXPECT_FALSE(none.PickOutline(outline, false));
}

TEST(DxfBlock, CloseLoopsJoinsPiecesAndKeepsWhatNeverCloses)
{
    const vec2 p(0, 0);
    const vec2 q(100, 0);
    const vec2 r(50, 80);
    struct Case {
        const char* name;
        std::vector<DxfPolyline> pieces;
        std::vector<std::vector<vec2>> expected;
        std::vector<bool> closed;
    } cases[] = {
        {"two pieces back and forth", {Polyline({p, q}, false, 1), Polyline({q, p}, false, 1)}, {{p, q, q, p}}, {true}},
        {"three pieces in order", {Polyline({p, q}, false, 1), Polyline({q, r}, false, 1), Polyline({r, p}, false, 1)},
            {{p, q, q, r, r, p}}, {true}},
        {"a reversed middle piece",
            {Polyline({p, q}, false, 1), Polyline({r, q}, false, 1), Polyline({r, p}, false, 1)},
            {{p, q, q, r, r, p}}, {true}},
        {"the list starting inside the loop",
            {Polyline({r, p}, false, 1), Polyline({p, q}, false, 1), Polyline({q, r}, false, 1)},
            {{r, p, p, q, q, r}}, {true}},
        {"a chain that never closes", {Polyline({p, q}, false, 1), Polyline({q, r}, false, 1)}, {{p, q, q, r}}, {false}},
        {"an open piece before a closed one",
            {Polyline({p, q}, false, 1), Polyline({{0, 0}, {9, 0}, {9, 9}}, true, 1)}, {{p, q}, {{0, 0}, {9, 0}, {9, 9}}},
            {false, true}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfBlock block;
        block.CloseLoops(c.pieces);
        ASSERT_EQ(c.pieces.size(), c.expected.size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(c.pieces[i].m_points, c.expected[i]);
            EXPECT_EQ(c.pieces[i].IsClosed(), c.closed[i]);
            EXPECT_EQ(c.pieces[i].m_pointKinds.size(), c.pieces[i].m_points.size());
        }
    }
}

TEST(DxfBlock, CloseLoopsMovesPiecesWithoutLengthToTheInternalLines)
{
    DxfBlock block;
    std::vector<DxfPolyline> pieces {Polyline({{0, 0}, {10, 0}}, false, 1, 2), Polyline({{4, 4}}, false, 1, 0)};
    block.CloseLoops(pieces);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(block.m_internalPolylines.size(), 1u);
    EXPECT_EQ(block.m_internalPolylines[0].m_layer, 1);
    EXPECT_EQ(block.m_internalPolylines[0].m_roleMark, 2);
}

TEST(DxfBlock, MarkCoincidentPointsWithin1e5)
{
    DxfBlock block;
    block.m_curvePoints = {{10, 0}, {20, 0.0001f}, {30.000005f, 0}};
    std::vector<DxfPolyline> list {Polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false, 14)};
    block.MarkCoincidentPoints(list);
    EXPECT_EQ(list[0].m_pointKinds, (std::vector<std::int32_t> {0, 2, 0, 2}));
}

} // namespace
