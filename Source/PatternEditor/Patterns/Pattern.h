// A sewing pattern: the textured 2D outline of the pattern window with its
// internal shapes, pins and fabric, meshed and simulated as one piece of
// cloth. Registered in the scene root and counted by the lists that hold it;
// it owns its internal shapes and pins through its owner lists.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Content/Arrangement.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Geometry/EdgeTriangles.h"
#include "PatternEditor/Patterns/PatternDynamicsProperties.h"
#include "PatternEditor/Geometry/PinList.h"
#include "PatternEditor/Shapes/PrintTextureList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "PatternEditor/Geometry/UBPList.h"
#include "PatternEditor/Geometry/VirtualSeamPointPair.h"
#include "Simulation/Collision/HashTable.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Tandrel {

class ClothController;
class DeforZelm;
class LineEdge;
class MatMesh;
class Voxel;
struct MeshLookup;
struct MeshLookupTriangle;
class PatternEditor;
class SeamLinePairList;
class SegmentEdge;
class Texture;
class UndoPatternAndShape;
struct PacxInstance;
struct PacxPattern;

// What a pattern asks of the current cloth controller beyond the shape
// hooks: its place in the controller's pattern list and the thickness
// refresh. The scene root installs them; without them a pattern is never
// found in a controller.
struct PatternClothHooks {
    // Index in the controller's pattern list, -1 when absent.
    std::function<int(ClothController*, const Pattern*)> patternIndex;
    // Sum of the triangle counts of the patterns before it, -1 when absent.
    std::function<std::int64_t(ClothController*, const Pattern*)> firstTriangle;
    std::function<void(ClothController*)> updateThickness;
    // The pattern's render mesh in the controller's render shape, or null.
    std::function<MatMesh*(ClothController*, std::size_t index)> renderMesh;
    // Selects or deselects the render mesh when its state differs.
    std::function<void(MatMesh*, bool selected)> selectRenderMesh;
    std::function<bool(MatMesh*)> isRenderMeshVisible;
    // Entry index of the controller's pattern list, null beyond its end.
    std::function<const Pattern*(ClothController*, std::size_t index)> patternAt;
};

// What placement asks of the cloth controller and the pattern editor; the
// scene root installs them. Without them nothing is redrawn and no pattern
// is deleted by an arrangement import.
struct PatternPlacementHooks {
    // Copies the solver positions (and normals) into the render shape.
    std::function<void(ClothController*, bool withNormals)> updateRenderData;
    std::function<void(PatternEditor*, Pattern*)> deletePatternWithUndo;
    std::function<void(PatternEditor*)> removeDanglingSeamLinePairs;
};

class Pattern : public TextureShape2D, public PatternDynamicsProperties {
public:
    // --- Construction (PatternConstruction.cpp) ---
    Pattern();
    enum class CopyKind { Outline, Full };
    // A copy of the source's outline, optionally mirrored and moved by the
    // world offset; the pattern gets its own name. The full copy also takes
    // the source's name, fabric, material, labels, notches, base lines,
    // inner, texture and print shapes (unmirrored, following the pattern
    // through the scene tree) and pins, but no mesh, arrangement or cloth
    // link (PatternCopy.cpp).
    Pattern(const Pattern& source, bool mirror, const vec2& offset, CopyKind kind = CopyKind::Outline);
    // A pattern of another shape's outline (not a hole), with the shape's
    // local matrix; nothing else of the shape is taken.
    explicit Pattern(const Shape2D& outline);
    // Closed outlines drawn or imported in the pattern plane, not holes.
    Pattern(const std::vector<vec2>& positions, PatternEditor* editor);
    Pattern(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, PatternEditor* editor);
    // clearFirst keeps the bending values an existing outline had.
    Pattern(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, PatternEditor* editor,
        const std::vector<std::int32_t>& lineIds, bool clearFirst);
    Pattern(const DrawnOutlineRecord& record, Shape2D* parent, PatternEditor* editor);
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    ~Pattern() override;

    // The element's name; the fabric's preset name is m_Name.
    using TextureShape2D::GetName;
    using TextureShape2D::SetName;

    static void SetClothHooks(PatternClothHooks hooks);
    static const PatternClothHooks& ClothHooks();
    // Where new patterns read the "ParticleDistance" preference they take
    // as mesh resolution (mm); the scene root installs it.
    using DefaultMeshResolutionSource = float (*)();
    static void SetDefaultMeshResolutionSource(DefaultMeshResolutionSource source);

    void Init();

    // --- Cloth controller binding (Pattern.cpp) ---
    bool IsInClothController() const;
    void AttachToClothController(int reserved, ClothController* controller, const std::uint32_t* particleIndices);
    // The local edge number (0 corners 0-1, 1 corners 1-2, 2 corners 2-0)
    // of the edge {a, b} in the local triangle; the edge must be one of the
    // triangle's.
    int GetLocalEdgeIndex(std::uint32_t triangle, std::uint32_t a, std::uint32_t b) const;
    // Drops the edge table and edge adjacency once the cloth has bound its
    // seams; the next meshing rebuilds them.
    void ReleaseEdgeTables();
    // Replaces each solver vertex index through the map (old to new), after
    // the cloth welded its seams; an index outside the map stays.
    void RemapParticleIndices(const std::vector<std::int32_t>& map);
    ClothController* GetClothController() const { return m_ClothController; }
    void SetClothController(ClothController* controller) { m_ClothController = controller; }
    void FetchParticlePositions();
    vec3 GetPosition();
    vec3 GetParticleBoxCenter() const;
    // The pattern's mesh in the cloth's render shape; null while the
    // pattern is not in the cloth.
    MatMesh* GetMatMesh() const;
    bool IsHidden() const;

    // --- Element and shape slots ---
    Material* GetMaterial() override { return m_Material; }
    // The render mesh, so that a texture given to the pattern reaches it
    // with its texture-coordinate unit (TextureShape2D::AssignTexture).
    MatMesh* GetLinkedObject() override { return GetMatMesh(); }
    void Select() override;
    void Deselect() override;
    void Transform(int kind, const float* amounts, int option, const vec2& pivot) override;

    // --- Texture mapping ---
    void UpdateTextureCoordinates() override;
    // Lays the texture over the pattern at the image's physical size,
    // centred and upright in the pattern window. Null changes nothing; an
    // image without a size or resolution keeps the texture's scale.
    void SetTexture(Texture* texture, int reserved) override;
    // Hands the texture coordinates to the render mesh while simulated.
    void UploadTextureCoordinates() override;
    vec2 GetTextureCoordinate(std::uint32_t vertex) const { return m_TextureCoordinates[vertex]; }

    // --- Solver numbering and unfolding ---
    // First index of the pattern's line mesh points in the controller's
    // numbering: the mesh vertices of the patterns before it and the
    // boundary mesh points of their internal shapes that are not holes.
    // 0 when not simulated.
    std::uint32_t ComputeSolverIndexOffset() const;
    // Unfolds the outline about one of its lines and adds the mirror image
    // of every internal shape, and of every print texture and base line
    // when their lists are given; each new object becomes a child of the
    // pattern and enters the matching working list and the given list (the
    // caller's undo record, or the owner lists the caller adopts). False
    // (nothing changed) for an open outline.
    bool UnfoldAboutLine(PointList& newPoints, LineList& newLines, Line* foldLine, Shape2DList& newShapes,
        PrintTextureList* newPrintTextures = nullptr, DummyShape2DList* newBaseLines = nullptr);

    // --- What a delete of the selection takes (Pattern.cpp) ---
    // Before a delete: when inner shapes go (fully selected, or left with
    // too few points) or print textures are selected, one snapshot of the
    // lists as they are and of what goes; then an outline copy of the
    // pattern and of each inner shape that only loses part of its outline.
    // Changes nothing.
    void RecordDeleteSnapshot(std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies);
    // The inner shapes the selection deletes as a whole leave the working
    // list and the children; the owner list keeps them for undo.
    void RemoveDeletedInternalShapes();
    // The same for the selected print textures.
    void UpdatePrintTextures();

    // --- Fabric and dynamics (PatternFabric.cpp). A non-null controller
    // vouches for the pattern's own controller reference; the values always
    // go to that reference. ---
    float GetDensity() const { return m_Density; }
    float GetSuK() const { return m_StretchWeft; }
    float GetSvK() const { return m_StretchWarp; }
    float GetHK() const { return m_Shear; }
    float GetBuK() const { return m_BendingWeft; }
    float GetBvK() const { return m_BendingWarp; }
    float GetBLR() const { return m_BucklingRatio; }
    float GetIDS() const { return m_InternalDamping; }
    float GetClothFriction() const { return m_Friction; }
    float GetClothPressure() const { return m_Pressure; }
    float GetBucklingStiffness() const { return m_BucklingStiffness; }
    float GetShrinkageWeft() const { return m_ShrinkageWeft; }
    float GetShrinkageWarp() const { return m_ShrinkageWarp; }
    float GetThickness() const { return m_Thickness; }
    int32_t GetLayer() const { return m_Layer; }
    bool IsSimulationActive() const { return m_SimulationActive; }
    bool IsFrozen() const { return m_Frozen; }
    float GetVisualThickness() const { return m_VisualThickness; }

    void SetDensity(float value, ClothController* controller);
    void SetSuK(float value, ClothController* controller);
    void SetSvK(float value, ClothController* controller);
    void SetHK(float value, ClothController* controller);
    void SetBuK(float value, ClothController* controller);
    void SetBvK(float value, ClothController* controller);
    void SetBLR(float value, ClothController* controller);
    void SetIDS(float value, ClothController* controller);
    void SetClothFriction(float value, ClothController* controller);
    void SetClothPressure(float value, ClothController* controller);
    void SetBucklingStiffness(float value, ClothController* controller);
    void SetShrinkageWeft(float value, ClothController* controller);
    void SetShrinkageWarp(float value, ClothController* controller);
    void SetThickness(float value, ClothController* controller);
    void SetLayer(int32_t value, ClothController* controller);
    void SetSimulationActive(bool active, ClothController* controller, bool restrictOnly);
    void SetFrozen(bool frozen, ClothController* controller, bool restrictOnly);

    void OnDensityChanged(float value) { SetDensity(value, nullptr); }
    void OnSuKChanged(float value) { SetSuK(value, nullptr); }
    void OnSvKChanged(float value) { SetSvK(value, nullptr); }
    void OnHKChanged(float value) { SetHK(value, nullptr); }
    void OnBuKChanged(float value) { SetBuK(value, nullptr); }
    void OnBvKChanged(float value) { SetBvK(value, nullptr); }
    void OnBLRChanged(float value) { SetBLR(value, nullptr); }
    void OnIDSChanged(float value) { SetIDS(value, nullptr); }
    void OnClothFrictionChanged(float value) { SetClothFriction(value, nullptr); }
    void OnClothPressureChanged(float value) { SetClothPressure(value, nullptr); }
    void OnBucklingStiffnessChanged(float value) { SetBucklingStiffness(value, nullptr); }
    void OnShrinkageWeftChanged(float value) { SetShrinkageWeft(value, nullptr); }
    void OnShrinkageWarpChanged(float value) { SetShrinkageWarp(value, nullptr); }
    void OnThicknessChanged(float value) { SetThickness(value, nullptr); }
    void OnLayerChanged(int32_t value) { SetLayer(value, nullptr); }
    void OnSimulationActiveChanged(bool value) { SetSimulationActive(value, nullptr, false); }
    void OnVisualThicknessChanged(float value);

    void ApplyPhysicalProperties(ClothController* controller);
    void ApplyAllProperties(ClothController* controller);
    PatternPhysicalProperty GetPhysicalProperty() const { return *this; }
    void SetPhysicalProperty(PatternPhysicalProperty property);
    PatternDynamicsProperties GetDynamicsProperties() const { return *this; }
    void SetDynamicsProperties(PatternDynamicsProperties properties);
    void RefreshSolverBending();

    // --- Members used by the lists, the undo records and the readers ---
    Shape2DList& GetInternalShapes() { return m_InternalShapes; }
    const Shape2DList& GetInternalShapes() const { return m_InternalShapes; }
    const Shape2DList* InternalShapeList() const override { return &m_InternalShapes; }
    Shape2DList& GetInternalShapeOwners() { return m_InternalShapeOwners; }
    // Texture shapes (TextureShape) are child nodes like the inner shapes;
    // the owner list, marked owning, deletes them with the pattern.
    Shape2DList& GetTextureShapes() { return m_TextureShapes; }
    const Shape2DList& GetTextureShapes() const { return m_TextureShapes; }
    Shape2DList& GetTextureShapeOwners() { return m_TextureShapeOwners; }
    // Inner shapes and base lines an exchange update took out of the
    // pattern; earlier undo records may still name them, so they live as
    // long as the pattern.
    const Shape2DList& GetRetiredShapes() const { return m_RetiredShapes; }
    PinList& GetPins() { return m_Pins; }
    PinList& GetPinOwners() { return m_PinOwners; }
    const vec2* GetMeshPoints2D() const { return m_MeshPoints2D; }
    const std::uint32_t* GetParticleIndices() const { return m_ParticleIndices; }
    // Takes ownership of the 2D mesh points (new[]).
    void SetMeshPoints2D(vec2* points);
    // Replaces the mesh arrays as a whole (each new[]).
    void SetMesh(std::uint32_t vertexCount, std::uint32_t triangleCount, std::uint32_t* triangleIndices,
        vec3* positions, vec2* meshPoints2D);
    float GetMeshResolution() const { return m_MeshResolution; }
    void SetMeshResolution(float distance) { m_MeshResolution = distance; }
    Arrangement& GetArrangement() { return m_Arrangement; }
    const Arrangement& GetArrangement() const { return m_Arrangement; }
    const mat4& GetPlacementMatrix() const { return m_PlacementMatrix; }
    void SetPlacementMatrix(const mat4& matrix) { m_PlacementMatrix = matrix; }
    bool IsDraped() const { return m_Draped; }
    void SetDraped(bool draped) { m_Draped = draped; }
    bool IsPlacementPending() const { return m_PlacementPending; }
    void SetPlacementPending(bool pending) { m_PlacementPending = pending; }
    bool IsVisible3D() const { return m_Visible3D; }
    void SetVisible3D(bool visible) { m_Visible3D = visible; }
    bool GetShowDummyShapes() const { return m_ShowDummyShapes; }
    void SetShowDummyShapes(bool show) { m_ShowDummyShapes = show; }
    std::vector<vec2>& GetNotchPoints() { return m_NotchPoints; }
    const QString& GetFirstLabel() const { return m_FirstLabel; }
    const QString& GetSecondLabel() const { return m_SecondLabel; }
    // The last cloth hit on the pattern's mesh: local triangle (-1 none) and
    // the weights of its corners 1 and 2.
    std::int32_t GetPickedTriangle() const { return m_PickedTriangle; }
    const float* GetPickedWeights() const { return m_PickedWeights; }

    // --- Mesh lookup and position carry-over (PatternMeshLookup.cpp) ---
    // The lookup of the current mesh: its 2D points, one record per
    // triangle, and the grid of the records' boxes. Without mesh vertices
    // the lists are left empty and the grid is not initialised.
    void BuildMeshLookup(std::vector<vec2>& points, std::vector<MeshLookupTriangle>& triangles, Voxel& grid) const;
    void BuildMeshLookup(MeshLookup& lookup) const;
    // Fills the boxes, grown by 1 on every side; returns the grid cell size,
    // the mean side of the grown boxes.
    static float ComputeTriangleBoxes(const std::vector<vec2>& points, std::vector<MeshLookupTriangle>& triangles);
    // Gives every current mesh vertex the 3D position of the old cloth at
    // its 2D point, interpolated (or extrapolated) in an old triangle found
    // through the old lookup. The old positions are indexed by the old
    // lookup's points. Allocates the position array when there is none.
    void CarryOverPositions(const vec3* oldPositions, const std::vector<vec2>& oldPoints,
        std::vector<MeshLookupTriangle>& oldTriangles, const Voxel& oldGrid);
    void CarryOverPositions(const vec3* oldPositions, MeshLookup& oldLookup);
    // The old 3D positions weighted by the point's unclamped barycentric
    // coordinates in the triangle's old 2D points.
    static vec3 InterpolatePosition(const vec3* oldPositions, const std::vector<vec2>& oldPoints,
        const MeshLookupTriangle& triangle, const vec2& point);

    // --- Print textures (PatternPrintTextures.cpp) ---
    // The prints are child nodes of the pattern; the owner list, once it is
    // marked owning, deletes them with the pattern.
    PrintTextureList& GetPrintTextures() { return m_PrintTextures; }
    const PrintTextureList& GetPrintTextures() const { return m_PrintTextures; }
    PrintTextureList& GetPrintTextureOwners() { return m_PrintTextureOwners; }
    // Takes the selected prints off the pattern (working and owner list)
    // into removed, which owns them from then on: the undo record keeps
    // them, or they go with it.
    void RemoveSelectedPrintTextures(PrintTextureList& removed);

    // --- Print texture clipping (PatternPrintTextures.cpp) ---
    // Clips every print against the current mesh through a lookup of that
    // mesh; meshing and the readers run it once the mesh is final.
    void ClipPrintTextures();
    // --- Placement on arrangement surfaces (PatternPlacement.cpp) ---
    static void SetPlacementHooks(PatternPlacementHooks hooks);
    static const PatternPlacementHooks& PlacementHooks();
    // The 3D particle positions from the arrangement, one per mesh vertex.
    void ComputeArrangedPositions();
    // Re-arranges a simulated pattern in the solver; nothing otherwise.
    void ArrangeParticles();
    // The frame of the arrangement point on the offset surface; identity
    // without a surface.
    mat4 ComputeArrangementMatrix() const;
    // Resets the placement matrix.
    void SetArrangement(Arrangement arrangement);
    // These keep the placement matrix.
    void SetArrangementType(std::int32_t type);
    void SetArrangementOffset(float offset);
    void SetArrangementAngle(float degrees);
    std::int32_t GetArrangementType() const { return m_Arrangement.GetArrangementType(); }
    float GetArrangementOffset() const { return m_Arrangement.GetOffset(); }
    float GetArrangementAngle() const { return m_Arrangement.GetOrientation(); }

    // --- Validation (PatternValidation.cpp). With report set the first
    // failed rule shows its message; the pattern is never changed. ---
    bool Validate(bool report);
    bool HasTooCloseItems() const;
    // True when the outline and the hole shapes cross nowhere.
    bool CheckOutlineIntersections(bool report);
    // True when the outline or an internal shape has a line shorter than
    // 0.1; the first one is reported.
    bool FindCloseSuccessivePoints(bool report) const;

    // --- Mesh bookkeeping (PatternMeshBookkeeping.cpp). The operations
    // walk the pattern, then its internal shapes in list order. ---
    // The shared vertices of the pattern's segments; owning.
    UBPList& GetPatternVertices() { return m_PatternVertices; }
    // The mesh resolution brought into [1, 1e6] millimetres: a stored or
    // preferred value of 0, below 0 or not a number would divide by zero or
    // refine without end.
    float GetClampedMeshResolution() const;
    void ComputeSegmentMeshPointCounts();
    void ClearPatternVertices();
    void BuildSegmentVertices();
    // Turns the virtual seam point pairs along every line of the pattern,
    // then of each internal shape, into seam line pairs appended to output.
    void UpdateAllLines(SeamLinePairList& output);
    // The junction links the line junction search made for the pattern;
    // owning, emptied at the start of every search.
    VirtualSeamPointPairList& GetVirtualSeamPointPairs() { return m_VirtualSeamPointPairs; }
    // Segment attachments of the lines of the pattern and its internal
    // shapes.
    void RelinkAllLineAttachments();
    // Every segment of the pattern and its internal shapes starts before it
    // ends, in increasing order.
    bool AreIntervalListsOrdered() const;
    void ClassifyInternalSegments();
    void UpdateLineMeshPositions(std::span<const vec3> positions);
    void RemapMeshPointIndices(const std::vector<std::int32_t>& map);
    void OffsetMeshPointIndices(std::int32_t delta);
    // Every particle-path entry of the pattern's and its internal shapes'
    // lines names one of the first count mesh vertices.
    bool ParticlePathsBelow(std::uint32_t count) const;
    // Shifts the solver spring indices held by the lines, for a garment
    // appended behind a solver with delta springs; a negative entry names no
    // spring and stays.
    void OffsetLineSpringIndices(std::int32_t delta);
    // Shifts every entry of the particle-index map, for a garment appended
    // behind a solver with delta vertices.
    void OffsetParticleIndices(std::uint32_t delta);
    // The corners read cyclically go from a directly to b.
    bool TriangleHasDirectedEdge(std::uint32_t triangle, std::uint32_t a, std::uint32_t b) const;

    // --- Meshing (PatternMeshing.cpp) ---
    // The triangle mesh of the closed outline with its holes and inner
    // lines; an open outline changes nothing. keepPositions carries the 3D
    // positions of the current mesh over; resetPlacement places the pattern
    // in front of the avatar afresh.
    void BuildMesh(bool keepPositions, bool resetPlacement);
    // The most triangles a pattern is meshed into: a pattern that would take
    // more (tens of metres across, or a particle distance far too small for
    // it) would keep the triangulator and the solver busy for minutes.
    static constexpr double MAX_MESH_TRIANGLES = 1.0e6;
    // About how many triangles the closed outline meshes into at the
    // clamped mesh resolution: the triangulator's triangles have at most the
    // area bound and about half of it on average. 0 for an open outline.
    double EstimateMeshTriangleCount() const;
    // The numbered shared vertices, then the mesh segments of the pattern
    // and each internal shape (markers negated for holes).
    void FillTriangleInput(std::uint32_t* pointCount, std::uint32_t* segmentCount, double* points, int* segments,
        int* segmentMarkers, const int* marker, bool refillSegmentIndices);
    void RelocateMemos();
    const HashTable& GetEdgeHash() const { return m_EdgeHash; }
    const std::vector<EdgeTriangles>& GetEdgeTriangles() const { return m_EdgeTriangles; }

    // --- Drawing, picking and pins (PatternDrawing.cpp, PatternPicking.cpp) ---
    // Flags of Draw2D.
    static constexpr std::uint32_t DRAW_TEXTURED = 1;
    static constexpr std::uint32_t DRAW_WIREFRAME = 2;
    static constexpr std::uint32_t DRAW_PICKED_POINT = 16;
    // The pattern window's drawing; nothing while the shape is not shown.
    void Draw2D(std::uint32_t flags, std::uint8_t highlight, std::uint32_t mode);
    using Shape2D::DrawPainter;
    void DrawPainter(QPainter* painter, int reserved1, int reserved2, std::uint8_t highlight, std::uint32_t mode);
    void DrawLineLengthsGL() override;
    void DrawLineLengthsPainter(QPainter* painter) override;
    // The name in black, centred on the outline's bounding rectangle.
    void DrawNameGL();
    // The memos of the pattern and of its inner shapes at their world
    // places.
    void UpdateAllMemoPositions();
    // 3D overlays on the solver positions of the current cloth.
    void DrawLineMeshStripsGL(std::span<const vec3> positions, std::int32_t markEnds);
    // The lines' 3D lengths at the middle of their mesh points.
    void DrawLineMeshPointsGL(std::span<const vec3> positions);
    // The name at the particles' centroid.
    void DrawName3D();
    using Shape2D::DrawMemos3D;
    void DrawMemos3D(std::span<const vec3> positions);
    // Where a ray meets the simulated pattern: pinned corners first, then
    // triangles, then any corner within PICK_VERTEX_DISTANCE of the ray.
    // Only points in front of the origin count.
    struct TrianglePick {
        float w1 = 0.0f;
        float w2 = 0.0f;
        float distance = 0.0f;
    };
    static constexpr float PICK_VERTEX_DISTANCE = 7.0f;
    // Index of the pattern's triangle, -1 for none.
    std::int32_t PickTriangle(const vec3& origin, const vec3& direction, TrianglePick& pick) const;
    vec2 GetMeshPointIn2D(std::uint32_t triangle, const float weights[2]) const;
    bool GetTextureAxesOnTriangle(vec3& xAxis, vec3& yAxis, const Texture* texture, std::uint32_t solverTriangle) const;
    // previous receives the changed pin list as it was (a non-owning copy
    // when that list does not own its pins); line the line whose list
    // changed, null for the pattern's own list. A new pin is also taken
    // into the matching owner list; a removed one stays there for undo.
    Pin* CreatePinForParticle(std::uint32_t vertex, Line*& line, PinList& previous);
    void RemovePinAtParticle(std::uint32_t vertex, Line*& line, PinList& previous);
    void SetPickedTriangle(std::int32_t triangle, float w1, float w2);
    // The program-wide colour of pin markers in the pattern window.
    static void SetPinColour(const vec3& colour);

    // --- PacX form (PatternXml.cpp) ---
    // The content of the pattern's "Pattern" element and its end; a pattern without a
    // GID takes the counter's next value. Every GID written is appended to
    // writtenGids, with which the caller writes the seams.
    void WritePacX(
        QXmlStreamWriter& writer, int reserved, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter);
    using Shape2D::WritePacX;
    // Fills a new pattern from one instance of a parsed "Pattern" element
    // (PatternXmlRead.cpp): name, outline, inner shapes, notches and
    // arrangement, then the unfolds the link marks ask for. False when a
    // line record does not build its shape; the pattern is then not fit to
    // be added. The version has no effect.
    bool BuildFromRecords(
        const PacxPattern& pattern, const PacxInstance& instance, PatternEditor* editor, float version);
    // Brings an existing pattern up to date with the records: outline and
    // inner shapes by GID, notches, link-mark unfolds, the editor's seam ends
    // (with an editor) and, when the instance asks, the arrangement. The
    // base lines leave the pattern. changed becomes true when the outline
    // or the inner shapes changed; it is never set false.
    void BuildFromPacX(
        const PacxPattern& pattern, const PacxInstance& instance, PatternEditor* editor, bool& changed);
    // After an import replaced the outline: seam ends on the previous lines
    // move to the current line of the same index, then the previous lines
    // are destroyed. A pair with an end whose index the new outline no
    // longer has is removed from the list (deleted when the list owns it).
    void RelinkSeamEnds(SeamLinePairList& pairs);
    // An unfold asked for by an exchange document: no undo record; the
    // fold line is replaced and deleted. False, with nothing changed, for a
    // line the outline does not hold or cannot unfold about.
    bool UnfoldAboutLinkMark(Line* foldLine);

private:
    // The member copy of the full copy constructor.
    void CopyMembersFrom(const Pattern& source);
    // Owner entries the working list no longer holds move to the retired
    // shapes, then the owner list takes the working list's elements.
    void RetireRemovedInternalShapes();
    void DrawMeshTriangles() const;
    void DrawTexturedBox() const;
    void DrawNotches() const;
    void DrawPins() const;

public:
    // --- Garment-file record (PatternRecord.cpp) ---
    // The fabric, outline, internal shapes, base lines, prints, notches,
    // the whole mesh with its particles, the placement, labels and pins.
    void WriteBinary(FILE* file);
    // Fills a freshly constructed pattern: binary from version 50, text
    // before. Images are looked for in the folder of garmentPath (local
    // 8-bit encoding); baseIndex offsets the bending wings of the inner
    // shapes, base lines and prints. False when a count, an index or a
    // sub-record is out of range or cut short; the garment is then
    // rejected, and whatever was read still belongs to the pattern.
    // mergingIntoCloth tells that the garment joins a scene with a cloth;
    // the record reads the same either way.
    bool Read(FILE* file, std::uint32_t version, PatternEditor* editor, const char* garmentPath, bool mergingIntoCloth,
        std::int32_t baseIndex);
    // The base lines are drawn with the pattern, never meshed; the owner
    // list, marked owning once the pattern is read, deletes them.
    DummyShape2DList& GetBaseLines() { return m_BaseLines; }
    DummyShape2DList& GetBaseLineOwners() { return m_BaseLineOwners; }
    // Boundary points of text garment files (before version 50): shape,
    // line of that shape and parameter on the line, index for index.
    const std::vector<Shape2D*>& GetBoundaryPointShapes() const { return m_BoundaryPointShapes; }
    const std::vector<Line*>& GetBoundaryPointLines() const { return m_BoundaryPointLines; }
    const std::vector<float>& GetBoundaryPointParameters() const { return m_BoundaryPointParameters; }

private:
    // The mesh arrays of a record while it is read.
    struct StoredMesh;
    bool ReadBinaryRecord(FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder,
        std::int32_t baseIndex, vec2& initialTextureSize);
    bool ReadTextRecord(FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder,
        std::int32_t baseIndex, vec2& initialTextureSize);
    // The shape records of either form, outline first, then the prints,
    // which become child nodes of the pattern.
    bool ReadShapeRecords(FILE* file, std::uint32_t version, PatternEditor* editor, const QString& folder,
        std::int32_t baseIndex, bool withBaseLines, bool withPrints);
    bool ReadTextBoundaryPoints(FILE* file);
    bool ReadBinaryMesh(FILE* file, StoredMesh& mesh);
    bool ReadTextMesh(FILE* file, StoredMesh& mesh);
    // Installs the mesh arrays read from either form.
    void AdoptStoredMesh(StoredMesh& mesh);
    void FinishRead(std::uint32_t version, const vec2& initialTextureSize);

    void RetainPinPositions(bool keep, bool fromController);
    void BuildEdgeTables();
    void PlaceInFrontOfAvatar(bool resetPlacement);
    void RebindPins();

    // Re-arranges and redraws a simulated pattern after a setter.
    void ArrangementChanged();

    // The pattern's first solver triangle, -1 when the controller does not
    // list it or the controller argument and the membership test fail.
    std::int64_t SolverFirstTriangle(ClothController* controller) const;
    // Calls apply with the pattern's solver triangle range when it has one.
    void ForEachSolverRange(
        ClothController* controller, const std::function<void(DeforZelm&, std::uint32_t, const std::uint32_t*)>& apply);
    void UpdateDisplayMode();

    Shape2DList m_InternalShapeOwners;
    Shape2DList m_InternalShapes;
    Shape2DList m_TextureShapeOwners;
    Shape2DList m_TextureShapes;
    Shape2DList m_RetiredShapes {true};
    bool m_ShowDummyShapes = true;
    PinList m_Pins;
    PinList m_PinOwners;
    float m_VisualThickness = 1.0f;
    float m_MeshResolution = 0.0f;
    Arrangement m_Arrangement;
    ClothController* m_ClothController = nullptr;
    vec2* m_MeshPoints2D = nullptr;
    std::uint32_t* m_ParticleIndices = nullptr;
    bool m_Draped = false;
    mat4 m_PlacementMatrix = mat4::Identity();
    std::vector<vec2> m_NotchPoints;
    std::int32_t m_PickedTriangle = -1;
    float m_PickedWeights[2] = {0.0f, 0.0f};
    QString m_FirstLabel;
    QString m_SecondLabel;
    bool m_Visible3D = true;
    bool m_PlacementPending = true;
    PrintTextureList m_PrintTextures;
    PrintTextureList m_PrintTextureOwners;
    UBPList m_PatternVertices {true};
    VirtualSeamPointPairList m_VirtualSeamPointPairs {true};
    DummyShape2DList m_BaseLines;
    DummyShape2DList m_BaseLineOwners;
    std::vector<Shape2D*> m_BoundaryPointShapes;
    std::vector<Line*> m_BoundaryPointLines;
    std::vector<float> m_BoundaryPointParameters;
    HashTable m_EdgeHash;
    std::vector<EdgeTriangles> m_EdgeTriangles;
};

// The triangulator's switches for a mesh resolution: planar graph, area
// bound of an equilateral triangle of that side, zero-based, edges and
// neighbours, no point added on any segment.
std::string MeshingSwitches(float resolution);

// The mean of (box width + box height) over the edges after each edge's box
// is grown by the margin, also stored in result: the cell size of the
// callers' edge grids. 0 for no edges.
float AverageSegmentEdgeBoxExtent(int reserved, std::vector<SegmentEdge>& edges, float& result, double margin);
float AverageEdgeBoxExtent(int reserved, std::vector<LineEdge>& edges, float& result, float margin);

// Shows the duplicated-points message for the pattern's number among its
// siblings and the two point indices.
void ReportDuplicatedPoints(std::int32_t patternNumber, std::int32_t firstPoint, std::int32_t secondPoint);

// Angle in degrees between two 2D vectors, in [0, 180]; both are normalised
// in place.
float AngleBetweenVectors(vec2& a, vec2& b);
// The smaller difference in degrees of two angles given in degrees.
float AngleDifference(float a, float b);

} // namespace Tandrel
