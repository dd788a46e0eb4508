// A collider vertex that hit a cloth triangle; the colliders file them in
// the triangle records.
#pragma once

#include "Simulation/Collision/TriangleVertexCollision.h"

namespace Tandrel {

class Mesh;

class TriangleSolidVertexCollision : public TriangleVertexCollision {
public:
    TriangleSolidVertexCollision() = default;
    TriangleSolidVertexCollision(const TriangleSolidVertexCollision&) = default;
    TriangleSolidVertexCollision& operator=(const TriangleSolidVertexCollision&) = default;
    ~TriangleSolidVertexCollision() override = default;

    // Not owned.
    Mesh* m_Collider = nullptr;
    // From the triangle's point at the contact time to where the collider
    // vertex puts the cloth; written by the collider response.
    vec3 m_Offset {0.0f, 0.0f, 0.0f};
};

} // namespace Tandrel
