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

Pattern* ClothController::GetPatternOfMatMesh(MatMesh*) const
{
    // No render meshes are built yet, so no mesh belongs to this controller.
    return nullptr;
}

int ClothController::IndexOfPattern(const Pattern* pattern) const
{
    for (std::size_t i = 0; i < m_PatternList.Size(); ++i) {
        if (m_PatternList[i] == pattern)
            return static_cast<int>(i);
    }
    return -1;
}

std::uint32_t ClothController::GetFirstSolverVertex(std::size_t patternIndex) const
{
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < patternIndex && i < m_PatternList.Size(); ++i)
        first += m_PatternList[i]->GetMeshVertexCount();
    return first;
}

std::uint32_t ClothController::GetFirstSolverTriangle(std::size_t patternIndex) const
{
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < patternIndex && i < m_PatternList.Size(); ++i)
        first += m_PatternList[i]->GetTriangleCount();
    return first;
}

} // namespace Tandrel
