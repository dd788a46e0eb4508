// The earliest edge-edge self-collision found for an edge within a step; one
// sits in every edge record.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/CollisionTime.h"

#include <cstdint>

namespace Tandrel {

class EdgeEdgeCollision {
public:
    EdgeEdgeCollision() = default;
    EdgeEdgeCollision(const EdgeEdgeCollision&) = default;
    EdgeEdgeCollision& operator=(const EdgeEdgeCollision&) = default;
    virtual ~EdgeEdgeCollision() = default;

    uint32_t m_OtherEdge = 0;
    // Position on this edge from its first vertex, 0 to 1.
    float m_S = 0.0f;
    // Position on the other edge.
    float m_T = 0.0f;
    float m_TimeOfImpact = NoImpactTime;
    // Unit vector.
    vec3 m_Normal {0.0f, 0.0f, 0.0f};
    bool m_Covered = false;
};

} // namespace Tandrel
