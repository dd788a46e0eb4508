#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/VirtualSeamPointPair.h"

#include <gtest/gtest.h>

using Tandrel::IntersectLines;
using Tandrel::Line;
using Tandrel::LineList;
using Tandrel::Point;
using Tandrel::VirtualSeamPoint;
using Tandrel::VirtualSeamPointPair;

namespace {

const mat3 IDENTITY = mat3::Identity();

// A curve line with its parameters up to date.
std::unique_ptr<Line> Curve(Point* s, Point* e, std::vector<vec2> controls, std::int32_t kind)
{
    auto line = std::make_unique<Line>(s, e, controls, kind, false, 0);
    line->UpdateSampleParameters(IDENTITY);
    return line;
}

} // namespace

TEST(IntersectLines, SharedCornersNeverCountButTouchesAndCrossingsDo)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false);
    Line ab(&a, &b, false, 0);
    Line overlapping(&b, &a, false, 0); // same chord, shared ends
    EXPECT_FALSE(IntersectLines(ab, overlapping, IDENTITY, IDENTITY));

    Point e(vec2(50, -50), false), f(vec2(50, 50), false);
    Line crossing(&e, &f, false, 0);
    EXPECT_TRUE(IntersectLines(ab, crossing, IDENTITY, IDENTITY));
    mat3 moved = IDENTITY;
    moved[7] = 100.0f; // lift the crossing line clear of ab
    EXPECT_FALSE(IntersectLines(ab, crossing, IDENTITY, moved));

    // A spline through a point of ab (not a shared end) touches it.
    Point g(vec2(20, 30), false), h(vec2(80, 30), false);
    auto touching = Curve(&g, &h, {vec2(50, 0)}, Line::CUBIC_CURVE);
    EXPECT_TRUE(IntersectLines(ab, *touching, IDENTITY, IDENTITY));
    EXPECT_TRUE(IntersectLines(*touching, ab, IDENTITY, IDENTITY));
}

TEST(IntersectLines, ShallowSideProductsAreNotACrossing)
{
    Point a(vec2(0, 0), false), b(vec2(1, 0), false);
    Point c(vec2(0.5f, -0.002f), false), d(vec2(0.5f, 0.002f), false);
    Line ab(&a, &b, false, 0);
    Line cd(&c, &d, false, 0);
    EXPECT_FALSE(IntersectLines(ab, cd, IDENTITY, IDENTITY));
}

TEST(IntersectLines, CurveSkipsOnlyThePieceAtTheSharedEnd)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false), top(vec2(0, 100), false);
    auto bulge = Curve(&a, &b, {vec2(50, 80)}, Line::QUADRATIC_CURVE);
    Line side(&a, &top, false, 0);
    EXPECT_FALSE(IntersectLines(*bulge, side, IDENTITY, IDENTITY));
    Point low(vec2(10, 20), false), high(vec2(90, 20), false);
    Line chord(&low, &high, false, 0);
    EXPECT_TRUE(IntersectLines(*bulge, chord, IDENTITY, IDENTITY));
}

TEST(LineQueries, NearestPointClampsToTheEnds)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false);
    Line line(&a, &b, false, 0);
    vec2 nearest;
    float t = -1.0f;
    line.NearestPoint(vec2(150, 10), nearest, t);
    EXPECT_EQ(nearest, vec2(100, 0));
    EXPECT_EQ(t, 1.0f);

    auto curve = Curve(&a, &b, {vec2(50, 50)}, Line::QUADRATIC_CURVE);
    curve->NearestPoint(vec2(50, 100), nearest, t);
    EXPECT_NEAR(nearest.x, 50.0f, 0.5f);
    EXPECT_NEAR(nearest.y, 25.0f, 0.5f);
    EXPECT_NEAR(t, 0.5f, 0.01f);
}

TEST(LineQueries, NearestLineAndControlPointPreferTheFirstOnTies)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false), c(vec2(100, 100), false);
    LineList lines(true);
    lines.PushBack(new Line(&a, &b, false, 0));
    lines.PushBack(new Line(&b, &c, {vec2(120, 50)}, Line::QUADRATIC_CURVE, false, 0));
    lines.PushBack(new Line(&c, &a, {vec2(20, 80), vec2(10, 40)}, Line::CUBIC_CURVE, false, 0));
    lines.UpdateParameters(IDENTITY);
    vec2 nearest;
    float t = 0.0f;
    EXPECT_EQ(lines.NearestLine(vec2(100, -10), nearest, t), lines[0]);
    lines[2]->SetControlPointHovered(true);
    EXPECT_EQ(lines.NearestControlPoint(vec2(15, 60)), lines[2]);
    EXPECT_FALSE(lines[2]->IsControlPointHovered());
    EXPECT_EQ(lines.NearestControlPoint(vec2(110, 50)), lines[1]);
}

TEST(LineQueries, LengthFollowsTheTransform)
{
    Point a(vec2(0, 0), false), b(vec2(30, 40), false);
    Line line(&a, &b, false, 0);
    mat3 translate = IDENTITY;
    translate[6] = 7.0f;
    translate[7] = -3.0f;
    mat3 scale = IDENTITY;
    scale[0] = 2.0f;
    scale[4] = 2.0f;
    EXPECT_FLOAT_EQ(line.LengthTransformed(translate), 50.0f);
    EXPECT_FLOAT_EQ(line.LengthTransformed(scale), 100.0f);
    auto curve = Curve(&a, &b, {vec2(0, 40)}, Line::QUADRATIC_CURVE);
    EXPECT_NEAR(curve->LengthTransformed(scale), 2.0f * curve->LengthTransformed(IDENTITY), 1e-3f);
}

TEST(LineQueries, NearlyStraightAndCrossings)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false);
    auto flat = Curve(&a, &b, {vec2(50, 0.1f)}, Line::QUADRATIC_CURVE);
    auto bulge = Curve(&a, &b, {vec2(50, 50)}, Line::QUADRATIC_CURVE);
    EXPECT_TRUE(flat->IsNearlyStraight());
    EXPECT_FALSE(bulge->IsNearlyStraight());
    // The bulge crosses the ray left of (200, 10) twice, the chord never.
    EXPECT_EQ(bulge->CountCrossings(vec2(200, 10)), 2u);
    EXPECT_EQ(Line(&a, &b, false, 0).CountCrossings(vec2(200, 10)), 0u);
    Point top(vec2(0, 100), false);
    EXPECT_EQ(Line(&a, &top, false, 0).CountCrossings(vec2(10, 50)), 1u);
}

TEST(LineQueries, BoundsCoverEndsAndControlPointsOrTheGivenPoints)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false);
    Line line(&a, &b, {vec2(50, 60)}, Line::QUADRATIC_CURVE, false, 0);
    vec2 lo, hi;
    line.GetBounds(lo, hi, IDENTITY, vec2(0, 0), vec2(0, 0), false, false);
    EXPECT_EQ(lo, vec2(0, 0));
    EXPECT_EQ(hi, vec2(100, 60));
    line.GetBounds(lo, hi, IDENTITY, vec2(10, 5), vec2(3, 8), true, true);
    EXPECT_EQ(lo, vec2(3, 5));
    EXPECT_EQ(hi, vec2(10, 8));
}

TEST(LineQueries, SeamLinksMatchByLineAndParameter)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false), c(vec2(0, 100), false);
    Line mine(&a, &b, false, 0);
    Line other(&a, &c, false, 0);
    Line third(&b, &c, false, 0);
    EXPECT_TRUE(mine.SharesEndPoint(other));
    EXPECT_FALSE(mine.SharesEndPoint(mine));

    VirtualSeamPointPair stored(VirtualSeamPoint(nullptr, &mine, 0.25f), VirtualSeamPoint(nullptr, &other, 0.5f));
    mine.GetSeamLinks().push_back(&stored);
    const VirtualSeamPointPair named(VirtualSeamPoint(nullptr, &mine, 0.25f), VirtualSeamPoint(nullptr, &other, 0.9f));
    const VirtualSeamPointPair crosswise(
        VirtualSeamPoint(nullptr, &other, 0.5f), VirtualSeamPoint(nullptr, &mine, 0.1f));
    const VirtualSeamPointPair elsewhere(
        VirtualSeamPoint(nullptr, &mine, 0.25f), VirtualSeamPoint(nullptr, &third, 0.5f));
    const VirtualSeamPointPair moved(VirtualSeamPoint(nullptr, &mine, 0.3f), VirtualSeamPoint(nullptr, &other, 0.6f));
    EXPECT_TRUE(mine.IsLinkedTo(named));
    EXPECT_TRUE(mine.IsLinkedTo(crosswise));
    EXPECT_FALSE(mine.IsLinkedTo(elsewhere));
    EXPECT_FALSE(mine.IsLinkedTo(moved));
    EXPECT_TRUE(Tandrel::CompareSeamLinkParameter(&moved, &stored) == false);
    EXPECT_TRUE(Tandrel::CompareSeamLinkParameter(&stored, &moved));
}

TEST(LineQueries, CurvePointInsertIndexFollowsTheControlPoints)
{
    Point a(vec2(0, 0), false), b(vec2(100, 0), false);
    auto line = Curve(&a, &b, {vec2(30, 20), vec2(70, 20)}, Line::CUBIC_CURVE);
    int index = -1;
    line->FindCurvePointInsertIndex(vec2(10, 8), index);
    EXPECT_EQ(index, 0);
    line->FindCurvePointInsertIndex(vec2(50, 25), index);
    EXPECT_EQ(index, 1);
    line->FindCurvePointInsertIndex(vec2(90, 8), index);
    EXPECT_EQ(index, 2);
    auto quadratic = Curve(&a, &b, {vec2(50, 50)}, Line::QUADRATIC_CURVE);
    index = 7;
    quadratic->FindCurvePointInsertIndex(vec2(50, 25), index);
    EXPECT_EQ(index, 7);
}
