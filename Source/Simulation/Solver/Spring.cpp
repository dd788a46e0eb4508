#include "Simulation/Solver/Spring.h"

#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Simulation/Solver/TextScan.h"

namespace Tandrel {

void AddSpringBlock(mat3& block, const vec3& n, float along, float across)
{
    const float difference = along - across;
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const float outer = n[row] * n[col];
            block(row, col) += difference * outer + (row == col ? across : 0.0f);
        }
    }
}

namespace {

// Old bending cross springs stored their rest length in other units.
constexpr int LastMetreCrossVersion = 14;
constexpr float CrossLengthScale = 1000.0f;

} // namespace

void Spring::Write(FILE* file) const
{
    WriteInt32(file, m_Type);
    WriteUInt32(file, m_VertexA);
    WriteUInt32(file, m_VertexB);
    WriteFloat(file, m_Stiffness);
    WriteFloat(file, m_Damping);
    WriteFloat(file, m_RestLength);
    WriteBool(file, m_Elastic);
    WriteFloat(file, m_ElasticityStrength);
    WriteFloat(file, m_ElasticityRatio);
    WriteBool(file, m_Active);
}

bool Spring::Read(FILE* file, int version)
{
    if (version >= 50) {
        return ReadInt32(file, m_Type) && ReadUInt32(file, m_VertexA) && ReadUInt32(file, m_VertexB)
            && ReadFloat(file, m_Stiffness) && ReadFloat(file, m_Damping) && ReadFloat(file, m_RestLength)
            && ReadBool(file, m_Elastic) && ReadFloat(file, m_ElasticityStrength) && ReadFloat(file, m_ElasticityRatio)
            && (version < 75 || ReadBool(file, m_Active));
    }
    const CNumericLocaleScope cLocale;
    if (!ScanInt(file, m_Type) || !ScanIndex(file, m_VertexA) || !ScanIndex(file, m_VertexB)
        || !ScanFloat(file, m_Stiffness) || !ScanFloat(file, m_Damping) || !ScanFloat(file, m_RestLength))
        return false;
    if (version >= 20) {
        if (version >= 35) {
            int32_t elastic = 0;
            if (!ScanInt(file, elastic) || !ScanFloat(file, m_ElasticityStrength)
                || !ScanFloat(file, m_ElasticityRatio))
                return false;
            m_Elastic = elastic != 0;
        }
        return true;
    }
    int32_t unused = 0;
    if (!ScanInt(file, unused) || !ScanInt(file, unused) || !ScanInt(file, unused))
        return false;
    if (version <= LastMetreCrossVersion && m_Type == BendingCross)
        m_RestLength *= CrossLengthScale;
    return true;
}

} // namespace Tandrel
