// The controller that turns the meshed patterns of the pattern editor and
// their seams into one simulated cloth: a scene controller that is the cloth
// solver itself. Owned by the scene root's controller library; the scene root
// keeps the current one. It holds one reference on each pattern and seam-line
// pair it was built from, owns its default texture and does not own its
// render shape (the scene root's shape library does).
#pragma once

#include "Cloth/ClothControllerDisplayState.h"
#include "Common/Vector.h"
#include "Ingredient/Scene/Controller.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "Simulation/Solver/DeforZelm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tandrel {

class ClothShape;
class Material;
class MatMesh;
class MatShape;
class Mesh;
class Pattern;
class PatternEditor;
class SeamLinePair;
class Segment;
class Shape2D;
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

    // Fixes the pinned vertices in the solver (ClothControllerPins.cpp).
    void ApplyPins();
    // Copies the solver's positions into the render shape; runs every tick
    // and allocates nothing (ClothControllerRenderShape.cpp).
    void UpdateRenderData(bool withNormals);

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
    // The render-shape side of the pattern and shape hooks, and the seam
    // ribbons' block offsets (Pattern::ComputeSolverIndexOffset).
    static void FillRenderHooks(ShapeSceneHooks& shapeHooks, PatternClothHooks& patternHooks);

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

    // The solver vertex of a pattern's local mesh vertex.
    std::uint32_t SolverVertexOf(const Pattern& pattern, std::size_t patternIndex, std::uint32_t local) const;

private:
    void BuildRenderIndices(bool thick, std::uint32_t front, std::uint32_t border,
        const std::vector<std::uint32_t>& blockStarts, std::vector<std::vector<std::uint32_t>>& arrays,
        std::vector<std::uint32_t>& thickCounts, std::vector<std::uint32_t>& plainCounts) const;
    static std::uint32_t InitialFanReference(const Shape2D& shape, bool closed);
    void DrawMap();
    void DrawSeamSprings();
    void DrawContactPoints();
    // Pins (ClothControllerPins.cpp) and the garment record (ClothControllerRecord.cpp)
public:
    // Re-attaches the vertex to the collider triangle stored in the pin
    // while that collider still has the counts it had at attaching.
    void RestoreAvatarAttachment(int vertex, const Pin& pin);
    // A new pin at the solver vertex of the picked solver triangle, with
    // undo when the scene has a pattern editor; the vertex is fixed at once.
    void AddPin(int vertex, int triangle);
    // Removes one pin of the vertex (undoable) and frees the vertex.
    void RemovePin(int vertex);
    void RemoveAllPins(bool selectedOnly);
    // The first pin of the picked vertex, or null.
    Pin* GetPickedVertexPin() const;
    // The first pin of the vertex goes to the nearest collider triangle.
    void AttachPinToAvatar(int vertex);
    void AttachAllPinsToAvatar();
    // The first pin of the vertex stays fixed in space where it is.
    void DetachPinFromAvatar(int vertex);
    void DetachAllPinsFromAvatar();
    void AttachPickedPinToAvatar();
    void DetachPickedPinFromAvatar();
    // Moves the picked vertex by the displacement when it is pinned, then
    // refreshes the render data.
    void TranslatePickedPin(const vec3& displacement);
    // Calls visit with every pin and its pattern in traversal order (the
    // patterns in list order; a pattern's own pins, then those of its lines
    // in line order) until visit returns true; true when it did.
    bool VisitPins(const std::function<bool(Pattern&, Pin&)>& visit) const;
    // The solver vertex a pin of the pattern holds; -1 when its mesh vertex
    // or the vertex it maps to is not in this cloth.
    int GetPinSolverVertex(const Pattern& pattern, const Pin& pin) const;
    // The first pin, in traversal order, that holds the solver vertex;
    // pattern, when given, receives its pattern.
    Pin* FindFirstPin(int vertex, Pattern** pattern) const;

    // Reads the record at the file's position: the solver block, then from
    // version 65 the avatar measurements. Holds the patterns and pairs (each
    // counted once more) and applies the pins. A damaged record (cut short,
    // a count the file cannot hold, or patterns, pins, springs or wings that
    // do not fit the solver read) is refused with a message: the controller
    // then holds nothing and HasValidRecord is false. notFitted is set when
    // the record holds measurements the avatar cannot take. The avatar is
    // left as it is: the loader sizes it (GetSavedMeasurements), poses it
    // and then prepares the collision (InitializeCollision).
    ClothController(FILE* file, unsigned version, const std::vector<Mesh*>& colliders, const PatternList& patterns,
        const SeamLinePairList& pairs, const DeforZelmProperties& settings, const ClothControllerDisplayState& display,
        bool& notFitted);
    bool HasValidRecord() const { return m_RecordValid; }
    // Whether the record at the file's position would read whole against
    // these patterns and pairs, without touching the scene, the avatar or
    // them; the file is left where it was.
    static bool IsReadableRecord(FILE* file, unsigned version, const PatternList& patterns,
        const SeamLinePairList& pairs, const DeforZelmProperties& settings);
    // False for a record saved without a cloth (no solver block, or an
    // empty one): the caller builds the cloth from the patterns.
    bool HasStoredCloth() const { return m_HasStoredCloth; }
    // The avatar measurements (cm, in Avatar::CollectMeasurements order) the
    // record was saved with; empty when it holds none or too few.
    const std::vector<float>& GetSavedMeasurements() const { return m_SavedMeasurements; }
    // Whether the record is of a version that stores the avatar's size (a
    // cloth draped on the body it was saved with).
    bool HasMeasurementBlock() const { return m_HasMeasurementBlock; }
    // The solver block.
    void WriteState(FILE* file) const;
    // The whole record: the controller's solver block (none without a
    // controller), then whether the avatar has size data and, when it has
    // (measurements not null), its measurements in cm.
    static void WriteRecord(FILE* file, const ClothController* controller, const std::vector<float>* measurements);
    // Takes over the other controller's patterns, pairs and solver behind
    // this one's; the other keeps its references until it is deleted.
    void MergeController(ClothController& other);
    // Shifts every index this controller's patterns, pairs and solver hold,
    // so that it can be appended behind a cloth of these counts.
    void OffsetIndices(int vertexOffset, int edgeOffset, int triangleOffset, int springOffset, int bendingWingOffset);
    // "Count: n\n", then the 2D mesh point of every triangle corner,
    // pattern by pattern, as "%f %f "; silently nothing when the path cannot
    // be opened.
    void WriteRestPositions(const QString& path) const;
    // The same text in a new file of the private temporary folder, created
    // exclusively; its path, or empty when it could not be written.
    QString DumpRestPositions() const;

private:
    bool ReadMeasurements(FILE* file, unsigned version, bool& measured, std::vector<float>& values);
    bool RecordFitsSolver(const PatternList& patterns, const SeamLinePairList& pairs) const;
    void HoldPatternsAndPairs(const PatternList& patterns, const SeamLinePairList& pairs);
    QByteArray RestPositionText() const;
    bool AttachPin(Pin& pin, int vertex);

    bool m_RecordValid = true;
    bool m_HasStoredCloth = true;
    bool m_HasMeasurementBlock = false;
    std::vector<float> m_SavedMeasurements;
};

} // namespace Tandrel
