// Value types for positions, directions, colours and transforms: float
// vectors, the column-major 3x3 (2D affine) and 4x4 (3D, OpenGL layout)
// matrices and the rotation quaternion. Plain aggregates: default
// construction leaves the components unset, copies are raw copies, and the
// memory layout is fixed because matrices go to OpenGL and to binary records
// unconverted.
#pragma once

#include <cmath>

struct vec2 {
    float x, y;

    vec2() = default;
    constexpr vec2(float x_, float y_) : x(x_), y(y_) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    vec2 operator+(const vec2& o) const { return {x + o.x, y + o.y}; }
    vec2 operator-(const vec2& o) const { return {x - o.x, y - o.y}; }
    vec2 operator-() const { return {-x, -y}; }
    vec2 operator*(float s) const { return {x * s, y * s}; }
    vec2 operator/(float s) const { return {x / s, y / s}; }
    vec2& operator+=(const vec2& o) { x += o.x; y += o.y; return *this; }
    vec2& operator-=(const vec2& o) { x -= o.x; y -= o.y; return *this; }
    vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const vec2& o) const { return !(*this == o); }

    float Dot(const vec2& o) const { return x * o.x + y * o.y; }
    // 2D cross product x1*y2 - y1*x2.
    float Cross(const vec2& o) const { return x * o.y - y * o.x; }
    float Length() const { return std::sqrt(x * x + y * y); }
    float LengthSquared() const { return x * x + y * y; }
};

inline vec2 operator*(float s, const vec2& v) { return v * s; }

struct vec3 {
    float x, y, z;

    vec3() = default;
    constexpr vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    vec3 operator-() const { return {-x, -y, -z}; }
    vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    vec3& operator+=(const vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    vec3& operator-=(const vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const vec3& o) const { return !(*this == o); }

    float Dot(const vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    vec3 Cross(const vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float LengthSquared() const { return x * x + y * y + z * z; }
};

inline vec3 operator*(float s, const vec3& v) { return v * s; }

struct vec4 {
    float x, y, z, w;

    vec4() = default;
    constexpr vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
};

// Unit rotation quaternion; w is the scalar part and comes last.
struct quat {
    float x, y, z, w;

    quat() = default;
    constexpr quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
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

    static mat3 Identity() { return mat3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }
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

    static mat4 Identity() { return mat4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
};
