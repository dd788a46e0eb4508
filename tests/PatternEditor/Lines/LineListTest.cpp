#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/PointList.h"

#include <gtest/gtest.h>

using Tandrel::Line;
using Tandrel::LineList;
using Tandrel::PointList;

namespace {

class TriangleFixture : public ::testing::Test {
protected:
    void Build(bool closed)
    {
        m_points.AddPoints({vec2(0, 0), vec2(100, 0), vec2(0, 100)});
        m_points.Renumber();
        m_lines.PushBack(new Line(m_points[0], m_points[1], false, 0));
        m_lines.PushBack(new Line(m_points[1], m_points[2], false, 0));
        if (closed)
            m_lines.PushBack(new Line(m_points[2], m_points[0], false, 0));
        m_lines.Renumber();
    }

    PointList m_points {true};
    LineList m_lines {true};
};

} // namespace

TEST(LineList, OneLineLoopIsClosedAndHasNoNeighbours)
{
    PointList points(true);
    points.AddPoints({vec2(0, 0)});
    LineList lines(true);
    lines.PushBack(new Line(points[0], points[0], {vec2(50, 50)}, Line::CUBIC_CURVE, false, 0));
    EXPECT_TRUE(lines.IsClosed());
    EXPECT_EQ(lines.PreviousLine(0), nullptr);
    EXPECT_EQ(lines.NextLine(0), nullptr);
    std::int64_t position = -1;
    EXPECT_FALSE(lines.FindShortLine(position)); // a single closed curve is not short
}

TEST_F(TriangleFixture, NeighboursWrapOnlyOnClosedOutlines)
{
    Build(true);
    EXPECT_EQ(m_lines.PreviousLine(0), m_lines[2]);
    EXPECT_EQ(m_lines.NextLine(2), m_lines[0]);
    EXPECT_EQ(m_lines.NextLine(0), m_lines[1]);
    EXPECT_EQ(m_lines.IndexOf(m_lines[1]), 1);
    EXPECT_EQ(m_lines.IndexOf(nullptr), -1);
}

TEST_F(TriangleFixture, OpenOutlineHasNoWrapNeighbours)
{
    Build(false);
    EXPECT_FALSE(m_lines.IsClosed());
    EXPECT_EQ(m_lines.PreviousLine(0), nullptr);
    EXPECT_EQ(m_lines.NextLine(1), nullptr);
}

TEST_F(TriangleFixture, PolygonPointsCountTheOpenEnd)
{
    Build(true);
    EXPECT_EQ(m_lines.CountOutlinePoints(), 3u);
    std::vector<QPointF> polygon(3);
    m_lines.ToPolygon(polygon);
    EXPECT_EQ(polygon[2], QPointF(0, 100));
}

TEST(LineList, OpenOutlineAddsItsLastEndPoint)
{
    PointList points(true);
    points.AddPoints({vec2(0, 0), vec2(100, 0), vec2(0, 100), vec2(-50, 50)});
    LineList three(true);
    three.PushBack(new Line(points[0], points[1], false, 0));
    three.PushBack(new Line(points[1], points[2], false, 0));
    three.PushBack(new Line(points[2], points[3], false, 0));
    EXPECT_EQ(three.CountOutlinePoints(), 4u);
}

TEST_F(TriangleFixture, CurvesContributeTheirSamplesToThePolygon)
{
    Build(true);
    Line* curve = m_lines[1];
    curve->Init(m_points[1], m_points[2], {vec2(80, 80)}, Line::QUADRATIC_CURVE, false, 0);
    const unsigned samples = static_cast<unsigned>(curve->GetSamples().size());
    ASSERT_GT(samples, 2u);
    EXPECT_EQ(m_lines.CountOutlinePoints(), 2u + samples - 1u);
    std::vector<QPointF> polygon(m_lines.CountOutlinePoints());
    m_lines.ToPolygon(polygon);
    EXPECT_EQ(polygon[1], QPointF(100, 0));
    EXPECT_EQ(polygon.back(), QPointF(0, 100));
}

TEST_F(TriangleFixture, FindShortLineReportsTheFirstTinyLine)
{
    Build(true);
    std::int64_t position = -1;
    EXPECT_FALSE(m_lines.FindShortLine(position));
    m_points[2]->SetPosition(vec2(100.0f, 0.05f));
    EXPECT_TRUE(m_lines.FindShortLine(position));
    EXPECT_EQ(position, 1);
}

TEST_F(TriangleFixture, CopySelectedIgnoresPickedLines)
{
    Build(true);
    m_lines[0]->Select();
    m_lines[1]->SetSelected(); // picked, not selected
    LineList selection;
    selection.CopySelected(m_lines);
    ASSERT_EQ(selection.Size(), 1u);
    EXPECT_EQ(selection[0], m_lines[0]);
    EXPECT_FALSE(selection.Owns());
    EXPECT_FALSE(m_lines.AllSelected());
    m_lines[2]->Select();
    EXPECT_TRUE(m_lines.AllSelected());
}

TEST_F(TriangleFixture, CopyWithPointsRepointsAtTheNewPoints)
{
    Build(true);
    PointList copiedPoints(true);
    copiedPoints.CopyFrom(m_points);
    LineList copy(true);
    copy.PushBack(new Line()); // deleted by the copy (ASan checks)
    copy.CopyWithPoints(m_lines, &copiedPoints);
    ASSERT_EQ(copy.Size(), 3u);
    EXPECT_EQ(copy.GetPointList(), &copiedPoints);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy[i], m_lines[i]);
        EXPECT_EQ(copy[i]->GetStart(), copiedPoints[i]);
        EXPECT_EQ(copy[i]->GetEnd(), copiedPoints[(i + 1) % 3]);
    }
    EXPECT_TRUE(copy.IsClosed());
}

TEST_F(TriangleFixture, ParticleFlagsAcrossLines)
{
    Build(true);
    m_lines[0]->GetParticlePath() = {0, 1, 2};
    m_lines[0]->GetParticleFlags() = {false, true, false};
    m_lines[1]->GetParticlePath() = {2, 3};
    m_lines[1]->GetParticleFlags() = {false, false};
    EXPECT_FALSE(m_lines.TestParticleFlag(0, 0));
    EXPECT_TRUE(m_lines.TestParticleFlag(0, 1));
    EXPECT_FALSE(m_lines.TestParticleFlag(0, 2)); // the next line starts at the shared particle
    m_lines[1]->GetParticlePath() = {5, 3};
    EXPECT_TRUE(m_lines.TestParticleFlag(0, 2));
    EXPECT_TRUE(m_lines.TestParticleFlag(2 - 1, 1)); // line 2 has no path
}

TEST_F(TriangleFixture, ClearSeamLinksEmptiesMarksLinksAndSeamLines)
{
    Build(true);
    m_lines[0]->GetMarkPositions().push_back(0.5f);
    m_lines[0]->GetSeamLines().push_back(nullptr);
    m_lines.ClearSeamLinks();
    EXPECT_TRUE(m_lines[0]->GetMarkPositions().empty());
    EXPECT_TRUE(m_lines[0]->GetSeamLines().empty());
}

TEST_F(TriangleFixture, CollectEndPointsOfSelectedLinesOnce)
{
    Build(true);
    m_lines[0]->Select();
    m_lines[1]->Select();
    PointList moved(true);
    moved.CollectLineEndPoints(m_lines);
    EXPECT_FALSE(moved.Owns());
    EXPECT_EQ(moved.Size(), 3u);
    m_lines[0]->ClearSelection();
    m_lines[1]->ClearSelection();
    m_points[0]->SetSelected(true);
    moved.CollectLineEndPoints(m_lines);
    ASSERT_EQ(moved.Size(), 1u);
    EXPECT_EQ(moved[0], m_points[0]);
}

TEST_F(TriangleFixture, CollectControlPointsByMode)
{
    Build(true);
    m_lines[0]->Init(m_points[0], m_points[1], {vec2(30, -10), vec2(60, -10)}, Line::CUBIC_CURVE, false, 0);
    m_lines[1]->Init(m_points[1], m_points[2], {vec2(80, 80)}, Line::QUADRATIC_CURVE, true, 0);
    m_points[0]->SetSelected(true); // selects the cubic through its end point only
    PointList collected;
    collected.CollectPointsOfKind(m_lines, 0);
    EXPECT_EQ(collected.Size(), 3u);
    collected.CollectPointsOfKind(m_lines, 1);
    ASSERT_EQ(collected.Size(), 1u);
    EXPECT_EQ(collected[0], m_lines[1]->GetControlPoints()[0]);

    m_lines[0]->GetControlPoints()[1]->SetSelected(true);
    m_lines[1]->GetControlPoints()[0]->SetSelected(true);
    collected.CollectPointsOfKind(m_lines, 2);
    ASSERT_EQ(collected.Size(), 1u);
    EXPECT_EQ(collected[0], m_lines[0]->GetControlPoints()[1]);
    collected.CollectPointsOfKind(m_lines, 5);
    EXPECT_TRUE(collected.IsEmpty());
}
