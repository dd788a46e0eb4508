#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "Common/GeometricTests.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace Tandrel {

namespace {

// Determinant below which the texture-space edges of a triangle count as
// parallel.
constexpr float MIN_AXIS_DETERMINANT = 1e-5f;

void CopyPinList(const PinList& source, PinList& copy)
{
    copy.Clear();
    for (Pin* pin : source)
        copy.PushBack(pin);
    copy.SetOwns(source.Owns());
}

// A new pin joins its owner list, which deletes it with the line or the
// pattern; an empty owner list is taken to own what it will hold.
void AdoptPin(PinList& owners, Pin* pin)
{
    if (owners.IsEmpty())
        owners.SetOwns(true);
    owners.PushBack(pin);
}

} // namespace

void Pattern::SetPickedTriangle(std::int32_t triangle, float w1, float w2)
{
    m_PickedTriangle = triangle;
    m_PickedWeights[0] = w1;
    m_PickedWeights[1] = w2;
}

std::int32_t Pattern::PickTriangle(const vec3& origin, const vec3& direction, TrianglePick& pick) const
{
    if (m_ClothController == nullptr || !ClothHooks().firstTriangle || m_TriangleIndices == nullptr)
        return -1;
    const std::int64_t first = ClothHooks().firstTriangle(m_ClothController, this);
    const DeforZelm& solver = *m_ClothController;
    const std::size_t solverTriangles = solver.m_Indices.size() / 3;
    if (first < 0 || static_cast<std::size_t>(first) + m_TriangleCount > solverTriangles)
        return -1;

    // A corner's solver vertex near the ray and in front of the origin;
    // a vertex behind the eye is never what the user points at.
    auto pickCorner = [&](bool pinsOnly) -> std::int32_t {
        std::int32_t found = -1;
        float best = FLT_MAX;
        for (std::uint32_t t = 0; t < m_TriangleCount; ++t) {
            for (int corner = 0; corner < 3; ++corner) {
                const std::uint32_t vertex = solver.m_Indices[3 * (first + t) + corner];
                if (vertex >= solver.m_Positions.size())
                    continue;
                if (pinsOnly
                    && (vertex >= solver.m_ConstraintKinds.size()
                        || solver.m_ConstraintKinds[vertex] != DeforZelm::ConstraintPinned))
                    continue;
                const vec3 offset = solver.m_Positions[vertex] - origin;
                const float along = direction.Dot(offset);
                if (along < 0.0f || along >= best)
                    continue;
                if ((offset - direction * along).Length() >= PICK_VERTEX_DISTANCE)
                    continue;
                best = along;
                found = static_cast<std::int32_t>(t);
                pick.w1 = corner == 1 ? 1.0f : 0.0f;
                pick.w2 = corner == 2 ? 1.0f : 0.0f;
                pick.distance = along;
            }
        }
        return found;
    };

    std::int32_t found = pickCorner(true);
    if (found >= 0)
        return found;
    float best = FLT_MAX;
    for (std::uint32_t t = 0; t < m_TriangleCount; ++t) {
        vec3 hit;
        const auto solverTriangle = static_cast<unsigned>(first + t);
        if (!RayTriangleIntersect(
                solver.m_Positions.data(), solver.m_Indices.data(), solverTriangle, origin, direction, hit)
            || hit.z >= best)
            continue;
        best = hit.z;
        found = static_cast<std::int32_t>(t);
        pick = {hit.x, hit.y, hit.z};
    }
    if (found >= 0)
        return found;
    return pickCorner(false);
}

vec2 Pattern::GetMeshPointIn2D(std::uint32_t triangle, const float weights[2]) const
{
    if (triangle >= m_TriangleCount || m_MeshPoints2D == nullptr)
        return vec2(0.0f, 0.0f);
    const std::uint32_t* corners = m_TriangleIndices + 3 * triangle;
    const vec2& p0 = m_MeshPoints2D[corners[0]];
    return p0 + (m_MeshPoints2D[corners[1]] - p0) * weights[0] + (m_MeshPoints2D[corners[2]] - p0) * weights[1];
}

bool Pattern::GetTextureAxesOnTriangle(
    vec3& xAxis, vec3& yAxis, const Texture* texture, std::uint32_t solverTriangle) const
{
    if (m_ClothController == nullptr || !ClothHooks().firstTriangle || m_MeshPoints2D == nullptr)
        return false;
    const std::int64_t first = ClothHooks().firstTriangle(m_ClothController, this);
    if (first < 0 || solverTriangle < first)
        return false;
    const std::uint32_t own = solverTriangle - static_cast<std::uint32_t>(first);
    const DeforZelm& solver = *m_ClothController;
    if (own >= m_TriangleCount || 3 * std::size_t(solverTriangle) + 2 >= solver.m_Indices.size())
        return false;
    const vec3 p[3] = {
        solver.GetCorner(solverTriangle, 0), solver.GetCorner(solverTriangle, 1), solver.GetCorner(solverTriangle, 2)};
    vec3 e1 = p[1] - p[0];
    vec3 e2 = p[2] - p[0];

    const float degrees = (texture ? texture->GetRotation() : 0.0f) + GetWorldAngle();
    const float theta = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    auto rotate = [c, s](const vec2& v) { return vec2(v.x * c + v.y * s, v.y * c - v.x * s); };
    const std::uint32_t* corners = m_TriangleIndices + 3 * own;
    const vec2& q0 = m_MeshPoints2D[corners[0]];
    vec2 d1 = rotate(m_MeshPoints2D[corners[1]] - q0);
    vec2 d2 = rotate(m_MeshPoints2D[corners[2]] - q0);
    Normalize2D(d1);
    Normalize2D(d2);
    const float det = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(det) <= MIN_AXIS_DETERMINANT)
        return false;
    e1.Normalize();
    e2.Normalize();
    xAxis = (e1 * d2.y - e2 * d1.y) / det;
    yAxis = (e2 * d1.x - e1 * d2.x) / det;
    return true;
}

Pin* Pattern::CreatePinForParticle(std::uint32_t vertex, Line*& line, PinList& previous)
{
    line = nullptr;
    if (vertex >= m_MeshVertexCount || m_MeshPoints2D == nullptr)
        return nullptr;
    const vec2 local = LineGeometry::Transform(GetInverseWorldMatrix(), m_MeshPoints2D[vertex]);
    for (Line* candidate : m_LineList) {
        const auto& path = candidate->GetParticlePath();
        if (std::find(path.begin(), path.end(), vertex) == path.end())
            continue;
        CopyPinList(candidate->GetPins(), previous);
        vec2 nearest;
        float parameter = 0.0f;
        candidate->NearestPoint(local, nearest, parameter);
        auto* pin = new Pin(parameter, static_cast<std::int32_t>(vertex));
        candidate->GetPins().PushBack(pin);
        AdoptPin(candidate->GetOwnedPins(), pin);
        line = candidate;
        return pin;
    }
    CopyPinList(m_Pins, previous);
    auto* pin = new Pin(local, static_cast<std::int32_t>(vertex));
    m_Pins.PushBack(pin);
    AdoptPin(m_PinOwners, pin);
    return pin;
}

void Pattern::RemovePinAtParticle(std::uint32_t vertex, Line*& line, PinList& previous)
{
    line = nullptr;
    if (vertex >= m_MeshVertexCount)
        return;
    auto hasVertex = [vertex](const Pin* pin) { return pin->GetVertex() == static_cast<std::int32_t>(vertex); };
    for (Line* candidate : m_LineList) {
        PinList& pins = candidate->GetPins();
        const auto it = std::find_if(pins.begin(), pins.end(), hasVertex);
        if (it == pins.end())
            continue;
        CopyPinList(pins, previous);
        pins.Remove(*it);
        line = candidate;
        return;
    }
    CopyPinList(m_Pins, previous);
    const auto it = std::find_if(m_Pins.begin(), m_Pins.end(), hasVertex);
    if (it != m_Pins.end())
        m_Pins.Remove(*it);
}

} // namespace Tandrel
