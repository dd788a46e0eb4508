// Repulsion of proximity pairs, resolving forces of crossings and the extra
// intersection pass of the cloth step.
#include "Simulation/Solver/DeforZelm.h"

#include <algorithm>

namespace Tandrel {

namespace {

// An intersection that stays pushes harder each step, up to this factor.
constexpr float MaxIntersectionGrowth = 20.0f;
// The iteration count handed to the correction solve of ExtraIntersectionPass.
constexpr int ExtraPassIterations = 5;

// Null stands for a vertex or edge without triangles. The pointer refers into the vector and is
// valid only while that is not resized.
const DeforZelmTriangle* FirstTriangle(
    const std::vector<DeforZelmTriangle>& triangles, const std::vector<uint32_t>& list)
{
    return list.empty() ? nullptr : &triangles[list.front()];
}

// A missing triangle counts as 0, so the sums and means below need no special case. The member
// pointer lets one helper serve both stiffness and friction.
float ValueOr(const DeforZelmTriangle* triangle, float PhysicalProperty::*field)
{
    return triangle ? triangle->*field : 0.0f;
}

float RestAreaOr(const DeforZelmTriangle* triangle)
{
    return triangle ? triangle->m_RestArea : 0.0f;
}

} // namespace

// Empties the contact spring lists first, while AddIntersectionForces only appends to them. Called
// in the other order, the springs of the crossings would be lost.
void DeforZelm::AddProximityForces()
{
    ClearContactSpringLists();
    const float sigma = m_AvoidanceStiffness;
    // Only these vertices and edges have proximities.
    for (uint32_t i : m_ProximityVertices) {
        const InteractiveVertex& vertex = m_VertexRecords[i];
        const DeforZelmTriangle* own = FirstTriangle(m_Triangles, vertex.m_Triangles);
        for (const VertexTriangleProximity& proximity : vertex.m_Proximities) {
            if (!proximity.m_Active)
                continue;
            const uint32_t tri = proximity.m_Triangle;
            const DeforZelmTriangle& other = m_Triangles[tri];
            // Both stiffnesses are added, as are both rest areas: (100 + 100) * 0.5 * (0.01 +
            // 0.01) gives 2.
            const float stiffness = (ValueOr(own, &PhysicalProperty::m_StretchWeft) + other.m_StretchWeft) * sigma
                * (RestAreaOr(own) + other.m_RestArea);
            const float thickness = m_TriangleRecords[tri].m_Thickness + vertex.m_Thickness;
            const float mu = 0.5f * (ValueOr(own, &PhysicalProperty::m_Friction) + other.m_Friction);
            const vec3& n = proximity.m_Normal;
            bool negativeSide = proximity.m_InsideIntersection;
            const int32_t layer = m_Vertices[i].m_Layer;
            // Differing layers override the side found by detection. A vertex of layer 0 against a
            // triangle of layer 1 is pushed along -n when its own normal points along n.
            if (m_LayerBasedCollision && layer != other.m_Layer) {
                negativeSide = layer < other.m_Layer ? m_VertexNormals[i].Dot(n) > 0.0f
                                                     : !(m_TriangleNormals[tri].Dot(n) > 0.0f);
            }
            // On the negative side the pair must first pass through and then separate, so the
            // distance is added. With thickness 0.3 and distance 0.1 the force spans 0.4 along -n,
            // against 0.2 along n on the regular side.
            const vec3 force = negativeSide ? n * (-stiffness * (thickness + proximity.m_Distance))
                                            : n * (stiffness * (thickness - proximity.m_Distance));
            const vec3 direction = negativeSide ? -n : n;
            m_RightHandSide[i] += force;
            const uint32_t* corners = &m_Indices[3 * tri];
            for (int k = 0; k < 3; ++k) {
                const float beta = proximity.m_Weights[k];
                // Written as a negation so that a weight that is not a number is skipped along
                // with zero and negative ones.
                if (!(beta > 0.0f))
                    continue;
                m_RightHandSide[corners[k]] -= force * beta;
                AddContactSpring(i, corners[k], beta * stiffness, direction, thickness, false, mu);
            }
        }
    }

    for (uint32_t e : m_ProximityEdges) {
        const InteractiveEdge& edge = m_EdgeRecords[e];
        const DeforZelmTriangle* own = FirstTriangle(m_Triangles, edge.m_Triangles);
        for (const EdgeEdgeProximity& proximity : edge.m_Proximities) {
            if (!proximity.m_Active)
                continue;
            const InteractiveEdge& otherEdge = m_EdgeRecords[proximity.m_OtherEdge];
            const DeforZelmTriangle* other = FirstTriangle(m_Triangles, otherEdge.m_Triangles);
            // If neither edge has a triangle the stiffness is 0 and the pair exerts no force.
            const float stiffness
                = (ValueOr(other, &PhysicalProperty::m_StretchWeft) + ValueOr(own, &PhysicalProperty::m_StretchWeft))
                * sigma * (RestAreaOr(other) + RestAreaOr(own));
            const float thickness = edge.m_Thickness + otherEdge.m_Thickness;
            const float mu
                = 0.5f * (ValueOr(own, &PhysicalProperty::m_Friction) + ValueOr(other, &PhysicalProperty::m_Friction));
            const vec3& n = proximity.m_Normal;
            bool negativeSide = proximity.m_InsideIntersection;
            const int32_t layer = m_Edges[e].m_Layer;
            const int32_t otherLayer = m_Edges[proximity.m_OtherEdge].m_Layer;
            if (m_LayerBasedCollision && layer != otherLayer) {
                // An edge without triangles takes n as its normal, so its dot product with a
                // nonzero n is positive and the layer test still gives an answer.
                const vec3 ownNormal = edge.m_Triangles.empty() ? n : m_TriangleNormals[edge.m_Triangles.front()];
                const vec3 otherNormal
                    = otherEdge.m_Triangles.empty() ? n : m_TriangleNormals[otherEdge.m_Triangles.front()];
                negativeSide = layer < otherLayer ? ownNormal.Dot(n) > 0.0f : !(otherNormal.Dot(n) > 0.0f);
            }
            const vec3 force = negativeSide ? n * (-stiffness * (thickness + proximity.m_Distance))
                                            : n * (stiffness * (thickness - proximity.m_Distance));
            const vec3 direction = negativeSide ? -n : n;
            const uint32_t a[2] = {edge.m_First, edge.m_Second};
            const uint32_t b[2] = {otherEdge.m_First, otherEdge.m_Second};
            const float wa[2] = {1.0f - proximity.m_S, proximity.m_S};
            const float wb[2] = {1.0f - proximity.m_T, proximity.m_T};
            for (int k = 0; k < 2; ++k) {
                m_RightHandSide[a[k]] += force * wa[k];
                m_RightHandSide[b[k]] -= force * wb[k];
            }
            // One spring for each pair of ends, with weights that add up to 1. For S = 0.25 and T
            // = 0.5 they are 0.375, 0.375, 0.125 and 0.125.
            for (int k = 0; k < 2; ++k)
                for (int m = 0; m < 2; ++m)
                    AddContactSpring(a[k], b[m], wa[k] * wb[m] * stiffness, direction, thickness, false, mu);
        }
    }
}

// Pushes each crossing edge and the triangle it crosses in opposite directions and adds matching
// springs. The path steps index into the triangles' intersection lists, so those must not change
// between detection and this call.
void DeforZelm::AddIntersectionForces(bool passMode)
{
    const float dt = m_TimeStep;
    // Pass mode scales the forces only; a time step of 0.03 gives 0.0004. The stiffness of the
    // springs added below stays unscaled.
    const float scale = passMode ? (4.0f / 9.0f) * dt * dt : 1.0f;
    for (const IntersectionPath& path : m_IntersectionPaths) {
        if (path.m_Ignored)
            continue;
        for (const Intersection& step : path) {
            const uint32_t tri = step.m_Triangle;
            const TriangleEdgeIntersection& crossing = m_TriangleRecords[tri].m_Intersections[step.m_Index];
            const InteractiveEdge& edge = m_EdgeRecords[crossing.m_Edge];
            const DeforZelmTriangle* own = FirstTriangle(m_Triangles, edge.m_Triangles);
            const DeforZelmTriangle& crossed = m_Triangles[tri];
            const float stiffness = (ValueOr(own, &PhysicalProperty::m_StretchWeft) + crossed.m_StretchWeft) * 2.0f
                * m_AvoidanceStiffness * (RestAreaOr(own) + crossed.m_RestArea);
            const float mu = 0.5f * (ValueOr(own, &PhysicalProperty::m_Friction) + crossed.m_Friction);
            vec3 direction = crossing.m_Direction;
            const int32_t layer = m_Edges[crossing.m_Edge].m_Layer;
            if (m_LayerBasedCollision && layer != crossed.m_Layer) {
                const vec3 ownNormal
                    = edge.m_Triangles.empty() ? direction : m_TriangleNormals[edge.m_Triangles.front()];
                // Turns the push round when it contradicts the layer order; crossings within one
                // layer keep the detected direction.
                if (layer < crossed.m_Layer ? ownNormal.Dot(direction) > 0.0f
                                            : !(m_TriangleNormals[tri].Dot(direction) > 0.0f))
                    direction = -direction;
            }
            // An age of 3 with a weight of 0.5 gives 1.5, while an age of 50 would give 25 and is
            // held at 20.
            const float growth = std::min(MaxIntersectionGrowth,
                static_cast<float>(m_TriangleRecords[tri].m_IntersectionAge) * crossing.m_Weight);
            const float magnitude = scale * stiffness * growth;
            const uint32_t ends[2] = {edge.m_First, edge.m_Second};
            const float omega[2] = {1.0f - crossing.m_EdgeParameter, crossing.m_EdgeParameter};
            const uint32_t* corners = &m_Indices[3 * tri];
            for (int j = 0; j < 2; ++j) {
                m_RightHandSide[ends[j]] += direction * (omega[j] * magnitude);
                for (int k = 0; k < 3; ++k) {
                    // The share of one edge end and one corner: an edge parameter of 0.25 and a
                    // corner weight of 0.4 give 0.3 for the first end.
                    const float w = omega[j] * crossing.m_Weights[k];
                    if (!(w > 0.0f))
                        continue;
                    m_RightHandSide[corners[k]] -= direction * (w * magnitude);
                    // Unlike in the proximity springs, the crossing's weight stands in the place
                    // of the thickness and the flag is true. The growth factor goes into the force
                    // but not into the spring.
                    AddContactSpring(ends[j], corners[k], w * stiffness, direction, crossing.m_Weight, true, mu);
                }
            }
        }
    }
    // Every triangle's age grows while it is crossed and is 1 otherwise:
    // only the triangles crossed the last time can be older.
    for (uint32_t t : m_AgedTriangles) {
        if (m_TriangleRecords[t].m_Intersections.empty())
            m_TriangleRecords[t].m_IntersectionAge = 1;
    }
    // Raised after the forces are added, so a new crossing acts with age 1 first. The extra pass
    // calls this method too and also raises the ages.
    for (uint32_t t : m_CrossedTriangles)
        ++m_TriangleRecords[t].m_IntersectionAge;
    // Remembered so that the next call can set back those triangles that are no longer crossed.
    m_AgedTriangles = m_CrossedTriangles;
}

// Detects crossings at the current positions and applies a short correction solve. The right-hand
// side and the constraint kinds are put back at the end, while the displacement and the raised
// ages remain.
void DeforZelm::ExtraIntersectionPass()
{
    // Assignments into buffers of the right size do not allocate.
    m_SavedRightHandSide = m_RightHandSide;
    m_SavedConstraintKinds = m_ConstraintKinds;
    // The normals come first because the layer test in AddIntersectionForces reads the triangle
    // normals.
    UpdateNormals();
    BuildIntersectionGrid();
    DetectIntersections(*this);
    AddIntersectionForces(true);
    // The new contact springs join the product of the correction solve;
    // the preconditioner stays the step's.
    BuildExtraRows();
    StoreDisplacement();
    SolveDisplacement(ExtraPassIterations, 0.0f, false);
    ApplyDisplacement();
    // Later readers such as UpdateContactStates, which takes its tangential load from the
    // right-hand side, must not see the forces of this pass.
    m_RightHandSide = m_SavedRightHandSide;
    m_ConstraintKinds = m_SavedConstraintKinds;
}

} // namespace Tandrel
