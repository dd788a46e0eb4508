/*
 * Converts lengths by way of millimetres, compares floats within a fixed tolerance, and remaps
 * axes, telling when the remapping mirrors the mesh.
 */
#include "Common/Units.h"

namespace Tandrel {

namespace {

float MillimetresPerUnit(int unit)
{
    switch (unit) {
    case UnitMetre:
        return 1000.0f;
    case UnitFoot:
        return 304.8f;
    case UnitInch:
        return 25.4f;
    case UnitCentimetre:
        return 10.0f;
    default:
        return 1.0f;
    }
}

} // namespace

float ConvertLength(float value, int fromUnit, int toUnit)
{
    // Two feet to inches: 2 x 304.8 = 609.6 mm, and 609.6 / 25.4 = 24.
    const float millimetres = value * MillimetresPerUnit(fromUnit);
    return millimetres / MillimetresPerUnit(toUnit);
}

bool LessWithEpsilon(float a, float b)
{
    // Values closer than the tolerance count as equal, so a must lie clearly below b.
    const float bound = b - kEpsilon;
    return a < bound;
}

bool GreaterWithEpsilon(float a, float b)
{
    const float bound = b + kEpsilon;
    return a > bound;
}

bool EqualWithEpsilon(float a, float b)
{
    const float lower = b - kEpsilon;
    const float upper = b + kEpsilon;
    return lower <= a && a <= upper;
}

bool GreaterEqualWithEpsilon(float a, float b)
{
    const float bound = b - kEpsilon;
    return a >= bound;
}

bool LessEqualWithEpsilon(float a, float b)
{
    const float bound = b + kEpsilon;
    return a <= bound;
}

float PickAxisComponent(int axis, const vec3& v, bool negate)
{
    const float value = axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    // Subtracting from 0 turns a zero into +0, where a unary minus would give -0.
    return negate ? 0.0f - value : value;
}

bool IsHandednessFlipped(int axisX, int axisY, int axisZ, bool negX, bool negY, bool negZ)
{
    // Even permutations: (0,1,2), (1,2,0), (2,0,1).
    bool odd;
    // Expects three different axes. (0,2,1) is one swap and odd; (1,2,0) is a cycle and even.
    if (axisX == 0)
        odd = !(axisY == 1 && axisZ == 2);
    else
        odd = axisY == 1 || axisZ == 2;
    // Each negation mirrors once, so two of them cancel out.
    return (odd ^ negX ^ negY ^ negZ) != 0;
}

} // namespace Tandrel
