// What a number read from a file must be before the geometry takes it:
// finite, and for a position within a kilometre of the origin (lengths are
// millimetres). Sample counts, grid walks and the triangulator are sized by
// these numbers, so a record holding anything else is refused.
#pragma once

#include "Common/Vector.h"

#include <cmath>
#include <span>

namespace Tandrel {

inline constexpr float MaxStoredCoordinate = 1.0e6f;

inline bool IsStoredCoordinate(float value)
{
    return std::isfinite(value) && std::fabs(value) <= MaxStoredCoordinate;
}

inline bool IsStoredPosition(const vec2& p)
{
    return IsStoredCoordinate(p.x) && IsStoredCoordinate(p.y);
}

inline bool IsStoredPosition(const vec3& p)
{
    return IsStoredCoordinate(p.x) && IsStoredCoordinate(p.y) && IsStoredCoordinate(p.z);
}

inline bool AreAllFinite(std::span<const float> values)
{
    for (const float value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace Tandrel
