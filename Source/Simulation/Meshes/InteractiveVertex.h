// The collision record of one vertex of a collision-aware mesh: flags,
// thickness, neighbours, box and the contacts of the current step.
#pragma once

#include "Simulation/Collision/VertexSolidTriangleCollision.h"
#include "Simulation/Collision/VertexTriangleCollision.h"
#include "Simulation/Collision/VertexTriangleProximity.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class InteractiveVertex {
public:
    InteractiveVertex()
    {
        m_Edges.reserve(ReservedNeighbours);
        m_Triangles.reserve(ReservedNeighbours);
    }
    InteractiveVertex(const InteractiveVertex&) = default;
    InteractiveVertex& operator=(const InteractiveVertex&) = default;
    virtual ~InteractiveVertex() = default;

    static constexpr int ReservedNeighbours = 7;

    uint8_t m_Active = 1;
    // Detection treats a vertex that is active or frozen as present.
    uint8_t m_Frozen = 0;
    // Collision half-thickness, mm.
    float m_Thickness = 1.5f;
    // In edge order and triangle order.
    std::vector<uint32_t> m_Edges;
    std::vector<uint32_t> m_Triangles;
    // Min x, y, z, then max x, y, z.
    float m_Box[6] = {0, 0, 0, 0, 0, 0};
    VertexTriangleCollision m_Collision;
    // Written by the colliders.
    std::vector<VertexSolidTriangleCollision> m_SolidContacts;
    std::vector<VertexTriangleProximity> m_Proximities;
    // The vertex's collider contacts have opposing normals.
    uint8_t m_ConflictingContacts = 0;

    bool IsPresent() const { return m_Active || m_Frozen; }
};

} // namespace Tandrel
