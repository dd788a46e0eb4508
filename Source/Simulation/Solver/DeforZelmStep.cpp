// One time step of the cloth solver: the phase order of the implicit BDF2
// step, the prediction of the displacement, the position and velocity
// update, the history copies and the phase timers.
#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/FreeCores.h"

#include <cmath>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float MinEdgeLength = 1e-5f;
// Slack of the line-edge crossing test, mm.
constexpr float CrossingSlack = 0.1f;
constexpr float MinCrossingDenominator = 1e-12f;

const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

} // namespace

void DeforZelm::Step(int mode)
{
    FreeCores::Sample();
    switch (mode) {
    case 0:
    case 1:
    case 2:
        StepImplicit(mode);
        break;
    case 3:
        StepExplicit();
        break;
    case 4:
    case 5:
        StepWithoutCollisions(mode);
        break;
    default:
        break;
    }
}

void DeforZelm::StepImplicit(int mode)
{
    PrepareStepBuffers();
    m_PhaseTimer.GetElapsedSeconds();
    const bool proximity = m_ProximityVertexTriangle || m_ProximityEdgeEdge;
    if (proximity || m_IntersectionResolution)
        RunContactPhase(ContactPhase::ProximityDetection);
    if (proximity)
        RunContactPhase(ContactPhase::ProximityImpulses);
    RunContactPhase(ContactPhase::IgnoredIntersections);
    m_PhaseDurations[ProximityPhase] = m_PhaseTimer.GetElapsedSeconds();

    PredictDisplacement();
    AddExternalForces(mode != 0);
    AddInternalForces(mode == 1, mode != 1);
    m_PhaseDurations[ForcePhase] = m_PhaseTimer.GetElapsedSeconds();

    const bool residualMode = m_CGFinishingCondition == CGStopAtResidual;
    SolveDisplacement(m_CGIterationCount, m_CGResidual, residualMode);
    UpdatePositions();
    ComputeReactions();
    RunContactPhase(ContactPhase::ContactStates);
    CopyStepHistory(false);
    m_PhaseDurations[IntegrationPhase] = m_PhaseTimer.GetElapsedSeconds();

    RunContactPhase(ContactPhase::ColliderCollision);
    m_PhaseDurations[ObjectCollisionPhase] = m_PhaseTimer.GetElapsedSeconds();

    if (m_SelfCollisionVertexTriangle || m_SelfCollisionEdgeEdge) {
        for (int k = 0; k < m_SelfCollisionIterationCount; ++k)
            RunContactPhase(ContactPhase::SelfCollision);
    }
    if (m_ExtraIntersectionPass)
        RunContactPhase(ContactPhase::ExtraIntersectionPass);
    m_PhaseDurations[SelfCollisionPhase] = m_PhaseTimer.GetElapsedSeconds();

    m_PreviousPositions = m_Positions;
    RefreshNormals();
}

void DeforZelm::StepWithoutCollisions(int mode)
{
    PrepareStepBuffers();
    if (mode == 4)
        AssembleSpringsOnly();
    else
        AssembleTrianglesOnly();
    SolveDisplacement(m_CGIterationCount, m_CGResidual, false);
    UpdatePositions();
    CopyStepHistory(true);
}

void DeforZelm::CopyStepHistory(bool positions)
{
    m_PreviousVelocities = m_Velocities;
    m_PreviousDisplacement = m_Displacement;
    if (positions)
        m_PreviousPositions = m_Positions;
}

void DeforZelm::PredictDisplacement()
{
    const int64_t vertexCount = GetVertexCount();
    const float dt = m_TimeStep;
    // Each vertex reads its own record and the colliders, and writes only
    // itself.
    const ThreadChoice::Run run(m_ThreadChoices[PredictionRegion], StepThreadCount());
#pragma omp parallel for schedule(dynamic, VertexChunk) num_threads(run.Threads())
    for (int64_t i = 0; i < vertexCount; ++i) {
        DeforZelmVertex& vertex = m_Vertices[i];
        if (!vertex.m_Active) {
            m_Displacement[i] = ZeroVector;
            continue;
        }
        const int32_t kind = m_ConstraintKinds[i];
        Mesh* collider = vertex.m_AttachedCollider;
        if (kind != ConstraintFree && collider) {
            const std::vector<VertexSolidTriangleCollision>& contacts = m_VertexRecords[i].m_SolidContacts;
            if (vertex.m_FollowContact) {
                if (!contacts.empty()) {
                    const VertexSolidTriangleCollision& contact = contacts[0];
                    const vec3 weights(contact.m_Weights[0], contact.m_Weights[1], contact.m_Weights[2]);
                    m_PlaneNormals[i] = collider->m_TriangleNormals[contact.m_Triangle];
                    collider->GetPointOnTriangle(m_Positions[i], static_cast<uint32_t>(vertex.m_ColliderElement),
                        weights, m_VertexRecords[i].m_Thickness);
                }
            } else {
                // The local values are coordinates along tangent, normal and
                // bitangent of the collider vertex.
                const uint32_t element = static_cast<uint32_t>(vertex.m_ColliderElement);
                vec3 tangent, normal, bitangent;
                collider->GetVertexFrame(element, tangent, normal, bitangent);
                const vec3& n = vertex.m_LocalNormal;
                const vec3& o = vertex.m_LocalOffset;
                m_PlaneNormals[i] = tangent * n.x + normal * n.y + bitangent * n.z;
                m_Positions[i] = tangent * o.x + normal * o.y + bitangent * o.z + collider->m_Positions[element];
            }
        }
        if (kind != ConstraintFree)
            m_Displacement[i] = m_Positions[i] - m_PreviousPositions[i];
        else
            m_Displacement[i] = m_PreviousDisplacement[i] * (1.0f / 3.0f) + m_Velocities[i] * ((2.0f / 3.0f) * dt);
    }
}

void DeforZelm::UpdatePositions()
{
    const ThreadChoice::Run run(m_ThreadChoices[UpdateRegion], StepThreadCount());
    const int threads = run.Threads();
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
    const float inverseDt = 1.0f / m_TimeStep;
#pragma omp parallel for schedule(dynamic, VertexChunk) num_threads(threads)
    for (int32_t i = 0; i < vertexCount; ++i) {
        const DeforZelmVertex& vertex = m_Vertices[i];
        if (!vertex.m_Active || vertex.m_Frozen)
            continue;
        const vec3& dx = m_Displacement[i];
        m_Positions[i] = m_PreviousPositions[i] + dx;
        m_Velocities[i] = (dx * 1.5f - m_PreviousDisplacement[i] * 0.5f) * inverseDt;
    }
}

bool DeforZelm::IsVertexAttached(uint32_t vertex) const
{
    return vertex < GetVertexCount() && m_Vertices[vertex].m_AttachedCollider != nullptr;
}

bool DeforZelm::IntersectLineWithEdge(uint32_t edge, const vec3& point, const vec3& direction, float out[2]) const
{
    const InteractiveEdge& record = m_EdgeRecords[edge];
    const vec3& start = m_Positions[record.m_First];
    vec3 along = m_Positions[record.m_Second] - start;
    const float length = along.Length();
    if (length < MinEdgeLength)
        along = vec3(1.0f, 0.0f, 0.0f);
    else
        along = along / length;
    // Closest points of point + s direction and start + t along, both unit.
    const vec3 w = point - start;
    const float b = direction.Dot(along);
    const float d = direction.Dot(w);
    const float e = along.Dot(w);
    const float denominator = 1.0f - b * b;
    if (denominator < MinCrossingDenominator)
        return false;
    const float s = (b * e - d) / denominator;
    const float t = (e - b * d) / denominator;
    if (s < -CrossingSlack || t < -CrossingSlack || t > length + CrossingSlack)
        return false;
    out[0] = s;
    out[1] = t;
    return true;
}

void DeforZelm::RunContactPhase(ContactPhase phase)
{
    switch (phase) {
    case ContactPhase::ProximityDetection:
        UpdateProximity();
        break;
    case ContactPhase::ProximityImpulses:
        ApplyProximityImpulses();
        break;
    case ContactPhase::IgnoredIntersections:
        MarkIgnoredIntersections();
        break;
    case ContactPhase::ContactForces:
        if (m_ProximityVertexTriangle || m_ProximityEdgeEdge)
            AddProximityForces();
        if (m_IntersectionResolution)
            AddIntersectionForces(false);
        break;
    case ContactPhase::ContactStates:
        UpdateContactStates(Reactions());
        break;
    case ContactPhase::ColliderCollision:
        CollideWithColliders();
        break;
    case ContactPhase::SelfCollision:
        // Detection ends with the flagging of the hits that proximity and
        // intersection handling cover.
        UpdateSelfCollisions();
        RespondToSelfCollisions();
        break;
    case ContactPhase::ExtraIntersectionPass:
        ExtraIntersectionPass();
        break;
    }
}

} // namespace Tandrel
