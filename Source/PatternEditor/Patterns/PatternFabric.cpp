#include "Cloth/ClothController.h"
#include "Ingredient/Content/Material.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <numeric>
#include <vector>

namespace Tandrel {

std::int64_t Pattern::SolverFirstTriangle(ClothController* controller) const
{
    if (controller == nullptr && !IsInClothController())
        return -1;
    if (m_ClothController == nullptr || !ClothHooks().firstTriangle)
        return -1;
    return ClothHooks().firstTriangle(m_ClothController, this);
}

void Pattern::ForEachSolverRange(
    ClothController* controller, const std::function<void(DeforZelm&, std::uint32_t, const std::uint32_t*)>& apply)
{
    const std::int64_t first = SolverFirstTriangle(controller);
    if (first < 0)
        return;
    std::vector<std::uint32_t> triangles(m_TriangleCount);
    std::iota(triangles.begin(), triangles.end(), static_cast<std::uint32_t>(first));
    apply(*m_ClothController, m_TriangleCount, triangles.data());
}

#define TD_PATTERN_FLOAT_SETTER(Setter, member, SolverOperation)                                                       \
    void Pattern::Setter(float value, ClothController* controller)                                                     \
    {                                                                                                                  \
        member = value;                                                                                                \
        ForEachSolverRange(controller, [value](DeforZelm& solver, std::uint32_t count, const std::uint32_t* list) {    \
            solver.SolverOperation(count, list, value);                                                                \
        });                                                                                                            \
    }

TD_PATTERN_FLOAT_SETTER(SetDensity, m_Density, SetDensity)
TD_PATTERN_FLOAT_SETTER(SetSuK, m_StretchWeft, SetStretchWeft)
TD_PATTERN_FLOAT_SETTER(SetSvK, m_StretchWarp, SetStretchWarp)
TD_PATTERN_FLOAT_SETTER(SetHK, m_Shear, SetShear)
TD_PATTERN_FLOAT_SETTER(SetBuK, m_BendingWeft, SetBendingWeft)
TD_PATTERN_FLOAT_SETTER(SetBvK, m_BendingWarp, SetBendingWarp)
TD_PATTERN_FLOAT_SETTER(SetBLR, m_BucklingRatio, SetBucklingRatio)
TD_PATTERN_FLOAT_SETTER(SetIDS, m_InternalDamping, SetInternalDamping)
TD_PATTERN_FLOAT_SETTER(SetClothFriction, m_Friction, SetFriction)
TD_PATTERN_FLOAT_SETTER(SetClothPressure, m_Pressure, SetPressure)
TD_PATTERN_FLOAT_SETTER(SetBucklingStiffness, m_BucklingStiffness, SetBucklingStiffness)
TD_PATTERN_FLOAT_SETTER(SetShrinkageWeft, m_ShrinkageWeft, SetShrinkageWeft)
TD_PATTERN_FLOAT_SETTER(SetShrinkageWarp, m_ShrinkageWarp, SetShrinkageWarp)
TD_PATTERN_FLOAT_SETTER(SetThickness, m_Thickness, SetThickness)

#undef TD_PATTERN_FLOAT_SETTER

void Pattern::SetLayer(int32_t value, ClothController* controller)
{
    m_Layer = value;
    ForEachSolverRange(controller, [value](DeforZelm& solver, std::uint32_t count, const std::uint32_t* list) {
        solver.SetLayer(count, list, value);
    });
}

void Pattern::UpdateDisplayMode()
{
    if (m_Material == nullptr)
        return;
    if (m_SimulationActive)
        m_Material->SetDisplayMode(MaterialDisplayNormal);
    else
        m_Material->SetDisplayMode(m_Frozen ? MaterialDisplayFrozen : MaterialDisplayInactive);
}

void Pattern::SetSimulationActive(bool active, ClothController* controller, bool restrictOnly)
{
    m_SimulationActive = active;
    UpdateDisplayMode();
    ForEachSolverRange(
        controller, [active, restrictOnly](DeforZelm& solver, std::uint32_t count, const std::uint32_t* list) {
            solver.SetActive(active, count, list, restrictOnly);
        });
}

void Pattern::SetFrozen(bool frozen, ClothController* controller, bool restrictOnly)
{
    m_Frozen = frozen;
    UpdateDisplayMode();
    if (controller == nullptr && !IsInClothController())
        return;
    if (m_ClothController == nullptr)
        return;
    // Frozen or thawed, the particles rest where they are now.
    if (m_ParticleIndices != nullptr) {
        DeforZelm& solver = *m_ClothController;
        for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
            if (m_ParticleIndices[i] < solver.GetVertexCount())
                solver.ResetVertex(m_ParticleIndices[i]);
        }
    }
    ForEachSolverRange(
        controller, [frozen, restrictOnly](DeforZelm& solver, std::uint32_t count, const std::uint32_t* list) {
            solver.SetFrozen(frozen, count, list, restrictOnly);
        });
    // A frozen pattern is never simulated.
    if (frozen)
        SetSimulationActive(false, controller, restrictOnly);
}

void Pattern::OnVisualThicknessChanged(float value)
{
    m_VisualThickness = value;
    if (IsInClothController() && ClothHooks().updateThickness)
        ClothHooks().updateThickness(m_ClothController);
}

void Pattern::ApplyPhysicalProperties(ClothController* controller)
{
    SetDensity(m_Density, controller);
    SetSuK(m_StretchWeft, controller);
    SetSvK(m_StretchWarp, controller);
    SetHK(m_Shear, controller);
    SetBuK(m_BendingWeft, controller);
    SetBvK(m_BendingWarp, controller);
    SetBLR(m_BucklingRatio, controller);
    SetIDS(m_InternalDamping, controller);
    SetClothFriction(m_Friction, controller);
    SetClothPressure(m_Pressure, controller);
    SetBucklingStiffness(m_BucklingStiffness, controller);
}

void Pattern::ApplyAllProperties(ClothController* controller)
{
    ApplyPhysicalProperties(controller);
    SetShrinkageWeft(m_ShrinkageWeft, controller);
    SetShrinkageWarp(m_ShrinkageWarp, controller);
    SetThickness(m_Thickness, controller);
    if ((controller != nullptr || IsInClothController()) && m_ClothController != nullptr
        && ClothHooks().updateThickness)
        ClothHooks().updateThickness(m_ClothController);
    SetLayer(m_Layer, controller);
    SetSimulationActive(m_SimulationActive, controller, true);
    SetFrozen(m_Frozen, controller, true);
}

void Pattern::SetPhysicalProperty(PatternPhysicalProperty property)
{
    static_cast<PatternPhysicalProperty&>(*this) = property;
    ApplyPhysicalProperties(nullptr);
}

void Pattern::SetDynamicsProperties(PatternDynamicsProperties properties)
{
    static_cast<PatternDynamicsProperties&>(*this) = properties;
    ApplyAllProperties(nullptr);
}

void Pattern::RefreshSolverBending()
{
    if (!IsInClothController())
        return;
    ForEachSolverRange(nullptr, [](DeforZelm& solver, std::uint32_t count, const std::uint32_t* list) {
        solver.SetBendingRestToCurrent(count, list);
    });
}

} // namespace Tandrel
