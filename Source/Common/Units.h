// Length units of the user interface and the exporters (lengths are stored
// in millimetres), the single-precision comparisons with the fixed editing
// tolerance, and the axis remapping of mesh import and export.
#pragma once

#include "Common/Vector.h"

namespace Tandrel {

// Unit codes; any code not listed counts as millimetres.
enum LengthUnit { UnitMetre = 0, UnitFoot = 1, UnitInch = 2, UnitCentimetre = 3, UnitMillimetre = 4 };

// value x (millimetres per fromUnit) / (millimetres per toUnit), in single
// precision.
float ConvertLength(float value, int fromUnit, int toUnit);

// Tolerance of the comparisons below: 1e-5 as a float (bits 0x3727C5AC).
constexpr float kEpsilon = 1e-5f;

// The bound b -/+ kEpsilon is rounded to a float before comparing; every
// comparison with a NaN is false.
bool LessWithEpsilon(float a, float b);
bool GreaterWithEpsilon(float a, float b);
bool EqualWithEpsilon(float a, float b);
bool GreaterEqualWithEpsilon(float a, float b);
bool LessEqualWithEpsilon(float a, float b);

// Component axis (0 x, 1 y, 2 z) of v, negated (0 - value) when negate is
// true. Readers and writers build each output vector from three of these
// with the user's axis mapping.
float PickAxisComponent(int axis, const vec3& v, bool negate);
// True when the axis mapping is a reflection, so face winding must be
// reversed: the parity of the axis permutation XOR the three negations.
bool IsHandednessFlipped(int axisX, int axisY, int axisZ, bool negX, bool negY, bool negZ);

} // namespace Tandrel
