#include "PatternEditor/Lines/LineEdge.h"

#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

using Tandrel::LineEdge;
using Tandrel::LineList;
using Tandrel::Shape2D;

namespace {

// The closed 10 x 10 square, moved by (100, 0) in the edges' matrix.
class LineEdgeFixture : public ::testing::Test {
protected:
    LineEdgeFixture()
    {
        TandrelTest::BuildOutline(m_square, TandrelTest::SQUARE, true);
        TandrelTest::BuildOutline(m_open, {{0, 0}, {10, 0}}, false);
        m_world = mat3::Identity();
        m_world[6] = 100.0f;
    }

    LineEdge Edge(Shape2D& shape, std::int32_t line, float t0 = 0.0f, float t1 = 1.0f)
    {
        LineList& lines = shape.GetLineList();
        return LineEdge(
            &shape, lines[line]->GetStart(), lines[line]->GetEnd(), t0, t1, true, true, &lines, line, 0, m_world, 0);
    }

    Shape2D m_square;
    Shape2D m_open;
    mat3 m_world;
};

} // namespace

TEST_F(LineEdgeFixture, EndsAreTransformedAndPiecesOfOneLineAreAdjacent)
{
    const LineEdge bottom = Edge(m_square, 0);
    EXPECT_EQ(bottom.GetStart(), vec2(100, 0));
    EXPECT_EQ(bottom.GetEnd(), vec2(110, 0));
    EXPECT_EQ(bottom.GetSelectionCode(), LineEdge::WHOLE_LINE_SELECTED);
    EXPECT_TRUE(bottom.IsAdjacent(Edge(m_square, 0, 0.5f, 1.0f)));
    EXPECT_TRUE(bottom.IsAdjacent(Edge(m_square, 1)));
    EXPECT_FALSE(bottom.IsAdjacent(Edge(m_square, 2)));
}

TEST_F(LineEdgeFixture, NeighbourPointsWrapOnClosedOutlinesOnly)
{
    bool found = false;
    EXPECT_EQ(Edge(m_square, 0).NeighbourStartPoint(true, found), vec2(100, 10));
    EXPECT_TRUE(found);
    EXPECT_EQ(Edge(m_square, 3).NeighbourEndPoint(false, found), vec2(110, 0));
    EXPECT_EQ(Edge(m_open, 0).NeighbourStartPoint(true, found), vec2(0, 0));
    EXPECT_FALSE(found);
    EXPECT_EQ(Edge(m_open, 0).NeighbourEndPoint(true, found), vec2(110, 0));
    EXPECT_TRUE(found);

    // Start corner of the bottom: far ends (100, 10) and (110, 0).
    const LineEdge bottom = Edge(m_square, 0);
    EXPECT_FALSE(bottom.IsBeyondNeighbourEnds(true, vec2(100, 0), vec2(100, 10)));
    EXPECT_TRUE(bottom.IsBeyondNeighbourEnds(true, vec2(100, 0), vec2(100, 9)));
    EXPECT_TRUE(bottom.CornerMatches(true, Edge(m_square, 3), false));
    EXPECT_TRUE(Edge(m_square, 1).IsNeighbourAt(bottom, true));
}

TEST_F(LineEdgeFixture, SnapTakesTheEndOnATieAndAStrictlyNearerMark)
{
    LineEdge bottom = Edge(m_square, 0);
    float snapped = -1.0f;
    EXPECT_FALSE(bottom.SnapToEndOrSplit(0.5f, 1.0f, snapped));
    EXPECT_EQ(snapped, 1.0f);
    EXPECT_TRUE(bottom.SnapToEndOrSplit(0.05f, 1.0f, snapped));
    EXPECT_EQ(snapped, 0.0f);
    bottom.AddSplitParameter(0.4f);
    EXPECT_TRUE(bottom.SnapToEndOrSplit(0.45f, 1.0f, snapped));
    EXPECT_EQ(snapped, 0.4f);
    EXPECT_TRUE(bottom.IsNearEndOrSplit(0.45f, 0.5f));
    EXPECT_FALSE(bottom.IsNearEndOrSplit(0.7f, 0.5f));
    // Arc lengths on the square: 10 units per line.
    EXPECT_TRUE(bottom.IsNearEnd(false, 0.95f, 0.6f));
    EXPECT_FALSE(bottom.IsNearEnd(false, 0.95f, 0.4f));
    EXPECT_FALSE(bottom.IsNearEnd(true, 0.95f, 0.6f));
}

TEST_F(LineEdgeFixture, SharedEndOfTwoLineOutlinesIsTheNearerEnd)
{
    Shape2D pair;
    TandrelTest::BuildOutline(pair, {{0, 0}, {10, 0}, {10, 10}}, false);
    const LineEdge first = Edge(pair, 0, 0.0f, 1.0f);
    const LineEdge second = Edge(pair, 1);
    EXPECT_TRUE(first.SharesEndOrNearer(second, 0.2f));
    EXPECT_EQ(first.SharedEndPoint(second, 0.8f), vec2(110, 0));
    EXPECT_TRUE(second.SharesEndOrNearer(first, 0.0f));
    EXPECT_EQ(Edge(m_square, 1).SharedEndPoint(Edge(m_square, 0), 0.0f), vec2(110, 0));
}
