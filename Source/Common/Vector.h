// Value types for positions, directions, colours and transforms: float
// vectors, the column-major 3x3 (2D affine) and 4x4 (3D, OpenGL layout)
// matrices and the rotation quaternion. Plain aggregates: default
// construction leaves the components unset, copies are raw copies, and the
// memory layout is fixed because matrices go to OpenGL and to binary records
// unconverted.
#pragma once

#include <cmath>
#include <type_traits>

namespace Tandrel {

// Below this length a vector has no usable direction and is replaced by the x axis.
inline constexpr float MIN_NORMALIZE_LENGTH = 1e-5f;
// A homogeneous w this close to 0 is not divided by.
inline constexpr float MIN_PROJECTIVE_W = 1e-5f;

} // namespace Tandrel

struct vec2 {
    float x, y;

    vec2() = default;
    constexpr vec2(float x_, float y_)
        : x(x_)
        , y(y_)
    {
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    vec2 operator+(const vec2& o) const { return {x + o.x, y + o.y}; }
    vec2 operator-(const vec2& o) const { return {x - o.x, y - o.y}; }
    vec2 operator-() const { return {-x, -y}; }
    vec2 operator*(float s) const { return {x * s, y * s}; }
    vec2 operator/(float s) const { return {x / s, y / s}; }
    vec2& operator+=(const vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    vec2& operator-=(const vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const vec2& o) const { return !(*this == o); }

    float Dot(const vec2& o) const { return x * o.x + y * o.y; }
    // 2D cross product x1*y2 - y1*x2.
    float Cross(const vec2& o) const { return x * o.y - y * o.x; }
    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }
};

inline vec2 operator*(float s, const vec2& v)
{
    return v * s;
}

struct vec3 {
    float x, y, z;

    vec3() = default;
    constexpr vec3(float x_, float y_, float z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    vec3 operator-() const { return {-x, -y, -z}; }
    vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    vec3& operator+=(const vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    vec3& operator-=(const vec3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const vec3& o) const { return !(*this == o); }

    float Dot(const vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    vec3 Cross(const vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSquared() const { return x * x + y * y + z * z; }

    // Returns the length before normalising; a vector too short to have a
    // direction becomes (1, 0, 0).
    float Normalize()
    {
        const float length = Length();
        if (length >= Tandrel::MIN_NORMALIZE_LENGTH) {
            x /= length;
            y /= length;
            z /= length;
        } else {
            x = 1;
            y = 0;
            z = 0;
        }
        return length;
    }
};

inline vec3 operator*(float s, const vec3& v)
{
    return v * s;
}

struct vec4 {
    float x, y, z, w;

    vec4() = default;
    constexpr vec4(float x_, float y_, float z_, float w_)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_)
    {
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // A NaN in either operand counts as a difference.
    bool operator!=(const vec4& o) const { return x != o.x || y != o.y || z != o.z || w != o.w; }
    bool operator==(const vec4& o) const { return !(*this != o); }
};

struct mat3;

// Unit rotation quaternion; w is the scalar part and comes last.
struct quat {
    float x, y, z, w;

    quat() = default;
    constexpr quat(float x_, float y_, float z_, float w_)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_)
    {
    }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    quat operator+(const quat& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    quat operator-() const { return {-x, -y, -z, -w}; }
    quat operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    float Dot(const quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    // Rotation by angle (radians) about axis, which need not be unit length;
    // a zero axis leaves the quaternion as it was.
    void FromAxisAngle(const vec3& axis, float angle);
    // Shoemake's method; R must be orthonormal.
    void FromRotationMatrix(const mat3& r);
    // Assumes a unit quaternion.
    mat3 ToMatrix() const;

    // No hemisphere flip and no renormalisation: callers wanting the short
    // arc negate q1 first.
    static quat Slerp(float t, const quat& q0, const quat& q1);
};

// 2D affine transform, column-major: element (row r, column c) at 3c + r.
// Elements 0,1 are the image of the x axis, 3,4 of the y axis, 6,7 the
// translation; 2,5,8 are 0,0,1 for every transform the system builds.
struct mat3 {
    float m[9];

    float& operator[](int i) { return m[i]; }
    const float& operator[](int i) const { return m[i]; }
    float& operator()(int row, int col) { return m[3 * col + row]; }
    const float& operator()(int row, int col) const { return m[3 * col + row]; }

    static mat3 Identity() { return mat3 {{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

    mat3 operator*(const mat3& b) const
    {
        mat3 r;
        for (int col = 0; col < 3; ++col) {
            for (int row = 0; row < 3; ++row) {
                r(row, col) = (*this)(row, 0) * b(0, col) + (*this)(row, 1) * b(1, col) + (*this)(row, 2) * b(2, col);
            }
        }
        return r;
    }

    // No singularity test: a singular matrix yields non-finite elements.
    mat3 Inverse() const;
};

// 3D transform, column-major as OpenGL takes it: element (row r, column c)
// at 4c + r; elements 12,13,14 are the translation.
struct mat4 {
    float m[16];

    float& operator[](int i) { return m[i]; }
    const float& operator[](int i) const { return m[i]; }
    float& operator()(int row, int col) { return m[4 * col + row]; }
    const float& operator()(int row, int col) const { return m[4 * col + row]; }
    const float* Data() const { return m; }

    static mat4 Identity() { return mat4 {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

    // The 2D transform acting on the z = 0 plane; the third row of the mat3
    // is dropped.
    static mat4 FromMat3(const mat3& a)
    {
        return mat4 {{a[0], a[1], 0, 0, a[3], a[4], 0, 0, 0, 0, 1, 0, a[6], a[7], 0, 1}};
    }

    // Exact: a NaN anywhere makes the matrices unequal, so a caller can tell
    // whether a new matrix really differs from the old one.
    bool operator==(const mat4& o) const
    {
        for (int i = 0; i < 16; ++i) {
            if (!(m[i] == o.m[i])) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const mat4& o) const { return !(*this == o); }

    mat4 operator*(const mat4& b) const
    {
        mat4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                r(row, col) = (*this)(row, 0) * b(0, col) + (*this)(row, 1) * b(1, col) + (*this)(row, 2) * b(2, col)
                    + (*this)(row, 3) * b(3, col);
            }
        }
        return r;
    }

    vec4 operator*(const vec4& v) const
    {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }

    // Overwrites only the upper-left 3x3 block with the right-handed rotation
    // by angle (radians) about axis; the axis must already be unit length.
    void SetRotation(float angle, const vec3& axis);
    // Writes d into elements 0, 5, 10 and leaves the rest.
    void SetDiagonal(const vec3& d)
    {
        m[0] = d.x;
        m[5] = d.y;
        m[10] = d.z;
    }

    vec3 GetTranslation() const { return {m[12], m[13], m[14]}; }
    mat3 GetRotationPart() const { return mat3 {{m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]}}; }

    // General inverse by cofactors; no singularity test, so a singular matrix
    // yields non-finite elements.
    mat4 Inverse() const;
    // Valid only for an orthonormal rotation part plus translation (view
    // matrices); elements 3, 7, 11 and 15 are copied as they are.
    mat4 RigidInverse() const;
    // Each axis column is divided by its own length first, so scale drops out.
    quat ToQuaternion() const;
};

static_assert(sizeof(vec2) == 2 * sizeof(float));
static_assert(sizeof(vec3) == 3 * sizeof(float));
static_assert(sizeof(vec4) == 4 * sizeof(float));
static_assert(sizeof(quat) == 4 * sizeof(float));
static_assert(sizeof(mat3) == 9 * sizeof(float));
static_assert(sizeof(mat4) == 16 * sizeof(float));
static_assert(std::is_trivially_copyable_v<vec2>);
static_assert(std::is_trivially_copyable_v<vec3>);
static_assert(std::is_trivially_copyable_v<vec4>);
static_assert(std::is_trivially_copyable_v<quat>);
static_assert(std::is_trivially_copyable_v<mat3>);
static_assert(std::is_trivially_copyable_v<mat4>);

namespace Tandrel {

// Returns the length before normalising; a vector of length 1e-5 or less
// becomes (1, 0).
inline float Normalize2D(vec2& v)
{
    const float length = v.Length();
    if (length > MIN_NORMALIZE_LENGTH) {
        v.x /= length;
        v.y /= length;
    } else {
        v = vec2(1, 0);
    }
    return length;
}

// Counter-clockwise direction angle of (x, y) from the x axis, in degrees
// within [0, 360); the zero vector gives 0.
float AngleDegrees(float x, float y);

// M x (p, 1) without the division by w.
inline vec3 TransformPoint(const mat4& m, const vec3& p)
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
        m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// M x (p, 1) divided by w; a w too close to 0 to divide by is taken as 1.
inline vec3 TransformPointProjective(const mat4& m, const vec3& p)
{
    const vec3 q = TransformPoint(m, p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w > -MIN_PROJECTIVE_W && w < MIN_PROJECTIVE_W) {
        return q;
    }
    return q / w;
}

// M x (v, 0): rotation and scale only.
inline vec3 TransformVector(const mat4& m, const vec3& v)
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
        m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

// B3 x A3^-1 of the upper-left blocks: maps the axis frame of a onto that of b.
mat3 MakeRotationBetween(const mat4& a, const mat4& b);

// Blends two scale-rotation-translation transforms: column lengths and
// translations linearly, rotations by the short-arc slerp. Shear and
// mirroring are not preserved. out may alias a or b.
void InterpolateMatrix(const mat4& a, const mat4& b, float t, mat4& out);

} // namespace Tandrel
