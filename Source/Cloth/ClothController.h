// The controller that turns the meshed patterns of the pattern editor and
// their seams into one simulated cloth: a scene controller that is the cloth
// solver itself. Owned by the scene root's controller library; the scene root
// keeps the current one. It holds one reference on each pattern and seam-line
// pair it was built from, owns its default texture and does not own its
// render shape (the scene root's shape library does).
#pragma once

#include "Cloth/ClothControllerDisplayState.h"
#include "Common/Vector.h"
#include "Ingredient/Controller.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/SeamLinePairList.h"
#include "Simulation/DeforZelm.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class MatMesh;
class MatShape;
class Mesh;
class Pattern;
class PatternEditor;
class SeamLinePair;
class Segment;
class Texture;

class ClothController : public Controller, public DeforZelm, public ClothControllerDisplayState {
public:
    // Solver step modes the controller asks for.
    static constexpr int FoldingMode = 0;
    static constexpr int DrapingMode = 2;
    // A seam spring at least this long (mm) means the seams are still open.
    static constexpr float OpenSeamDistance = 5.0f;

    // --- Construction (ClothController.cpp) ---
    // An empty controller with the defaults; the garment reader fills it.
    ClothController();
    // Builds the cloth from the editor's meshed patterns and prepared seam
    // segments; the editor has at least one pattern. colliders go to the
    // solver, settings are the scene's solver settings, display is copied.
    ClothController(PatternEditor& editor, const std::vector<Mesh*>& colliders, const DeforZelmProperties& settings,
        const ClothControllerDisplayState& display);
    ClothController(const ClothController&) = delete;
    ClothController& operator=(const ClothController&) = delete;
    ~ClothController() override;

    // The entries of the pattern and shape hooks that ask a controller for
    // its pattern indices and solver ranges and write its bending wings; the
    // scene root installs them. Entries of other concerns are left as given.
    static void FillPatternHooks(PatternClothHooks& hooks);
    static void FillShapeHooks(ShapeSceneHooks& hooks);

    // The defaults both constructors apply; switches the controller off.
    void InitDefaults();
    // Releases every held pattern and pair and the default texture.
    void ReleaseResources();

    // The pattern whose mesh in this controller's render shape is the given
    // render mesh; null for a mesh of another render shape.
    Pattern* GetPatternOfMatMesh(MatMesh* mesh) const;
    // Owned by the scene root's render-shape list; may be null.
    MatShape* GetRenderShape() const { return m_RenderShape; }
    void SetRenderShape(MatShape* shape) { m_RenderShape = shape; }
    Texture* GetDefaultTexture() const { return m_DefaultTexture; }

    const std::vector<Mesh*>& GetColliders() const { return m_Colliders; }
    PatternList& GetPatternList() { return m_PatternList; }
    const PatternList& GetPatternList() const { return m_PatternList; }
    SeamLinePairList& GetSeamLinePairList() { return m_SeamLinePairList; }
    const SeamLinePairList& GetSeamLinePairList() const { return m_SeamLinePairList; }
    // Index in m_PatternList, -1 when absent.
    int IndexOfPattern(const Pattern* pattern) const;
    // Sum of the vertex (triangle) counts of the patterns before the index.
    std::uint32_t GetFirstSolverVertex(std::size_t patternIndex) const;
    std::uint32_t GetFirstSolverTriangle(std::size_t patternIndex) const;

    int GetPickedTriangle() const { return m_PickedTriangle; }
    int GetPickedVertex() const { return m_PickedVertex; }
    int GetDraggedVertex() const { return m_DraggedVertex; }
    int GetPickedPatternIndex() const { return m_PickedPatternIndex; }
    const std::vector<bool>& GetSavedPatternActive() const { return m_SavedPatternActive; }
    const std::vector<bool>& GetSavedPatternFrozen() const { return m_SavedPatternFrozen; }
    const std::vector<bool>& GetSavedSeamActive() const { return m_SavedSeamActive; }

    // --- Binding lines and seams to the particle mesh (ClothControllerBinding.cpp) ---
    // Fills the spring list of every line, then ApplyLineProperties.
    void MapPatternLinesToEdges();
    // Fills the bending-wing list of every internal shape that is not a hole
    // and gives those wings the shape's fold value and bending scale.
    void MapInternalLinesToEdges();
    // Pushes every line's elastic settings into its springs.
    void ApplyLineProperties();
    // After the weld of the active seams: re-indexes patterns, pairs and the
    // pick state and appends the seam bending wings of the active pairs.
    void UpdateRestShape();
    // The rest data of the bending wings from the pattern-space mesh.
    void InitBendingRest();
    // Three entries per solver triangle in pattern-space vertex numbers.
    void GatherTriangleIndices(std::vector<std::uint32_t>& indices) const;
    void GatherPatternCoordinates(std::vector<vec2>& coordinates) const;
    // The pattern-space vertex count; after a weld larger than the solver's.
    std::uint32_t GetTotalVertexCount() const;

    // --- Stepping, draping and pattern states (ClothControllerStepping.cpp) ---
    // One draping-mode step of dt seconds while enabled; settings (a
    // DeforZelmProperties, may be null) are copied in first.
    bool Update(double dt, void* settings) override;
    void Simulate(int mode, int count, float dt, const DeforZelmProperties* settings);
    bool NeedsDraping() const;
    bool HasFoldLines() const;
    bool PatternHasFoldLine(std::size_t patternIndex) const;
    void BeginFolding();
    void RestoreActivationStates();
    void InitializeCollision(bool force);
    void ClearDrapedFlags();
    void UpdateSeamSprings();
    void ApplyPatternStates();
    // Each changed pattern is reported with its previous flags, in list order.
    void ActivateSelectedPatterns(bool activate, std::vector<Pattern*>& patterns, std::vector<bool>& oldActive,
        std::vector<bool>& oldFrozen);
    void FreezeSelectedPatterns(std::vector<Pattern*>& patterns, std::vector<bool>& oldActive,
        std::vector<bool>& oldFrozen, bool freeze);
    void SetEnabled(bool enabled) override;

    // --- Provided by the pin and render-shape code; ClothControllerStubs.cpp
    // holds stand-ins until that code lands ---
    void ApplyPins();
    void UpdateRenderData(bool withNormals);
    void AddPin(int32_t vertex, int32_t triangle);
    void RemovePin(int32_t vertex);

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
    // World position of the last hit.
    const vec3& GetPickedPoint() const { return m_PickedPoint; }
    // The pattern point of the last hit, (0, 0) without one.
    vec2 GetPickedPatternPoint2D() const;
    Pattern* GetPickedPattern() const;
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
    // Construction steps (ClothController.cpp).
    void GatherMesh(const PatternList& patterns, std::vector<vec3>& positions, std::vector<vec2>& coordinates,
        std::vector<std::uint32_t>& triangles, std::vector<std::uint32_t>& firstVertex,
        std::vector<std::uint32_t>& firstTriangle) const;
    struct SeamSprings {
        std::vector<std::uint32_t> outline;
        std::vector<std::uint32_t> other;
    };
    void GatherSeams(const PatternEditor& editor, const std::vector<std::uint32_t>& firstVertex,
        const std::vector<std::uint32_t>& firstTriangle, SeamSprings& springs);
    // The wings across segment k of an outline seam; every sewn point pair
    // must be a mesh edge of its pattern, also for other seams.
    void BindSeamWings(SeamLinePair& pair, const Segment& s1, const Segment& s2, std::size_t k,
        std::uint32_t firstTriangle1, std::uint32_t firstTriangle2);
    void AttachPatterns(const PatternList& patterns, const std::vector<std::uint32_t>& firstVertex,
        const std::vector<std::uint32_t>& firstTriangle);

    PatternList m_PatternList {false};
    SeamLinePairList m_SeamLinePairList {false};
    vec3 m_PickedPoint {0.0f, 0.0f, 0.0f};
    int m_PickedTriangle = -1;
    int m_PickedVertex = -1;
    int m_DraggedVertex = -1;
    MatShape* m_RenderShape = nullptr;
    Texture* m_DefaultTexture = nullptr;
    std::vector<int> m_PrintTextureVertexOffsets;
    int m_PickedPatternIndex = -1;
    std::vector<bool> m_SavedPatternActive;
    std::vector<bool> m_SavedPatternFrozen;
    std::vector<bool> m_SavedSeamActive;
};

} // namespace Tandrel
