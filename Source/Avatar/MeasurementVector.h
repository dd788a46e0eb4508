// The 25-value measurement vector the avatar exchanges with dialogs and
// garment files: the body value at each position and its key.
#pragma once

namespace Tandrel {

class Body;

// The body value at a vector position (mm).
float MeasurementAt(const Body& body, int position);
// Stores the value with the body setter of that position (both arms for
// the arm lengths).
void SetMeasurementAt(Body& body, int position, float value);
// The key of a position in garment files ("HeightToNeck", ...).
const char* MeasurementKey(int position);

} // namespace Tandrel
