#include "Simulation/Meshes/GroundTriangle.h"

#include "Simulation/Solver/DeforZelm.h"

namespace Tandrel {

namespace {

// How far above the plane plus thickness a vertex in contact stays in
// contact, and how deep into the thickness band a free vertex moving down
// must come before it touches, mm.
constexpr float ContactBand = 0.1f;
// The constraint-kind bit of stuck (4) and pinned (12) vertices.
constexpr int32_t StuckBit = 4;

} // namespace

GroundTriangle::GroundTriangle()
{
    const float coordinates[9] = {0, 0, 0, 1, 0, 0, 0, 0, -1};
    const uint32_t indices[3] = {0, 1, 2};
    Build(3, coordinates, 3, 1, indices);
}

void GroundTriangle::SetHeight(float height)
{
    m_GroundHeight = height;
    PlaceVertices();
}

void GroundTriangle::PlaceVertices()
{
    const float h = m_GroundHeight;
    m_Positions[0] = vec3(0.0f, h, 0.0f);
    m_Positions[1] = vec3(1.0f, h, 0.0f);
    m_Positions[2] = vec3(0.0f, h, -1.0f);
}

void GroundTriangle::DetectCollisions(DeforZelm& solver, bool, bool, bool)
{
    if (!m_Active)
        return;
    const int64_t vertexCount = solver.GetVertexCount();
    // Each vertex files into its own list.
    const ThreadChoice::Run run(solver.m_ThreadChoices[DeforZelm::GroundContactRegion], solver.StepThreadCount(),
        static_cast<double>(vertexCount));
#pragma omp parallel for schedule(static) num_threads(run.Threads())
    for (int64_t i = 0; i < vertexCount; ++i) {
        const DeforZelmVertex& vertex = solver.m_Vertices[i];
        if (!vertex.m_Active || (solver.m_ConstraintKinds[i] & StuckBit) != 0)
            continue;
        InteractiveVertex& record = solver.m_VertexRecords[i];
        CollideVertex(static_cast<uint32_t>(i), solver.m_Positions[i], solver.m_PreviousPositions[i],
            vertex.m_AttachedCollider != nullptr, record.m_Thickness, record.m_SolidContacts);
    }
}

void GroundTriangle::CollideVertex(uint32_t, const vec3& current, const vec3& previous, bool inContact, float thickness,
    std::vector<VertexSolidTriangleCollision>& contacts)
{
    const float h = m_GroundHeight;
    const bool touches = inContact
        ? (current.y <= h + thickness + ContactBand || current.y <= h)
        : (current.y <= h || (current.y <= h + thickness - ContactBand && current.y < previous.y));
    if (!touches)
        return;

    const float dy = previous.y - h;
    const float dx = current.y - h;
    float time = 0.0f;
    vec3 contact = current;
    if (dy > 0.0f && dx <= 0.0f) {
        // Crossed the plane during the step.
        time = dy / (dy - dx);
        contact = current * time + previous * (1.0f - time);
    } else if (dy > 0.0f) {
        // Above the plane at both times, inside the thickness band.
        time = inContact ? 0.0f : 1.0f;
    }

    VertexSolidTriangleCollision collision;
    collision.m_Triangle = 0;
    collision.m_Weights[0] = 1.0f - contact.x + contact.z;
    collision.m_Weights[1] = contact.x;
    collision.m_Weights[2] = -contact.z;
    collision.m_TimeOfImpact = time;
    collision.m_Normal = m_TriangleNormals[0];
    collision.m_Covered = false;
    collision.m_Collider = this;
    if (contacts.empty() || contacts.front().m_TimeOfImpact > time)
        contacts.insert(contacts.begin(), collision);
    else
        contacts.push_back(collision);
}

} // namespace Tandrel
