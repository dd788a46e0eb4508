// Stand-ins for operations other slices of the controller define; this file
// goes when they are merged.
#include "Cloth/ClothController.h"

#include "Ingredient/MatShape.h"
#include "Ingredient/Shape.h"

namespace Tandrel {

void ClothController::UpdateRenderData(bool withNormals)
{
    if (m_RenderShape != nullptr)
        m_RenderShape->GetShape()->UpdateVertices(m_Positions.data(), withNormals ? m_VertexNormals.data() : nullptr);
}

void ClothController::AddPin(int32_t vertex, int32_t)
{
    PinVertex(static_cast<uint32_t>(vertex));
}

void ClothController::RemovePin(int32_t vertex)
{
    FreeVertex(static_cast<uint32_t>(vertex));
}

} // namespace Tandrel
