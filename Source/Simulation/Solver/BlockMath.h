// Small 3x3 block operations of the cloth solver's assembly and linear
// solve: column-major mat3 values, and the symmetric blocks the system
// product streams (six floats instead of nine).
#pragma once

#include "Common/Vector.h"

namespace Tandrel {

inline constexpr mat3 ZeroBlock {{0, 0, 0, 0, 0, 0, 0, 0, 0}};

inline vec3 MultiplyBlock(const mat3& m, const vec3& v)
{
    return {m.m[0] * v.x + m.m[3] * v.y + m.m[6] * v.z, m.m[1] * v.x + m.m[4] * v.y + m.m[7] * v.z,
        m.m[2] * v.x + m.m[5] * v.y + m.m[8] * v.z};
}

// m += s u vᵀ.
inline void AddOuter(mat3& m, const vec3& u, const vec3& v, float s)
{
    for (int col = 0; col < 3; ++col) {
        const float c = s * v[col];
        m.m[3 * col + 0] += u.x * c;
        m.m[3 * col + 1] += u.y * c;
        m.m[3 * col + 2] += u.z * c;
    }
}

// m += s I.
inline void AddDiagonal(mat3& m, float s)
{
    m.m[0] += s;
    m.m[4] += s;
    m.m[8] += s;
}

// m += s a.
inline void AddScaled(mat3& m, const mat3& a, float s)
{
    for (int i = 0; i < 9; ++i)
        m.m[i] += s * a.m[i];
}

inline void AddBlock(mat3& m, const mat3& a)
{
    for (int i = 0; i < 9; ++i)
        m.m[i] += a.m[i];
}

// A symmetric 3x3 block: the diagonal, then the upper triangle.
struct SymmetricBlock {
    float xx = 0.0f;
    float yy = 0.0f;
    float zz = 0.0f;
    float xy = 0.0f;
    float xz = 0.0f;
    float yz = 0.0f;
};

inline vec3 MultiplyBlock(const SymmetricBlock& s, const vec3& v)
{
    return {s.xx * v.x + s.xy * v.y + s.xz * v.z, s.xy * v.x + s.yy * v.y + s.yz * v.z,
        s.xz * v.x + s.yz * v.y + s.zz * v.z};
}

// s += scale n nᵀ.
inline void AddOuter(SymmetricBlock& s, const vec3& n, float scale)
{
    const vec3 sn = n * scale;
    s.xx += sn.x * n.x;
    s.yy += sn.y * n.y;
    s.zz += sn.z * n.z;
    s.xy += sn.x * n.y;
    s.xz += sn.x * n.z;
    s.yz += sn.y * n.z;
}

inline void AddDiagonal(SymmetricBlock& s, float scale)
{
    s.xx += scale;
    s.yy += scale;
    s.zz += scale;
}

// s += scale a.
inline void AddScaled(SymmetricBlock& s, const SymmetricBlock& a, float scale)
{
    s.xx += scale * a.xx;
    s.yy += scale * a.yy;
    s.zz += scale * a.zz;
    s.xy += scale * a.xy;
    s.xz += scale * a.xz;
    s.yz += scale * a.yz;
}

inline void AddBlock(SymmetricBlock& s, const SymmetricBlock& a)
{
    s.xx += a.xx;
    s.yy += a.yy;
    s.zz += a.zz;
    s.xy += a.xy;
    s.xz += a.xz;
    s.yz += a.yz;
}

// The upper triangle of m (the blocks the solver builds are symmetric).
inline SymmetricBlock ToSymmetric(const mat3& m)
{
    return {m(0, 0), m(1, 1), m(2, 2), m(0, 1), m(0, 2), m(1, 2)};
}

inline mat3 ToMatrix(const SymmetricBlock& s)
{
    return mat3 {{s.xx, s.xy, s.xz, s.xy, s.yy, s.yz, s.xz, s.yz, s.zz}};
}

inline bool IsZero(const SymmetricBlock& s)
{
    return s.xx == 0.0f && s.yy == 0.0f && s.zz == 0.0f && s.xy == 0.0f && s.xz == 0.0f && s.yz == 0.0f;
}

} // namespace Tandrel
