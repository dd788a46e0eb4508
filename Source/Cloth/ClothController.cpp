#include "Cloth/ClothController.h"

namespace Tandrel {

ClothController::ClothController()
{
    SetType(ElementTypeClothController);
    SetName(QStringLiteral("Cloth Controller"));
    // A new controller starts switched off.
    Controller::SetEnabled(false);
}

void ClothController::InitializeCollision(bool force)
{
    for (std::size_t i = 0; i < m_Colliders.size(); ++i)
        m_Colliders[i]->PrepareCollision(force);
    m_CollisionReady = true;
}

} // namespace Tandrel
