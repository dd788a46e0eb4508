// Edits of a built solver between two steps: fabric values, switches, pins,
// attachments, colliders and the seam queries.
#include "Simulation/Solver/DeforZelm.h"

#include "Common/ErrorReport.h"
#include "Simulation/Meshes/GroundTriangle.h"

#include <algorithm>
#include <numeric>

namespace Tandrel {

namespace {

// The buckling ratio must stay below 1.
constexpr float MaxBucklingRatio = 0.999f;
const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

// With restrictOnly a flag may only change from `from` to its opposite.
template <typename Flag> void Switch(Flag& flag, bool value, bool restrictOnly, bool from)
{
    if (!restrictOnly || static_cast<bool>(flag) == from)
        flag = static_cast<Flag>(value);
}

} // namespace

void DeforZelm::SetTriangleValue(uint32_t count, const uint32_t* triangles, float PhysicalProperty::*field, float value)
{
    for (uint32_t i = 0; i < count; ++i) {
        TD_CHECK(triangles[i] < m_Triangles.size());
        m_Triangles[triangles[i]].*field = value;
    }
}

void DeforZelm::SetTriangleValue(
    uint32_t count, const uint32_t* triangles, float DynamicsProperties::*field, float value)
{
    for (uint32_t i = 0; i < count; ++i) {
        TD_CHECK(triangles[i] < m_Triangles.size());
        m_Triangles[triangles[i]].*field = value;
    }
}

void DeforZelm::SetDensity(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_Density, value);
    ComputeMasses();
}

void DeforZelm::SetStretchWeft(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_StretchWeft, value);
}

void DeforZelm::SetStretchWarp(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_StretchWarp, value);
}

void DeforZelm::SetShear(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_Shear, value);
}

void DeforZelm::SetBendingWeft(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_BendingWeft, value);
}

void DeforZelm::SetBendingWarp(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_BendingWarp, value);
}

void DeforZelm::SetBucklingRatio(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_BucklingRatio, value >= 1.0f ? MaxBucklingRatio : value);
}

void DeforZelm::SetInternalDamping(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_InternalDamping, value);
}

void DeforZelm::SetFriction(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_Friction, value);
}

void DeforZelm::SetPressure(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_Pressure, value);
}

void DeforZelm::SetBucklingStiffness(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &PhysicalProperty::m_BucklingStiffness, value);
}

void DeforZelm::SetShrinkageWeft(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &DynamicsProperties::m_ShrinkageWeft, value);
}

void DeforZelm::SetShrinkageWarp(uint32_t count, const uint32_t* triangles, float value)
{
    SetTriangleValue(count, triangles, &DynamicsProperties::m_ShrinkageWarp, value);
}

void DeforZelm::SetLayer(uint32_t count, const uint32_t* triangles, int32_t layer)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t t = triangles[i];
        TD_CHECK(t < m_Triangles.size());
        m_Triangles[t].m_Layer = layer;
        for (int k = 0; k < 3; ++k) {
            m_Vertices[m_Indices[3 * t + k]].m_Layer = layer;
            m_Edges[m_TriangleRecords[t].m_Edges[k]].m_Layer = layer;
        }
    }
}

void DeforZelm::SetActive(bool value, uint32_t count, const uint32_t* triangles, bool restrictOnly)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t t = triangles[i];
        TD_CHECK(t < m_Triangles.size());
        DeforZelmTriangle& triangle = m_Triangles[t];
        InteractiveTriangle& record = m_TriangleRecords[t];
        Switch(triangle.m_SimulationActive, value, restrictOnly, true);
        Switch(record.m_Active, value, restrictOnly, true);
        for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = m_Indices[3 * t + k];
            Switch(m_Vertices[vertex].m_Active, value, restrictOnly, true);
            Switch(m_VertexRecords[vertex].m_Active, value, restrictOnly, true);
            Switch(m_EdgeRecords[record.m_Edges[k]].m_Active, value, restrictOnly, true);
            Switch(m_Springs[triangle.m_EdgeSprings[k]].m_Active, value, restrictOnly, true);
        }
    }
    for (BendingWing& wing : m_Wings) {
        if (!restrictOnly || wing.m_Active)
            wing.m_Active
                = m_Triangles[wing.m_Triangle1].m_SimulationActive || m_Triangles[wing.m_Triangle2].m_SimulationActive;
    }
}

void DeforZelm::SetFrozen(bool value, uint32_t count, const uint32_t* triangles, bool restrictOnly)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t t = triangles[i];
        TD_CHECK(t < m_Triangles.size());
        InteractiveTriangle& record = m_TriangleRecords[t];
        Switch(m_Triangles[t].m_Frozen, value, restrictOnly, false);
        Switch(record.m_Frozen, value, restrictOnly, false);
        for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = m_Indices[3 * t + k];
            Switch(m_Vertices[vertex].m_Frozen, value, restrictOnly, false);
            Switch(m_VertexRecords[vertex].m_Frozen, value, restrictOnly, false);
            Switch(m_EdgeRecords[record.m_Edges[k]].m_Frozen, value, restrictOnly, false);
        }
    }
    if (value)
        SetActive(false, count, triangles, restrictOnly);
}

void DeforZelm::PinVertex(uint32_t vertex)
{
    if (vertex >= GetVertexCount())
        return;
    m_ConstraintKinds[vertex] = ConstraintPinned;
    m_Vertices[vertex].m_AttachedCollider = nullptr;
    StopVertex(vertex);
}

void DeforZelm::FreeVertex(uint32_t vertex)
{
    if (vertex >= GetVertexCount())
        return;
    m_ConstraintKinds[vertex] = ConstraintFree;
    m_Vertices[vertex].m_AttachedCollider = nullptr;
}

void DeforZelm::UnpinAll()
{
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (m_ConstraintKinds[i] == ConstraintPinned) {
            m_ConstraintKinds[i] = ConstraintFree;
            m_Vertices[i].m_AttachedCollider = nullptr;
        }
    }
}

void DeforZelm::StopVertex(uint32_t vertex)
{
    if (vertex >= GetVertexCount())
        return;
    m_PreviousPositions[vertex] = m_Positions[vertex];
    m_Velocities[vertex] = ZeroVector;
    m_PreviousVelocities[vertex] = ZeroVector;
    m_PreviousDisplacement[vertex] = ZeroVector;
}

void DeforZelm::ResetVertex(uint32_t vertex)
{
    TD_CHECK(vertex < GetVertexCount());
    m_PreviousPositions[vertex] = m_Positions[vertex];
    if (m_ConstraintKinds[vertex] != ConstraintPinned) {
        m_ConstraintKinds[vertex] = ConstraintFree;
        m_Vertices[vertex].m_AttachedCollider = nullptr;
    }
    m_Velocities[vertex] = ZeroVector;
    m_PreviousVelocities[vertex] = ZeroVector;
    m_PreviousDisplacement[vertex] = ZeroVector;
}

void DeforZelm::AttachVertexToCollider(Mesh* collider, uint32_t vertex, uint32_t triangle, const vec3& weights)
{
    if (!collider)
        return;
    TD_CHECK(vertex < GetVertexCount() && triangle < collider->GetTriangleCount());
    m_ConstraintKinds[vertex] = ConstraintPinned;
    VertexSolidTriangleCollision contact;
    contact.m_Triangle = triangle;
    contact.m_Weights[0] = weights.x;
    contact.m_Weights[1] = weights.y;
    contact.m_Weights[2] = weights.z;
    contact.m_TimeOfImpact = 0.0f;
    contact.m_Normal = collider->m_TriangleNormals[triangle];
    contact.m_Covered = false;
    contact.m_Collider = collider;
    std::vector<VertexSolidTriangleCollision>& contacts = m_VertexRecords[vertex].m_SolidContacts;
    contacts.clear();
    contacts.push_back(contact);
    DeforZelmVertex& record = m_Vertices[vertex];
    record.m_AttachedCollider = collider;
    record.m_FollowContact = true;
    record.m_ColliderElement = static_cast<int32_t>(triangle);
    StopVertex(vertex);
}

bool DeforZelm::FindClosestColliderTriangle(uint32_t vertex, int32_t& collider, uint32_t& triangle, vec3& weights)
{
    if (vertex >= GetVertexCount() || m_Colliders.empty())
        return false;
    const vec3& position = m_Positions[vertex];
    int32_t bestCollider = -1;
    uint32_t bestTriangle = 0;
    float bestDistance = Mesh::NoDistance;
    float bestS = 0.0f, bestT = 0.0f;
    bool found = false;
    for (size_t c = 0; c < m_Colliders.size(); ++c) {
        const Mesh* mesh = m_Colliders[c];
        if (dynamic_cast<const GroundTriangle*>(mesh) || mesh->GetTriangleCount() == 0)
            continue;
        bool colliderFound = false;
        float colliderDistance = 0.0f, colliderS = 0.0f, colliderT = 0.0f;
        uint32_t colliderTriangle = 0;
        for (uint32_t j = 0; j < mesh->GetTriangleCount(); ++j) {
            float s = 0.0f, t = 0.0f;
            const float distance = mesh->DistanceToTriangle(j, position, s, t);
            if (!colliderFound || distance < colliderDistance) {
                colliderFound = true;
                colliderDistance = distance;
                colliderTriangle = j;
                colliderS = s;
                colliderT = t;
            }
        }
        if (!found || colliderDistance < bestDistance) {
            found = true;
            bestDistance = colliderDistance;
            bestCollider = static_cast<int32_t>(c);
            bestTriangle = colliderTriangle;
            bestS = colliderS;
            bestT = colliderT;
        }
    }
    if (!found)
        return false;
    collider = bestCollider;
    triangle = bestTriangle;
    weights = vec3(1.0f - bestS - bestT, bestS, bestT);
    AttachVertexToCollider(m_Colliders[static_cast<size_t>(bestCollider)], vertex, triangle, weights);
    return true;
}

void DeforZelm::DetachVertex(uint32_t vertex)
{
    if (vertex >= GetVertexCount())
        return;
    m_Vertices[vertex].m_AttachedCollider = nullptr;
}

void DeforZelm::AddCollider(Mesh* collider)
{
    m_Colliders.push_back(collider);
}

void DeforZelm::RemoveCollider(Mesh* collider)
{
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (m_ConstraintKinds[i] != ConstraintPinned)
            m_ConstraintKinds[i] = ConstraintFree;
        m_VertexRecords[i].m_SolidContacts.clear();
        m_Vertices[i].m_AttachedCollider = nullptr;
    }
    const uint32_t triangleCount = GetTriangleCount();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        m_TriangleRecords[t].m_SolidContacts.clear();
        m_Triangles[t].m_Contact = false;
    }
    m_Colliders.erase(std::remove(m_Colliders.begin(), m_Colliders.end(), collider), m_Colliders.end());
}

bool DeforZelm::HasActiveSeamSpring() const
{
    return std::any_of(m_Springs.begin(), m_Springs.end(),
        [](const Spring& spring) { return spring.m_Type == Spring::Seam && spring.m_Active; });
}

void DeforZelm::BuildSeamVertexMap(std::vector<int32_t>& map) const
{
    const uint32_t vertexCount = GetVertexCount();
    map.resize(vertexCount);
    std::iota(map.begin(), map.end(), 0);
    std::vector<std::vector<int32_t>> groups(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        groups[i].push_back(static_cast<int32_t>(i));
    for (const Spring& spring : m_Springs) {
        if (spring.m_Type != Spring::Seam && spring.m_Type != Spring::Thickness)
            continue;
        const int32_t g = map[std::min(spring.m_VertexA, spring.m_VertexB)];
        const int32_t h = map[std::max(spring.m_VertexA, spring.m_VertexB)];
        if (g == h)
            continue;
        for (int32_t member : groups[static_cast<size_t>(h)]) {
            groups[static_cast<size_t>(g)].push_back(member);
            map[static_cast<size_t>(member)] = g;
        }
    }
}

} // namespace Tandrel
