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
#include "Ingredient/Scene/Transformer2D.h"
#include "PatternEditor/Geometry/EdgeVoxel.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Geometry/SegmentSetList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/TextureEdit.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Tandrel {

class Camera;
class ClothController;
class MainFrameBase;
class Texture;
class UnReFunction;
class View2DBase;

// The fixed OpenGL state of the pattern window, set before every paint.
// Needs a current context.
void Set2DGLState();

class PatternEditor : public Transformer2D {
public:
    static constexpr int ELEMENT_TYPE = 1;
    static constexpr int MODE_EDIT_PATTERN = 7;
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

    // --- Surroundings ---
    // Null when the editor has no view.
    MainFrameBase* GetMainFrame() const;
    void Redraw2DView();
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
    // Rebuilds the snap grid over the pattern's line edges; null clears it.
    void CollectSnapEdges(Pattern* pattern, bool allLines);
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
    void ToggleInsertPrintTexture() { m_InsertPrintTextureToggle = !m_InsertPrintTextureToggle; }
    int GetMode() const { return m_Mode; }
    // The sewing tools' state that the cloth draws in 3D.
    const SeamLinePairList& GetNewSeamLinePairList() const { return m_NewSeamLinePairList; }
    Shape2D* GetHoverShape() const { return m_HoverShape; }
    int GetSeamLineIndex() const { return m_SeamLineIndex; }

    // --- Grid display list (PatternEditorDrawing.cpp) ---
    // Recompiles the grid list; with no current context nothing is compiled
    // and the list stays 0 (the grid layer is then skipped).
    void BuildGridDisplayList();
    GLuint GetGridDisplayList() const { return m_GridDisplayList; }

    // --- Undo stack ---
    // Takes ownership of a record whose edit has been applied and makes it
    // the current one, deleting the undone records above the current index.
    // Null is ignored.
    void PushUndo(UnReFunction* record);
    // Step back or forward one record; nothing during a drag, a pan or a
    // pop-up press, nor at either end of the stack.
    void Undo();
    void Redo();
    int GetUndoLast() const { return m_UndoLast; }
    int GetUndoCurrent() const { return m_UndoCurrent; }
    int GetUndoSaved() const { return m_UndoSaved; }
    int GetChangeLevelMark() const { return m_ChangeLevelMark; }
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
    bool MatchSeamSegments(SeamLinePairList& all, SeamLinePairList& editorPairs, SeamLinePairList& generated,
        bool report, bool meshed);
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
    int GetGarmentFileKind() const { return m_GarmentFileKind; }

private:
    // Frees what the editor holds outside its members; destructor only.
    void ReleaseResources();
    void DeleteUndoRecords();
    void RefreshAfterUndoStep(const UnReFunction& record);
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
    vec2 m_PasteOffset {0.0f, 0.0f};
    Shape2D* m_HoverShape = nullptr;
    // Index into the seam colour table; only grows until Clear.
    int m_SeamColorIndex = 0;
    Pattern* m_TargetPattern = nullptr;
    Shape2D* m_PickedPatternAtPress = nullptr;
    // Owned records, index 0 the oldest.
    std::vector<UnReFunction*> m_UndoStack;
    int m_UndoLast = -1;
    int m_UndoCurrent = -1;
    // Undo index up to which the simulated cloth reflects the edits.
    int m_ChangeLevelMark = -1;
    int m_UndoSaved = -1;
    bool m_BoxSelecting = false;
    vec2 m_BoxStart {0.0f, 0.0f};
    vec2 m_BoxEnd {0.0f, 0.0f};
    bool m_CurvePointMode = false;
    std::vector<vec2> m_GuideLines;
    int m_ZoomDragCoordinate = 0;
    int m_GarmentFileKind = 0;
    // Snapping: the grid over the target edges, the target edges of
    // m_SnapPattern and the moving edges of the dragged item.
    EdgeVoxel m_EdgeVoxel;
    std::vector<LineEdge> m_LineEdges;
    std::vector<LineEdge> m_SegmentEdges;
    vec2 m_SnappedDragOffset {0.0f, 0.0f};
    // Gizmos of the pattern textures (shown) and the print textures.
    TextureEdit m_TextureEdit;
    TextureEdit m_PrintTextureEdit;
    int m_DisplayFlags = DEFAULT_DISPLAY_FLAGS;
    bool m_DoubleClick = false;
    // Imported lines that are not patterns: the trace tool's material.
    Shape2DList m_BaseShapeList {false};
    Pattern* m_SnapPattern = nullptr;
};

} // namespace Tandrel
