// The flat shape of the pattern editor: an outline of points joined by
// straight or curved lines, placed in the 2D scene tree by its local matrix.
// Patterns, holes, inner line shapes, print textures and dummy outlines are
// all shapes. A shape owns its points and lines through its owned lists (the
// outline lists are the working, non-owning view of the same objects) and
// its memos; it is owned by its parent pattern's shape list or the pattern
// list.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/Transformer2D.h"
#include "Ingredient/Scene/TransformerVector.h"
#include "PatternEditor/Shapes/BoundingRectangle.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/MemoList.h"
#include "PatternEditor/Lines/PacxLine.h"
#include "PatternEditor/Geometry/PointList.h"

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <vector>

class QPainter;
class QXmlStreamWriter;
struct triangulateio;

namespace Tandrel {

class Camera;
class ClothController;
class LineEdge;
class Pattern;
class PatternEditor;
class Segment;
class SeamLinePairList;
class SegmentSetList;
class Shape2D;
class Shape2DList;
class ShapeOutlineCopy;
class UBP;
class UBPList;
class UBPOnSegment;
struct DrawnOutlineRecord;
struct PacxInternalShape;

// Display colours of shapes; the scene root sets them once at start-up.
struct ShapeDisplayColours {
    vec3 pattern {0.2f, 0.2f, 0.2f};
    vec3 internalShape {0.55f, 0.2f, 0.2f};
    vec3 hole {0.2f, 0.2f, 0.55f};
    vec3 mark {46.0f / 255.0f, 170.0f / 255.0f, 241.0f / 255.0f};
    vec3 selection {1.0f, 1.0f, 0.0f};
    vec3 handleFill {199.0f / 255.0f, 199.0f / 255.0f, 199.0f / 255.0f};
};

// What shapes ask of the objects above them: the editor's 2D camera, the
// scene-wide deselection and the current cloth controller of the scene
// root, the pattern's internal-shape list. The scene root installs them at
// start-up; a missing hook answers "none" (no camera: one pixel is one world
// unit; no controller: nothing is simulated).
struct ShapeSceneHooks {
    std::function<Camera*(const PatternEditor*)> editorCamera;
    std::function<void()> deselectAll;
    std::function<ClothController*()> currentClothController;
    // The pattern is part of the current cloth controller.
    std::function<bool(Pattern*)> isPatternInCurrentCloth;
    std::function<void(ClothController*)> buildThickBorder;
    // Scale and fold fields of one bending wing of the controller's solver.
    std::function<void(ClothController*, std::uint32_t wing, float scale)> setBendingWingScale;
    std::function<void(ClothController*, std::uint32_t wing, float fold)> setBendingWingFold;
    // Size of the controller's bending-wing table; indices read from a file
    // at or beyond it are skipped.
    std::function<std::size_t(ClothController*)> bendingWingCount;
    std::function<const Shape2DList*(Pattern*)> internalShapes;
};

// B's first point is not inside A and no lines of the two cross.
bool IsOutside(const Shape2D& a, const Shape2D& b);

class Shape2D : public Transformer2D {
public:
    // Pick flags of PickTopmost and PickPointOrLine.
    static constexpr int PICK_POINTS = 1;
    static constexpr int PICK_CONTROL_POINTS = 2;
    static constexpr int PICK_LINES = 4;
    static constexpr int PICK_HANDLES = 8;
    static constexpr int PICK_INSIDE = 16;
    // Drawing flags handed on to points and lines.
    static constexpr int DRAW_POINTS = 4;
    static constexpr int DRAW_CURVE_HANDLES = 8;
    // Edit states of the pattern editor's change tracking.
    static constexpr std::int32_t EDIT_STATE_NEW = 4;
    static constexpr std::int32_t EDIT_STATE_REBUILT = 3;
    static constexpr std::int32_t EDIT_STATE_LOADED = 0;
    // Two positions closer than this are the same point when editing.
    static constexpr float SAME_POINT_DISTANCE = 0.1f;

    Shape2D();
    // A copy of the source (CopyFrom), optionally mirrored, moved by the
    // world offset and re-centred under a new parent.
    Shape2D(const Shape2D& source, bool mirror, const vec2& offset, Shape2D* newParent);
    Shape2D(const Shape2D&) = delete;
    Shape2D& operator=(const Shape2D&) = delete;
    ~Shape2D() override;

    static void SetDisplayColours(const ShapeDisplayColours& colours);
    static const ShapeDisplayColours& DisplayColours();
    static void SetSceneHooks(ShapeSceneHooks hooks);
    static const ShapeSceneHooks& SceneHooks();

    // --- Element and node slots ---
    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    void SaveSelectionState(std::vector<ObjectSelectionState>& states) override;
    void RestoreSelectionState(const ObjectSelectionState& state) override;
    void UpdateChildIndices() override;
    Transformer* PickTopmost(const vec2& point, float tolerance, bool clearItemPick, int flags) override;
    Transformer* PickNearest(const vec2& point, float tolerance, float* distance) override;
    int GetPickedHandle() override;
    void Transform(int kind, const float* amounts, int option, const vec2& pivot) override;
    void UpdateAll() override;
    void UpdateGeometry() override;
    void DrawTransformBoxGL() override;
    void DrawTransformBoxPainter(QPainter* painter) override;
    virtual void DrawGL(int mode, int flags);
    virtual void DrawPainter(QPainter* painter, int mode);
    virtual void DrawLineLengthsGL();
    virtual void DrawLineLengthsPainter(QPainter* painter);

    // --- Properties ---
    bool IsFolded() const { return m_Folded; }
    void SetFolded(bool folded);
    void ResetColor();
    void SetColor(const vec3& colour) { m_Colour = colour; }
    const vec3& GetColor() const { return m_Colour; }
    float GetInnerBendingScale() const { return m_InnerBendingScale; }
    void SetInnerBendingScale(float scale);
    void ApplyInnerBendingScale(ClothController* controller);
    float GetFoldValue() const { return m_FoldValue; }
    void SetFoldValue(float value);
    std::vector<float> GetRubberBandStrengths() const;
    std::vector<float> GetRubberBandRatios() const;
    void SetSelectedRubberBandStrength(float stiffness);
    void SetSelectedRubberBandRatio(float ratio);
    // One value per outline line; the line setters of the segment code
    // forward them to the solver once patterns are simulated.
    void SetRubberBandStrengths(const std::vector<float>& values);
    void SetRubberBandRatios(const std::vector<float>& values);
    void DrawMemos();
    int GetNodeDepth() const;
    int GetIndexInPattern() const;
    int IndexOfLine(Line* line) const { return m_LineList.IndexOf(line); }
    Line* FindLineById(int id) const;
    void SetModeFlag(bool flag);
    float GetOutlineLength() const;
    float GetSelectedLinesLength() const;
    vec2 GetBoundingBoxCenter();
    void ReleaseLists();

    // The fold value v is the sine of half the fold angle from flat; the
    // panel shows whole degrees, 180 for flat.
    static int FoldValueToAngle(float value);
    static float FoldAngleToValue(float degrees);

    // --- Bounding rectangle and handles ---
    vec2 GetSelectionAnchor(int anchor) const;
    // World length of a pixel count with the editor's camera.
    float PixelsToWorld(float pixels) const;
    const Camera* GetCamera() const;

    // --- Geometry queries ---
    void UpdateBoundingBox(bool recursive);
    bool IsBoxInsideRect(const vec2& a, const vec2& b, float margin) const;
    // Local point; an open outline contains nothing.
    bool ContainsPoint(const vec2& localPoint) const;
    // Odd crossings of the left ray by the edges between consecutive
    // vertices of the segments (their root positions in the local frame).
    bool IsInsideSegmentChains(const vec2& localPoint) const;
    // The chain (mesh vertices of another shape's segment, in order) runs
    // outside this shape or along its outline.
    bool IsEdgeChainOutside(std::span<UBPOnSegment* const> chain) const;
    bool IntersectsShape(const Shape2D& other) const;
    bool ContainsShapeAt(const Shape2D& other, const mat3& placement) const;
    bool HasTooCloseItems() const;
    bool IsOutside(const Shape2D& other) const { return Tandrel::IsOutside(*this, other); }
    void TransformPoints(const mat3& m);
    void CopyPointPositions(const Shape2D& other);
    void RotateInWorld(float degrees, const vec2& pivot);
    void ScaleInWorld(const vec2& scale, const vec2& pivot);
    void TranslateInWorld(const vec2& offset);
    void UpdateLineParameters(bool recurse);
    bool IsForwardRunCloser(float a, float b, const Shape2D& other, float c, float d) const;
    bool IsSameSeamDirection(float a, float b, const Shape2D& other, float c, float d) const
    {
        return IsForwardRunCloser(a, b, other, c, d);
    }
    void DistributeCurveOffset(
        const Line& line, const vec2& position, std::vector<vec2>& out, const vec2& offset) const;
    // The drag of a partly selected shape: end points and curve control
    // points of the drag mode (0 a selection, 1 selected lines, 2 one
    // picked item) move by the offsets of ComputeMoveOffsets.
    void MoveSelectedPoints(const vec2& worldOffset, int mode);

    // --- Line edges for dragging (Shape2DLineEdges.cpp) ---
    // The lines meeting the line's start, then those meeting its end.
    void CollectLinesAtLineEnds(Line* line, std::vector<Line*>& lines, std::vector<vec2>& directions) const;
    // The edges of one line of the outline, numbered from edgeIndex (a
    // curve's pieces count up); returns the number after the last.
    std::int32_t AppendLineEdges(
        std::vector<LineEdge>& edges, std::int32_t lineIndex, bool boundary, std::int32_t edgeIndex);
    // All edges, or the still ones (lines neither selected nor next to a
    // line selected with its ends), of the shape and a pattern's internal
    // shapes.
    void CollectLineEdges(std::vector<LineEdge>& edges, bool allLines, std::int32_t firstEdgeIndex);
    // The edges of the lines a drag of the selection moves.
    void CollectMovingEdges(std::vector<LineEdge>& edges, std::int32_t edgeIndex);

    // --- Picking and selection ---
    bool PickPointOrLine(const vec2& point, float tolerance, int flags);
    bool PickPoint(
        const mat3& world, const vec2& point, const vec2& localPoint, float tolerance, bool withControlPoints);
    bool PickLine(const vec2& point, float tolerance);
    bool HasSelection() const { return IsSelected(); }
    bool IsFullySelected(bool withChildren) const;
    void SelectItems(const std::vector<Point*>& points, const std::vector<Line*>& lines, bool toggle, bool wholeShape);
    void ClickSelect(bool toggle, bool wholeShape);
    void SelectPickedItems();
    void MarkAll();
    void ClearMarks();
    void MarkPickedItem();
    void MarkSelected();
    void FlagSelectedPoints();
    bool CollectItemsInRect(
        const vec2& a, const vec2& b, std::vector<Point*>& points, std::vector<Line*>& lines, bool wholeOnly);
    void CollectLinesAtPoint(Point* point, std::vector<Line*>& lines, std::vector<vec2>& directions) const;
    void GetPickedLineSplitLengths(float& before, float& after) const;
    bool DeleteLeavesTooFewPoints();
    // A delete of the selection takes the whole shape: it is fully selected
    // or would keep too few points. Unlike the check above it leaves the
    // point numbering as it was, so that a snapshot changes nothing.
    bool IsDeletedAsWhole();

    // --- Drawing ---
    void DrawOutlineGL(const vec3& colour, float width, int flags, bool smallPoints);
    void DrawOutlinePainter(QPainter* painter, const vec3& colour);
    void DrawSplitPreviewGL(const vec3& colour);
    // Cloth positions of the simulated garment; first is the index of this
    // shape's first vertex among them.
    void DrawLineLengthLabels3D(std::span<const vec3> vertices, std::uint32_t first) const;
    void DrawMemos3D(
        std::span<const vec3> vertices, std::uint32_t first, std::span<const std::uint32_t> triangleIndices) const;
    void DrawParticlePaths(std::span<const vec3> vertices, std::uint32_t first, bool marked) const;

    // --- Records ---
    void WriteBinary(FILE* file);
    // One shape record of the garment-file version. False when the record
    // is cut short or holds counts or indices that do not fit.
    bool Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern, int bendingWingBase);
    void WritePacX(
        QXmlStreamWriter& writer, bool asElement, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter);
    // The local matrix as the exchange attributes R0..R3, X and Y.
    void WritePacXMatrix(QXmlStreamWriter& writer) const;
    bool BuildFromParsedRecords(int fileId, const float matrix[9], const std::vector<PacxLine>& records,
        PatternEditor* editor, bool setHole, bool hole, bool closed);
    void ApplyPacXRecords(int fileId, const std::vector<PacxLine>& records, PatternEditor* editor, bool setHole,
        bool hole, bool closed, bool& changed);
    void BuildFromPacXRecords(int fileId, const std::vector<PacxLine>& records, PatternEditor* editor,
        bool setHole, bool hole, bool closed, bool& changed)
    {
        ApplyPacXRecords(fileId, records, editor, setHole, hole, closed, changed);
    }

    // --- Editing ---
    bool CanSplitPickedLine() const;
    void SplitPickedLine(PointList& newPoints, LineList& newLines);
    bool InsertPointAtPicked(Point*& newPoint);
    bool DeleteSelectedItems(LineList*& newLines);
    bool UnfoldAboutLine(PointList& newPoints, LineList& newLines, Line* axis);
    void ComputeMoveOffsets(const PointList& endPoints, std::vector<vec2>& offsets, const vec2& offset, int mode) const;
    void TransformSelection(const PointList& endPoints, std::vector<vec2>& offsets, const vec2& delta, int mode) const
    {
        ComputeMoveOffsets(endPoints, offsets, delta, mode);
    }
    void CollectPointsInQuad(const vec2 normals[4], const vec2 edgePoints[4], std::vector<Point*>& points) const;
    void CollectLinesInBox(const vec2& min, const vec2& max, std::vector<Line*>& lines) const;
    bool DiffersFromImport(std::vector<vec2> positions, std::vector<std::int32_t> curveTags, PatternEditor* editor,
        std::vector<std::int32_t> lineIds) const;

    // --- Copies ---
    void Reset(bool keepTypeAndName);
    void CopyFrom(const Shape2D& source, bool mirror, const vec2& offset, Shape2D* newParent);

private:
    std::int32_t AppendPieceEdges(std::vector<LineEdge>& edges, std::int32_t lineIndex, bool boundary,
        std::int32_t edgeIndex, std::int32_t state);
    std::int32_t CollectOwnLineEdges(std::vector<LineEdge>& edges, bool allLines, std::int32_t edgeIndex);
    void CollectOwnMovingEdges(std::vector<LineEdge>& edges, std::int32_t edgeIndex);

public:
    // --- Sewing segments and mesh input (Shape2DSegments.cpp, Shape2DMeshInput.cpp) ---
    // The cloth build runs these in a fixed order; the recursive ones repeat
    // themselves on a pattern's internal shapes. The segments are owned by
    // the shape.
    void UpdateBreakPositions();
    void BuildSegments(SegmentSetList& sets);
    void LinkSegmentsToLines();
    void RelinkLineAttachments();
    void BuildSegmentVertices(UBPList& vertices);
    void ClearSegmentVertexLists();
    void MergeSegmentVertices();
    void SplitSegmentsAtVertices();
    // The split pass of the two above: segments with fixed inner entries
    // become equal pieces of their parameter range, one per fixed entry + 1.
    void SplitAtFixedVertices();
    void UpdateMeshOutlineLength();
    void ComputeSegmentPositions();
    bool CheckSegmentChains();
    void ClearSegments();
    void UpdateLineCaches();
    // Outline input of the intersection check and the interior-point search.
    void CountTriangulationInput(int& points, int& segments, bool holesOnly) const;
    void FillTriangulationInput(int& nextPoint, int& nextSegment, double* points, int* segments, bool holesOnly) const;
    // One mesh segment per pair of consecutive entries of every segment
    // that is not excluded.
    void CountMeshSegments(int& count) const;
    void FillMeshSegments(int& count, int* segments, bool recordIndices);
    // A point strictly inside the region the input's segments enclose;
    // frees both records. False when the region has no area.
    static bool FindInteriorPoint(triangulateio& in, triangulateio& out, vec2& point);
    // Seed of a hole shape for its pattern's mesh, from the pattern's
    // numbered vertices; false for a hole without area, which the caller
    // reports.
    bool GetHolePointForMesh(const UBPList& patternVertices, vec2& point);
    int CountBoundaryMeshPoints() const;

    // --- Mesh links and seam reconstruction (Shape2DMeshLinks.cpp) ---
    // A point inside the shape's own outline, the seed of a hole. False,
    // after a message when asked, for an outline without area.
    bool GetHolePoint(vec2& point, bool report) const;
    // Refills every line's mesh points from the segments' particles; the
    // segments run in the order of the lines. With meshPositions the
    // segments are bounded by their points' positions and the lines by
    // their mesh spans.
    void CollectLineMeshPoints(bool meshPositions);
    // The points on segments at each root vertex, and the segment of each.
    using SharedVertexMap = std::map<UBP*, std::vector<UBPOnSegment*>>;
    using PointSegmentMap = std::map<const UBPOnSegment*, Segment*>;
    void CollectSharedVertices(SharedVertexMap& vertices, PointSegmentMap& segments) const;
    // A seam line pair for every simple segment whose two end vertices are
    // shared with a straight run of one other shape of the pattern.
    void CreateSeamLinePairs(SharedVertexMap& vertices, PointSegmentMap& segments, SeamLinePairList* output);

    // --- Fields ---
    PointList& GetPointList() { return m_PointList; }
    const PointList& GetPointList() const { return m_PointList; }
    LineList& GetLineList() { return m_LineList; }
    const LineList& GetLineList() const { return m_LineList; }
    LineList& GetPreviousLines() { return m_PreviousLines; }
    PointList& GetOwnedPoints() { return m_OwnedPoints; }
    const PointList& GetOwnedPoints() const { return m_OwnedPoints; }
    LineList& GetOwnedLines() { return m_OwnedLines; }
    const LineList& GetOwnedLines() const { return m_OwnedLines; }
    // The owned lists take the outline lists' elements and own them.
    void AdoptOutlineLists();
    PatternEditor* GetEditor() const { return m_Editor; }
    void SetEditor(PatternEditor* editor) { m_Editor = editor; }
    BoundingRectangle& GetBoundingRectangle() { return m_BoundingRect; }
    const BoundingRectangle& GetBoundingRectangle() const { return m_BoundingRect; }
    bool IsShown() const { return m_Shown; }
    void SetShown(bool shown) { m_Shown = shown; }
    Point* GetPickedPoint() const { return m_PickedPoint; }
    void SetPickedPoint(Point* point) { m_PickedPoint = point; }
    Line* GetPickedLine() const { return m_PickedLine; }
    void SetPickedLine(Line* line) { m_PickedLine = line; }
    float GetPickedParameter() const { return m_PickedParameter; }
    void SetPickedParameter(float t) { m_PickedParameter = t; }
    const vec2& GetPickedPosition() const { return m_PickedPosition; }
    void SetPickedPosition(const vec2& p) { m_PickedPosition = p; }
    std::vector<vec2>& GetSplitPositions() { return m_SplitPositions; }
    const std::vector<vec2>& GetSplitPositions() const { return m_SplitPositions; }
    // The last fraction of the picked line's length the split dialog chose.
    float GetSplitParameter() const { return m_SplitParameter; }
    void SetSplitParameter(float t) { m_SplitParameter = t; }
    float GetPickedDistance() const { return m_PickedDistance; }
    std::vector<Segment*>& GetSegments() { return m_Segments; }
    const std::vector<Segment*>& GetSegments() const { return m_Segments; }
    std::vector<float>& GetBreakPositions() { return m_BreakPositions; }
    std::int32_t GetEditState() const { return m_EditState; }
    void SetEditState(std::int32_t state) { m_EditState = state; }
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    std::vector<std::uint32_t>& GetBendingWingIndices() { return m_BendingWingIndices; }
    const std::vector<std::uint32_t>& GetBendingWingIndices() const { return m_BendingWingIndices; }
    bool IsMarked() const { return m_Marked; }
    void SetMarked(bool marked) { m_Marked = marked; }
    bool IsHole() const { return m_IsHole; }
    void SetHole(bool hole) { m_IsHole = hole; }
    bool GetHidePoints() const { return m_HidePoints; }
    void SetHidePoints(bool hide) { m_HidePoints = hide; }
    MemoList& GetMemos() { return m_Memos; }
    const MemoList& GetMemos() const { return m_Memos; }
    bool GetModeFlag() const { return m_ModeFlag; }

protected:
    // Children that are shapes, in order.
    template <typename Visit> void ForEachChildShape(Visit visit) const;
    // A pattern's internal shapes (holes and inner line shapes) in list
    // order, which the segment and mesh-input steps repeat themselves on;
    // the prints and base lines among the children take no part.
    template <typename Visit> void ForEachInternalShape(Visit visit) const;
    virtual const Shape2DList* InternalShapeList() const { return nullptr; }
    // The owning lists take the outline a record reader read; after a
    // failed read (ok false) they let it go again. Returns ok.
    bool AdoptReadOutline(bool ok);

    PointList m_PointList;
    LineList m_LineList;
    LineList m_PreviousLines;
    PointList m_OwnedPoints {true};
    LineList m_OwnedLines {true};
    PatternEditor* m_Editor = nullptr;
    BoundingRectangle m_BoundingRect;
    bool m_Shown = true;
    Point* m_PickedPoint = nullptr;
    Line* m_PickedLine = nullptr;
    float m_PickedParameter = 0.0f;
    vec2 m_PickedPosition {0.0f, 0.0f};
    std::vector<vec2> m_SplitPositions;
    float m_SplitParameter = 0.0f;
    float m_PickedDistance = FLT_MAX;
    // Outline segments for meshing; owned by the segment code.
    std::vector<Segment*> m_Segments;
    std::vector<float> m_BreakPositions;
    std::int32_t m_EditState = EDIT_STATE_NEW;
    bool m_Changed = true;
    std::vector<std::uint32_t> m_BendingWingIndices;
    bool m_Marked = false;
    bool m_IsHole = false;
    bool m_HidePoints = false;
    bool m_Folded = true;
    vec3 m_Colour {0.55f, 0.2f, 0.2f};
    MemoList m_Memos;
    // Wide-line display for one of the editor's tool modes.
    bool m_ModeFlag = false;
    float m_InnerBendingScale = 1.0f;
    float m_FoldValue = 0.0f;

private:
    // Outline points kept alive after ApplyPacXRecords replaced them while
    // the previous lines still refer to them.
    PointList m_RetiredPoints {true};

    // --- Construction (Shape2DConstruction.cpp) ---
public:
    // Every builder leaves the outline points numbered, the owning lists
    // equal to the outline lists, the geometry updated and the colour reset.
    // Positions are millimetres in the pattern plane; a curve kind of 1 or
    // more marks a control point of the curve of that kind, 0 an outline
    // point. A parent, when given, only re-expresses the outline relative to
    // it: the caller adds the shape as its child.
    Shape2D(const std::vector<vec2>& positions, Shape2D* parent, PatternEditor* editor, bool closed, bool hole);
    Shape2D(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, Shape2D* parent,
        PatternEditor* editor, bool closed, bool hole);
    Shape2D(const Shape2D& source, const vec2& axisA, const vec2& axisB, Shape2D* parent);
    Shape2D(const DrawnOutlineRecord& record, Shape2D* parent, PatternEditor* editor);
    Shape2D(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, PatternEditor* editor,
        bool closed, bool hole, const std::vector<std::int32_t>& lineIds);
    // Re-centred on the local origin.
    void BuildPolygon(
        const std::vector<vec2>& positions, Shape2D* parent, PatternEditor* editor, bool closed, bool hole);
    // Re-centred only with a parent.
    void BuildCurvedOutline(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
        Shape2D* parent, PatternEditor* editor, bool closed, bool hole);
    // The source reflected across the line through the two world points.
    void BuildMirroredCopy(const Shape2D& source, const vec2& axisA, const vec2& axisB, Shape2D* parent);
    void BuildFromShapeRecord(const DrawnOutlineRecord& record, Shape2D* parent, PatternEditor* editor);
    // Never re-centred; one id per line built. clearFirst keeps the element
    // kind, the name and the bending values of an existing shape.
    void BuildImportedOutline(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
        PatternEditor* editor, bool closed, bool hole, const std::vector<std::int32_t>& lineIds, bool clearFirst);
    // The number of lines BuildImportedOutline makes of these curve kinds,
    // which is the number of line ids it needs.
    static std::size_t CountImportedOutlineLines(const std::vector<std::int32_t>& curveKinds, bool closed);
    // True when BuildImportedOutline with these arguments would change the
    // outline: another number of lines or of points on a line, another
    // line id, or a coordinate more than 0.1 away. Positions are in the
    // shape's own frame.
    bool MatchLinesToImportIds(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds,
        bool closed, const std::vector<std::int32_t>& lineIds) const;

    // --- Snapshots for undo (Shape2DSnapshots.cpp) ---
    // The outline of a shape that a delete only partly removes; nothing for
    // an untouched shape or one that goes as a whole.
    static void AppendOutlineCopy(Shape2D* shape, std::vector<ShapeOutlineCopy>& copies);
    std::vector<bool> GetRubberBandFlags() const;
    void SetSelectedRubberBandFlag(bool value);
    // One flag per outline line (fatal otherwise).
    void SetRubberBandFlags(const std::vector<bool>& flags);

private:
    // Steps of the builders.
    void BeginBuild(PatternEditor* editor, bool keepTypeAndName);
    void AddBuildPoints(const std::vector<vec2>& positions, const std::vector<std::int32_t>* curveTags);
    void WalkCurvedOutline(const std::vector<std::int32_t>& curveKinds, bool closed, bool imported,
        const std::vector<std::int32_t>* lineIds);
    void RemoveCurvePoints();
    void RecentreOutline(Shape2D* parent);
    void PublishOutline();
};

// A pattern (type code 15) or a hole.
bool IsPatternOrHole(const Shape2D& shape);
// Every segment starts before it ends and the starts strictly increase in
// list order.
bool IsOrderedIntervalList(const Shape2D& shape);
// Some line runs from start to end (pointer identity, in that order).
bool HasLineBetween(const LineList& lines, const Point* start, const Point* end);
// Rodrigues' rotation about a unit axis, column-major.
void AxisAngleToMatrix3(mat3& out, float radians, const vec3& axis);
// The corners (flag 0) of a list of curve tags and, per corner, the number
// of curve entries that follow it.
void CountCurvePointRuns(
    std::vector<std::int32_t>& corners, const std::vector<std::int32_t>& flags, std::vector<std::int32_t>& runs);

// The shapes of a pattern's internal-shape list or of a selection; owning
// when a pattern holds its internal shapes in it.
class Shape2DList : public TransformerVector<Shape2D*> {
public:
    explicit Shape2DList(bool owns = false)
        : TransformerVector<Shape2D*>(owns)
    {
    }
    Shape2DList(const Shape2DList&) = delete;
    Shape2DList& operator=(const Shape2DList&) = delete;

    Shape2D* FindByGid(int gid) const;
    // Centre of the union of the shapes' world boxes (children included).
    vec2 GetBoundingBoxCenter() const;
    void Transform(int kind, const float* amounts, int option, const vec2& pivot);
    void RemoveDeletedShapes();
    vec2 GetHandleAnchor(int anchor) const;
    void WriteBinary(FILE* file) const;
    // Appends one new shape per stored record (the list should own them),
    // each also a child node of the pattern when there is one. A count the
    // bytes left cannot hold or a broken record stops the read with false;
    // the shapes read before it stay in the list.
    bool Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern, int bendingWingBase);
    void WritePacX(QXmlStreamWriter& writer, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter) const;

    // --- Inner shapes from parsed exchange records (Shape2DListPacx.cpp) ---
    // One new shape per record, attached under the parent. A record whose
    // lines do not build a shape is skipped and the result is false. The
    // float has no effect.
    bool BuildFromRecords(
        const std::vector<PacxInternalShape>& records, PatternEditor* editor, float reserved, Pattern* parent);
    // Makes the list match the records by file id: the first shape with a
    // record's GID is rebuilt from it, a record without a shape adds one,
    // a shape without a record is detached and leaves the list. changed
    // becomes true for any of that; it is never set false. A removed shape
    // is not deleted: the parent's owner list still holds it.
    void BuildFromPacX(
        const std::vector<PacxInternalShape>& records, PatternEditor* editor, Pattern* parent, bool& changed);
    // Appends the shape, makes it a child of the parent (when there is one)
    // and refreshes it there.
    void Attach(Shape2D* shape, Pattern* parent);
};

// Centre of the union of the world boxes of the shapes, each box updated
// with its children first; (0, 0) for no shapes.
template <typename Shapes> vec2 UnionBoxCentre(const Shapes& shapes)
{
    if (shapes.IsEmpty())
        return vec2(0.0f, 0.0f);
    BoundingRectangle box;
    box.SetEmpty();
    for (Shape2D* shape : shapes) {
        shape->UpdateBoundingBox(true);
        box.Merge(shape->GetBoundingRectangle());
    }
    return box.GetCenter();
}

template <typename Visit> void Shape2D::ForEachChildShape(Visit visit) const
{
    for (Transformer* child : m_Children) {
        if (auto* shape = dynamic_cast<Shape2D*>(child))
            visit(*shape);
    }
}

template <typename Visit> void Shape2D::ForEachInternalShape(Visit visit) const
{
    if (const Shape2DList* shapes = InternalShapeList()) {
        for (Shape2D* shape : *shapes)
            visit(*shape);
    }
}

} // namespace Tandrel
