// The elementary 4 x 4 transforms that placement and view code compose
// (column-major, as OpenGL takes them).
#pragma once

#include "Common/Vector.h"

namespace Tandrel {

inline mat4 TranslationMatrix(const vec3& t)
{
    return mat4 {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1}};
}

// Right-handed rotation by angle (radians) about a unit axis.
inline mat4 RotationMatrix(float angle, const vec3& axis)
{
    mat4 r = mat4::Identity();
    r.SetRotation(angle, axis);
    return r;
}

} // namespace Tandrel
