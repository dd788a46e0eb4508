// A cloth triangle closer to a cloth vertex than their thicknesses allow;
// kept in the vertex record for one step.
#pragma once

#include "Common/Vector.h"

#include <cstdint>

namespace Tandrel {

class VertexTriangleProximity {
public:
    VertexTriangleProximity() = default;
    VertexTriangleProximity(const VertexTriangleProximity&) = default;
    VertexTriangleProximity& operator=(const VertexTriangleProximity&) = default;
    virtual ~VertexTriangleProximity() = default;

    uint32_t m_Triangle = 0;
    float m_Weights[3] = {0.0f, 0.0f, 0.0f};
    float m_Distance = 0.0f;
    // Unit vector from the triangle towards the vertex's side.
    vec3 m_Normal {0.0f, 0.0f, 0.0f};
    bool m_InsideIntersection = false;
    // Written by the response.
    bool m_Separating = false;
    bool m_Active = true;
};

} // namespace Tandrel
