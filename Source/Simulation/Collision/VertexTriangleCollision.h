// The earliest self-collision of a cloth vertex with a cloth triangle within
// a step; one sits in every vertex record of the collision-aware mesh.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/CollisionTime.h"

#include <cstdint>

namespace Tandrel {

class VertexTriangleCollision {
public:
    VertexTriangleCollision() = default;
    VertexTriangleCollision(const VertexTriangleCollision&) = default;
    VertexTriangleCollision& operator=(const VertexTriangleCollision&) = default;
    virtual ~VertexTriangleCollision() = default;

    uint32_t m_Triangle = 0;
    // Of the triangle's vertices 0, 1, 2 at the contact point.
    float m_Weights[3] = {0.0f, 0.0f, 0.0f};
    float m_TimeOfImpact = NoImpactTime;
    // Unit vector.
    vec3 m_Normal {0.0f, 0.0f, 0.0f};
    // Already handled by a proximity or an intersection.
    bool m_Covered = false;
};

} // namespace Tandrel
