// A pattern's fabric with its simulation values (shrinkage, switches, layer,
// thickness): the second base of every pattern, whose record opens each
// pattern record of a garment file.
#pragma once

#include "PatternEditor/Patterns/PatternPhysicalProperty.h"

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class PatternDynamicsProperties : public PatternPhysicalProperty {
public:
    PatternDynamicsProperties() = default;
    PatternDynamicsProperties(const PatternDynamicsProperties&) = default;
    PatternDynamicsProperties& operator=(const PatternDynamicsProperties&) = default;
    ~PatternDynamicsProperties() override = default;

    void WriteBinary(FILE* file) const;
    // Binary from version 50, a text line before; fields newer than the file
    // keep their values. False when the record is cut short or malformed.
    bool Read(FILE* file, int version);

    float m_ShrinkageWeft = 1.0f;
    float m_ShrinkageWarp = 1.0f;
    bool m_SimulationActive = true;
    bool m_Frozen = false;
    int32_t m_Layer = 0;
    // Simulation thickness, mm.
    float m_Thickness = 3.0f;

private:
    bool ReadBinary(FILE* file, int version);
    bool ReadText(FILE* file, int version);
};

} // namespace Tandrel
