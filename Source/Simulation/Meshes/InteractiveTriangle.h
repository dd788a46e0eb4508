// The collision record of one triangle of a collision-aware mesh: flags,
// edges, ownership of its vertices and edges, thickness, box and the
// contacts and crossings of the current step.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/TriangleEdgeIntersection.h"
#include "Simulation/Collision/TriangleSolidVertexCollision.h"
#include "Simulation/Collision/TriangleVertexCollision.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class InteractiveTriangle {
public:
    InteractiveTriangle() = default;
    InteractiveTriangle(const InteractiveTriangle&) = default;
    InteractiveTriangle& operator=(const InteractiveTriangle&) = default;
    virtual ~InteractiveTriangle() = default;

    uint8_t m_Active = 1;
    uint8_t m_Frozen = 0;
    // Slot k is the edge from corner k to corner k + 1 (cyclically).
    uint32_t m_Edges[3] = {0, 0, 0};
    // Collision half-thickness, mm.
    float m_Thickness = 1.5f;
    // Each vertex and each edge is owned by the lowest-index triangle that
    // uses it, so loops over triangles visit each one once.
    uint8_t m_OwnsVertex[3] = {0, 0, 0};
    uint8_t m_OwnsEdge[3] = {0, 0, 0};
    int32_t m_IntersectionAge = 1;
    // Min x, y, z, then max x, y, z.
    float m_Box[6] = {0, 0, 0, 0, 0, 0};
    // Stamp of the colliders' grid walks.
    int32_t m_Stamp = -1;
    std::vector<TriangleEdgeIntersection> m_Intersections;
    TriangleVertexCollision m_Collision;
    // Written by the colliders.
    std::vector<TriangleSolidVertexCollision> m_SolidContacts;
    // The triangle's cubic terms prepared for proximity detection.
    float m_ProximityScalars[3] = {0.0f, 0.0f, 0.0f};
    vec3 m_ProximityVectors[4] = {};

    bool IsPresent() const { return m_Active || m_Frozen; }

    // --- Proximity detection ---
    // The terms of the proximity cubic that depend on the triangle only,
    // from its corner positions and vertex normals.
    void PrepareProximityTerms(
        const vec3& x0, const vec3& x1, const vec3& x2, const vec3& n0, const vec3& n1, const vec3& n2);
};

} // namespace Tandrel
