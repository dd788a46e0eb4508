/*
 * Supplies the built-in measurement tables and maps a value to its place within a definition's
 * range. The default lists are built afresh on each call from constant tables, whose row order
 * gives the index used in a body's value lists.
 */
#include "Avatar/Measurement.h"

namespace Tandrel {

namespace {

float NormalizeInRange(float value, float minimum, float maximum)
{
    // For 600 to 1100, a value of 850 gives 0.5 and 1200 gives 1.2. Equal bounds would divide by
    // zero, hence the separate case.
    const float range = maximum - minimum;
    return range == 0.0f ? 0.0f : (value - minimum) / range;
}

struct Definition {
    const char* name;
    float minimum;
    float maximum;
};

// Rows follow Body::Length. The text "Shoulder Width" is also compared in Body::FitToMeasurements,
// so renaming it would send the shoulders down another branch.
constexpr Definition kLengths[] = {
    {"To Hip", 600, 1100},
    {"To Waist", 800, 1300},
    {"To Neck", 1100, 1800},
    {"To Knee", 320, 580},
    {"Neck Length", 60, 120},
    {"Head Length", 160, 190},
    {"Shoulder Width", 250, 400},
    {"Left Arm Length", 380, 650},
    {"Right Arm Length", 380, 650},
    {"Left Upper Arm Length", 180, 350},
    {"Right Upper Arm Length", 180, 350},
};

// Rows follow Body::Girth; swapping two would give both girths the wrong name and range.
constexpr Definition kGirths[] = {
    {"Head", 450, 600},
    {"Neck", 350, 490},
    {"Upper Chest", 260, 420},
    {"Upper Back", 280, 400},
    {"Chest", 750, 1200},
    {"Waist", 550, 1300},
    {"Hip", 800, 1500},
    {"Bicep", 200, 420},
    {"Elbow", 180, 320},
    {"Forearm", 200, 320},
    {"Wrist", 130, 200},
    {"Hand", 250, 350},
    {"Thigh", 430, 800},
    {"Knee", 280, 520},
    {"Calf", 280, 520},
    {"Ankle", 160, 300},
    {"Foot", 250, 350},
};

} // namespace

float LengthMeasurement::Normalize(float value) const
{
    return NormalizeInRange(value, m_Min, m_Max);
}

float GirthMeasurement::Normalize(float value) const
{
    return NormalizeInRange(value, m_Min, m_Max);
}

// Joint lists stay empty and the first joint unfixed, so a fit with these definitions moves no
// landmark until joints are filled in.
std::vector<LengthMeasurement> DefaultLengthMeasurements()
{
    std::vector<LengthMeasurement> lengths;
    for (const Definition& d : kLengths) {
        LengthMeasurement length;
        length.m_Name = QString::fromLatin1(d.name);
        length.m_Min = d.minimum;
        length.m_Max = d.maximum;
        lengths.push_back(length);
    }
    return lengths;
}

std::vector<GirthMeasurement> DefaultGirthMeasurements()
{
    std::vector<GirthMeasurement> girths;
    for (const Definition& d : kGirths)
        girths.push_back({QString::fromLatin1(d.name), d.minimum, d.maximum});
    return girths;
}

} // namespace Tandrel
