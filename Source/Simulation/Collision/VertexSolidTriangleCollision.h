// A contact of a cloth vertex with a triangle of a collider (avatar skin,
// accessory, ground); the colliders file them in the vertex records.
#pragma once

#include "Simulation/Collision/VertexTriangleCollision.h"

namespace Tandrel {

class Mesh;

class VertexSolidTriangleCollision : public VertexTriangleCollision {
public:
    VertexSolidTriangleCollision() = default;
    VertexSolidTriangleCollision(const VertexSolidTriangleCollision&) = default;
    VertexSolidTriangleCollision& operator=(const VertexSolidTriangleCollision&) = default;
    ~VertexSolidTriangleCollision() override = default;

    // Not owned.
    Mesh* m_Collider = nullptr;
};

} // namespace Tandrel
