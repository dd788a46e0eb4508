#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::Line;
using Tandrel::LineEdge;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;

// (line index, edge id, selection code) of each edge, in order.
using EdgeRow = std::tuple<int, int, int>;
std::vector<EdgeRow> Rows(const std::vector<LineEdge>& edges)
{
    std::vector<EdgeRow> rows;
    for (const LineEdge& e : edges)
        rows.emplace_back(e.GetLineIndex(), e.GetId(), e.GetSelectionCode());
    return rows;
}

class SquareEdges : public ::testing::Test {
protected:
    SquareEdges() { BuildOutline(m_Square, SQUARE, true); }
    Shape2D m_Square;
};

TEST_F(SquareEdges, NothingSelectedGivesFourStillEdges)
{
    std::vector<LineEdge> edges;
    m_Square.CollectLineEdges(edges, false, 0);
    EXPECT_EQ(Rows(edges), (std::vector<EdgeRow> {{0, 0, 4}, {1, 1, 4}, {2, 2, 4}, {3, 3, 4}}));
    EXPECT_FALSE(edges[0].IsBoundary());
    EXPECT_TRUE(edges[0].IsFirstPiece() && edges[0].IsLastPiece());
    std::vector<LineEdge> moving;
    m_Square.CollectMovingEdges(moving, 0);
    EXPECT_TRUE(moving.empty());
}

TEST_F(SquareEdges, SelectedCornerTakesNoStillLineAndMovesItsTwoLines)
{
    // Point 1 ends line 0 and starts line 1.
    m_Square.GetPointList()[1]->SetSelected(true);
    std::vector<LineEdge> still;
    m_Square.CollectLineEdges(still, false, 0);
    EXPECT_TRUE(still.empty());
    std::vector<LineEdge> moving;
    m_Square.CollectMovingEdges(moving, 7);
    EXPECT_EQ(Rows(moving), (std::vector<EdgeRow> {{0, 7, 2}, {1, 7, 1}}));
}

TEST_F(SquareEdges, SelectedLineMovesWithBothNeighbours)
{
    m_Square.GetLineList()[2]->SetSelectedFlag(true);
    std::vector<LineEdge> moving;
    m_Square.CollectMovingEdges(moving, 0);
    EXPECT_EQ(Rows(moving), (std::vector<EdgeRow> {{1, 0, 0}, {2, 0, 4}, {3, 0, 0}}));
    std::vector<LineEdge> all;
    m_Square.CollectLineEdges(all, true, 3);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2].GetSelectionCode(), LineEdge::WHOLE_LINE_SELECTED);
    EXPECT_EQ(all[3].GetId(), 3);
}

TEST(Shape2DLineEdges, OpenOutlineHasNoNeighbourAfterItsLastLine)
{
    Shape2D polyline;
    BuildOutline(polyline, {{0, 0}, {10, 0}, {20, 0}}, false);
    polyline.GetLineList()[1]->SetSelectedFlag(true);
    std::vector<LineEdge> moving;
    polyline.CollectMovingEdges(moving, 0);
    EXPECT_EQ(Rows(moving), (std::vector<EdgeRow> {{0, 0, 0}, {1, 0, 4}}));

    std::vector<Line*> lines;
    std::vector<vec2> directions;
    polyline.CollectLinesAtLineEnds(polyline.GetLineList()[0], lines, directions);
    Line* first = polyline.GetLineList()[0];
    Line* second = polyline.GetLineList()[1];
    EXPECT_EQ(lines, (std::vector<Line*> {first, first, second}));
    EXPECT_EQ(directions.size(), 3u);
}

TEST(Shape2DLineEdges, CurvePiecesAndASelectedControlPoint)
{
    Shape2D shape;
    BuildOutline(shape, SQUARE, true);
    Line* bottom = shape.GetLineList()[0];
    bottom->Init(bottom->GetStart(), bottom->GetEnd(), {{5, -3}}, Line::CUBIC_CURVE, false, 0);
    shape.UpdateGeometry();
    const std::size_t pieces = bottom->GetSamples().size() - 1;
    ASSERT_GT(pieces, 1u);

    std::vector<LineEdge> edges;
    EXPECT_EQ(shape.AppendLineEdges(edges, 0, true, 10), static_cast<int>(10 + pieces));
    ASSERT_EQ(edges.size(), pieces);
    EXPECT_TRUE(edges.front().IsFirstPiece() && !edges.front().IsLastPiece());
    EXPECT_TRUE(edges.back().IsLastPiece());
    EXPECT_EQ(edges.back().GetId(), static_cast<int>(10 + pieces - 1));
    EXPECT_FLOAT_EQ(edges.back().GetEndParameter(), 1.0f);
    EXPECT_TRUE(edges.front().IsBoundary());

    shape.GetPointList()[0]->SetSelected(true);
    edges.clear();
    shape.AppendLineEdges(edges, 0, false, 0);
    EXPECT_EQ(edges.front().GetSelectionCode(), LineEdge::CURVE_END_SELECTED);

    bottom->GetControlPoints()[0]->SetSelected(true);
    edges.clear();
    shape.AppendLineEdges(edges, 0, false, 0);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0].GetStart(), edges[0].GetEnd());
    EXPECT_EQ(edges[0].GetStart(), vec2(5, -3));
    EXPECT_EQ(edges[0].GetSelectionCode(), LineEdge::WHOLE_LINE_SELECTED);
}

TEST(Shape2DLineEdges, PatternEdgesAreBoundaryAndItsInnerShapesContinueTheIds)
{
    Tandrel::Pattern pattern;
    BuildOutline(pattern, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, true);
    auto* inner = new Shape2D;
    BuildOutline(*inner, {{0, 0}, {10, 0}}, false);
    pattern.GetInternalShapes().PushBack(inner);
    pattern.GetInternalShapeOwners().PushBack(inner);
    pattern.GetInternalShapeOwners().SetOwns(true);
    pattern.SetLocalMatrix(mat3 {{1, 0, 0, 0, 1, 0, 100, 0, 1}});

    std::vector<LineEdge> edges;
    pattern.CollectLineEdges(edges, false, 0);
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_TRUE(edges[0].IsBoundary());
    EXPECT_EQ(edges[0].GetStart(), vec2(50, -50));
    EXPECT_EQ(edges[4].GetShape(), inner);
    EXPECT_FALSE(edges[4].IsBoundary());
    EXPECT_EQ(edges[4].GetId(), 4);
}

} // namespace
