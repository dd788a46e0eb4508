// Placement of a pattern's particles on its arrangement surface: the
// surface is offset outwards, and the pattern either wraps around it (its x
// axis along the arc, its y axis up) or lies flat in the tangent plane of
// the arrangement point.
#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Pan.h"

#include <memory>

namespace Tandrel {

namespace {

constexpr float PI = 3.1415927f;

PatternPlacementHooks& Hooks()
{
    static PatternPlacementHooks hooks;
    return hooks;
}

const Pan* FindSurface(const Arrangement& arrangement)
{
    if (arrangement.GetBoardName().isEmpty())
        return nullptr;
    return g_Library.GetPans().FindByName(arrangement.GetBoardName());
}

// A private copy of the surface with both radii grown by the offset; the
// scene's surface keeps its radii.
std::unique_ptr<Pan> OffsetSurface(const Pan& surface, float offset)
{
    auto copy = std::make_unique<Pan>(surface);
    copy->SetRadiusX(surface.GetRadiusX() + offset);
    copy->SetRadiusZ(surface.GetRadiusZ() + offset);
    return copy;
}

} // namespace

void Pattern::SetPlacementHooks(PatternPlacementHooks hooks)
{
    Hooks() = std::move(hooks);
}

const PatternPlacementHooks& Pattern::PlacementHooks()
{
    return Hooks();
}

void Pattern::ComputeArrangedPositions()
{
    if (m_MeshVertexCount == 0 || m_MeshPoints2D == nullptr)
        return;
    if (m_ParticlePositions == nullptr)
        m_ParticlePositions = new vec3[m_MeshVertexCount];
    const vec2 centre = GetBoundingBoxCenter();
    const Pan* surface = FindSurface(m_Arrangement);
    if (surface == nullptr) {
        for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
            const vec2 d = m_MeshPoints2D[i] - centre;
            m_ParticlePositions[i] = TransformPoint(m_PlacementMatrix, vec3(d.x, d.y, 0.0f));
        }
        return;
    }
    const std::unique_ptr<Pan> offsetSurface = OffsetSurface(*surface, m_Arrangement.GetOffset());
    const vec2 anchor = offsetSurface->ToSurfaceCoords(m_Arrangement.GetPositionX(), m_Arrangement.GetPositionY());
    const mat4 frame = offsetSurface->SurfaceMatrix(anchor.x, anchor.y);
    // The orientation turns the pattern clockwise.
    mat3 rotation;
    AxisAngleToMatrix3(rotation, m_Arrangement.GetOrientation() / -180.0f * PI, vec3(0.0f, 0.0f, 1.0f));
    const bool curved = m_Arrangement.GetArrangementType() == Arrangement::ArrangementCurved;
    const mat4 placement = curved ? frame * m_PlacementMatrix * frame.RigidInverse() : frame * m_PlacementMatrix;
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        vec2 d = m_MeshPoints2D[i] - centre;
        if (m_Arrangement.IsUpDownReverse())
            d.y = -d.y;
        if (m_Arrangement.IsLeftRightReverse())
            d.x = -d.x;
        const float a = rotation[0] * d.x + rotation[3] * d.y;
        const float b = rotation[1] * d.x + rotation[4] * d.y;
        const vec3 local = curved ? offsetSurface->ProfilePoint(anchor.x + a, anchor.y + b) : vec3(a, b, 0.0f);
        m_ParticlePositions[i] = TransformPoint(placement, local);
    }
}

void Pattern::ArrangeParticles()
{
    if (!IsInClothController() || m_ParticleIndices == nullptr)
        return;
    m_Draped = false;
    ComputeArrangedPositions();
    if (m_ParticlePositions == nullptr)
        return;
    DeforZelm& solver = *m_ClothController;
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i) {
        const std::uint32_t particle = m_ParticleIndices[i];
        if (particle >= solver.GetVertexCount())
            continue;
        solver.m_Positions[particle] = m_ParticlePositions[i];
        solver.ResetVertex(particle);
    }
}

mat4 Pattern::ComputeArrangementMatrix() const
{
    const Pan* surface = FindSurface(m_Arrangement);
    if (surface == nullptr)
        return mat4::Identity();
    const std::unique_ptr<Pan> offsetSurface = OffsetSurface(*surface, m_Arrangement.GetOffset());
    const vec2 anchor = offsetSurface->ToSurfaceCoords(m_Arrangement.GetPositionX(), m_Arrangement.GetPositionY());
    return offsetSurface->SurfaceMatrix(anchor.x, anchor.y);
}

void Pattern::ArrangementChanged()
{
    ArrangeParticles();
    if (IsInClothController() && Hooks().updateRenderData)
        Hooks().updateRenderData(m_ClothController, true);
}

void Pattern::SetArrangement(Arrangement arrangement)
{
    m_PlacementMatrix = mat4::Identity();
    m_Arrangement = arrangement;
    ArrangementChanged();
}

void Pattern::SetArrangementType(std::int32_t type)
{
    m_Arrangement.SetArrangementType(static_cast<Arrangement::ArrangementType>(type));
    ArrangementChanged();
}

void Pattern::SetArrangementOffset(float offset)
{
    m_Arrangement.SetOffset(offset);
    ArrangementChanged();
}

void Pattern::SetArrangementAngle(float degrees)
{
    m_Arrangement.SetOrientation(degrees);
    ArrangementChanged();
}

} // namespace Tandrel
