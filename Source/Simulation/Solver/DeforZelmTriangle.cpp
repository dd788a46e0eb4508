#include "Simulation/Solver/DeforZelmTriangle.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Simulation/Solver/TextScan.h"

#include <initializer_list>

namespace Tandrel {

namespace {

// The versions from which the binary record carries each late field.
constexpr int FrictionVersion = 66;
constexpr int BucklingStiffnessVersion = 67;
constexpr int PressureVersion = 73;
// Rest area, eight fabric values, layer, inverse rest matrix, edge springs.
constexpr int64_t BaseValueCount = 17;

} // namespace

int64_t DeforZelmTriangle::BinarySize(int version)
{
    return BaseValueCount * 4 + (version >= FrictionVersion ? 4 : 0) + (version >= BucklingStiffnessVersion ? 4 : 0)
        + (version >= PressureVersion ? 4 : 0);
}

void DeforZelmTriangle::Write(FILE* file) const
{
    for (float value : {m_RestArea, m_Density, m_StretchWeft, m_StretchWarp, m_Shear, m_InternalDamping,
             m_ShrinkageWeft, m_ShrinkageWarp, m_BucklingRatio})
        WriteFloat(file, value);
    WriteInt32(file, m_Layer);
    for (float value : m_InverseRest)
        WriteFloat(file, value);
    for (uint32_t spring : m_EdgeSprings)
        WriteUInt32(file, spring);
    WriteFloat(file, m_Friction);
    WriteFloat(file, m_BucklingStiffness);
    WriteFloat(file, m_Pressure);
}

bool DeforZelmTriangle::Read(FILE* file, int version)
{
    if (version >= 50) {
        for (float* value : {&m_RestArea, &m_Density, &m_StretchWeft, &m_StretchWarp, &m_Shear, &m_InternalDamping,
                 &m_ShrinkageWeft, &m_ShrinkageWarp, &m_BucklingRatio}) {
            if (!ReadFloat(file, *value))
                return false;
        }
        if (!ReadInt32(file, m_Layer))
            return false;
        for (float& value : m_InverseRest) {
            if (!ReadFloat(file, value))
                return false;
        }
        for (uint32_t& spring : m_EdgeSprings) {
            if (!ReadUInt32(file, spring))
                return false;
        }
        return (version < FrictionVersion || ReadFloat(file, m_Friction))
            && (version < BucklingStiffnessVersion || ReadFloat(file, m_BucklingStiffness))
            && (version < PressureVersion || ReadFloat(file, m_Pressure));
    }

    const CNumericLocaleScope cLocale;
    if (version >= 22) {
        for (float* value : {&m_RestArea, &m_Density, &m_StretchWeft, &m_StretchWarp, &m_Shear, &m_InternalDamping,
                 &m_ShrinkageWeft, &m_ShrinkageWarp, &m_BucklingRatio}) {
            if (!ScanFloat(file, *value))
                return false;
        }
        if (!ScanInt(file, m_Layer))
            return false;
    } else if (version >= 20) {
        for (float* value : {&m_RestArea, &m_Density, &m_StretchWeft, &m_StretchWarp, &m_Shear}) {
            if (!ScanFloat(file, *value))
                return false;
        }
    } else if (!ScanFloat(file, m_RestArea)) {
        return false;
    }
    for (float& value : m_InverseRest) {
        if (!ScanFloat(file, value))
            return false;
    }
    if (version <= 22 && (!SkipFloat(file) || !SkipFloat(file) || !SkipFloat(file)))
        return false;
    if (version >= 24) {
        for (uint32_t& spring : m_EdgeSprings) {
            if (!ScanIndex(file, spring))
                return false;
        }
    }
    return true;
}

} // namespace Tandrel
