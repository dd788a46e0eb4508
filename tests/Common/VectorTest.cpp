/*
 * Checks the vector, matrix and quaternion arithmetic, mostly by round trips and by comparison
 * with matrices built from a known angle and axis. Matrices are stored column by column: in a mat4
 * the translation is in elements 12 to 14 and the bottom row in 3, 7, 11 and 15, and points are
 * multiplied from the right. The ExpectNear helpers compare element by element within ROUNDING;
 * tests of thresholds and exact rules use EXPECT_EQ instead. Several tests first assert that their
 * input really reaches the edge they are about.
 */
#include "Common/Vector.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Tandrel;

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float ROUNDING = 1e-5f;

void ExpectNear(const mat4& actual, const mat4& expected, float tolerance = ROUNDING)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

void ExpectNear(const mat3& actual, const mat3& expected, float tolerance = ROUNDING)
{
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
    }
}

// Compares components, so q and -q differ here although they are the same rotation. Use it just
// where the sign is settled, and compare matrices elsewhere.
void ExpectNear(const quat& actual, const quat& expected, float tolerance = ROUNDING)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }
}

mat4 Translation(const vec3& t)
{
    mat4 m = mat4::Identity();
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

// Rotation about a unit axis followed by a translation.
mat4 Rigid(float angle, const vec3& axis, const vec3& t)
{
    mat4 m = Translation(t);
    // Replaces the upper 3x3 block and leaves the translation set before it.
    m.SetRotation(angle, axis);
    return m;
}

} // namespace

TEST(Vector, NormalizeThresholdIsInclusiveFor3DAndExclusiveFor2D)
{
    vec3 zero(0, 0, 0);
    EXPECT_EQ(zero.Normalize(), 0.0f);
    // A vector too short to normalise becomes the x axis, while the returned length still tells
    // that it was zero.
    EXPECT_EQ(zero, vec3(1, 0, 0));

    vec3 tiny3(0, 1e-5f, 0);
    // The test is worthless unless the length is exactly the threshold value, so that is asserted
    // first.
    ASSERT_EQ(tiny3.Length(), 1e-5f);
    EXPECT_EQ(tiny3.Normalize(), 1e-5f);
    EXPECT_EQ(tiny3, vec3(0, 1, 0));

    vec2 tiny2(0, 1e-5f);
    ASSERT_EQ(tiny2.Length(), 1e-5f);
    EXPECT_EQ(Normalize2D(tiny2), 1e-5f);
    // At the same length the 2D function falls back to the x axis, where the 3D one kept the
    // direction (0, 1, 0).
    EXPECT_EQ(tiny2, vec2(1, 0));

    vec2 v(3, 4);
    EXPECT_EQ(Normalize2D(v), 5.0f);
    EXPECT_NEAR(v.x, 0.6f, ROUNDING);
    EXPECT_NEAR(v.y, 0.8f, ROUNDING);
}

TEST(Vector, AngleDegreesCoversFullCircleFromZero)
{
    struct Case {
        float x, y, degrees;
    };
    // The last case lies about 0.000006 degrees below the x axis. Adding 360 to that rounds to
    // 360.0f in float, which is outside the range, so 0 is expected.
    const Case cases[] = {
        {1, 0, 0},
        {0, 1, 90},
        {-1, 0, 180},
        {0, -1, 270},
        {0, 0, 0},
        {1, 1, 45},
        {-2, 2, 135},
        {-1, -1, 225},
        {3, -3, 315},
        {1, -1e-7f, 0},
    };
    for (const Case& c : cases) {
        const float angle = AngleDegrees(c.x, c.y);
        EXPECT_NEAR(angle, c.degrees, 1e-4f) << c.x << ", " << c.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
}

TEST(Vector, TransformsOfPointsAndVectors)
{
    mat4 m = Rigid(HALF_PI, vec3(0, 0, 1), vec3(10, 20, 30));
    // The quarter turn takes (1, 0, 0) to (0, 1, 0) and the translation makes it (10, 21, 30). As
    // a vector, below, it is turned but not moved.
    const vec3 p = TransformPoint(m, vec3(1, 0, 0));
    EXPECT_NEAR(p.x, 10, ROUNDING);
    EXPECT_NEAR(p.y, 21, ROUNDING);
    EXPECT_NEAR(p.z, 30, ROUNDING);
    const vec3 v = TransformVector(m, vec3(1, 0, 0));
    EXPECT_NEAR(v.x, 0, ROUNDING);
    EXPECT_NEAR(v.y, 1, ROUNDING);
    EXPECT_NEAR(v.z, 0, ROUNDING);

    // With w = 0 the translation column drops out, as it does in TransformVector.
    const vec4 h = m * vec4(1, 0, 0, 0);
    EXPECT_NEAR(h.y, 1, ROUNDING);
    EXPECT_EQ(h.w, 0.0f);

    // Row 3 = (0, 0, 1, 0) makes w the point's z.
    mat4 projective = mat4::Identity();
    projective[11] = 1;
    projective[15] = 0;
    // Here z = 0 gives w = 0, and the point comes back undivided. In the next line w = 2, so (2,
    // 4, 2) becomes (1, 2, 1).
    EXPECT_EQ(TransformPointProjective(projective, vec3(2, 4, 0)), vec3(2, 4, 0));
    EXPECT_EQ(TransformPointProjective(projective, vec3(2, 4, 2)), vec3(1, 2, 1));
}

TEST(Vector, EqualityIsExactAndNaNIsUnequal)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    mat4 a = mat4::Identity();
    mat4 b = mat4::Identity();
    EXPECT_TRUE(a == b);
    b[14] = 1e-7f;
    EXPECT_FALSE(a == b);
    // Both matrices now hold the same NaN; a comparison of their bytes would call them equal.
    a[14] = nan;
    b[14] = nan;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    EXPECT_FALSE(vec4(1, 2, 3, 4) != vec4(1, 2, 3, 4));
    EXPECT_TRUE(vec4(1, 2, 3, 4) != vec4(1, 2, 3, 5));
    EXPECT_TRUE(vec4(nan, 2, 3, 4) != vec4(nan, 2, 3, 4));
}

TEST(Vector, FromMat3PlacesTheTransformOnTheXYPlane)
{
    EXPECT_EQ(mat4::FromMat3(mat3::Identity()), mat4::Identity());

    // Rotation by 90 degrees and translation (5, 6); the third row is dropped.
    const mat3 a {{0, 1, 7, -1, 0, 8, 5, 6, 9}};
    const mat4 m = mat4::FromMat3(a);
    // (1, 0) turns to (0, 1) and moves by (5, 6) to (5, 7), while z = 3 passes through. The 7, 8
    // and 9 of the third row must not turn up in the result, which the next two checks confirm.
    EXPECT_EQ(TransformPoint(m, vec3(1, 0, 3)), vec3(5, 7, 3));
    EXPECT_EQ(m[2], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST(Vector, SetRotationAndSetDiagonalTouchOnlyTheirBlock)
{
    mat4 m = Translation(vec3(1, 2, 3));
    // Lies in the bottom row, outside the rotation block, and must still be 4 afterwards.
    m[3] = 4;
    m.SetRotation(HALF_PI, vec3(1, 0, 0));
    ExpectNear(m, mat4 {{1, 0, 0, 4, 0, 0, 1, 0, 0, -1, 0, 0, 1, 2, 3, 1}});

    m.SetDiagonal(vec3(7, 8, 9));
    EXPECT_EQ(m[0], 7.0f);
    EXPECT_EQ(m[5], 8.0f);
    EXPECT_EQ(m[10], 9.0f);
    // The sine from the rotation above is still there: SetDiagonal writes elements 0, 5 and 10 and
    // does not clear the rest of the block.
    EXPECT_NEAR(m[6], 1, ROUNDING);
    EXPECT_EQ(m.GetTranslation(), vec3(1, 2, 3));
}

TEST(Vector, InversesRoundTrip)
{
    // The bottom row is not (0, 0, 0, 1), so an inverse that assumed an affine matrix would fail.
    // Both orders of the product are checked.
    const mat4 general {{2, 0.5f, 0, 0.1f, -1, 3, 0.2f, 0, 0.3f, 0, 1.5f, 0.2f, 4, -2, 1, 1}};
    ExpectNear(general * general.Inverse(), mat4::Identity());
    ExpectNear(general.Inverse() * general, mat4::Identity());

    vec3 axis(1, 2, -2);
    // The axis has length 3 and SetRotation is given unit axes.
    axis.Normalize();
    const mat4 rigid = Rigid(0.7f, axis, vec3(3, -4, 5));
    ExpectNear(rigid * rigid.RigidInverse(), mat4::Identity());
    // For a rotation with a translation the short way and the general inverse must agree.
    ExpectNear(rigid.RigidInverse(), rigid.Inverse());

    const mat3 a {{2, 1, 0, -1, 3, 0, 5, 6, 1}};
    ExpectNear(a * a.Inverse(), mat3::Identity());
    ExpectNear(a.Inverse() * a, mat3::Identity());

    // The second column is twice the first, so the determinant is 0. The inverse then holds
    // infinities or NaN rather than a substitute matrix, and a caller has to test for that.
    const mat4 singular {{1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    EXPECT_FALSE(std::isfinite(singular.Inverse()[0]));
}

TEST(Vector, MakeRotationBetweenMapsOneFrameOntoTheOther)
{
    const mat4 a = Rigid(0.4f, vec3(0, 1, 0), vec3(1, 2, 3));
    const mat4 b = Rigid(-1.1f, vec3(0, 0, 1), vec3(-3, 0, 2));
    // The result is applied from the left and carries the axes of a onto those of b. The
    // translations differ but play no part.
    ExpectNear(MakeRotationBetween(a, b) * a.GetRotationPart(), b.GetRotationPart());
}

TEST(Vector, FromAxisAngleWithZeroAxisLeavesQuaternion)
{
    // Not the identity, so that an untouched quaternion can be told from one that was reset.
    quat q(0.1f, 0.2f, 0.3f, 0.4f);
    q.FromAxisAngle(vec3(0, 0, 0), 1.0f);
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.w, 0.4f);

    // The axis need not be unit length.
    q.FromAxisAngle(vec3(0, 0, 2), HALF_PI);
    mat4 expected = mat4::Identity();
    expected.SetRotation(HALF_PI, vec3(0, 0, 1));
    ExpectNear(q.ToMatrix(), expected.GetRotationPart());
}

TEST(Vector, RotationMatrixRoundTripsThroughQuaternionOnEveryBranch)
{
    struct Case {
        float angle;
        vec3 axis;
    };
    // Small angles take the positive-trace branch; 180-degree turns take the
    // largest-diagonal branch with each of i = 0, 1, 2.
    const Case cases[] = {
        {0.3f, vec3(0, 0, 1)},
        {2.0f, vec3(0.6f, 0, 0.8f)},
        {3.1415927f, vec3(1, 0, 0)},
        {3.1415927f, vec3(0, 1, 0)},
        {3.1415927f, vec3(0, 0, 1)},
        {2.8f, vec3(0, 0.8f, -0.6f)},
    };
    for (const Case& c : cases) {
        mat4 m = mat4::Identity();
        m.SetRotation(c.angle, c.axis);
        quat q;
        q.FromRotationMatrix(m.GetRotationPart());
        EXPECT_NEAR(q.Dot(q), 1.0f, ROUNDING);
        // Compared as matrices because a rotation has two quaternions of opposite sign and either
        // would be right.
        ExpectNear(q.ToMatrix(), m.GetRotationPart());
    }

    const mat3 halfTurnX {{1, 0, 0, 0, -1, 0, 0, 0, -1}};
    quat q;
    q.FromRotationMatrix(halfTurnX);
    // The sign of x is left open, as (1, 0, 0, 0) and (-1, 0, 0, 0) are the same half turn.
    EXPECT_EQ(std::fabs(q.x), 1.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 0.0f);
}

TEST(Vector, ToQuaternionIgnoresScale)
{
    mat4 m = Rigid(0.9f, vec3(0, 1, 0), vec3(1, 1, 1));
    const quat unscaled = m.ToQuaternion();
    for (int i = 0; i < 3; ++i) {
        // Stretches the three columns by 2, 3 and 4, so a single common scale factor could not
        // undo it.
        m[4 * i] *= 2.0f + i;
        m[4 * i + 1] *= 2.0f + i;
        m[4 * i + 2] *= 2.0f + i;
    }
    ExpectNear(m.ToQuaternion(), unscaled);
}

TEST(Vector, SlerpEndPointsAndEqualRotations)
{
    quat q0;
    quat q1;
    q0.FromAxisAngle(vec3(0, 0, 1), 0.2f);
    q1.FromAxisAngle(vec3(0, 0, 1), 1.4f);
    ExpectNear(quat::Slerp(0, q0, q1), q0);
    ExpectNear(quat::Slerp(1, q0, q1), q1);
    quat half;
    // Halfway between 0.2 and 1.4 is 0.8.
    half.FromAxisAngle(vec3(0, 0, 1), 0.8f);
    ExpectNear(quat::Slerp(0.5f, q0, q1), half);

    // A dot product at or above 1 clamps to an angle of 0: q0 comes back exactly.
    const quat a(0, 0, 0.6f, 0.8f);
    const quat b(0, 0, 0.6000001f, 0.8000001f);
    // Makes sure rounding really takes the product to 1 or above. Without the clamp the arc cosine
    // could be NaN, and at an angle of 0 its sine cannot be a divisor.
    ASSERT_GE(a.Dot(b), 1.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const quat s = quat::Slerp(t, a, b);
        EXPECT_EQ(s.z, a.z);
        EXPECT_EQ(s.w, a.w);
    }
}

TEST(Vector, InterpolateMatrixBlendsScaleRotationAndTranslation)
{
    mat4 a = Rigid(0.3f, vec3(0, 0, 1), vec3(1, 2, 3));
    // Together with the next two lines this doubles the whole rotation block: for a turn about z
    // its other elements are 0. So a has scale 2 and b has scale 1.
    a.SetDiagonal(vec3(a[0] * 2, a[5] * 2, a[10] * 2));
    a[1] *= 2;
    a[4] *= 2;
    const mat4 b = Rigid(1.1f, vec3(0, 0, 1), vec3(5, 6, 7));

    mat4 out;
    InterpolateMatrix(a, b, 0, out);
    ExpectNear(out, a);
    InterpolateMatrix(a, b, 1, out);
    ExpectNear(out, b);

    // Aliasing the output with an input is allowed.
    mat4 c = a;
    InterpolateMatrix(c, b, 0.5f, c);
    // The halfway values are (1 + 5) / 2 = 3 for x, (2 + 1) / 2 = 1.5 for the scale and (0.3 +
    // 1.1) / 2 = 0.7 for the angle. Reading c after part of it was overwritten would spoil them.
    EXPECT_NEAR(c.GetTranslation().x, 3, ROUNDING);
    EXPECT_NEAR(vec3(c[0], c[1], c[2]).Length(), 1.5f, ROUNDING);
    EXPECT_NEAR(AngleDegrees(c[0], c[1]), 0.7f * 180 / 3.1415927f, 1e-3f);
}

TEST(Vector, InterpolateMatrixTakesTheShortArc)
{
    // Rotations of +100 and -100 degrees about z: their quaternions have a
    // negative dot product, and the short way passes through 180 degrees.
    const float angle = 100 * 3.1415927f / 180;
    const mat4 a = Rigid(angle, vec3(0, 0, 1), vec3(0, 0, 0));
    const mat4 b = Rigid(-angle, vec3(0, 0, 1), vec3(0, 0, 0));
    ASSERT_LT(a.ToQuaternion().Dot(b.ToQuaternion()), 0.0f);
    mat4 out;
    InterpolateMatrix(a, b, 0.5f, out);
    // Halfway along the short arc is a turn of 180 degrees, with cosine -1. The long way would
    // pass through 0 degrees and give +1.
    EXPECT_NEAR(out[0], -1, 1e-4f);
    EXPECT_NEAR(out[1], 0, 1e-4f);
}
