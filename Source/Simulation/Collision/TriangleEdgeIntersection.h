// An edge of the cloth that passes through a cloth triangle; kept in the
// triangle record for one step.
#pragma once

#include "Common/Vector.h"

#include <cstdint>

namespace Tandrel {

class TriangleEdgeIntersection {
public:
    TriangleEdgeIntersection() = default;
    TriangleEdgeIntersection(const TriangleEdgeIntersection&) = default;
    TriangleEdgeIntersection& operator=(const TriangleEdgeIntersection&) = default;
    virtual ~TriangleEdgeIntersection() = default;

    uint32_t m_Edge = 0;
    // Of the crossing point on the triangle.
    float m_Weights[3] = {0.0f, 0.0f, 0.0f};
    // 0 at the edge's first vertex, 1 at its second.
    float m_EdgeParameter = 0.0f;
    // Unit vector.
    vec3 m_Direction {0.0f, 0.0f, 0.0f};
    float m_Weight = 0.0f;
    bool m_Visited = false;
};

} // namespace Tandrel
