// Two cloth edges closer than their thicknesses allow; kept in the record of
// one of the edges for one step.
#pragma once

#include "Common/Vector.h"

#include <cstdint>

namespace Tandrel {

class EdgeEdgeProximity {
public:
    EdgeEdgeProximity() = default;
    EdgeEdgeProximity(const EdgeEdgeProximity&) = default;
    EdgeEdgeProximity& operator=(const EdgeEdgeProximity&) = default;
    virtual ~EdgeEdgeProximity() = default;

    uint32_t m_OtherEdge = 0;
    // On the edge that holds the record.
    float m_S = 0.0f;
    // On the other edge.
    float m_T = 0.0f;
    // Unit vector from the other edge's closest point to this edge's.
    vec3 m_Normal {0.0f, 0.0f, 0.0f};
    float m_Distance = 0.0f;
    bool m_InsideIntersection = false;
    bool m_Active = true;
    // Written by the response.
    bool m_Separating = false;
};

} // namespace Tandrel
