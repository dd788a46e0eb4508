#include "Avatar/Avatar.h"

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

} // namespace Tandrel
