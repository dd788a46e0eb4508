// Small 3x3 block operations of the cloth solver's assembly and linear
// solve; blocks are column-major mat3 values, usually symmetric.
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

} // namespace Tandrel
