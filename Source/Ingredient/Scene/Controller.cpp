#include "Ingredient/Scene/Controller.h"

#include "Ingredient/Scene/Transformer3D.h"

namespace Tandrel {

bool Controller::Update(double, void*)
{
    return false;
}
void Controller::DrawController(cwc::glShader*)
{
}
void Controller::SetEnabled(bool enabled)
{
    m_Active = enabled;
}

void Controller::DetachFromParent()
{
    if (auto* node = dynamic_cast<Transformer3D*>(GetParent()))
        node->RemoveController(this);
}

} // namespace Tandrel
