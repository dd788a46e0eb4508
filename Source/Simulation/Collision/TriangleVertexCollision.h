// The earliest self-collision of a vertex with a cloth triangle within a
// step, seen from the triangle; one sits in every triangle record.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/CollisionTime.h"

#include <cstdint>

namespace Tandrel {

class TriangleVertexCollision {
public:
    TriangleVertexCollision() = default;
    TriangleVertexCollision(const TriangleVertexCollision&) = default;
    TriangleVertexCollision& operator=(const TriangleVertexCollision&) = default;
    virtual ~TriangleVertexCollision() = default;

    uint32_t m_Vertex = 0;
    // Of this triangle's vertices at the contact point.
    float m_Weights[3] = {0.0f, 0.0f, 0.0f};
    float m_TimeOfImpact = NoImpactTime;
    // Unit vector.
    vec3 m_Normal {0.0f, 0.0f, 0.0f};
};

} // namespace Tandrel
