// A collider vertex that hit a cloth triangle; the colliders file them in
// the triangle records.
#pragma once

#include "Simulation/TriangleVertexCollision.h"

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
};

} // namespace Tandrel
