// The controller that turns the meshed patterns and their seams into one
// simulated cloth: a scene controller that is the cloth solver itself.
// Owned by the scene root's controller library; the scene root keeps the
// current one.
#pragma once

#include "Ingredient/Controller.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/SeamLinePairList.h"
#include "Simulation/DeforZelm.h"

#include <cstdint>
#include <vector>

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

    // Stand-ins for what the construction, pins and render-shape slices
    // define; they give way to those when the slices are merged.
    void UpdateRenderData(bool withNormals);
    void AddPin(int32_t vertex, int32_t triangle);
    void RemovePin(int32_t vertex);
    PatternList m_PatternList {false};
    SeamLinePairList m_SeamLinePairList {false};
    vec3 m_PickedPoint {0.0f, 0.0f, 0.0f};
    int32_t m_PickedTriangle = -1;
    int32_t m_PickedVertex = -1;
    int32_t m_DraggedVertex = -1;
    int32_t m_PickedPatternIndex = -1;

    // Picking and dragging
    // A click on the render mesh of a pattern: the hit point, the triangle of
    // the pattern's mesh, the weights of its corners 1 and 2 and the render
    // vertex nearest to the hit. A negative triangle or vertex clears the
    // pick. With the pin key held the vertex's pin is toggled; otherwise,
    // while simulating, a free active vertex is grabbed for the drag.
    void PickVertex(
        MatMesh* mesh, const vec3& hitPoint, int32_t triangle, const float weights[2], int32_t renderVertex);
    // A grabbed (pinned, active) picked vertex follows the displacement;
    // otherwise, with the simulation off, the selected patterns move.
    // Also the element's picked-vertex slot.
    void MovePickedVertex(const vec3& displacement) override;
    // Radians about the axis through the centre. While simulating only the
    // pins in space of the selected patterns turn.
    void RotatePatterns(const vec3& axis, float angle, bool simulating, const vec3& centre);
    // The pattern point under the mouse (pixels, y down from the top of a
    // viewport of the given height); (0, 0) when the ray misses or the
    // pattern is not part of this controller.
    vec2 PickPatternPoint2D(int x, int y, int viewportHeight, Pattern* pattern);
    // The pattern point of the last hit, (0, 0) without one.
    vec2 GetPickedPatternPoint2D() const;
    Pattern* GetPickedPattern() const;
    // Index in the pattern list, -1 when absent.
    int32_t GetPatternIndex(const Pattern* pattern) const;
    // The pattern's first solver triangle, -1 when absent.
    int64_t GetPatternFirstTriangle(const Pattern* pattern) const;
    // Frees the vertex grabbed for a drag.
    void ReleaseDraggedVertex();
    void ReleaseGrab() override;
    // Clears the selected flag and the picked vertex and triangle.
    void Deselect() override;
    // Appends the selected patterns in list order.
    void CollectSelectedPatterns(std::vector<Pattern*>& patterns) const;
    bool HasSelectedSeamLinePair() const;

private:
    MatShape* m_RenderShape = nullptr;
    bool m_CollisionReady = false;
};

} // namespace Tandrel
