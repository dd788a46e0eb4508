#include "GuiBase/TextureEditGizmo.h"

#include "Ingredient/Scene/Element.h"

#include <algorithm>

namespace Tandrel {

TextureEditGizmo::TextureEditGizmo()
{
    for (int& name : m_HandleNames)
        name = Element::TakeNextId();
    m_RingName = Element::TakeNextId();
}

bool TextureEditGizmo::OwnsName(int name) const
{
    return name == m_RingName || std::find(m_HandleNames.begin(), m_HandleNames.end(), name) != m_HandleNames.end();
}

} // namespace Tandrel
