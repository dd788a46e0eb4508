// The controller that turns the meshed patterns and their seams into one
// simulated cloth: a scene controller that is the cloth solver itself.
// Owned by the scene root's controller library; the scene root keeps the
// current one.
#pragma once

#include "Ingredient/Controller.h"
#include "Simulation/DeforZelm.h"

namespace Tandrel {

class MatMesh;
class MatShape;
class Pattern;

class ClothController : public Controller, public DeforZelm {
public:
    ClothController();
    ~ClothController() override = default;

    // Prepares the colliders for collision detection on first use or when
    // forced.
    void InitializeCollision(bool force);
    // The pattern whose mesh in this controller's render shape is the given
    // render mesh; null for a mesh of another render shape.
    Pattern* GetPatternOfMatMesh(MatMesh* mesh) const;
    // Owned by the scene root's render-shape list; may be null.
    MatShape* GetRenderShape() const { return m_RenderShape; }
    void SetRenderShape(MatShape* shape) { m_RenderShape = shape; }

    const std::vector<Mesh*>& GetColliders() const { return m_Colliders; }

private:
    MatShape* m_RenderShape = nullptr;
    bool m_CollisionReady = false;
};

} // namespace Tandrel
