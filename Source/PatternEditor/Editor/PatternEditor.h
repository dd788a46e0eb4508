// The 2D editing engine behind the pattern window: the document's patterns,
// seam-line pairs and segment sets, the copy buffer, the working selection,
// the snapping grid, the display switches, its own 2D camera and the undo
// stack. The 2D view creates the one editor and keeps it; the editor is a
// child of the scene root's root node so that the scene-wide selection
// snapshot and deselection reach it. The pattern and seam-pair lists do not
// own their elements (the scene root counts them); the editor owns its
// camera, its segment sets, its copy buffer and its undo records.
#pragma once

#include "Common/TDGL.h"
#include "Common/Vector.h"
#include "Ingredient/Scene/ObjectSelectionState.h"
#include "Ingredient/Scene/Transformer2D.h"
#include "Ingredient/Scene/TransformerList.h"
#include "PatternEditor/Geometry/EdgeVoxel.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/ShapePointLine.h"
#include "PatternEditor/Shapes/TextureEdit.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace Tandrel {

class AmxReader;
struct AmxSeam;
class Camera;
class ClothController;
class EditorLoadFrame;
class PacxFile;
struct SewingRecord;
struct TraceLoopResult;
class MainFrameBase;
class PrintTexture;
class Texture;
class TextureShape;
class TextureShape2D;
class UnReFunction;
class View2DBase;

// The fixed OpenGL state of the pattern window, set before every paint.
// Needs a current context.
void Set2DGLState();

// The outline of a circle as three cubic curves: 9 points below radius 5,
// 12 below 10, else 15, the first at centre + (0, radius), counter-
// clockwise; corners (kind 0) at indices 0, n/3 and 2n/3, the others kind
// 2. Appended to the two vectors.
void MakeCirclePolygon(vec2 centre, float radius, std::vector<vec2>& points, std::vector<std::int32_t>& kinds);

class PatternEditor : public Transformer2D {
public:
    static constexpr int ELEMENT_TYPE = 1;
    // Tool modes (m_Mode); the mouse and key handlers dispatch on them.
    static constexpr int MODE_POLYGON = 0;
    static constexpr int MODE_RECTANGLE = 1;
    static constexpr int MODE_DART = 2;
    static constexpr int MODE_INNER_POLYGON = 3;
    static constexpr int MODE_INNER_RECTANGLE = 4;
    static constexpr int MODE_SEGMENT_SEWING = 5;
    static constexpr int MODE_FREE_SEWING = 6;
    static constexpr int MODE_EDIT_PATTERN = 7;
    static constexpr int MODE_ADD_POINT = 8;
    static constexpr int MODE_EDIT_SEAM_LINE = 9;
    static constexpr int MODE_CHANGE_TO_CURVE = 10;
    static constexpr int MODE_EDIT_TEXTURE = 11;
    static constexpr int MODE_TEXTURE_SHAPE = 12;
    static constexpr int MODE_PRINT_TEXTURE = 13;
    static constexpr int MODE_EDIT_CURVE_POINT = 14;
    static constexpr int MODE_CIRCLE = 15;
    static constexpr int MODE_INNER_CIRCLE = 16;
    static constexpr int MODE_PASTE = 17;
    static constexpr int MODE_MEMO = 18;
    static constexpr int MODE_TRANSFORM_SHAPE = 19;
    static constexpr int MODE_TRACE = 20;
    // Cursor ids the mouse handlers hand back; the 2D view shows the image.
    static constexpr int CURSOR_PAN = 1;
    static constexpr int CURSOR_ZOOM = 2;
    static constexpr int CURSOR_RESIZE_RISING_DIAGONAL = 5;
    static constexpr int CURSOR_RESIZE_VERTICAL = 6;
    static constexpr int CURSOR_RESIZE_FALLING_DIAGONAL = 7;
    static constexpr int CURSOR_RESIZE_HORIZONTAL = 8;
    static constexpr int CURSOR_ROTATE = 10;
    static constexpr int CURSOR_MOVE_POINT = 11;
    static constexpr int CURSOR_MOVE_SHAPE = 12;
    static constexpr int CURSOR_EDIT_PATTERN = 13;
    static constexpr int CURSOR_POLYGON = 14;
    static constexpr int CURSOR_INNER_POLYGON = 15;
    static constexpr int CURSOR_RECTANGLE = 16;
    static constexpr int CURSOR_INNER_RECTANGLE = 17;
    static constexpr int CURSOR_SPLIT_LINE = 18;
    static constexpr int CURSOR_CHANGE_TO_CURVE = 19;
    static constexpr int CURSOR_SEGMENT_SEWING = 20;
    static constexpr int CURSOR_FREE_SEWING = 21;
    static constexpr int CURSOR_EDIT_SEAM_LINE = 22;
    static constexpr int CURSOR_EDIT_TEXTURE = 23;
    static constexpr int CURSOR_DART = 24;
    static constexpr int CURSOR_EDIT_CURVE = 25;
    static constexpr int CURSOR_CIRCLE = 26;
    static constexpr int CURSOR_INNER_CIRCLE = 27;
    static constexpr int CURSOR_INSERT_PRINT_TEXTURE = 28;
    static constexpr int CURSOR_TRANSFORM_PATTERN = 29;
    // Popup kinds ButtonUp returns; the 2D view opens the matching menu.
    static constexpr int POPUP_NONE = 0;
    static constexpr int POPUP_VIEW = 1;
    static constexpr int POPUP_PATTERN = 15;
    static constexpr int POPUP_POINT = 17;
    static constexpr int POPUP_LINE = 18;
    static constexpr int POPUP_SEAM_LINE = 19;
    static constexpr int POPUP_CONNECTED_SEAM_LINE = 25;
    // Point-move modes of the transforms: the edit tools move the selection,
    // the change-to-curve tool the selected lines' control points, the
    // edit-curve-point tool one picked item.
    static constexpr int POINT_MODE_SELECTION = 0;
    static constexpr int POINT_MODE_CURVE = 1;
    static constexpr int POINT_MODE_PICKED = 2;
    // Pick tolerance of the pattern window in screen pixels, and the fixed
    // one of presses forwarded from the 3D view (pattern units).
    static constexpr float PICK_PIXELS = 4.0f;
    static constexpr float PICK_TOLERANCE_FROM_3D = 10.0f;
    // m_SavedUndoIndex once the saved state lay in a discarded redo branch:
    // no undo position is the saved one any more.
    static constexpr int SAVED_STATE_DISCARDED = -2;
    // Display bits of m_DisplayFlags.
    static constexpr int DISPLAY_TEXTURE = 1;
    static constexpr int DISPLAY_MESH = 2;
    static constexpr int DISPLAY_TOOL_POINTS = 4;
    static constexpr int DISPLAY_TOOL_HANDLES = 8;
    static constexpr int DISPLAY_PICKED_POINTS = 16;
    static constexpr int DEFAULT_DISPLAY_FLAGS = DISPLAY_TEXTURE | DISPLAY_TOOL_POINTS | DISPLAY_PICKED_POINTS;
    // Seam ends closer than this to a line end snap onto it before a cloth
    // build (pattern units).
    static constexpr float SEAM_END_SNAP = 0.1f;
    // The "too close" distance of the line commands (pattern units).
    static constexpr float TOO_CLOSE = 0.1f;
    // The sewing tools pick outline lines within this many pixels.
    static constexpr float SEAM_PICK_PIXELS = 15.0f;
    // Grid and key-move steps are never below this, in pattern units.
    static constexpr float MINIMUM_STEP = 0.1f;
    static constexpr int MAJOR_GRID_FACTOR = 5;
    // The grid covers [-GRID_EXTENT, GRID_EXTENT] in both directions.
    static constexpr float GRID_EXTENT = 10000.0f;

    // --- Lifecycle (PatternEditor.cpp) ---
    explicit PatternEditor(View2DBase* view = nullptr);
    PatternEditor(const PatternEditor&) = delete;
    PatternEditor& operator=(const PatternEditor&) = delete;
    ~PatternEditor() override;

    // Every default; run by the constructor only.
    void Init();
    // The empty document in tool mode 7. Keeps the view and display
    // switches, the grid, the key step, the background and the copy buffer.
    void Clear();
    // Clear, then the scene tree is rebuilt without a selection.
    void NewDocument();
    // Ends the operation in progress without undo; keeps the tool mode, the
    // switches, the selection, the copy buffer and the cursor positions.
    void StartOverOperation();
    // Empties the working selection and deletes the pattern copies that
    // hold it.
    void ClearSelectedShapeList();

    // --- Tool modes and input (PatternEditorInput.cpp). The views call
    // these after writing g_MouseButtons and g_KeyModifiers; points are in
    // pattern coordinates, viewY in view pixels growing downwards. ---
    // The only way the tool changes: starts over, then the seam and
    // display switches of the tool.
    void SetMode(int mode);
    // False only when a tool refused the press with a message.
    bool ButtonDown(int viewY, vec2 point, int* cursorId, bool doubleClick, Pattern* patternFrom3D, vec2 screenPoint);
    // True when the 2D view should redraw.
    bool MouseMove(int viewY, vec2 point, vec2 delta, bool anyButton, int* cursorId);
    // The popup kind to open (POPUP_NONE for none).
    int ButtonUp(vec2 point);
    // Only the sign of the wheel delta matters.
    void WheelZoom(int delta);
    // Qt key codes of the arrows, Shift and Control.
    void KeyDown(int key);
    void KeyUp(int key);
    // A drag of single points is in progress (tools 7 and 14).
    bool HasPartialPointSelection() const;
    // A seam end is being dragged (tool 9) or a free seam drawn (tool 6).
    bool IsSeamDragActive() const;
    // The working copies of a transform exist.
    bool HasElementSelection() const;
    // The select button of an earlier press is still held (a left drag
    // without Alt is in progress).
    bool IsSelectHeld() const { return m_LeftDragBinding; }
    // The hover pick of tools 7, 10, 14, 19 and 20: cursor and highlight.
    void HoverPick(vec2 point, int* cursorId, bool shiftHeld);
    // Each coordinate to the nearest grid multiple, halves away from zero.
    void SnapToGrid(vec2& point) const;
    // The cursor of a picked shape's point, line, handle or inside; a null
    // shape leaves the id unchanged.
    static void GetPickCursor(Shape2D* shape, int* cursorId);
    void MarkSelectedPatterns();
    // The operation in progress, as the drawing reads it.
    const vec2& GetButtonDownPosition() const { return m_ButtonDownPosition; }
    const vec2& GetCursorPosition() const { return m_CursorPosition; }
    bool IsCurvePointMode() const { return m_CurvePointMode; }
    // The points of the drawing tools, which the 2D view turns into a shape
    // after the release of tools 1, 2, 4, 15 and 16.
    const std::vector<vec2>& GetClickPoints() const { return m_ClickPoints; }
    const std::vector<int>& GetClickPointKinds() const { return m_ClickPointKinds; }
    bool IsKeyMoving() const { return m_KeyMoving; }
    bool IsBoxSelecting() const { return m_BoxSelecting; }
    const vec2& GetBoxStart() const { return m_BoxStart; }
    const vec2& GetBoxEnd() const { return m_BoxEnd; }
    // The rubber band of the next box selection, as a press and drag make it.
    void SetRubberBand(const vec2& start, const vec2& end)
    {
        m_BoxSelecting = true;
        m_BoxStart = start;
        m_BoxEnd = end;
    }

    // --- Selection and transforms (PatternEditorSelection.cpp). Every
    // transform previews on working copies and changes the document once,
    // through one undo record. ---
    // Whole patterns inside the rubber band; toggled with additive.
    void BoxSelectWithUndo(bool additive);
    // Points, lines and (tool 9) seams inside the rubber band, added to the
    // selection; without additive the selection is cleared first.
    void BoxSelectElementsWithUndo(bool additive);
    // The base shapes, the patterns (with their inner shapes and print
    // textures) and the selected seam-line pairs; not the editor node.
    void SaveSelectionState(std::vector<ObjectSelectionState>& states) override;
    // Selection order: each pattern when selected, then, unless it is fully
    // selected, its selected children.
    void CollectSelectedPatterns(TransformerList& out);
    void RebuildSelectedShapeList();
    // The drag preview: the copies reset from their sources and transformed
    // (kind 0 move, 1 rotate by value.x degrees, 2 and above scale).
    void TransformSelectedPatterns(int kind, int pointMode, vec2 value);
    // One snapshot per shape a transform by value would change.
    void TransformSelection(std::vector<std::unique_ptr<ShapePointLine>>& records, vec2 value, int pointMode);
    // The typed move of a point drag, the rest after what was previewed.
    void TranslateSelection(vec2 direction, float distance, float previewed = 0.0f);
    void FinishKeyboardMove(vec2 offset);
    void RotateSelection(float degrees);
    // kind 10 mirrors about the centre: scale (-1, 1) or (1, -1).
    void ReflectSelection(int kind, vec2 scale);
    // The previewed offset of the first moving point of the picked shape.
    bool GetDragOffset(vec2& out);
    const Shape2DList& GetSelectedShapeList() const { return m_SelectedShapeList; }
    const PatternList& GetSelectedShapeCopyList() const { return m_SelectedShapeCopyList; }
    int GetPickedShapeIndex() const { return m_PickedShapeIndex; }

    // --- Snapping and constrained drags (PatternEditorSnapping.cpp) ---
    // Rebuilds the snap grid over the pattern's line edges; null clears it.
    void CollectSnapEdges(Pattern* pattern, bool allLines);
    // The moving edges of the working copy of the dragged shape's pattern.
    void CollectCurveEdgesOfShape(Shape2D* dragged);
    // The offset that pulls the dragged edges onto the snap targets, (0, 0)
    // when nothing is near; the arguments are those of the drag's preview,
    // which refine may re-run to correct a non-linear drag.
    vec2 SnapPointToEdges(int transformKind, int transformFlag, vec2 dragPoint, bool refine);
    // The cursor's offset from the point along the nearest of the
    // horizontal, vertical and two diagonal directions (grid-snapped
    // length when the grid is on).
    vec2 ConstrainDragOffset(vec2 point);
    // The same along the lines meeting at the picked point or line.
    vec2 ConstrainPointDrag();
    // World length of 4 pixels, within [0.55, 5].
    float GetSnapRadius() const;
    const std::vector<LineEdge>& GetSegmentEdges() const { return m_SegmentEdges; }
    const std::vector<vec2>& GetGuideLines() const { return m_GuideLines; }

    // --- Line commands (PatternEditorLineCommands.cpp). Each tries its
    // change on a copy, validates it (messages shown) and only then changes
    // the document, with one undo record; a refusal changes nothing. ---
    // The shape whose line lies under the point: base shapes first, then
    // the patterns (the hit becomes the picked shape), then base lines.
    Shape2D* PickLineAtCursor(vec2 point);
    // Splits the picked line of the picked shape at its prepared split
    // positions (or its picked position). False when there is nothing to
    // split or the split was done, true when it was refused.
    bool SplitLine();
    // The split-line dialog's preview: one cut at the fraction t of the
    // picked line's length.
    void SetPickedLineLength(float t);
    // n equal parts; false (nothing prepared) for n below 2 or parts
    // shorter than 0.1.
    bool SetEqualSplitPoints(unsigned n);
    // Parts of the fraction x of the line's length, laid from the line's
    // end with reverse; false for x of 1 or more or parts shorter than 0.1.
    bool SetRepeatedSplitPoints(float x, bool reverse);
    // Mirrors a pattern or inner shape about one of its (nearly) straight
    // lines; null arguments take the deepest selected shape and its picked
    // line. keepSeamPairs keeps the pairs whose lines the unfold removed.
    void UnfoldOnLine(Shape2D* shape, Line* line, bool keepSeamPairs);
    // The selected closed inner shape becomes a hole, or a hole an inner
    // shape again.
    void ConvertToHole();
    // Deletes the selected control points of the shape's first line that
    // has one. 0 nothing to delete, 1 deleted, 2 refused, 3 the shape would
    // keep a single control point on its single line (the caller deletes
    // the shape).
    int DeleteCurvePoint(Shape2D* shape);
    // The offset that moves a point drawn over the shape onto its nearest
    // snap target; (0, 0) when none is near.
    vec2 GetDrawPointSnapOffset(Shape2D* shape, vec2 point);

    // --- Creating patterns, inner shapes, memos and traces
    // (PatternEditorCreation.cpp). Outlines are pattern-window points with
    // one curve kind each (0 corner, 1 or more a point of a curve of that
    // kind), or no kinds for a polygon. ---
    // A closed pattern with one undo record; not validated.
    void CreatePatternsFromShapes(const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds);
    // An inner shape (a hole with isHole) of the pattern under the probe,
    // with one undo record when the pattern stays valid.
    void CreateInnerShapes(
        vec2 probe, const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds, bool isHole);
    // A memo on the shape, at a position in the shape's own coordinates;
    // nothing for a shape outside every pattern. Not undoable.
    void AddMemo(Shape2D* shape, const QString& text, vec2 position);
    void AddPatternWithUndo(Pattern* pattern);
    void AddInnerShapeWithUndo(Pattern* pattern, Shape2D* shape);
    // Every line (or only the selected and picked ones) of the base shapes,
    // then of each pattern, its child shapes and its base lines, each with
    // its shape's world matrix at the same index.
    void CollectAllTraceLines(std::vector<Line*>& lines, std::vector<mat3>& matrices);
    void CollectChosenTraceLines(std::vector<Line*>& lines, std::vector<mat3>& matrices);
    // Selects the picked line of the shape and every line chained to its
    // ends (ends within 1 pattern unit).
    void SelectTraceChain(Shape2D* shape);
    // Chains the candidate lines end to end from the first one (ends
    // meeting within 1); each line is chained at most once.
    void TraceClosedLoop(std::span<Line* const> lines, std::span<const mat3> matrices, TraceLoopResult& out);

    // --- Deleting and adding with undo (PatternEditorListChanges.cpp).
    // Nothing is deleted: what leaves the editor stays alive with its undo
    // record. ---
    // The delete key: the last click of tools 0 and 3, the last pair of a
    // one-to-many seam in tools 5 and 6, the selected control points in
    // tool 14, else the selected pairs, or else the selected patterns,
    // inner shapes, print textures, points and lines.
    void DeleteSelection();
    void DeletePatternWithUndo(Pattern* pattern);
    void RemoveInnerShapeWithUndo(Pattern* pattern, Shape2D* shape);
    // A record is pushed even when no id matches.
    void DeleteSeamLinePairsById(const std::vector<std::int32_t>& serialIds);
    // The new patterns become children of the editor, registered and
    // counted for the record, and selected; the new pairs are added.
    void AddPatternsAndSeamLinePairs(const PatternList& patterns, const SeamLinePairList& pairs);
    void AddInnerShapesAndSeamLinePairs(Pattern* pattern, const Shape2DList& shapes, const SeamLinePairList& pairs);
    void AddInnerShapes(Pattern* pattern, const Shape2DList& shapes);

    // --- Copy and paste (PatternEditorCopyPaste.cpp). The copy buffer
    // owns copies that are in no document: patterns without parent, shapes
    // in pattern-window coordinates with identity matrices, and pairs
    // between those copies whose pattern (for shape pairs) the paste
    // supplies. It survives Clear and NewDocument. ---
    // The fully selected patterns with their pairs; the qualifying inner
    // shapes of the first partly selected pattern with theirs.
    void CopySelection();
    // Fully selected outlines as plain shapes, to be pasted as inner
    // shapes; no pairs.
    void CopyAsInnerShape();
    // Fully selected patterns, and the fully selected closed child shapes
    // of the others as new patterns; no pairs.
    void CopyAsPattern();
    // Every pair of the editor whose two seam lines lie on the patterns
    // (or on the shapes); out is emptied first and does not own them.
    void CollectSeamPairsInside(const PatternList& patterns, SeamLinePairList& out) const;
    void CollectSeamPairsOfPatterns(const Shape2DList& shapes, SeamLinePairList& out) const;
    // New pairs carried from the sources onto the targets at the same list
    // positions; out is emptied first (deleting what it owns).
    void CopySeamPairsOfSelectionB(const PatternList& sources, const SeamLinePairList& pairs,
        const PatternList& targets, SeamLinePairList& out) const;
    void CopySeamPairsOfSelection(const Shape2DList& sources, const SeamLinePairList& pairs, Pattern* pattern,
        const Shape2DList& targets, SeamLinePairList& out) const;
    const vec2& GetPasteOffset() const { return m_PasteOffset; }

    // --- Textures and print textures (PatternEditorTextures.cpp). Each
    // change is one undo record; a refusal changes nothing. ---
    // A texture of its own from the image for every shape. False for an
    // empty list or a path that is not a readable file; an existing file
    // that is no readable image is reported and also changes nothing.
    bool LoadTexture(const std::vector<TextureShape2D*>& shapes, const QString& path, bool withUndo);
    // Takes the textures off the selected patterns and their selected
    // print textures; one record even when none was selected.
    void RemoveTextures(const std::vector<Pattern*>& patterns);
    // The image on every selected texture shape beside the shape.
    void SetShapeTexture(TextureShape2D* shape, const QString& path);
    // An image file dropped on the pattern window at the point.
    void DropTextureAt(const QString& path, vec2 point);
    // The pattern for a picked pattern or inner shape, the print texture
    // for a picked print texture; else null.
    TextureShape2D* GetPickedTextureShape() const;
    void LoadPrintTextureImage(PrintTexture* print, const QString& path, bool withUndo);
    // RemoveTextures on the patterns with a selected texture; nothing when
    // there are none.
    void DeleteTexture();
    // A width x height print texture with its top-left corner at the press,
    // on the pattern of the shape, when the pattern stays valid (messages
    // shown); it becomes the only selection.
    void PlacePrintTexture(Shape2D* shape, const QString& path, float width, float height);
    void AddPrintTextureWithUndo(Pattern* pattern, PrintTexture* print);
    // The record owns the shape from here on.
    void AddTextureShape(Pattern* pattern, TextureShape* shape);
    // The particle distance (mm, at least 1) of every pattern; returns the
    // distance used. Nothing is pushed for no patterns.
    float SetMeshResolution(const std::vector<Pattern*>& patterns, float distance);
    void SetPrintTextureFile(const QString& path) { m_PrintTextureFile = path; }
    const QString& GetPrintTextureFile() const { return m_PrintTextureFile; }

    // --- Textile coordination file ".tco" (TextileCoordinationFile.cpp) ---
    // One record per pattern: its texture's image and placement. Written
    // beside the path and renamed over it.
    void SaveTextileCoordinationFile(const QString& path);
    // The stored textures onto the patterns by list position, as one undo
    // record; the whole file is read and checked before anything changes.
    // True when it applied the file (a pattern count that differs from the
    // file's is said, and as many records as both have are applied); false
    // when it could not be read, or was refused with its message. A picture
    // is opened where it was saved, else by its name beside the file; those
    // found nowhere are named in one message, their placements applied.
    bool LoadTextileCoordinationFile(const QString& path);

    // --- Seam-line commands (PatternEditorSeamCommands.cpp) ---
    // Show, hide, activate: one record for the pairs whose flag changes,
    // none when nothing does; activating ends in a synchronisation.
    void SetSeamLineVisible(bool show);
    void SetSeamLinesOfPatternVisible(bool show);
    void ShowAllSeamLines();
    void ActivateSeamLine(bool active);
    void ActivateConnectedSeamLines(bool active);
    void ActivateAllSeamLinePairs();
    bool AreConnectedSeamsActive() const;
    bool AreConnectedSeamsInactive() const;
    bool AreAllSeamLinesShown() const;
    // Reverses the first seam line of every selected pair; a record is
    // pushed even when none is selected.
    void ReverseSelectedSeamLines();
    // Applies the seam line tool 9 prepared to the picked seam line. False
    // only when nothing could be applied (no pick, a move of (0, 0)).
    bool TranslateSeamLine(vec2 move);
    // The same after making the edited seam line the given length. False,
    // with nothing changed, on a shape whose outline has no length.
    bool TranslateSeamLineByDistance(vec2 position, float distance);
    // The lengths and label position of the move-by-distance dialog; false
    // outside tools 6 and 9 or without a seam line.
    bool GetSeamMoveVector(float& currentLength, float& editedLength, vec2& labelPosition);
    // One click of free sewing after it was appended to the clicks; false
    // when it was refused.
    bool FreeSewingClick(bool continueSeam);
    // A free sewing click whose seam line gets the given length. False,
    // with nothing changed, on a shape whose outline has no length.
    bool ReconnectSeamLine(vec2 position, float distance, bool continueSeam);
    // The last check of new pairs: accepted, they are added with one
    // record and the colour offset grows; false when the seam check
    // refused them (the caller deletes them).
    bool CheckSeamPairs(SeamLinePairList& newPairs);
    // Drops (without deleting) every pair with a seam line whose shape or
    // lines left the editor.
    void RemoveDanglingSeamLinePairs();
    bool IsSeamPairAttached(const SeamLine* seamLine) const;
    // A pair from an imported sewing record; ok becomes false when a
    // pattern, inner shape or line of the record is missing.
    SeamLinePair LinkSeamPairFromRecord(const SewingRecord& record, bool& ok) const;

    // --- Surroundings ---
    // Null when the editor has no view.
    MainFrameBase* GetMainFrame() const;
    void Redraw2DView();
    // The 3D view re-picks the selected cloth piece; nothing without a 3D
    // view.
    void UpdatePickIn3DView();
    void SetView(View2DBase* view) { m_View = view; }
    View2DBase* GetView() const { return m_View; }
    Camera* GetCamera() const { return m_Camera; }

    // --- Tree slots ---
    // The editor itself, then the seam-line pairs, then the children.
    Element* Find(int id) override;
    void DeselectAll() override;
    // The editor is never selected as a node of its own.
    void SelectNode(bool withParents, bool deselectSiblings, bool deselectSubtree) override;
    void DeselectOthers() override;

    // --- Settings (PatternEditorSettings.cpp). Setters clamp rather than
    // refuse. ---
    float SetGridSize(float size);
    float GetGridSize() const { return m_GridSize; }
    float GetMajorGridSize() const { return m_MajorGridSize; }
    float SetKeyMoveUnitDistance(float step);
    float GetKeyMoveUnitDistance() const { return m_KeyMoveUnitDistance; }
    void SetShowBackgroundTexture(bool show) { m_ShowBackgroundTexture = show; }
    bool GetShowBackgroundTexture() const { return m_ShowBackgroundTexture; }
    // The height follows the width, keeping the image's aspect.
    void SetBackgroundTextureWidth(std::uint32_t width);
    std::uint32_t GetBackgroundTextureWidth() const { return m_BackgroundTextureWidth; }
    std::uint32_t GetBackgroundTextureHeight() const { return m_BackgroundTextureHeight; }
    Texture* GetBackgroundTexture() const { return m_BackgroundTexture; }
    void SetGridActive(bool active);
    bool IsGridActive() const { return m_GridActive; }
    void SetViewGrid(bool view) { m_ViewGrid = view; }
    bool GetViewGrid() const { return m_ViewGrid; }
    // Also the dummy-shape switch of every pattern.
    void SetViewDummyShape(bool view);
    bool GetViewDummyShape() const { return m_ViewDummyShape; }
    // Switched on with a shape picked and no snap edges yet, the edges of
    // the shape's pattern are collected.
    void SetSnapping(bool snapping);
    const std::vector<LineEdge>& GetLineEdges() const { return m_LineEdges; }
    bool IsSnapping() const { return m_Snapping; }
    void SetDisplayFlags(int bits) { m_DisplayFlags |= bits; }
    void ClearDisplayFlags(int bits) { m_DisplayFlags &= ~bits; }
    int GetDisplayFlags() const { return m_DisplayFlags; }
    void SetShowLineLength(bool show) { m_ShowLineLength = show; }
    bool GetShowLineLength() const { return m_ShowLineLength; }
    void SetShowSeamLineLength(bool show) { m_ShowSeamLineLength = show; }
    bool GetShowSeamLineLength() const { return m_ShowSeamLineLength; }
    void SetShow2DSeamLine(bool show) { m_Show2DSeamLine = show; }
    bool GetShow2DSeamLine() const { return m_Show2DSeamLine; }
    void SetShowPatternName(bool show) { m_ShowPatternName = show; }
    bool GetShowPatternName() const { return m_ShowPatternName; }
    void SetShowMemo(bool show) { m_ShowMemo = show; }
    bool GetShowMemo() const { return m_ShowMemo; }
    void SetMirrorPaste(bool mirror) { m_MirrorPaste = mirror; }
    bool GetMirrorPaste() const { return m_MirrorPaste; }
    // Flipped by every insert-print-texture command.
    void ToggleInsertPrintTexture() { m_InsertPrintTextureToggle = !m_InsertPrintTextureToggle; }
    bool IsInsertPrintTextureToggled() const { return m_InsertPrintTextureToggle; }
    int GetMode() const { return m_Mode; }
    // Set by the 3D edit commands from synchronising the patterns with the
    // cloth when a 3D tool is chosen; the 3D view hands the mouse to the
    // tools only while it is set.
    void SetReadyFor3DEdit(bool ready) { m_ReadyFor3DEdit = ready; }
    bool IsReadyFor3DEdit() const { return m_ReadyFor3DEdit; }
    // Ends the operation in progress without starting over (the 3D view
    // after a seam-line edit).
    void ClearOperationInProgress() { m_DrawingStarted = false; }
    // The sewing tools' state that the cloth draws in 3D.
    const SeamLinePairList& GetNewSeamLinePairList() const { return m_NewSeamLinePairList; }
    Shape2D* GetHoverShape() const { return m_HoverShape; }
    int GetSeamLineIndex() const { return m_SeamLineIndex; }

    // --- Painting and printing the pattern window (PatternEditorDrawing.cpp,
    // the tool previews in PatternEditorToolFeedback.cpp) ---
    // The whole window at width x height pixels, under the editor's
    // orthographic camera, in this order: avatar outline, background image,
    // grid, patterns, seam lines, working copies, rubber band, the current
    // tool's preview, line lengths, names, memos and the dimension lines of
    // a point drag. Reads only; needs a current context.
    void Draw(int width, int height);
    // The patterns' outlines into the painter, y up, for a page of
    // width x height device pixels; the camera keeps the page's viewport
    // until the next Draw.
    void Print(QPainter* painter, int width, int height);
    // Recompiles the grid list; with no current context nothing is compiled
    // and the list stays 0 (the grid layer is then skipped).
    void BuildGridDisplayList();
    GLuint GetGridDisplayList() const { return m_GridDisplayList; }
    // Recompiles the avatar's outline list from the scene's avatar; needs
    // the shared context current. Without an avatar the old list stays.
    // When no list name can be had the layer is skipped (and logged).
    void UpdateAvatarDisplayList();
    GLuint GetAvatarDisplayList() const { return m_AvatarDisplayList; }
    // Centres and zooms the camera on the shapes' common box; an empty list
    // leaves it. The callers redraw.
    void FitCameraToShapes(const Shape2DList& shapes);
    void FitScreen();
    void FitSelectedScreen();

    // --- Drawing inputs that no tool of this file sets ---
    // The background image of the pattern window: one reference is taken
    // on the texture and the old one's given back; null removes it.
    void SetBackgroundTexture(Texture* texture);
    // The paste tool's offset of the copy buffer's preview (pattern units).
    void SetPasteOffset(const vec2& offset) { m_PasteOffset = offset; }

    // --- Undo stack and synchronisation (PatternEditorUndo.cpp) ---
    // Takes ownership of a record whose edit has been applied and makes it
    // the current one, deleting the undone records above the current index.
    // With auto-synchronisation on it synchronises, and undoes the edit at
    // once (auto-synchronisation off, the record redoable) when that fails.
    // Null is ignored.
    void PushUndo(UnReFunction* record);
    // Step back or forward one record; nothing during a drag, a pan or a
    // pop-up press, nor at either end of the stack.
    void Undo();
    void Redo();
    // Brings the simulated cloth in line with the patterns: levels 3 and 4
    // re-mesh every pattern and have the 3D view build a new cloth. True
    // when the cloth is up to date; false when the user declined deleting a
    // cloth animation or a check or the meshing failed (reported).
    bool Synchronize(bool noQuestion, bool showProgress);
    // Whether Synchronize would build a new cloth (changes of level 3 or 4
    // since the cloth was built), which deletes the cloth animations.
    bool SynchronizeRebuildsCloth();
    // The current position is the saved one (after a save or a load).
    void MarkSaved() { m_SavedUndoIndex = m_CurrentUndoIndex; }
    bool IsModified() const { return m_CurrentUndoIndex != m_SavedUndoIndex; }
    int GetLastUndoIndex() const { return m_LastUndoIndex; }
    int GetCurrentUndoIndex() const { return m_CurrentUndoIndex; }
    int GetSavedUndoIndex() const { return m_SavedUndoIndex; }
    int GetSyncUndoIndex() const { return m_SyncUndoIndex; }
    bool IsAutoSync() const { return m_AutoSync; }
    std::size_t GetUndoCount() const { return m_UndoStack.size(); }
    UnReFunction* GetUndoRecord(std::size_t index) const { return m_UndoStack[index]; }

    // --- Change levels and preparing the cloth build
    // (PatternEditorChangeLevels.cpp) ---
    // The level, 0 to 4, that synchronising up to the undo index would
    // need; the patterns' levels and the mark stay as they are.
    int PeekChangeLevel(int index);
    // The same level, written into the patterns; the mark moves to index.
    // textureChanged, when given, tells whether any shape's texture changed.
    int TakeChangeLevel(int index, bool* textureChanged = nullptr);
    // After a synchronisation or a load: the mark is the current index and
    // every shape's level and texture flag are cleared.
    void ClearChangeFlags();
    // Renumbers the tree, then true at the first pattern with successive
    // points closer than 0.1 (reported and marked).
    bool HasCloseSuccessivePoints();
    void UpdateMeshPointCounts();
    // One new set per segment of every pattern and internal shape.
    void RebuildSegmentSets();
    // Every pattern's back pointer to a controller read from a file, and
    // its properties pushed into that controller's solver.
    void AttachClothController(ClothController* controller);

    // --- Cloth build (PatternEditorClothBuild.cpp) ---
    // Cuts, matches and meshes every pattern for a new cloth controller.
    // False at the first failed check (reported), with auto-synchronisation
    // off and the meshes as they were.
    bool BuildClothMeshes(bool keepParticlePositions, bool resetPlacement);
    // Crossing and touching outlines of each pattern; inner lines get shared
    // vertices where they meet other lines. False with the message to show.
    bool CheckOutlines(QString& message);
    // The pairs the shared vertices of inner lines imply; out owns them.
    void CreateSharedSeamLinePairs(SeamLinePairList& out);
    void CollectShownPatterns(std::vector<Pattern*>& out, std::vector<bool>& hiddenFlags) const;
    // Outline lengths and segment positions of every pattern, then the
    // cached positions of the pairs valid under cached.
    void UpdateSeamLinesForCloth(SeamLinePairList& pairs, bool cached);
    // Both sides of every meshed pair hold equally many segments with
    // equal division counts (fatal otherwise).
    void CheckSegmentCounts(const SeamLinePairList& pairs);
    void SetAutoSync(bool on) { m_AutoSync = on; }

    // --- Seam preparation (PatternEditorSeamPreparation.cpp) ---
    // Line junctions, segments and sets from them, generated pairs (into
    // generated, which must be empty) and the first matching; all receives
    // the editor's pairs, then the generated ones. The flag is unused.
    bool PrepareSeamSegments(bool ignored, SeamLinePairList& generated, SeamLinePairList& all);
    // Split parameters and junction links where lines of one pattern touch
    // or cross, and the seam ends of the pairs as split parameters.
    void FindLineJunctions(SeamLinePairList& pairs);

    // --- Seam matching (PatternEditorSeamMatching.cpp) ---
    // Puts the k-th segments of the two sides of every pair into one set.
    // False only when report is set and an editor pair overlaps (shown).
    bool MatchSeamSegments(
        SeamLinePairList& all, SeamLinePairList& editorPairs, SeamLinePairList& generated, bool report, bool meshed);
    // After an interactive seam edit: true when some pair overlaps or does
    // not match (the message has been shown).
    bool CheckSeamLinePair(SeamLinePairList& pairs);
    // Length read-out of the seam tool over the pending pairs.
    float SumPendingSeamLengths(bool firstSide) const;
    SeamLinePairList& GetPendingSeamLinePairList() { return m_NewSeamLinePairList; }

    // --- XML garment document (PatternEditorPacx.cpp) ---
    // Renumbers the tree, then writes the "Avatar" element for the avatar
    // file loaded last and one "Pattern" element per pattern; patterns,
    // shapes and lines without a file id take the next LastFileId. Every
    // GID written is appended to gids.
    bool WriteXml(QXmlStreamWriter& writer, std::vector<std::int32_t>& gids);

    // --- Loading into the editor (PatternEditorLoading.cpp, PatternEditorXmlGarment.cpp).
    // Each load runs with auto-synchronisation held off, pushes one record
    // for what it brings in, marks the position saved when it replaced the
    // document, synchronises once (when auto-synchronisation was on) and
    // fits the camera. A source that does not read changes nothing. ---
    friend class EditorLoadFrame;
    // The import kinds of ImportDXF.
    static constexpr int IMPORT_GARMENT_STREAM = 0;
    static constexpr int IMPORT_DXF = 1;
    static constexpr int IMPORT_PARTNER_XML = 2;
    // Scale and axis swap of a DXF import.
    struct DxfImportOptions {
        float scale = 1.0f;
        int swap = 0;
    };
    // Kind 0 reads the pattern list and the seam-line pairs of a garment
    // file at the file's position (texture records look for missing images
    // beside path) and ends without synchronising or fitting; kind 1 reads
    // the DXF (AAMA) drawing at path, kind 2 the partner XML document, whose
    // invisible parts are deleted and whose sewing records become pairs,
    // each with a record of its own (then a synchronisation when
    // synchronizeAfter is set). Merging synchronises first and keeps the
    // document; otherwise the source is read before the editor is cleared
    // and the current cloth removed. A file of kind 1 or 2 that does not
    // read shows its message with the support address (SupportEmailAddress);
    // a binary DXF file, and a drawing that gives no line, say so. False,
    // with nothing changed, when the source did not read or gave nothing.
    bool ImportDXF(FILE* file, std::uint32_t version, bool merge, const QString& path,
        const DxfImportOptions& options, int kind, bool synchronizeAfter);
    // The patterns of a read PacX document in place of the editor's (or
    // added to them with merge); false, with nothing changed, for a
    // document without pattern records.
    bool LoadCloth(PacxFile& document, float version, bool merge);
    // Applies an XML garment file to the current garment: a name ending in
    // "pacx" (any case) as a PacX document, anything else as a partner XML
    // document. A file that does not read, or holds no pattern or part,
    // changes nothing ("Failed to load PacX File" for the PacX form). True
    // when anything changed.
    bool LoadXmlGarment(const QString& path);
    // Patterns matched by file id: renamed and rebuilt from their instance,
    // deleted when no instance names them, created for the instances that
    // name none (each with its record). The document's avatar is loaded
    // first. False for an editor without patterns or a document without
    // pattern records.
    bool ImportPacX(PacxFile& document);
    // The same for a partner XML document, with its inner shapes, sewing
    // and arrangement records; the parts' instances that name editor
    // patterns are taken out of the reader and the others become patterns
    // with one record (the converter centres the whole list). Renames and
    // outline, seam and arrangement changes have no record; deletions do.
    // The whole document is checked
    // before anything changes: false, with nothing changed, when an outline
    // to apply has no point, no line id, or not one id per line.
    bool ImportXmlGarment(AmxReader& reader);
    // One new pair per sewing record whose patterns and lines exist (the
    // others are skipped silently), all with one record, pushed even when
    // none was usable.
    void AddSeamPairsFromSewingRecords(const std::vector<AmxSeam>& records);
    // The pair takes over the record's shapes, lines, positions (beyond
    // 1e-5), fold value and directions where they differ; changed is then
    // set. An unusable record changes nothing.
    void AddSewingFromXml(SeamLinePair& pair, const AmxSeam& record, bool& changed);
    // All patterns as DXF-AAMA blocks, written beside path and renamed
    // into place; option 1 swaps cutting and sewing lines. False, with
    // nothing written, without patterns or when the file cannot be written.
    bool ExportDXF(const QString& path, int option);

    // --- Garment file (PatternEditorSaving.cpp) ---
    // Synchronises quietly, then writes the pattern list and the seam-line
    // pairs of a garment file; false, shown as "Error. Failed to save
    // file.", when the synchronisation fails. The caller marks the position
    // saved once the whole file is in place.
    bool SaveGarment(FILE* file, const QString& path);
    // The form the current garment is saved over: 0 garment file, 1 with
    // its images copied beside it, 3 zipped package.
    int GetGarmentSaveFormat() const { return m_GarmentSaveFormat; }
    void SetGarmentSaveFormat(int format) { m_GarmentSaveFormat = format; }

    // --- Document ---
    PatternList& GetPatternList() { return m_PatternList; }
    const PatternList& GetPatternList() const { return m_PatternList; }
    SeamLinePairList& GetSeamLinePairList() { return m_SeamLinePairList; }
    const SeamLinePairList& GetSeamLinePairList() const { return m_SeamLinePairList; }
    SegmentSetList& GetSegmentSetList() { return m_SegmentSetList; }
    Shape2DList& GetBaseShapeList() { return m_BaseShapeList; }
    PatternList& GetCopyPatternList() { return m_CopyPatternList; }
    Shape2DList& GetCopyShapeList() { return m_CopyShapeList; }
    SeamLinePairList& GetCopySeamLinePairList() { return m_CopySeamLinePairList; }
    Shape2D* GetPickedShape() const { return m_PickedShape; }
    void SetPickedShape(Shape2D* shape) { m_PickedShape = shape; }
    TextureEdit& GetTextureEdit() { return m_TextureEdit; }
    TextureEdit& GetPrintTextureEdit() { return m_PrintTextureEdit; }
    int GetSeamColorIndex() const { return m_SeamColorIndex; }

private:
    // The patterns' draw style in the current tool mode.
    std::uint32_t PatternDrawStyle() const;
    // Layers of Draw (PatternEditorDrawing.cpp).
    void DrawBackgroundImage();
    void DrawWorkingCopies();
    // Tool previews (PatternEditorToolFeedback.cpp).
    void DrawRubberBand();
    void DrawToolFeedback();
    void DrawGuideLines();
    void DrawOutlineInProgress(const vec3& colour);
    void DrawClosedClickStrip(const vec3& colour);
    void DrawDartPreview();
    void DrawCirclePreview(const vec3& colour);
    void DrawPendingSeams();
    void DrawEditToolFeedback();
    void DrawAddPointPreview();
    void DrawTextureGizmos();
    void DrawPastePreview();
    void DrawDimensionLines();
    bool ShowsDimensionLines();
    // Frees what the editor holds outside its members; destructor only.
    void ReleaseResources();
    void DeleteUndoRecords();
    void RefreshAfterUndoStep(const UnReFunction& record);
    // Undo of the current record without the drag guard.
    void UndoStep();
    // Auto-synchronisation and start-over after an undo or redo step.
    void FinishUndoStep();
    // The rebuild of Synchronize for levels 3 and 4; false when meshing
    // failed.
    bool RebuildClothForLevel(int level);

    // Input frame (PatternEditorInput.cpp).
    float PickPixels() const;
    // A tree pick that forgets a transform-box handle it did not hit.
    Shape2D* PickShape(Transformer* root, vec2 point, float tolerance, bool wholeShapeOnly, int flags);
    Shape2D* PickShapeAtPress(vec2 point, bool wholeShapeOnly, int flags);
    int PopupPick(vec2 point);
    int PopupPickSeamLine(Shape2D* hit, vec2 point);
    void ZoomDrag(int viewY, int* cursorId);
    bool IsModifierHeld(int modifier) const;
    int PointMoveMode() const;
    // The world position of the picked point, or of the picked line
    // position, of the picked shape; false when it has neither.
    bool GetPickedWorldPosition(vec2& out) const;
    // The working copies reset from their sources and moved by the offset.
    void MoveWorkingCopies(vec2 offset);
    // The tool handlers: the mode cases of the three mouse handlers.
    bool PressTool(vec2 point, int* cursorId, Pattern* patternFrom3D);
    bool MoveTool(bool firstDrag, vec2 moveDelta, int* cursorId);
    void ReleaseTool(vec2 point);
    // Modes whose operation ends with the release.
    bool EndsWithRelease() const;

    // Editing tools (PatternEditorEditingTools.cpp).
    bool PressEditTool(vec2 point, int* cursorId, Pattern* patternFrom3D);
    bool PressChangeToCurve(vec2 point, int* cursorId);
    bool PressEditCurvePoint(vec2 point, int* cursorId);
    bool PressAddPoint(vec2 point);
    bool MoveEditTool(bool firstDrag, vec2 moveDelta, int* cursorId);
    bool MoveAddPoint(int* cursorId);
    void ReleaseEditTool(vec2 point);
    // The drag value of the picked handle: degrees, scale factors or the
    // (constrained, snapped) offset.
    vec2 DragValue(int handle, bool preview);
    vec2 ConstrainedDragOffset();
    void CommitDrag(int handle);
    void ReselectClickedItem();
    void MoveGridToPickedPoint(Shape2D* hit);

    // Drawing tools (PatternEditorDrawingTools.cpp).
    bool PressPolygon(int* cursorId);
    bool PressInnerPolygon(int* cursorId);
    // The hover of tools 0 and 3: the rubber band's end, constrained with
    // Shift and pulled onto the first or last point.
    bool MovePolygon(int* cursorId);
    bool PressRectangle(vec2 point, int* cursorId);
    bool PressDart();
    bool PressCircle(int* cursorId);
    bool MoveDrawingTool(int* cursorId);
    bool PressTrace(vec2 point);
    // Tools 4 and 16 refuse a press outside every pattern.
    bool IsInsideSomePattern(vec2 point);
    // The trace chain as an outline: each chain point (a corner) followed
    // by the control points of its record.
    static void ChainOutline(
        const TraceLoopResult& chain, std::vector<vec2>& points, std::vector<std::int32_t>& kinds);

    // Creation helpers (PatternEditorCreation.cpp).
    // A shape of the outline (a polygon without kinds) relative to the
    // parent; not added to it.
    Shape2D* MakeShape(const std::vector<vec2>& points, const std::vector<std::int32_t>& kinds, Shape2D* parent,
        bool closed, bool hole);
    // The outline as an inner shape of a full copy of the pattern first;
    // only when the copy validates (messages shown) does the pattern get
    // its own, with undo. True when it was added.
    bool AddInnerShapeIfValid(Pattern* pattern, const std::vector<vec2>& points,
        const std::vector<std::int32_t>& kinds, bool closed, bool hole);
    template <typename Visit> void ForEachTraceLine(Visit visit);

    // Texture tools (PatternEditorTextureTools.cpp).
    bool PressEditTexture(vec2 point, int* cursorId);
    bool MoveEditTexture(vec2 moveDelta, int* cursorId);
    void ReleaseEditTexture();
    // The texture placements of the shapes, in order, into the members of
    // the drag.
    void RecordTexturePlacements(const std::vector<TextureShape2D*>& shapes);
    bool PressTextureShape(vec2 point);
    bool MoveTextureShape();
    void ReleaseTextureShape();

    // Paste tool and copy buffer (PatternEditorCopyPaste.cpp).
    void EmptyCopyBuffer();
    bool MovePaste();
    void ReleasePaste();
    void PastePatterns();
    void PasteShapes();

    // Sewing tools (PatternEditorSewingTools.cpp).
    bool PressSegmentSewing();
    bool MoveSegmentSewing();
    void MoveSegmentSewingOneToMany(Line* line, float t);
    bool PressFreeSewing(vec2 point);
    bool MoveFreeSewing();
    bool PressEditSeamLine(vec2 point);
    bool MoveEditSeamLine(bool firstDrag);
    void ReleaseEditSeamLine();
    // The Shift release of tools 5 and 6 once two seam lines are fixed.
    void EndOneToManySewing();
    // New pairs from copies of the working pairs go to the seam check; the
    // operation starts over either way.
    void CommitNewSeamLinePairs();
    // The first sides of the working pairs as one seam line: the first
    // pair's start to the last pair's end (the pair before it when
    // endFromValid is set and the last one's first side is not valid).
    SeamLine CombinedFirstSide(bool endFromValid) const;
    // The last working pair leaves, the first side spread over the rest.
    void DropLastWorkingPair();
    vec3 SeamColour(int offset) const;
    float SeamPickTolerance() const;
    Shape2D* PickSeamShape(vec2 point);

    // Seam-command helpers (PatternEditorSeamCommands.cpp).
    // "Abnormal seam connection.", the sequence ends, false.
    bool RefuseSeamConnection();
    // The seam line the typed distance of tool 6 applies to, or null.
    SeamLine* FreeSewingSeamLine();
    bool TouchesPickedPattern(const SeamLinePair& pair) const;

    // List-change helpers (PatternEditorListChanges.cpp).
    void DeleteWorkingPairForKey();
    void DeleteSelectedPairs(std::vector<ObjectSelectionState> before);
    void DeleteSelectedElements(std::vector<ObjectSelectionState> before);
    void DeleteSelectedCurvePoints();

    // Selection helpers (PatternEditorSelection.cpp).
    std::unique_ptr<ShapePointLine> MakeTransformSnapshot(Shape2D* shape, vec2 value, int pointMode);
    // Resets the working copies from their sources: whole matrices for the
    // shape transforms and whole-shape moves, point positions otherwise.
    void ResetWorkingCopies(int kind);
    // Validates the copies, records the shapes, transforms them about the
    // pivot and pushes the record; false when the copies are invalid.
    bool ApplyTransform(int kind, vec2 value, int pointMode, vec2 pivot);
    Shape2D* DeepestSelectedShape();

    // Snapping helpers (PatternEditorSnapping.cpp).
    // A snap target near a tested point: the edge it lies on, the closest
    // point and its line parameter, and (refine search) the target point
    // pulled onto a moving edge.
    struct SnapCandidate {
        const LineEdge* edge;
        vec2 closest;
        float parameter;
        vec2 target;
    };
    struct SnapCorrection;
    void SnapEdgeEnds(std::size_t index, float radius, float& best, vec2& offset, SnapCorrection& correction);
    void SnapTargetPoints(std::size_t index, float radius, float& best, vec2& offset, SnapCorrection& correction);
    // The length of v snapped to the nearest grid multiple.
    vec2 SnapLengthToGrid(vec2 v) const;
    // The offset from the anchor to the cursor's projection on the nearest
    // of the lines through it (grid-snapped with the grid on); the guide
    // lines become those lines.
    vec2 ConstrainAlong(vec2 anchor, const vec2* directions, std::size_t count);
    void DeleteGridDisplayList();
    // MarkUpdateLevel on every record between the index and the mark; 4
    // when one of them returned 4, else 0.
    int MarkPendingRecords(int index);
    // Cloth build steps shared by the seam preparation and the pair check:
    // break positions, fresh segments and sets, generated pairs.
    void RebuildSegmentsFromJunctions(SeamLinePairList& generated);
    // Both seam lines of a valid pair collect their segments; a pair whose
    // k-th segments do not share a set is disabled and keeps none.
    static void CollectSewnSegments(SeamLinePair& pair, bool cached);
    // Deletes the sets of the segment set list; segments forget their set.
    void ClearSegmentSetList();
    // Zipper walk of one pair over its collected sides; false disables it.
    struct SeamSide;
    bool MatchPairSides(SeamLinePair& pair, SeamSide& side1, SeamSide& side2, bool generated, bool meshed);

    Camera* m_Camera = nullptr;
    int m_Mode = MODE_EDIT_PATTERN;
    PatternList m_PatternList {false};
    SeamLinePairList m_SeamLinePairList {false};
    SegmentSetList m_SegmentSetList {true};
    View2DBase* m_View = nullptr;
    bool m_GridActive = false;
    bool m_ViewGrid = true;
    bool m_ViewDummyShape = true;
    bool m_ShowLineLength = false;
    bool m_ShowSeamLineLength = false;
    bool m_InsertPrintTextureToggle = false;
    bool m_Show2DSeamLine = false;
    bool m_ShowMemo = true;
    // One reference held.
    Texture* m_BackgroundTexture = nullptr;
    // Pattern units; the width is never below 1.
    std::uint32_t m_BackgroundTextureWidth = 2000;
    std::uint32_t m_BackgroundTextureHeight = 2000;
    bool m_ShowBackgroundTexture = true;
    bool m_AutoSync = false;
    float m_KeyMoveUnitDistance = 10.0f;
    // Image of the print texture that the print-texture tool places.
    QString m_PrintTextureFile;
    bool m_ShowPatternName = false;
    // Input state of the last press or move.
    bool m_LeftDragBinding = false;
    bool m_PanBinding = false;
    bool m_PopupMenuBinding = false;
    bool m_MirrorPaste = false;
    // The shape the last press picked: pattern, inner shape or print
    // texture; not owned.
    Shape2D* m_PickedShape = nullptr;
    SeamLinePairList m_NewSeamLinePairList {true};
    bool m_Snapping = true;
    // The copy buffer; not the system clipboard.
    PatternList m_CopyPatternList {true};
    Shape2DList m_CopyShapeList {true};
    SeamLinePairList m_CopySeamLinePairList {true};
    GLuint m_GridDisplayList = 0;
    GLuint m_AvatarDisplayList = 0;
    float m_GridSize = 10.0f;
    // Always MAJOR_GRID_FACTOR x m_GridSize; only these lines are drawn,
    // the finer size is for snapping.
    float m_MajorGridSize = 50.0f;
    vec2 m_ButtonDownPosition {0.0f, 0.0f};
    // After grid snapping.
    vec2 m_CursorPosition {0.0f, 0.0f};
    vec2 m_LastDragPosition {0.0f, 0.0f};
    bool m_KeyMoving = false;
    vec2 m_KeyMoveStart {0.0f, 0.0f};
    vec2 m_KeyMoveCurrent {0.0f, 0.0f};
    std::vector<vec2> m_ClickPoints;
    // Working copies of the selected shapes in selection order; drags
    // transform these, never the document.
    Shape2DList m_SelectedShapeList {false};
    // The pattern copies that hold the working copies.
    PatternList m_SelectedShapeCopyList {true};
    // Index in m_SelectedShapeList of the picked shape's copy, or -1.
    int m_PickedShapeIndex = -1;
    // 0 corner point, 2 curve point, per clicked point.
    std::vector<int> m_ClickPointKinds;
    std::array<SeamLine, 2> m_TempSeamLines;
    int m_SeamLineIndex = 0;
    float m_SeamStartParameter = 0.0f;
    bool m_SeamDirectionSet = false;
    bool m_DrawingStarted = false;
    bool m_ReadyFor3DEdit = false;
    vec2 m_PasteOffset {0.0f, 0.0f};
    Shape2D* m_HoverShape = nullptr;
    // Index into the seam colour table; only grows until Clear.
    int m_SeamColorIndex = 0;
    Pattern* m_TargetPattern = nullptr;
    Shape2D* m_PickedPatternAtPress = nullptr;
    // Owned records, index 0 the oldest.
    std::vector<UnReFunction*> m_UndoStack;
    int m_LastUndoIndex = -1;
    int m_CurrentUndoIndex = -1;
    // Undo index whose state the simulated cloth was built from.
    int m_SyncUndoIndex = -1;
    // Undo index last saved or loaded; SAVED_STATE_DISCARDED after a push
    // discarded it.
    int m_SavedUndoIndex = -1;
    bool m_BoxSelecting = false;
    vec2 m_BoxStart {0.0f, 0.0f};
    vec2 m_BoxEnd {0.0f, 0.0f};
    bool m_CurvePointMode = false;
    std::vector<vec2> m_GuideLines;
    int m_ZoomDragCoordinate = 0;
    int m_GarmentSaveFormat = 0;
    // Snapping: the grid over the target edges, the target edges of
    // m_SnapPattern and the moving edges of the dragged item.
    EdgeVoxel m_EdgeVoxel;
    std::vector<LineEdge> m_LineEdges;
    std::vector<LineEdge> m_SegmentEdges;
    vec2 m_SnappedDragOffset {0.0f, 0.0f};
    // The texture gizmo (shown) and the drag tracker of tool 11, shown
    // during rotate and scale drags.
    TextureEdit m_TextureEdit;
    TextureEdit m_PrintTextureEdit;
    // Texture placements of the selected sibling texture shapes at the
    // press of tool 11, in sibling order.
    std::vector<vec2> m_TexturePositions;
    std::vector<vec2> m_TextureScales;
    std::vector<float> m_TextureAngles;
    int m_DisplayFlags = DEFAULT_DISPLAY_FLAGS;
    bool m_DoubleClick = false;
    // Imported lines that are not patterns: the trace tool's material. The
    // editor owns them: Clear and the destructor delete them.
    Shape2DList m_BaseShapeList {true};
    Pattern* m_SnapPattern = nullptr;
    // Screen position of the last press, for the menus of the seam pick.
    vec2 m_PressScreenPoint {0.0f, 0.0f};
    // Scratch lists reused by the drag steps, so that a step allocates
    // nothing once they have grown.
    TransformerList m_SelectionScratch;
    std::vector<SnapCandidate> m_SnapCandidates;
};

} // namespace Tandrel
