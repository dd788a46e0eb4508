/*
 * Translates positions of a flat measurement vector into a body's separate length and girth lists.
 * Positions 0 to 7 go through a table of lengths, and 8 to 24 are girths offset by 8, so position
 * 13 is girth 5, the waist. Head length has no position, and each arm length stands for both
 * sides.
 */
#include "Avatar/MeasurementVector.h"

#include "Avatar/Avatar.h"

#include <iterator>

namespace Tandrel {

namespace {

// The eight lengths of the measurement vector, in vector order; the 17
// girths follow in their own order.
constexpr int kVectorLengths[] = {Body::HeightToNeck, Body::HeightToWaist, Body::HeightToHip, Body::KneeToHeight,
    Body::NeckLength, Body::ShoulderLength, Body::LeftArmLength, Body::LeftUpperArmLength};
constexpr int kVectorLengthCount = static_cast<int>(std::size(kVectorLengths));
// Eight lengths and 17 girths must fill the vector exactly; a new girth breaks the build until the
// count follows.
static_assert(kVectorLengthCount + Body::GirthCount == Avatar::MeasurementCount);

constexpr const char* kKeys[] = {"HeightToNeck", "HeightToWaist", "HeightToHip", "KneeToHeight", "NeckLength",
    "ShoulderLength", "ArmLength", "UpperArmLength", "HeadWidth", "NeckWidth", "UpperChestWidth", "UpperBackWidth",
    "ChestWidth", "WaistWidth", "HipWidth", "BicepWidth", "ElbowWidth", "ForearmWidth", "WristWidth", "HandWidth",
    "ThighWidth", "KneeWidth", "CalfWidth", "AnkleWidth", "FootWidth"};
static_assert(std::size(kKeys) == Avatar::MeasurementCount);

} // namespace

// The position must not be negative, as it indexes the table directly.
float MeasurementAt(const Body& body, int position)
{
    return position < kVectorLengthCount ? body.GetLength(kVectorLengths[position])
                                         : body.GetGirth(position - kVectorLengthCount);
}

void SetMeasurementAt(Body& body, int position, float value)
{
    if (position >= kVectorLengthCount) {
        body.SetGirth(position - kVectorLengthCount, value);
        return;
    }
    // Arm lengths use the paired setters, so the right side never lags behind the left one that is
    // read back.
    switch (kVectorLengths[position]) {
    case Body::LeftArmLength:
        body.SetArmLength(value);
        break;
    case Body::LeftUpperArmLength:
        body.SetUpperArmLength(value);
        break;
    default:
        body.SetLength(kVectorLengths[position], value);
        break;
    }
}

const char* MeasurementKey(int position)
{
    // Positions outside the vector give an empty string, not null.
    return position >= 0 && position < Avatar::MeasurementCount ? kKeys[position] : "";
}

} // namespace Tandrel
