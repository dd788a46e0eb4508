/*
 * Pins down the plane and space geometry functions with small inputs whose results can be worked
 * out by hand. Most tests run a table of cases, where the edge cases matter more than the ordinary
 * ones: ends that touch, repeated points, parallel lines and values just on either side of a
 * tolerance. Several functions return whether a result exists and write it to an output argument,
 * so the tests also fix what that argument holds after a false return.
 */
#include "Common/GeometricTests.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace Tandrel;

namespace {

constexpr float ROUNDING = 1e-5f;
constexpr float SQRT2 = 1.4142135f;

void ExpectNear(const vec2& actual, const vec2& expected, float tolerance = ROUNDING)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectNear(const vec3& actual, const vec3& expected, float tolerance = ROUNDING)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// An edge counts when one end is above q's height, the other is at or below it, and the crossing
// lies strictly left of q. Treating a level end as below keeps a corner shared by two edges from
// being counted twice. The slanted edge from (0, 0) to (4, 2) reaches height 1 at x = 2, so it
// counts for q.x = 3 but not for q.x = 1.
TEST(GeometricTests, EdgeCrossesLeftRayCountsEndsAtQueryHeightAsBelow)
{
    struct Case {
        vec2 a, b, q;
        bool crosses;
    };
    const Case cases[] = {
        {{0, 1}, {2, 1}, {5, 1}, false}, // horizontal, at q's height
        {{0, 3}, {2, 3}, {5, 1}, false}, // horizontal, above
        {{0, 0}, {0, 2}, {1, 1}, true},
        {{0, 2}, {0, 0}, {1, 1}, true},
        {{0, 0}, {0, 2}, {-1, 1}, false},
        {{0, 0}, {0, 2}, {1, 0}, true}, // lower end at q's height counts as below
        {{0, 0}, {0, 2}, {1, 2}, false}, // both ends at or below
        {{0, 0}, {0, 2}, {0, 1}, false}, // crossing exactly at q.x
        {{0, 0}, {4, 2}, {3, 1}, true},
        {{0, 0}, {4, 2}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EdgeCrossesLeftRay(c.a, c.b, c.q), c.crosses)
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y << " q " << c.q.x << "," << c.q.y;
    }

    // Toggling over a square's edges gives the even-odd inside test.
    const vec2 square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    auto inside = [&](const vec2& q) {
        bool result = false;
        for (int i = 0; i < 4; ++i) {
            // The modulo joins the last corner to the first. For (1, 1) just the edge at x = 0
            // toggles, giving inside; for (3, 1) the edges at x = 2 and x = 0 both toggle and
            // cancel out.
            if (EdgeCrossesLeftRay(square[i], square[(i + 1) % 4], q)) {
                result = !result;
            }
        }
        return result;
    };
    EXPECT_TRUE(inside(vec2(1, 1)));
    EXPECT_FALSE(inside(vec2(3, 1)));
    EXPECT_FALSE(inside(vec2(-1, 1)));
}

TEST(GeometricTests, ClosestPointOnSegmentClampsAndHandlesDegenerateSegment)
{
    struct Case {
        vec2 a, b, p, closest;
        float t;
    };
    // t is the position along the segment, held to 0..1: for p.x = 1 on a length of 4 it is 0.25.
    // In the degenerate cases t is p.x - a.x after clamping, so p.x = 0 gives -1 and then 0, while
    // the closest point stays at a.
    const Case cases[] = {
        {{0, 0}, {4, 0}, {1, 3}, {1, 0}, 0.25f},
        {{0, 0}, {4, 0}, {-1, 1}, {0, 0}, 0},
        {{0, 0}, {4, 0}, {5, 1}, {4, 0}, 1},
        // a = b: the direction falls back to (1, 0).
        {{1, 1}, {1, 1}, {0, 5}, {1, 1}, 0},
        {{1, 1}, {1, 1}, {2, 5}, {1, 1}, 1},
        {{1, 1}, {1, 1}, {1, 5}, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        vec2 closest;
        // Starts outside 0..1, so a t that was never written fails the comparison.
        float t = -1;
        ClosestPointOnSegment2D(closest, c.a, c.b, c.p, t);
        ExpectNear(closest, c.closest);
        EXPECT_EQ(t, c.t) << "p " << c.p.x << "," << c.p.y;
    }
    // The nearest point is the end (4, 0), which is 1 across and 3 down from (5, 3).
    EXPECT_NEAR(DistancePointSegment2D(vec2(0, 0), vec2(4, 0), vec2(5, 3)), std::sqrt(10.0f), ROUNDING);
}

TEST(GeometricTests, ProjectPointOnLineNormalisesDirection)
{
    // The second argument is a direction, not a second point. Used at its length of 2.83 without
    // normalising, (2, 2) would send the result to (9, 9) instead of (2, 2).
    ExpectNear(ProjectPointOnLine2D(vec2(1, 1), vec2(2, 2), vec2(3, 1)), vec2(2, 2));
    vec2 projected;
    // A zero direction falls back to (1, 0), so just the x of the point is kept.
    ProjectPointOnLine2D(projected, vec2(1, 1), vec2(0, 0), vec2(3, 5));
    ExpectNear(projected, vec2(3, 1));
}

TEST(GeometricTests, DistanceSegmentSegmentUsesEndpointsOnly)
{
    // These diagonals cross, yet the result is not 0: it is the smallest distance from an end of
    // one segment to the other segment, here from a corner to the opposite diagonal. A caller that
    // needs 0 for crossing segments has to test for the crossing first.
    EXPECT_NEAR(DistanceSegmentSegment2D(vec2(0, 0), vec2(1, 1), vec2(0, 1), vec2(1, 0)), SQRT2 / 2, ROUNDING);
    EXPECT_NEAR(DistanceSegmentSegment2D(vec2(0, 0), vec2(1, 0), vec2(0.5f, 2), vec2(3, 2)), 2, ROUNDING);
    EXPECT_EQ(Distance2D(vec2(1, 1), vec2(4, 5)), 5.0f);
}

TEST(GeometricTests, IntersectSegmentsTolerancesAndLineThreshold)
{
    struct Case {
        vec2 a0, a1, b0, b1;
        bool segmentsMeet;
        bool linesMeet;
        vec2 point;
    };
    // The segment test lets a parameter fall slightly outside 0..1: -5e-6 still meets, -1e-4 does
    // not. The line test ignores the range but demands a larger cross product of the directions,
    // so in the last case the segments meet while their lines count as parallel.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, {1, 1}},
        {{0, 0}, {1, 0}, {1, -1}, {1, 1}, true, true, {1, 0}}, // touching at an end
        {{0, 0}, {1, 0}, {-5e-6f, -1}, {-5e-6f, 1}, true, true, {-5e-6f, 0}},
        {{0, 0}, {1, 0}, {-1e-4f, -1}, {-1e-4f, 1}, false, true, {-1e-4f, 0}},
        {{0, 0}, {1, 0}, {3, -1}, {3, 1}, false, true, {3, 0}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, {0, 0}}, // parallel
        {{0, 0}, {0, 0}, {0, -1}, {0, 1}, false, false, {0, 0}}, // degenerate
        // Unit-length segments whose direction cross product is 5e-4.
        {{0, 0}, {1, 0}, {0, -2.5e-4f}, {0.999999875f, 2.5e-4f}, true, false, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        vec2 point(0, 0);
        EXPECT_EQ(IntersectSegments2D(c.a0, c.a1, c.b0, c.b1, point), c.segmentsMeet) << c.b0.x << "," << c.b0.y;
        if (c.segmentsMeet) {
            ExpectNear(point, c.point, 1e-4f);
        }
        vec2 linePoint(0, 0);
        EXPECT_EQ(IntersectLines2D(c.a0, c.a1, c.b0, c.b1, linePoint), c.linesMeet) << c.b0.x << "," << c.b0.y;
        if (c.linesMeet) {
            ExpectNear(linePoint, c.point, 1e-4f);
        }
    }
}

TEST(GeometricTests, IntersectSegmentParamsWritesParamsEvenWhenOutOfRange)
{
    float s = 0;
    float t = 0;
    EXPECT_TRUE(IntersectSegmentParams2D(vec2(0, 0), vec2(4, 0), vec2(1, -1), vec2(1, 3), s, t));
    EXPECT_NEAR(s, 0.25f, ROUNDING);
    EXPECT_NEAR(t, 0.25f, ROUNDING);

    // The parameters are written although the result is false: s = 3 says that the crossing lies
    // three lengths along the first segment. A caller may read them, but must not take them as a
    // sign of a hit.
    EXPECT_FALSE(IntersectSegmentParams2D(vec2(0, 0), vec2(1, 0), vec2(3, -1), vec2(3, 1), s, t));
    EXPECT_NEAR(s, 3, ROUNDING);
    EXPECT_NEAR(t, 0.5f, ROUNDING);
}

TEST(GeometricTests, SignedCurvatureSignFollowsTurn)
{
    struct Case {
        vec2 p0, p1, p2;
        float curvature;
    };
    // The value is 1 / radius of the circle through the three points, positive for a left turn.
    // (0, 0), (1, 0), (1, 1) lie on a circle of radius 0.707, hence 1.414. The slight turn would
    // measure about 1e-4, which is above ROUNDING, so its 0 is a real cut-off and not a rounded
    // value.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {2, 0}, 0}, // collinear
        {{0, 0}, {1, 0}, {2, 1e-4f}, 0}, // turn too slight for the bisectors
        {{0, 0}, {0, 0}, {1, 1}, 0}, // repeated point
        {{0, 0}, {1, 0}, {1, 1}, SQRT2}, {{0, 0}, {1, 0}, {1, -1}, -SQRT2},
        {{2, 0}, {0, 2}, {-2, 0}, 0.5f}, // on the circle of radius 2
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SignedCurvature2D(c.p0, c.p1, c.p2), c.curvature, ROUNDING) << c.p2.x << "," << c.p2.y;
    }
}

TEST(GeometricTests, Barycentric2DHasNoInsideTest)
{
    const vec2 a(0, 0);
    const vec2 b(2, 0);
    const vec2 c(0, 2);
    vec3 weights;
    ASSERT_TRUE(Barycentric2D(a, b, c, vec2(0.5f, 0.5f), weights));
    ExpectNear(weights, vec3(0.5f, 0.25f, 0.25f));
    // A point outside still returns true, with a negative weight for a; the caller has to check
    // the signs. The weights are in the order a, b, c and sum to 1.
    ASSERT_TRUE(Barycentric2D(a, b, c, vec2(3, 0), weights));
    ExpectNear(weights, vec3(-0.5f, 1.5f, 0));

    // Three points in a line or a repeated corner leave no area to divide by, and the result is
    // false.
    EXPECT_FALSE(Barycentric2D(a, vec2(1, 0), vec2(2, 0), vec2(1, 1), weights));
    EXPECT_FALSE(Barycentric2D(a, a, c, vec2(1, 1), weights));
}

TEST(GeometricTests, BarycentricInTriangle3DProjectsAndRejectsAnyNegativeWeight)
{
    const vec3 a(0, 0, 0);
    const vec3 b(1, 0, 0);
    const vec3 c(0, 1, 0);
    struct Case {
        vec3 p;
        bool inside;
        vec2 weights;
    };
    // The two weights belong to b and c; that of a is what remains to 1, so (0.6, 0.6) fails with
    // -0.2. Height above the plane is ignored, as z = 5 shows, but there is no tolerance at the
    // edges: -1e-6 is already outside.
    const Case cases[] = {
        {{0.25f, 0.25f, 5}, true, {0.25f, 0.25f}},
        {{0.5f, 0.5f, 0}, true, {0.5f, 0.5f}}, // on the hypotenuse
        {{-1e-6f, 0.5f, 0}, false, {}},
        {{0.5f, -1e-6f, 0}, false, {}},
        {{0.6f, 0.6f, 0}, false, {}},
    };
    for (const Case& cs : cases) {
        // The odd start value shows that a rejected point leaves the output untouched.
        vec2 weights(-7, -7);
        EXPECT_EQ(BarycentricInTriangle3D(a, b, c, cs.p, weights), cs.inside) << cs.p.x << "," << cs.p.y;
        if (cs.inside) {
            ExpectNear(weights, cs.weights);
        } else {
            EXPECT_EQ(weights, vec2(-7, -7));
        }
    }
    vec2 weights;
    EXPECT_FALSE(BarycentricInTriangle3D(a, b, vec3(2, 0, 0), vec3(0.5f, 0, 0), weights));
}

TEST(GeometricTests, ClosestLineParams3D)
{
    float params[2];
    // Each line is a point and a direction. The lines come closest at (2, 0, 0) and (2, 0, 1),
    // which is 2 steps along the first and -3 along the second.
    ClosestLineParams3D(vec3(0, 0, 0), vec3(1, 0, 0), vec3(2, 3, 1), vec3(0, 1, 0), params);
    EXPECT_NEAR(params[0], 2, ROUNDING);
    EXPECT_NEAR(params[1], -3, ROUNDING);

    // Opposite directions are parallel too: no single closest pair exists, and FLT_MAX in both
    // parameters marks that.
    ClosestLineParams3D(vec3(0, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0), vec3(-1, 0, 0), params);
    EXPECT_EQ(params[0], FLT_MAX);
    EXPECT_EQ(params[1], FLT_MAX);
}

TEST(GeometricTests, RayTriangleIntersectTolerances)
{
    const vec3 vertices[] = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, // unit right triangle in z = 0
        {0, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}, // normal 2.5e-3 long: too small
    };
    const unsigned int indices[] = {0, 1, 2, 3, 4, 5};
    struct Case {
        unsigned int triangle;
        vec3 origin, direction;
        bool hits;
        vec3 hit;
    };
    // hit is not a point: x and y are the weights of the second and third corner, and z is the
    // distance in lengths of the direction. From z = -2 with direction (0, 0, 2) the plane is
    // reached after 1 length. A weight may be slightly negative, so -5e-3 hits and -0.02 misses.
    const Case cases[] = {
        {0, {0.25f, 0.5f, 5}, {0, 0, -1}, true, {0.25f, 0.5f, 5}},
        {0, {0.25f, 0.5f, -2}, {0, 0, 2}, true, {0.25f, 0.5f, 1}},
        {0, {-5e-3f, 0.5f, 5}, {0, 0, -1}, true, {-5e-3f, 0.5f, 5}}, // weight of V1 -5e-3
        {0, {-0.02f, 0.5f, 5}, {0, 0, -1}, false, {}},
        {0, {0.55f, 0.5f, 5}, {0, 0, -1}, false, {}}, // wb + wc = 1.05
        {0, {0.25f, 0.5f, -5}, {0, 0, -1}, false, {}}, // behind the origin
        {0, {-1, 0.25f, 0}, {1, 0, 0}, false, {}}, // in the plane
        {1, {0.01f, 0.01f, 5}, {0, 0, -1}, false, {}},
    };
    for (const Case& c : cases) {
        vec3 hit(0, 0, 0);
        EXPECT_EQ(RayTriangleIntersect(vertices, indices, c.triangle, c.origin, c.direction, hit), c.hits)
            << c.origin.x << "," << c.origin.y << "," << c.origin.z;
        if (c.hits) {
            ExpectNear(hit, c.hit);
        }
    }
}
