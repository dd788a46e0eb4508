// The definitions of the avatar's body measurements: the name, range and
// moved joints of each length, the name and range of each girth, and the
// defaults the avatar installs (the avatar size file may replace them).
// Plain records held by value in the avatar's definition lists. Millimetres.
#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

struct LengthMeasurement {
    QString m_Name; // display text
    // Landmark indices moved when this length changes.
    std::vector<int32_t> m_JointIndices;
    // The joints after the first are placed relative to the first one.
    bool m_FixFirstJoint = false;
    float m_Min = 0.0f;
    float m_Max = 0.0f;

    // (value - min) / (max - min), not clamped; 0 for an empty range.
    float Normalize(float value) const;
    // The records of the avatar size file; a failed read leaves the value.
    bool Write(FILE* file) const;
    bool Read(FILE* file);
};

struct GirthMeasurement {
    QString m_Name;
    float m_Min = 0.0f;
    float m_Max = 0.0f;

    float Normalize(float value) const;
    bool Write(FILE* file) const;
    bool Read(FILE* file);
};

// The 11 length and 17 girth definitions in the index order of the body's
// value lists, with empty joint lists.
std::vector<LengthMeasurement> DefaultLengthMeasurements();
std::vector<GirthMeasurement> DefaultGirthMeasurements();

} // namespace Tandrel
