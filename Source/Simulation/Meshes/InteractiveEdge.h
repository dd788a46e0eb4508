// The collision record of one edge of a collision-aware mesh: its two
// vertices (smaller index first), adjacent triangles, thickness, box and the
// contacts of the current step.
#pragma once

#include "Simulation/Collision/EdgeEdgeCollision.h"
#include "Simulation/Collision/EdgeEdgeProximity.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class InteractiveEdge {
public:
    InteractiveEdge() { m_Triangles.reserve(ReservedTriangles); }
    InteractiveEdge(const InteractiveEdge&) = default;
    InteractiveEdge& operator=(const InteractiveEdge&) = default;
    virtual ~InteractiveEdge() = default;

    static constexpr int ReservedTriangles = 2;

    uint8_t m_Active = 1;
    uint8_t m_Frozen = 0;
    uint32_t m_First = 0;
    uint32_t m_Second = 0;
    // In triangle order.
    std::vector<uint32_t> m_Triangles;
    // Collision half-thickness, mm.
    float m_Thickness = 1.5f;
    // Min x, y, z, then max x, y, z.
    float m_Box[6] = {0, 0, 0, 0, 0, 0};
    std::vector<EdgeEdgeProximity> m_Proximities;
    EdgeEdgeCollision m_Collision;
    // Last triangle tested against this edge in the extra intersection pass.
    int32_t m_Stamp = -1;

    bool IsPresent() const { return m_Active || m_Frozen; }

    // --- Intersection paths ---
    // Clears the active flag of the first proximity with the other edge.
    void DeactivateProximity(uint32_t otherEdge)
    {
        for (EdgeEdgeProximity& proximity : m_Proximities) {
            if (proximity.m_OtherEdge == otherEdge) {
                proximity.m_Active = false;
                return;
            }
        }
    }
};

} // namespace Tandrel
