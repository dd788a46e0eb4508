#include "Simulation/Solver/BendingWing.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Simulation/Solver/TextScan.h"

#include <initializer_list>

namespace Tandrel {

namespace {

constexpr int WeftWeightVersion = 68;
// Text records up to this version stored the coefficients a hundred times
// larger.
constexpr int LastPercentCoefficientVersion = 36;
constexpr float PercentScale = 0.01f;

} // namespace

void BendingWing::Write(FILE* file) const
{
    WriteFloat(file, m_StiffnessScale);
    WriteFloat(file, m_WeftWeight);
    WriteFloat(file, m_RestBend);
    for (uint32_t index : {m_Tip1, m_Tip2, m_Hinge1, m_Hinge2, m_Triangle1, m_Triangle2})
        WriteUInt32(file, index);
    for (uint32_t spring : m_EdgeSprings)
        WriteUInt32(file, spring);
    WriteUInt32(file, m_CrossSpring);
    for (float coefficient : m_Coefficients)
        WriteFloat(file, coefficient);
    WriteBool(file, m_Flipped);
}

bool BendingWing::Read(FILE* file, int version)
{
    uint32_t* const indices[] = {&m_Tip1, &m_Tip2, &m_Hinge1, &m_Hinge2, &m_Triangle1, &m_Triangle2, &m_EdgeSprings[0],
        &m_EdgeSprings[1], &m_EdgeSprings[2], &m_EdgeSprings[3], &m_EdgeSprings[4], &m_CrossSpring};
    if (version >= 50) {
        bool read = false;
        if (version >= WeftWeightVersion) {
            read = ReadFloat(file, m_StiffnessScale) && ReadFloat(file, m_WeftWeight) && ReadFloat(file, m_RestBend);
        } else if (version == WeftWeightVersion - 1) {
            read = ReadFloat(file, m_StiffnessScale) && ReadFloat(file, m_RestBend);
        } else {
            float unused = 0.0f;
            read = ReadFloat(file, unused) && ReadFloat(file, unused) && ReadFloat(file, m_RestBend);
        }
        if (!read)
            return false;
        for (uint32_t* index : indices) {
            if (!ReadUInt32(file, *index))
                return false;
        }
        for (float& coefficient : m_Coefficients) {
            if (!ReadFloat(file, coefficient))
                return false;
        }
        return ReadBool(file, m_Flipped);
    }

    const CNumericLocaleScope cLocale;
    if (version >= 20 && (!SkipFloat(file) || !SkipFloat(file) || !ScanFloat(file, m_RestBend)))
        return false;
    for (uint32_t* index : indices) {
        if (!ScanIndex(file, *index))
            return false;
    }
    for (float& coefficient : m_Coefficients) {
        if (!ScanFloat(file, coefficient))
            return false;
    }
    int32_t flipped = 0;
    if (!ScanInt(file, flipped))
        return false;
    m_Flipped = flipped != 0;
    if (version <= LastPercentCoefficientVersion) {
        for (float& coefficient : m_Coefficients)
            coefficient *= PercentScale;
    }
    return true;
}

} // namespace Tandrel
