#include "PatternEditor/Patterns/PatternDynamicsProperties.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/StringIO.h"

#include <algorithm>

namespace Tandrel {

namespace {
constexpr int kFirstBinaryVersion = 50;
constexpr int kBendingWarpVersion = 68;
constexpr float kMaxOldBending = 100000.0f;

// Old files name the fabric by its preset index only.
void NameFromPresetIndex(int32_t index, QString& name)
{
    static const char* const kNames[] = {"Default", "Silk", "Cotton", "Wool", "Denim"};
    if (index >= 0 && index < static_cast<int32_t>(std::size(kNames)))
        name = QString::fromLatin1(kNames[index]);
}
} // namespace

void PatternDynamicsProperties::WriteBinary(FILE* file) const
{
    WriteString(file, m_Name);
    WriteInt32(file, m_PresetIndex);
    WriteFloat(file, m_Density);
    WriteFloat(file, m_StretchWeft);
    WriteFloat(file, m_StretchWarp);
    WriteFloat(file, m_Shear);
    WriteFloat(file, m_BendingWeft);
    WriteFloat(file, m_BendingWarp);
    WriteFloat(file, m_InternalDamping);
    WriteFloat(file, m_ShrinkageWeft);
    WriteFloat(file, m_ShrinkageWarp);
    WriteFloat(file, m_BucklingRatio);
    WriteInt32(file, m_Layer);
    WriteByte(file, m_SimulationActive ? 1 : 0);
    WriteFloat(file, m_Thickness);
    WriteFloat(file, m_Friction);
    WriteFloat(file, m_BucklingStiffness);
    WriteByte(file, m_Frozen ? 1 : 0);
    WriteFloat(file, m_Pressure);
}

bool PatternDynamicsProperties::Read(FILE* file, int version)
{
    const bool ok = version >= kFirstBinaryVersion ? ReadBinary(file, version) : ReadText(file, version);
    if (version < kBendingWarpVersion)
        m_BendingWarp = m_BendingWeft;
    return ok;
}

bool PatternDynamicsProperties::ReadBinary(FILE* file, int version)
{
    uint8_t active = 0;
    bool ok = ReadString(file, m_Name) && ReadInt32(file, m_PresetIndex) && ReadFloat(file, m_Density)
        && ReadFloat(file, m_StretchWeft) && ReadFloat(file, m_StretchWarp) && ReadFloat(file, m_Shear)
        && ReadFloat(file, m_BendingWeft);
    if (ok && version >= kBendingWarpVersion)
        ok = ReadFloat(file, m_BendingWarp);
    ok = ok && ReadFloat(file, m_InternalDamping) && ReadFloat(file, m_ShrinkageWeft)
        && ReadFloat(file, m_ShrinkageWarp) && ReadFloat(file, m_BucklingRatio) && ReadInt32(file, m_Layer)
        && ReadByte(file, active) && ReadFloat(file, m_Thickness);
    if (!ok)
        return false;
    m_SimulationActive = active != 0;
    if (version >= 66 && !ReadFloat(file, m_Friction))
        return false;
    if (version >= 67 && !ReadFloat(file, m_BucklingStiffness))
        return false;
    if (version >= 71) {
        uint8_t frozen = 0;
        if (!ReadByte(file, frozen))
            return false;
        m_Frozen = frozen != 0;
    }
    if (version >= 73 && !ReadFloat(file, m_Pressure))
        return false;
    return true;
}

bool PatternDynamicsProperties::ReadText(FILE* file, int version)
{
    CNumericLocaleScope numericLocale;
    if (std::fscanf(file, " DynamicsProperties:") != 0)
        return false;
    if (version >= 44)
        ReadQuotedString(file, m_Name);
    int32_t presetIndex = 0;
    if (version >= 36 && std::fscanf(file, " %d", &presetIndex) != 1)
        return false;
    float values[9] = {};
    int layer = 0;
    int active = 0;
    float thickness = 0.0f;
    const int read = std::fscanf(file, " %f %f %f %f %f %f %f %f %f %d %d %f\n", &values[0], &values[1], &values[2],
        &values[3], &values[4], &values[5], &values[6], &values[7], &values[8], &layer, &active, &thickness);
    if (read != 12)
        return false;
    m_PresetIndex = presetIndex;
    if (version <= 43)
        NameFromPresetIndex(presetIndex, m_Name);
    m_Density = values[0];
    m_StretchWeft = values[1];
    m_StretchWarp = values[2];
    m_Shear = values[3];
    m_BendingWeft = values[4];
    m_InternalDamping = values[5];
    m_ShrinkageWeft = values[6];
    m_ShrinkageWarp = values[7];
    m_BucklingRatio = values[8];
    m_Layer = layer != 0 ? 1 : 0;
    m_SimulationActive = active != 0;
    m_Thickness = thickness;
    if (version <= 36)
        m_BendingWeft = std::min(m_BendingWeft * 100.0f, kMaxOldBending);
    return true;
}

} // namespace Tandrel
