#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Lines/DrawnOutlineRecord.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Tandrel::Line;
using Tandrel::Shape2D;

// The published state every builder leaves.
void ExpectPublished(const Shape2D& shape)
{
    const auto& points = shape.GetPointList();
    for (std::size_t i = 0; i < points.Size(); ++i)
        EXPECT_EQ(points[i]->GetIndex(), static_cast<int>(i));
    EXPECT_EQ(shape.GetOwnedPoints().Items(), points.Items());
    EXPECT_EQ(shape.GetOwnedLines().Items(), shape.GetLineList().Items());
    EXPECT_TRUE(shape.GetOwnedPoints().Owns());
    EXPECT_TRUE(shape.GetOwnedLines().Owns());
    EXPECT_EQ(shape.GetLineList().GetPointList(), &shape.GetPointList());
}

struct CurveCase {
    const char* name;
    std::vector<std::int32_t> kinds;
    bool closed;
    std::size_t points;
    // Per line: start index, end index, kind, control count.
    std::vector<std::array<int, 4>> lines;
};

class CurvedOutline : public ::testing::TestWithParam<CurveCase> { };

TEST_P(CurvedOutline, BuildsTheLinesAndDropsTheCurvePoints)
{
    const CurveCase& c = GetParam();
    std::vector<vec2> positions;
    for (std::size_t i = 0; i < c.kinds.size(); ++i)
        positions.push_back(vec2(float(i) * 10.0f, float(i % 2) * 5.0f));
    Shape2D shape(positions, c.kinds, nullptr, nullptr, c.closed, false);
    ExpectPublished(shape);
    ASSERT_EQ(shape.GetPointList().Size(), c.points);
    ASSERT_EQ(shape.GetLineList().Size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const Line* line = shape.GetLineList()[i];
        EXPECT_EQ(line->GetStart()->GetIndex(), c.lines[i][0]) << i;
        EXPECT_EQ(line->GetEnd()->GetIndex(), c.lines[i][1]) << i;
        EXPECT_EQ(line->GetKind(), c.lines[i][2]) << i;
        EXPECT_EQ(line->GetControlPoints().Size(), std::size_t(c.lines[i][3])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shape2DConstruction, CurvedOutline,
    ::testing::Values(CurveCase {"OpenCubic", {0, 2, 2, 0}, false, 2, {{0, 1, 2, 2}}},
        CurveCase {"ClosedQuadratics", {0, 1, 0, 1, 0}, true, 3, {{0, 1, 1, 1}, {1, 2, 1, 1}, {2, 0, 0, 0}}},
        CurveCase {"ClosedAllCurve", std::vector<std::int32_t>(15, 2), true, 1, {{0, 0, 2, 14}}},
        CurveCase {"OpenStraight", {0, 0, 0}, false, 3, {{0, 1, 0, 0}, {1, 2, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shape2DConstruction, CubicKeepsTheCurvePositionsAsControlPoints)
{
    Shape2D shape({{0, 0}, {1, 5}, {2, 5}, {3, 0}}, {0, 2, 2, 0}, nullptr, nullptr, false, false);
    const Line* line = shape.GetLineList()[0];
    EXPECT_EQ(line->GetControlPoints()[0]->GetPosition(), vec2(1, 5));
    EXPECT_EQ(line->GetControlPoints()[1]->GetPosition(), vec2(2, 5));
    EXPECT_EQ(line->GetEnd()->GetPosition(), vec2(3, 0));
}

TEST(Shape2DConstruction, PolygonLinesAndCentring)
{
    const std::vector<vec2> square {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
    Shape2D closed(square, nullptr, nullptr, true, true);
    Shape2D open(square, nullptr, nullptr, false, false);
    ExpectPublished(closed);
    EXPECT_EQ(closed.GetLineList().Size(), 4u);
    EXPECT_EQ(open.GetLineList().Size(), 3u);
    EXPECT_TRUE(closed.IsHole());
    EXPECT_EQ(closed.GetColor(), Shape2D::DisplayColours().hole);
    EXPECT_EQ(open.GetColor(), Shape2D::DisplayColours().internalShape);
    EXPECT_EQ(closed.GetLocalMatrix()[6], 20.0f);
    EXPECT_EQ(closed.GetLocalMatrix()[7], 15.0f);
    EXPECT_EQ(closed.GetPointList()[0]->GetPosition(), vec2(-10, -5));

    // Relative to a parent moved by (100, 0): same place in the plane.
    Shape2D parent;
    mat3 moved = mat3::Identity();
    moved[6] = 100.0f;
    parent.SetLocalMatrix(moved);
    Shape2D child(square, &parent, nullptr, true, false);
    EXPECT_EQ(child.GetLocalMatrix()[6], -80.0f);
    EXPECT_EQ(child.GetLocalMatrix()[7], 15.0f);
    EXPECT_EQ(child.GetPointList()[2]->GetPosition(), vec2(10, 5));
}

TEST(Shape2DConstruction, ImportTakesLineIdsInOrder)
{
    const std::vector<vec2> positions {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0}};
    Shape2D shape(positions, {0, 1, 0, 2, 2, 0}, nullptr, false, false, {10, 11});
    ExpectPublished(shape);
    ASSERT_EQ(shape.GetPointList().Size(), 3u);
    EXPECT_EQ(shape.GetPointList()[1]->GetPosition(), vec2(2, 0));
    EXPECT_EQ(shape.GetPointList()[2]->GetPosition(), vec2(5, 0));
    ASSERT_EQ(shape.GetLineList().Size(), 2u);
    EXPECT_EQ(shape.GetLineList()[0]->GetKind(), Line::QUADRATIC_CURVE);
    EXPECT_EQ(shape.GetLineList()[0]->GetGid(), 10);
    EXPECT_EQ(shape.GetLineList()[1]->GetKind(), 2);
    EXPECT_EQ(shape.GetLineList()[1]->GetGid(), 11);
    EXPECT_EQ(shape.GetLineList()[1]->GetControlPoints().Size(), 2u);
}

TEST(Shape2DConstruction, ImportWithMoreIdsThanLinesIsFatal)
{
    const std::vector<vec2> positions {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0}};
    EXPECT_FATAL_CHECK(Shape2D(positions, {0, 1, 0, 2, 2, 0}, nullptr, false, false, {10, 11, 12}));
}

TEST(Shape2DConstruction, ImportCurveEndingOnACurvePointKeepsThatPoint)
{
    // Out of the callers' rules: a kind-2 run ended by a kind-1 point.
    Shape2D shape({{0, 0}, {1, 1}, {2, 1}, {3, 0}}, {0, 2, 1, 0}, nullptr, false, false, {1, 2});
    for (const Line* line : shape.GetLineList()) {
        EXPECT_NE(shape.GetPointList().IndexOf(line->GetStart()), -1);
        EXPECT_NE(shape.GetPointList().IndexOf(line->GetEnd()), -1);
    }
}

TEST(Shape2DConstruction, MirrorAcrossTheYAxisNegatesX)
{
    Shape2D square;
    square.BuildCurvedOutline({{1, 0}, {3, 0}, {3, 2}, {1, 2}}, {0, 0, 0, 0}, nullptr, nullptr, true, true);
    square.SetColor(vec3(0.1f, 0.2f, 0.3f));
    square.GetLineList()[1]->SetRubberBand(true);
    square.GetLineList()[1]->SetRubberBandRatio(0.6f);
    Shape2D mirror(square, vec2(0, -5), vec2(0, 5), nullptr);
    ExpectPublished(mirror);
    const std::vector<vec2> expected {{-1, 0}, {-3, 0}, {-3, 2}, {-1, 2}};
    ASSERT_EQ(mirror.GetPointList().Size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(mirror.GetPointList()[i]->GetPosition().x, expected[i].x, 1e-5f);
        EXPECT_NEAR(mirror.GetPointList()[i]->GetPosition().y, expected[i].y, 1e-5f);
    }
    EXPECT_EQ(mirror.GetLineList().Size(), 4u);
    EXPECT_TRUE(mirror.IsHole());
    EXPECT_EQ(mirror.GetColor(), vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(mirror.GetLineList()[1]->IsRubberBand());
    EXPECT_EQ(mirror.GetLineList()[1]->GetRubberBandRatio(), 0.6f);
}

TEST(Shape2DConstruction, DrawingRecordBuildsItsLines)
{
    Tandrel::DrawnOutlineRecord record;
    record.closed = true;
    record.points = {{0, 0}, {10, 0}, {10, 10}};
    record.lines = {{0, {}}, {2, {{12, 3}, {12, 7}}}, {0, {}}};
    Shape2D shape(record, nullptr, nullptr);
    ExpectPublished(shape);
    EXPECT_TRUE(shape.GetModeFlag());
    ASSERT_EQ(shape.GetLineList().Size(), 3u);
    EXPECT_EQ(shape.GetLineList()[1]->GetKind(), 2);
    EXPECT_EQ(shape.GetLineList()[1]->GetControlPoints().Size(), 2u);
    EXPECT_EQ(shape.GetLineList()[2]->GetEnd(), shape.GetPointList()[0]);
    // Without a parent the positions stay as drawn.
    EXPECT_EQ(shape.GetPointList()[1]->GetPosition(), vec2(10, 0));

    record.closed = false;
    record.lines[0].kind = -1;
    Shape2D open(record, nullptr, nullptr);
    ASSERT_EQ(open.GetLineList().Size(), 1u);
    EXPECT_EQ(open.GetLineList()[0]->GetEnd(), open.GetPointList()[2]);
}

TEST(Shape2DConstruction, BuildingAgainReplacesTheOutline)
{
    Shape2D shape({{0, 0}, {1, 0}, {1, 1}}, nullptr, nullptr, true, false);
    shape.BuildImportedOutline({{0, 0}, {4, 0}}, {0, 0}, nullptr, false, false, {7}, true);
    EXPECT_EQ(shape.GetPointList().Size(), 2u);
    EXPECT_EQ(shape.GetLineList().Size(), 1u);
}

} // namespace
