#include "Ingredient/Scene/SceneObject.h"

#include "Ingredient/Scene/Transformer3D.h"

namespace Tandrel {

void SceneObject::Draw(unsigned, cwc::glShader*)
{
}
void SceneObject::DrawOverlay()
{
}
void SceneObject::DrawForPicking()
{
}

void SceneObject::DetachFromParent()
{
    if (auto* node = dynamic_cast<Transformer3D*>(m_Parent))
        node->RemoveSceneObject(this);
}

} // namespace Tandrel
