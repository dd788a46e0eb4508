/*
 * Checks how curved lines are turned into sample points and how lengths along them are normalised
 * to the range 0 to 1. A line samples itself on construction from its end points, control points
 * and kind; after a later change the tests call the update methods themselves. The sample
 * parameters are derived from the stored samples, so samples must be in place first, while the arc
 * lengths of particles depend on the particle path and the positions passed in. Much of the input
 * is degenerate on purpose: coincident points, NaN, huge values and zero lengths must give
 * bounded, finite results or none.
 */
#include "PatternEditor/Lines/Line.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::CubicSampleCount;
using Tandrel::Line;
using Tandrel::Point;

namespace {

// Angles run counterclockwise from the positive x axis, so OnCircle(10, 45) is about (7.07, 7.07).
vec2 OnCircle(float radius, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    return vec2(radius * std::cos(a), radius * std::sin(a));
}

void ExpectFiniteSamples(const Line& line)
{
    for (const Point& sample : line.GetSamples()) {
        EXPECT_TRUE(std::isfinite(sample.GetPosition().x));
        EXPECT_TRUE(std::isfinite(sample.GetPosition().y));
    }
}

} // namespace

TEST(CubicSampleCount, FollowsLengthAndCurvature)
{
    struct Case {
        const char* name;
        vec2 p0, p1, p2, p3;
        unsigned expected;
    };
    // The count stays between 2 and 30. The straight cases fit one sample per 50 units: 1000 gives
    // 20, 2000 would give 40 and is capped at 30, and 70 is raised to 2. Bending adds samples, so
    // a quarter circle of radius 5 already needs 9. In the first case the ends are just 0.5 apart,
    // which gives 2 although the polyline is about 1000 long.
    const Case cases[] = {
        {"ends closer than 1 with a long polyline", {0, 0}, {500, 0}, {500, 0.5f}, {0, 0.5f}, 2},
        {"straight, length 70", {0, 0}, {20, 0}, {45, 0}, {70, 0}, 2},
        {"straight, length 1000", {0, 0}, {300, 0}, {600, 0}, {1000, 0}, 20},
        {"straight, length 2000", {0, 0}, {700, 0}, {1400, 0}, {2000, 0}, 30},
        {"quarter circle of radius 5", OnCircle(5, 0), OnCircle(5, 30), OnCircle(5, 60), OnCircle(5, 90), 9},
        {"quarter circle of radius 10", OnCircle(10, 0), OnCircle(10, 30), OnCircle(10, 60), OnCircle(10, 90), 18},
        {"quarter circle of radius 100", OnCircle(100, 0), OnCircle(100, 30), OnCircle(100, 60), OnCircle(100, 90), 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CubicSampleCount(c.p0, c.p1, c.p2, c.p3), c.expected) << c.name;
}

TEST(LineSamples, QuadraticRunsFromStartToEnd)
{
    // The line is given the addresses of these points, so they are declared before it and outlive
    // it. Ends 0.5 apart give just the two end samples.
    Point s(vec2(0, 0), false), e(vec2(0.5f, 0), false);
    Line tiny(&s, &e, {vec2(0.25f, 0.1f)}, Line::QUADRATIC_CURVE, false, 0);
    ASSERT_EQ(tiny.GetSamples().size(), 2u);

    Point far(vec2(100, 0), false);
    Line curve(&s, &far, {vec2(50, 60)}, Line::QUADRATIC_CURVE, false, 0);
    ASSERT_GE(curve.GetSamples().size(), 2u);
    EXPECT_EQ(curve.GetSamples().front().GetPosition(), s.GetPosition());
    EXPECT_EQ(curve.GetSamples().back().GetPosition(), far.GetPosition());
}

TEST(LineSamples, CurvesWithoutTwoDistinctSpansHaveNoSamples)
{
    Point s(vec2(0, 0), false), e(vec2(100, 0), false);
    // The control point coincides with the end, leaving two distinct positions and so a single
    // span, which is too few for a spline.
    Line spline(&s, &e, {vec2(100, 0)}, Line::CUBIC_CURVE, false, 0);
    EXPECT_TRUE(spline.GetSamples().empty());
    EXPECT_TRUE(spline.GetSampleParameters().empty());

    // Built as a straight line and then switched, so it has no control points at all; even one
    // Bezier piece needs 3 * 1 - 1 = 2.
    Line bezier(&s, &e, false, 0);
    bezier.SetKind(Line::CUBIC_BEZIER);
    bezier.UpdateSamples();
    EXPECT_TRUE(bezier.GetSamples().empty());
}

TEST(LineSamples, SplineThroughCoincidentPointsStaysFinite)
{
    Point s(vec2(0, 0), false), e(vec2(100, 0), false);
    // The repeated control point makes a span of zero length, which must not lead to a division by
    // zero and NaN samples.
    Line line(&s, &e, {vec2(50, 20), vec2(50, 20), vec2(75, 10)}, Line::CUBIC_CURVE, false, 0);
    ASSERT_GE(line.GetSamples().size(), 3u);
    ExpectFiniteSamples(line);
    EXPECT_EQ(line.GetSamples().back().GetPosition(), e.GetPosition());
}

TEST(LineSamples, SplinePassesThroughItsPoints)
{
    Point s(vec2(0, 0), false), e(vec2(100, 0), false);
    Line line(&s, &e, {vec2(30, 20), vec2(70, -15)}, Line::CUBIC_CURVE, false, 0);
    const auto& samples = line.GetSamples();
    // Compares with a tolerance because the samples at the control points are computed and may
    // differ by rounding.
    const auto contains = [&](const vec2& p) {
        for (const Point& sample : samples) {
            if ((sample.GetPosition() - p).Length() < 1e-3f)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(contains(vec2(30, 20)));
    EXPECT_TRUE(contains(vec2(70, -15)));
    EXPECT_EQ(samples.front().GetPosition(), s.GetPosition());
}

TEST(LineSamples, BezierChainHitsPieceEnds)
{
    Point s(vec2(0, 0), false), e(vec2(60, 0), false);
    // Two pieces: 3 * 2 - 1 = 5 control points, the third joins them.
    Line line(
        &s, &e, {vec2(10, 20), vec2(20, 20), vec2(30, 0), vec2(40, -20), vec2(50, -20)}, Line::CUBIC_BEZIER, false, 0);
    const auto& samples = line.GetSamples();
    ASSERT_GE(samples.size(), 3u);
    EXPECT_EQ(samples.front().GetPosition(), s.GetPosition());
    EXPECT_NEAR(samples.back().GetPosition().x, 60.0f, 1e-4f);
    bool hitsJoin = false;
    for (const Point& sample : samples)
        hitsJoin = hitsJoin || (sample.GetPosition() - vec2(30, 0)).Length() < 1e-4f;
    EXPECT_TRUE(hitsJoin);
}

TEST(LineSamples, QuarterArcOfRadius10HasEightSamplesOnTheCircle)
{
    Point s(vec2(10, 0), false), e(vec2(0, 10), false);
    Line arc(&s, &e, {OnCircle(10, 45)}, Line::CIRCULAR_ARC, false, 0);
    const auto& samples = arc.GetSamples();
    ASSERT_EQ(samples.size(), 8u);
    for (const Point& sample : samples)
        EXPECT_NEAR(sample.GetPosition().Length(), 10.0f, 1e-4f);
    // Eight samples make seven equal steps of 90 / 7, about 12.86 degrees, so the second one lies
    // at a height of about 2.22.
    EXPECT_NEAR(samples[1].GetPosition().y, 10.0f * std::sin(90.0f / 7.0f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_EQ(samples.back().GetPosition(), e.GetPosition());

    Point cw(vec2(0, 10), false), cwEnd(vec2(10, 0), false);
    Line clockwise(&cw, &cwEnd, {OnCircle(10, 45)}, Line::CIRCULAR_ARC, false, 0);
    ASSERT_EQ(clockwise.GetSamples().size(), 8u);
    // From (0, 10) the short way through the control point goes towards positive x. A negative x
    // would mean that the arc runs the long way round and misses its control point.
    EXPECT_GT(clockwise.GetSamples()[1].GetPosition().x, 0.0f);
}

TEST(LineSamples, CountsStayBoundedForNonFiniteAndHugeCurves)
{
    const float nan = std::nanf("");
    // A non-finite piece is sampled by its ends alone.
    EXPECT_EQ(CubicSampleCount({0, 0}, {nan, 0}, {nan, 0}, {10, 0}), 2u);
    // Squaring 1e30 overflows a float, so the measured lengths may become infinite. The limit has
    // to be applied before such a value is converted to an integer count.
    EXPECT_EQ(CubicSampleCount({0, 0}, {1e30f, 0}, {-1e30f, 0}, {1e38f, 1e38f}), 30u);

    Point s(vec2(0, 0), false), e(vec2(100, 0), false);
    // Nearly collinear: a radius of about 1e8 and an arc the long way round.
    Line huge(&s, &e, {vec2(150, 0.0001f)}, Line::CIRCULAR_ARC, false, 0);
    EXPECT_EQ(huge.GetSamples().size(), 5001u) << "5000 samples at most, then the end";
    EXPECT_EQ(huge.GetSamples().back().GetPosition(), e.GetPosition());
    ExpectFiniteSamples(huge);

    Line notFinite(&s, &e, {vec2(nan, 50)}, Line::CIRCULAR_ARC, false, 0);
    EXPECT_TRUE(notFinite.GetSamples().empty());
}

TEST(LineSamples, ArcWithItsControlPointOnTheChordKeepsItsSamples)
{
    Point s(vec2(10, 0), false), e(vec2(0, 10), false);
    Line arc(&s, &e, {OnCircle(10, 45)}, Line::CIRCULAR_ARC, false, 0);
    const std::size_t before = arc.GetSamples().size();
    // (5, 5) is the middle of the chord, and no circle passes through three points on one line.
    // The update then leaves the earlier eight samples in place instead of clearing them.
    arc.GetControlPoints()[0]->SetPosition(vec2(5, 5));
    arc.UpdateSamples();
    EXPECT_EQ(arc.GetSamples().size(), before);
}

TEST(LineSampleParameters, RunFromZeroToOneByWorldLength)
{
    Point s(vec2(0, 0), false), e(vec2(100, 0), false);
    Line straight(&s, &e, false, 0);
    straight.UpdateSampleParameters(mat3::Identity());
    EXPECT_TRUE(straight.GetSampleParameters().empty());

    Line two(&s, &e, false, 0);
    two.SetKind(Line::CUBIC_CURVE);
    // The samples are set by hand so that the expected parameters do not depend on the sampler.
    // With the identity matrix, world lengths equal pattern lengths.
    two.GetSamples() = {Point(vec2(0, 0), false), Point(vec2(100, 0), false)};
    two.UpdateSampleParameters(mat3::Identity());
    EXPECT_EQ(two.GetSampleParameters(), (std::vector<float> {0.0f, 1.0f}));

    Line degenerate(&s, &s, false, 0);
    degenerate.SetKind(Line::CUBIC_CURVE);
    degenerate.GetSamples() = {Point(vec2(0, 0), false), Point(vec2(0, 0), false), Point(vec2(0, 0), false)};
    degenerate.UpdateSampleParameters(mat3::Identity());
    // The total length is zero, so the parameters are spread evenly by index, giving 0, 1/2 and 1
    // for three samples.
    EXPECT_EQ(degenerate.GetSampleParameters(), (std::vector<float> {0.0f, 0.5f, 1.0f}));
}

TEST(LineParticleArcLengths, NormalisedAndSafeOnBadInput)
{
    Point s(vec2(0, 0), false), e(vec2(100, 0), false);
    Line line(&s, &e, false, 0);
    // The steps between neighbouring positions measure 3, 4 and 0. The path {0, 1, 2} is therefore
    // 7 long, and its middle particle lies at 3/7.
    const std::vector<vec3> positions = {vec3(0, 0, 0), vec3(3, 0, 0), vec3(3, 4, 0), vec3(3, 4, 0)};
    const std::vector<std::uint32_t> remap = {0, 1, 2, 3};

    // A path with a single particle has no length to divide by and yields just 0.
    line.GetParticlePath() = {2};
    line.UpdateParticleArcLengths(positions, remap);
    EXPECT_EQ(line.GetParticleArcLengths(), (std::vector<float> {0.0f}));

    line.GetParticlePath() = {0, 1, 2};
    line.UpdateParticleArcLengths(positions, remap);
    EXPECT_EQ(line.GetParticleArcLengths(), (std::vector<float> {0.0f, 3.0f / 7.0f, 1.0f}));

    // An index outside the remapping (from a damaged file) adds no length.
    line.GetParticlePath() = {0, 99, 1};
    line.UpdateParticleArcLengths(positions, remap);
    EXPECT_EQ(line.GetParticleArcLengths(), (std::vector<float> {0.0f, 0.0f, 1.0f}));

    // All particles on one spot: no division by a zero total.
    line.GetParticlePath() = {2, 3};
    line.UpdateParticleArcLengths(positions, remap);
    EXPECT_EQ(line.GetParticleArcLengths(), (std::vector<float> {0.0f, 1.0f}));
}
