// The proximity phase of the cloth step: detection, the velocity response
// of approaching pairs and the marking of crossings that stay.
#include "Simulation/Solver/DeforZelm.h"

namespace Tandrel {

namespace {

// "ClothFriction" of the element's first triangle; 0 for an element
// without triangles.
float FirstTriangleFriction(const std::vector<DeforZelmTriangle>& triangles, const std::vector<uint32_t>& list)
{
    return list.empty() ? 0.0f : triangles[list.front()].m_Friction;
}

bool HasCorner(const uint32_t* corners, uint32_t vertex)
{
    return corners[0] == vertex || corners[1] == vertex || corners[2] == vertex;
}

} // namespace

void DeforZelm::UpdateProximity()
{
    // The thickness springs are listed with the step's layout.
    PrepareStepBuffers();
    // The hierarchy of the self-tests takes the place of the triangle grid;
    // its refit fits the element boxes.
    DetectProximity(*this, m_ProximityVertexTriangle, m_ProximityEdgeEdge, m_IntersectionResolution);

    // The two faces of a thick cloth do not repel each other.
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t s : m_ThicknessSprings) {
        const Spring& spring = m_Springs[s];
        if (spring.m_Type != Spring::Thickness || spring.m_VertexA >= vertexCount || spring.m_VertexB >= vertexCount)
            continue;
        const uint32_t ends[2] = {spring.m_VertexA, spring.m_VertexB};
        for (int k = 0; k < 2; ++k) {
            for (VertexTriangleProximity& proximity : m_VertexRecords[ends[k]].m_Proximities) {
                if (HasCorner(&m_Indices[3 * proximity.m_Triangle], ends[1 - k]))
                    proximity.m_Active = false;
            }
        }
    }
}

void DeforZelm::ApplyProximityImpulses()
{
    std::vector<vec3>& v = m_Velocities;
    // Only these vertices and edges have proximities.
    for (uint32_t i : m_ProximityVertices) {
        const float friction = FirstTriangleFriction(m_Triangles, m_VertexRecords[i].m_Triangles);
        for (VertexTriangleProximity& proximity : m_VertexRecords[i].m_Proximities) {
            if (!proximity.m_Active)
                continue;
            const uint32_t* t = &m_Indices[3 * proximity.m_Triangle];
            const float* beta = proximity.m_Weights;
            const vec3& n = proximity.m_Normal;
            const vec3 relative = v[i] - (v[t[0]] * beta[0] + v[t[1]] * beta[1] + v[t[2]] * beta[2]);
            const float normalSpeed = relative.Dot(n);
            if (normalSpeed >= 0.0f) {
                proximity.m_Separating = true;
                continue;
            }
            const vec3 tangential = relative - n * normalSpeed;
            const float mu = 0.5f * (friction + m_Triangles[proximity.m_Triangle].m_Friction);
            const float c = m_Masses[i]
                / (m_Masses[i] + beta[0] * m_Masses[t[0]] + beta[1] * m_Masses[t[1]] + beta[2] * m_Masses[t[2]]);
            const vec3 g = tangential * mu + n * normalSpeed;
            v[i] -= g * (1.0f - c);
            for (int k = 0; k < 3; ++k)
                v[t[k]] += g * (c * beta[k]);
            proximity.m_Separating = false;
        }
    }

    for (uint32_t e : m_ProximityEdges) {
        InteractiveEdge& edge = m_EdgeRecords[e];
        const float ownFriction = FirstTriangleFriction(m_Triangles, edge.m_Triangles);
        for (EdgeEdgeProximity& proximity : edge.m_Proximities) {
            if (!proximity.m_Active)
                continue;
            const InteractiveEdge& other = m_EdgeRecords[proximity.m_OtherEdge];
            const uint32_t a0 = edge.m_First, a1 = edge.m_Second, b0 = other.m_First, b1 = other.m_Second;
            const float s = proximity.m_S, t = proximity.m_T;
            const vec3& n = proximity.m_Normal;
            const vec3 relative = v[a0] * (1.0f - s) + v[a1] * s - (v[b0] * (1.0f - t) + v[b1] * t);
            const float normalSpeed = relative.Dot(n);
            if (normalSpeed >= 0.0f) {
                proximity.m_Separating = true;
                continue;
            }
            const vec3 tangential = relative - n * normalSpeed;
            const float otherMass = m_Masses[b0] * (1.0f - t) + m_Masses[b1] * t;
            const float share = otherMass / (m_Masses[a0] * (1.0f - s) + m_Masses[a1] * s + otherMass);
            const float mu = 0.5f * (ownFriction + FirstTriangleFriction(m_Triangles, other.m_Triangles));
            const vec3 g = tangential * mu + n * normalSpeed;
            v[a0] -= g * (share * (1.0f - s));
            v[a1] -= g * (share * s);
            v[b0] += g * ((1.0f - share) * (1.0f - t));
            v[b1] += g * ((1.0f - share) * t);
            proximity.m_Separating = false;
        }
    }
}

void DeforZelm::MarkIgnoredIntersections()
{
    const int64_t vertexCount = GetVertexCount();
    const ThreadChoice::Run run(m_ThreadChoices[IgnoredIntersectionRegion], StepThreadCount());
#pragma omp parallel for schedule(static) num_threads(run.Threads())
    for (int64_t i = 0; i < vertexCount; ++i) {
        InteractiveVertex& vertex = m_VertexRecords[i];
        vertex.m_ConflictingContacts = 0;
        const std::vector<VertexSolidTriangleCollision>& contacts = vertex.m_SolidContacts;
        for (size_t k = 1; k < contacts.size(); ++k) {
            if (contacts[k].m_Normal.Dot(contacts[0].m_Normal) < 0.0f) {
                vertex.m_ConflictingContacts = 1;
                break;
            }
        }
    }
    const auto heldByCollider = [this](uint32_t vertex) {
        return m_ConstraintKinds[vertex] != ConstraintFree && m_Vertices[vertex].m_AttachedCollider != nullptr;
    };
    for (IntersectionPath& path : m_IntersectionPaths) {
        for (const Intersection& step : path) {
            const uint32_t* corners = &m_Indices[3 * step.m_Triangle];
            vec3 sum(0.0f, 0.0f, 0.0f);
            for (int k = 0; k < 3; ++k) {
                if (heldByCollider(corners[k]))
                    sum += m_PlaneNormals[corners[k]];
            }
            if (sum == vec3(0.0f, 0.0f, 0.0f))
                continue;
            const InteractiveEdge& edge
                = m_EdgeRecords[m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Edge];
            for (uint32_t end : {edge.m_First, edge.m_Second}) {
                if (heldByCollider(end) && m_PlaneNormals[end].Dot(sum) < 0.0f)
                    path.m_Ignored = true;
            }
        }
    }
    for (IntersectionPath& path : m_IntersectionPaths) {
        if (path.m_Ignored)
            continue;
        for (const Intersection& step : path) {
            const uint32_t* corners = &m_Indices[3 * step.m_Triangle];
            const InteractiveEdge& edge
                = m_EdgeRecords[m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Edge];
            for (uint32_t vertex : {corners[0], corners[1], corners[2], edge.m_First, edge.m_Second}) {
                if (m_VertexRecords[vertex].m_ConflictingContacts)
                    path.m_Ignored = true;
            }
        }
    }
}

} // namespace Tandrel
