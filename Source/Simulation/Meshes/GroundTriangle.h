// The floor as a collider: one triangle whose plane is y = height with the
// normal +y. Only the height matters; the triangle's extent is never used as
// a bound. The scene root creates and destroys it and hands it to each
// solver as a collider.
#pragma once

#include "Simulation/Meshes/Mesh.h"

namespace Tandrel {

class GroundTriangle : public Mesh {
public:
    GroundTriangle();

    void SetHeight(float height);
    float GetHeight() const { return m_GroundHeight; }
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }

    // Tests every active solver vertex that is neither stuck nor pinned.
    void DetectCollisions(DeforZelm& solver, bool triangleVertex, bool vertexTriangle, bool forceContact) override;
    // Files a contact with the plane at the front of the list when it is
    // the earliest so far, otherwise at its end.
    void CollideVertex(uint32_t vertex, const vec3& current, const vec3& previous, bool inContact, float thickness,
        std::vector<VertexSolidTriangleCollision>& contacts) override;

private:
    void PlaceVertices();

    float m_GroundHeight = 0.0f;
    bool m_Active = true;
};

} // namespace Tandrel
