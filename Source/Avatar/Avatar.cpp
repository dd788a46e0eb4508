#include "Avatar/Avatar.h"

#include "Common/Units.h"

namespace Tandrel {

void Avatar::Clear()
{
    m_SkinRoot = nullptr;
}

void Avatar::VisitSkinRootAll(std::map<QString, Transformer3D*>& joints)
{
    if (m_SkinRoot)
        CollectTransformersByName(m_SkinRoot, joints);
}

bool Avatar::SetMeasurements(const std::vector<float>& values, int unit)
{
    if (values.size() < m_Body.size())
        return false;
    for (std::size_t i = 0; i < m_Body.size(); ++i)
        m_Body[i] = ConvertLength(values[i], unit, UnitMillimetre);
    CollectMeasurements(unit);
    return true;
}

void Avatar::CollectMeasurements(int unit)
{
    m_MorphCurrent.clear();
    for (const float value : m_Body)
        m_MorphCurrent.push_back(ConvertLength(value, UnitMillimetre, unit));
}

} // namespace Tandrel
