/*
 * Does the heavier maths of the matrix and quaternion types. Both general inverses divide the
 * adjugate by the determinant, with Minor supplying the 4x4 cofactors. InterpolateMatrix draws on
 * most of the rest: ToQuaternion strips scale and calls FromRotationMatrix, Slerp blends the two
 * rotations, and ToMatrix brings the result back. Angles are radians, except in AngleDegrees.
 */
#include "Common/Vector.h"

namespace {

// Pi as a float, so the degree conversion rounds the same on every platform.
constexpr float PI = 3.1415927f;
// Below this angle (radians) two rotations are taken as equal.
constexpr float MIN_SLERP_ANGLE = 1e-5f;

float RadiansToDegrees(float radians)
{
    return radians * 180.0f / PI;
}

// Determinant of the 3x3 minor of m that leaves out skipRow and skipCol.
float Minor(const mat4& m, int skipRow, int skipCol)
{
    // Collects the three kept indices in ascending order; skipRow 1 gives rows 0, 2, 3.
    int rows[3];
    int cols[3];
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != skipRow) {
            rows[r++] = i;
        }
        if (i != skipCol) {
            cols[c++] = i;
        }
    }
    auto e = [&](int r, int c) { return m(rows[r], cols[c]); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0))
        + e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

} // namespace

void quat::FromAxisAngle(const vec3& axis, float angle)
{
    const float length = axis.Length();
    if (length == 0) {
        return;
    }
    // Dividing by the length here normalises the axis in the products below.
    const float s = std::sin(angle / 2) / length;
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = std::cos(angle / 2);
}

void quat::FromRotationMatrix(const mat3& r)
{
    // For a rotation the trace is 4w² - 1, so the root below is 2w. The identity has trace 3, root
    // 2 and w = 1.
    const float trace = r(0, 0) + r(1, 1) + r(2, 2);
    if (trace > 0) {
        const float s = std::sqrt(trace + 1);
        const float f = 0.5f / s;
        w = s / 2;
        // Opposite off-diagonal elements differ by 4wx, and f is 1 / 4w.
        x = (r(2, 1) - r(1, 2)) * f;
        y = (r(0, 2) - r(2, 0)) * f;
        z = (r(1, 0) - r(0, 1)) * f;
        return;
    }
    // Start from the largest diagonal element so the square root stays well away from 0.
    static constexpr int NEXT[3] = {1, 2, 0};
    int i = r(0, 0) < r(1, 1) ? 1 : 0;
    if (r(2, 2) > r(i, i)) {
        i = 2;
    }
    // j and k follow i cyclically (0,1,2), (1,2,0) or (2,0,1), which keeps the signs below right
    // for each i. A half turn about x has the diagonal 1, -1, -1: i = 0, s = 2 and x = 1.
    const int j = NEXT[i];
    const int k = NEXT[j];
    const float s = std::sqrt(r(i, i) - r(j, j) - r(k, k) + 1);
    const float f = 0.5f / s;
    (*this)[i] = s / 2;
    w = (r(k, j) - r(j, k)) * f;
    (*this)[j] = (r(j, i) + r(i, j)) * f;
    (*this)[k] = (r(k, i) + r(i, k)) * f;
}

mat3 quat::ToMatrix() const
{
    mat3 r;
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    r(0, 1) = 2 * (x * y - w * z);
    r(1, 0) = 2 * (x * y + w * z);
    r(0, 2) = 2 * (x * z + w * y);
    r(2, 0) = 2 * (x * z - w * y);
    r(1, 2) = 2 * (y * z - w * x);
    r(2, 1) = 2 * (y * z + w * x);
    return r;
}

quat quat::Slerp(float t, const quat& q0, const quat& q1)
{
    float d = q0.Dot(q1);
    // Rounding can push the dot product of unit quaternions just past 1, where acos would return
    // NaN.
    d = d > 1 ? 1 : (d < -1 ? -1 : d);
    const float theta = std::acos(d);
    // For equal rotations sinTheta would be 0 and the weights 0 / 0.
    if (std::fabs(theta) < MIN_SLERP_ANGLE) {
        return q0;
    }
    const float sinTheta = std::sin(theta);
    return q0 * (std::sin((1 - t) * theta) / sinTheta) + q1 * (std::sin(t * theta) / sinTheta);
}

mat3 mat3::Inverse() const
{
    const mat3& a = *this;
    // The adjugate is the transposed cofactor matrix; swapping the order of the products carries
    // the cofactor signs.
    mat3 adj;
    adj(0, 0) = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    adj(0, 1) = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    adj(0, 2) = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    adj(1, 0) = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    adj(1, 1) = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    adj(1, 2) = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    adj(2, 0) = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    adj(2, 1) = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    adj(2, 2) = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    // Expansion along row 0: the cofactors of row 0 are column 0 of the adjugate.
    const float det = a[0] * adj(0, 0) + a[3] * adj(1, 0) + a[6] * adj(2, 0);
    mat3 r;
    for (int i = 0; i < 9; ++i) {
        r[i] = adj[i] / det;
    }
    return r;
}

void mat4::SetRotation(float angle, const vec3& axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    // Rodrigues' formula. A quarter turn about z has c = 0 and s = 1, giving m[1] = 1 and m[4] =
    // -1, so the x axis goes to y.
    m[0] = x * x + c * (1 - x * x);
    m[5] = y * y + c * (1 - y * y);
    m[10] = z * z + c * (1 - z * z);
    m[4] = x * y * (1 - c) - s * z;
    m[1] = x * y * (1 - c) + s * z;
    m[8] = x * z * (1 - c) + s * y;
    m[2] = x * z * (1 - c) - s * y;
    m[9] = y * z * (1 - c) - s * x;
    m[6] = y * z * (1 - c) + s * x;
}

mat4 mat4::Inverse() const
{
    mat4 adj;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float sign = (row + col) % 2 == 0 ? 1.0f : -1.0f;
            // The indices are swapped on purpose: the adjugate is the transpose of the cofactors.
            adj(row, col) = sign * Minor(*this, col, row);
        }
    }
    // Column 0 of the adjugate holds the cofactors of row 0 of the source.
    const float det = m[0] * adj[0] + m[4] * adj[1] + m[8] * adj[2] + m[12] * adj[3];
    mat4 r;
    for (int i = 0; i < 16; ++i) {
        r[i] = adj[i] / det;
    }
    return r;
}

mat4 mat4::RigidInverse() const
{
    mat4 r;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The inverse of an orthonormal block is its transpose.
            r(row, col) = (*this)(col, row);
        }
    }
    const vec3 t = GetTranslation();
    // The new translation is the old one negated and turned by the transposed rotation. Each line
    // is a dot product with one column of the source.
    r[12] = -(t.x * m[0] + t.y * m[1] + t.z * m[2]);
    r[13] = -(t.x * m[4] + t.y * m[5] + t.z * m[6]);
    r[14] = -(t.x * m[8] + t.y * m[9] + t.z * m[10]);
    r[3] = m[3];
    r[7] = m[7];
    r[11] = m[11];
    r[15] = m[15];
    return r;
}

quat mat4::ToQuaternion() const
{
    mat3 rotation;
    for (int col = 0; col < 3; ++col) {
        // FromRotationMatrix needs unit columns. A column of zero length would give non-finite
        // elements here.
        const float length = vec3(m[4 * col], m[4 * col + 1], m[4 * col + 2]).Length();
        for (int row = 0; row < 3; ++row) {
            rotation(row, col) = (*this)(row, col) / length;
        }
    }
    quat q;
    q.FromRotationMatrix(rotation);
    return q;
}

namespace Tandrel {

float AngleDegrees(float x, float y)
{
    vec2 v(x, y);
    Normalize2D(v);
    float angle;
    // acos covers only half a turn, so the signs of x and y select the quadrant. (0, 1) gives 180
    // - 90 = 90, and (0, -1) gives 90 + 180 = 270.
    if (v.x > 0) {
        angle = v.y > 0 ? RadiansToDegrees(std::acos(v.x)) : 360 - RadiansToDegrees(std::acos(v.x));
    } else {
        angle = v.y > 0 ? 180 - RadiansToDegrees(std::acos(-v.x)) : RadiansToDegrees(std::acos(-v.x)) + 180;
    }
    // (1, 0) lands on 360 and rounding can step just outside the range.
    if (angle >= 360 || angle < 0) {
        return 0;
    }
    return angle;
}

mat3 MakeRotationBetween(const mat4& a, const mat4& b)
{
    // Undoes a's frame first, then applies b's: with turns of 30 and 75 degrees about z the result
    // is a turn of 45.
    return b.GetRotationPart() * a.GetRotationPart().Inverse();
}

void InterpolateMatrix(const mat4& a, const mat4& b, float t, mat4& out)
{
    auto columnLengths = [](const mat4& m) {
        return vec3(vec3(m[0], m[1], m[2]).Length(), vec3(m[4], m[5], m[6]).Length(), vec3(m[8], m[9], m[10]).Length());
    };
    const vec3 scaleA = columnLengths(a);
    const vec3 scaleB = columnLengths(b);
    const quat qa = a.ToQuaternion();
    quat qb = b.ToQuaternion();
    // q and -q are the same rotation, but a negative dot product would send Slerp the long way
    // round.
    if (qa.Dot(qb) < 0) {
        qb = -qb;
    }
    const mat3 r3 = quat::Slerp(t, qa, qb).ToMatrix();
    mat4 rotation = mat4::Identity();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            rotation(row, col) = r3(row, col);
        }
    }
    mat4 scale = mat4::Identity();
    scale.SetDiagonal(scaleA * (1 - t) + scaleB * t);
    const vec3 translation = a.GetTranslation() * (1 - t) + b.GetTranslation() * t;

    // With the scale on the right, each rotated axis column is multiplied by its own length, the
    // reverse of how the lengths were taken.
    mat4 result = rotation * scale;
    result[3] = 0;
    result[7] = 0;
    result[11] = 0;
    result[15] = 1;
    result[12] = translation.x;
    result[13] = translation.y;
    result[14] = translation.z;
    // Written last, after the final read of a and b, which is what lets out be one of them.
    out = result;
}

} // namespace Tandrel
