// The controller that turns the meshed patterns and their seams into one
// simulated cloth: a scene controller that is the cloth solver itself.
// Owned by the scene root's controller library; the scene root keeps the
// current one.
#pragma once

#include "Cloth/ClothControllerDisplayState.h"
#include "Common/Vector.h"
#include "Ingredient/Controller.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/SeamLinePairList.h"
#include "Simulation/DeforZelm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tandrel {

class ClothShape;
class Material;
class MatMesh;
class MatShape;
class Pattern;
class PatternEditor;
class Shape2D;
class Texture;

class ClothController : public Controller, public DeforZelm, public ClothControllerDisplayState {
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
    PatternList& GetPatternList() { return m_PatternList; }
    const PatternList& GetPatternList() const { return m_PatternList; }
    SeamLinePairList& GetSeamLinePairList() { return m_SeamLinePairList; }
    int IndexOfPattern(const Pattern* pattern) const;
    std::uint32_t GetFirstSolverVertex(std::size_t patternIndex) const;
    std::uint32_t GetFirstSolverTriangle(std::size_t patternIndex) const;
    void UpdateRenderData(bool withNormals);

private:
    PatternList m_PatternList {false};
    SeamLinePairList m_SeamLinePairList {false};
    vec3 m_PickedPoint {0.0f, 0.0f, 0.0f};
    int m_PickedTriangle = -1;
    MatShape* m_RenderShape = nullptr;
    Texture* m_DefaultTexture = nullptr;
    std::vector<int> m_PrintTextureVertexOffsets;
    bool m_CollisionReady = false;

    // --- Render shape and display modes (ClothControllerRenderShape.cpp),
    // thick display and fold creases (ClothControllerThick.cpp), drawing
    // (ClothControllerDrawing.cpp) ---
public:
    // What the drawing asks of the views; the views install them. Missing
    // hooks answer: simulation mode, red sewing thread, no label text.
    struct DrawingHooks {
        // 0 animation, 1 simulation, 2 simulation with a 3D pattern-edit tool.
        std::function<int()> applicationMode;
        // 0 red, 1 each seam's own colour.
        std::function<int()> sewingThreadColour;
        // The 12-point bitmap font at a point of the cloth, current colour.
        std::function<void(const vec3&, const QString&)> renderText;
    };
    static void SetDrawingHooks(DrawingHooks hooks);
    static const DrawingHooks& GetDrawingHooks();

    // A new render shape "Cloth_Shape" for the current patterns in the
    // variant of the record's display mode, stored in m_RenderShape and
    // listed in the scene root; the caller removes the old one and attaches
    // the new one to the scene graph.
    MatShape* CreateClothShape(bool splitFoldLines, const ClothControllerDisplayState& display);
    // The print-texture branch of CreateClothShape: overlay and render shape.
    MatShape* CreatePrintTextureRenderShape(
        ClothShape* shape, const std::vector<Material*>& patternMaterials, std::uint32_t overlayVertexCount);
    void RestorePatternVisibility(const ClothControllerDisplayState& display);
    // A recorded cloth animation wrote a frame: the kind of time match (1
    // before the track, 2 after, 3 inside) and the time distance are kept
    // for the tracks, and the render data follows without solver normals.
    void SetControllerValue(std::uint32_t matchKind, float timeDistance) override;
    void SetOffsetMode(bool on);
    void SetDisplayMode(int mode);
    void ShowSeamLines(bool show);
    // Whether the first triangle of the range that holds both solver
    // vertices runs from v to u; fatal when no triangle of the range does.
    bool IsEdgeAgainstWinding(
        std::uint32_t firstTriangle, std::uint32_t triangleCount, std::uint32_t u, std::uint32_t v) const;
    // The render shape's geometry and print-texture overlay; null without.
    ClothShape* GetClothShape() const;
    ClothShape* GetPrintTextureClothShape() const;
    const std::vector<int>& GetPrintTextureVertexOffsets() const { return m_PrintTextureVertexOffsets; }
    MatMesh* RenderMeshOf(const Pattern& pattern) const;
    // Layout: the duplicate render vertices along a pattern's internal
    // shapes that are not holes (local vertices in render order), the
    // front-layer count B and the outline mesh points Z.
    static void CollectRenderDuplicates(const Pattern& pattern, std::vector<std::uint32_t>& localVertices);
    static std::uint32_t CountRenderDuplicates(const Pattern& pattern);
    static std::uint32_t CountOutlineMeshPoints(const Pattern& pattern);
    std::uint32_t CountFrontLayerVertices() const;
    std::uint32_t CountAllOutlineMeshPoints() const;

    // Offsets of the thick display and the rest lengths of the thickness
    // springs from the patterns' visual thicknesses (millimetres).
    void UpdateThickness();
    // Applies the Folded state of every internal shape to the render
    // index arrays; keeps no state.
    void SplitAtFoldLines(ClothShape* shape);
    // Counter-clockwise degrees in [0, 360) from a to b; both normalised.
    static float AngleBetween2D(vec2& a, vec2& b);

    // The overlays of the 3D view over the render shape, once per frame.
    using SceneObject::Draw;
    void DrawController(cwc::glShader* shader) override;
    void Draw(cwc::glShader* shader);
    void DrawPins(const PatternList& patterns);
    void DrawSeamLines3D(int mode, PatternEditor* editor);
    void DrawNewSeamLines(int mode, PatternEditor* editor);
    // The stress (kPa) or strain (ratio, 1 unstretched) of a triangle over
    // the counted directions.
    float ComputeTriangleMapValue(std::uint32_t triangle, bool stress, bool weft, bool warp, bool shear) const;
    // One map value s in [0, 1] per solver vertex, the mean over its
    // triangles (0 without any); pickedValue gets the picked triangle's
    // value before clamping.
    void ComputeMapValues(bool stress, std::vector<float>& values, float& pickedValue) const;
    // s of a value in [minimum, maximum]; 0 for an empty range.
    static float NormaliseMapValue(float value, float minimum, float maximum);
    static vec3 MapColour(float s);
    static QString FormatMapLabel(bool stress, float value);

private:
    std::uint32_t SolverVertexOf(const Pattern& pattern, std::size_t patternIndex, std::uint32_t local) const;
    void BuildRenderIndices(bool thick, std::uint32_t front, std::uint32_t border,
        const std::vector<std::uint32_t>& blockStarts, std::vector<std::vector<std::uint32_t>>& arrays,
        std::vector<std::uint32_t>& thickCounts, std::vector<std::uint32_t>& plainCounts) const;
    static std::uint32_t InitialFanReference(const Shape2D& shape, bool closed);
    void DrawMap();
    void DrawSeamSprings();
    void DrawContactPoints();
};

} // namespace Tandrel
