// The logic half of the 3D window: the view timer's tick (the one periodic
// driver of the program: it finishes start-up on its first call, prepares a
// new garment in place, steps the simulation, plays animation and writes
// the status line), the operations that recreate, clear and re-sew the
// simulated garment, and the mouse: camera navigation, picking through the
// GL selection buffer, dragging objects and the two gizmos, and the
// overlays drawn after the scene. It derives from the renderer; the 3D
// window derives from it and supplies the Qt timer, the repaint, the
// cursor and the context menu through the virtual operations. The headless
// drape drives the tick itself. The main frame is the window's and outlives
// the view; the cloth controllers belong to the scene root.
//
// The tick and the garment (View3DBase.cpp), the mouse handlers
// (View3DBaseInput.cpp), picking (View3DBasePicking.cpp), the transform
// gizmo (View3DBaseGizmo.cpp), the texture drag (View3DBaseTexture.cpp) and
// the overlays (View3DBaseOverlays.cpp). Every GL operation here needs the
// 3D widget's context current.
#pragma once

#include "Cloth/ClothDraping.h"
#include "Common/PerformanceTimer.h"
#include "Common/Vector.h"
#include "GuiBase/SceneGraph.h"
#include "GuiBase/TextureEditGizmo.h"
#include "PatternEditor/Undo/UnReMovePatternsIn3D.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QObject;
class QTimer;

namespace Tandrel {

class ClothController;
class Element;
class MainFrameBase;
class Mesh;
class Pattern;
class PatternEditor;

// What a tick does: 0 animation, 1 simulation, 2 simulation with a 3D
// pattern-edit tool active. Starts at 0.
extern int g_RunMode;
// The deferred start-up waits for the first tick that has a main frame.
extern bool g_StartupPending;

// Interaction modes of the 3D mouse; they choose the cursor.
enum InteractionMode {
    InteractionNone = 0,
    InteractionPan = 1,
    InteractionZoom = 2,
    InteractionRotate = 3,
    InteractionMoveObject = 4,
    InteractionResizeRising = 5,
    InteractionResizeVertical = 6,
    InteractionResizeFalling = 7,
    InteractionResizeHorizontal = 8,
    InteractionMove = 9,
    InteractionGizmoTranslate = 30,
};

// Orientation of the transform gizmo (m_GizmoMode).
enum GizmoMode { GizmoWorld = 0, GizmoScreen = 1, GizmoLocal = 2, GizmoScale = 3 };

// The handles of the transform gizmo, in the order of m_GizmoNames; the
// first six translate.
enum GizmoHandle {
    GizmoXAxis,
    GizmoYAxis,
    GizmoZAxis,
    GizmoXYPlane,
    GizmoYZPlane,
    GizmoXZPlane,
    GizmoXRing,
    GizmoYRing,
    GizmoZRing,
    GizmoXScale,
    GizmoYScale,
    GizmoZScale,
    GizmoXYScale,
    GizmoHandleCount
};

// What PickAt draws: the transform gizmo only, the current cloth only, or
// the whole scene with the arrangement boards and points and the gizmo.
enum PickMode { PickGizmo = 0, PickCloth = 1, PickScene = 2 };

// A batch image capture waiting for the end of the current motion; the
// fields are those of the main frame's SaveBatchImages.
struct ImageSaveRequest {
    bool pending = false;
    QString path;
    int width = 600;
    int height = 800;
    float angle = 0.0f; // degrees
    bool eightDirections = false;
    QString secondPath;
    int distanceOffset = 0;
    int heightOffset = 0;
    // A motion that repeats never stands at its end: a pass past it counts.
    bool motionPassedEnd = false;
};

class View3DBase : public SceneGraph {
public:
    // Indices into the phase times.
    enum Phase { PhaseStep, PhaseForces, PhaseIntegration, PhaseProximity, PhaseSelfCollision, PhaseObjectCollision };
    static constexpr int kGizmoHandleCount = GizmoHandleCount;
    // Words of the selection buffer at first; a pass that overflows it is
    // run again with twice the words, up to the largest size.
    static constexpr std::size_t kSelectBufferSize = 512;
    static constexpr std::size_t kLargestSelectBuffer = std::size_t(1) << 22;
    // Radians of orbit per pixel of mouse movement.
    static constexpr float kOrbitPerPixel = -0.007f;
    static constexpr double kZoomDragFactor = 10.0;

    // Starts the motion controller's clock.
    View3DBase();
    View3DBase(const View3DBase&) = delete;
    View3DBase& operator=(const View3DBase&) = delete;
    virtual ~View3DBase();

    // What the 3D window supplies; empty here.
    virtual void ShowContextMenu(const vec2& /*screenPosition*/) { }
    virtual void UpdateCursor() { }
    virtual void AfterButtonDown() { }
    virtual void AfterButtonUp() { }
    // Start or stop the window's timer.
    virtual void StartTimer(bool /*run*/) { }
    virtual void CreateTimer() { }
    // Schedule a repaint; without force a request is dropped while the
    // ticks repaint anyway.
    virtual void Redraw(bool /*force*/) { }

    MainFrameBase* GetMainFrame() const { return m_MainFrame; }
    void SetMainFrame(MainFrameBase* mainFrame) { m_MainFrame = mainFrame; }

    // One tick of the view timer.
    void OnTimer();
    // Cancels a staged preparation and switches the current cloth's
    // simulation on or off.
    void SetSimulating(bool on);
    // Recreates the simulated garment from the editor's meshed patterns;
    // with no pattern the old garment goes and none replaces it. A change
    // of avatar the old garment carried goes on with the new one.
    void RebuildCloth(PatternEditor& editor, bool rebuildRestShape);
    // Removes the current garment for a new scene.
    void ClearCloth();
    // Welds the seams of a cloth that still has an active seam spring and
    // rebuilds its rest shape and render shape; nothing otherwise.
    void ApplyClothDisplayState(ClothController& cloth);
    void ResetImageSaveRequest();
    void SetImageSaveRequest(const QString& path, int width, int height, float angle, bool eightDirections,
        const QString& secondPath, int distanceOffset, int heightOffset);
    const ImageSaveRequest& GetImageSaveRequest() const { return m_ImageSave; }
    // Whether the avatar's present size change is the command line's: it
    // steps on every tick, whatever its cloth does, so that it arrives
    // before the line's images, and its end starts the motion controller's
    // playback. The size page's change leaves the motion as it is.
    void SetSizeMorphOfCommandLine(bool commandLine) { m_SizeMorphOfCommandLine = commandLine; }
    bool IsSizeMorphOfCommandLine() const { return m_SizeMorphOfCommandLine; }
    // Animation mode: Play switches every motion on, so that a cloth
    // recording plays back with the motions it was recorded on.
    void SwitchMotionsOnForPlayback();
    // Once the playback has ended (the motion controller stopped, or the
    // run mode left animation) the motions Play switched on are off again,
    // as they were before Play.
    void EndPlaybackMotions();
    // The person set the motions' switch: the playback's end leaves it.
    void KeepMotionSwitches() { m_MotionsOnForPlayback.clear(); }
    // The size page's change, or a change of avatar, waits with a garment
    // on the body while the cloth does not simulate: changed under a still
    // cloth, the body would come out through it. It goes on when the cloth
    // simulates again.
    bool IsBodyOrSizeChangeWaiting() const;
    // A change of avatar is on its way with the garment it carries.
    bool IsBodyChangeOfGarment() const;
    // The render frame lock of the 3D viewport (the output frame's aspect);
    // returns the flag now set.
    bool SetShowRenderFrame(bool show);
    void SetRenderFrameSize(unsigned width, unsigned height);
    // Ends every interaction in progress: the pick is reset and the button
    // counts as released.
    void ResetDragState();
    // The first selected pattern of the current cloth becomes the picked
    // object; without one a picked cloth piece is no longer picked.
    void SyncPickedObject();

    // --- Mouse input in window pixels (y downwards); the program-wide
    // input variables describe the event (View3DBaseInput.cpp). ---
    void ButtonDown(const vec2& position, const vec2& screenPosition);
    void MouseMove(const vec2& position);
    void ButtonUp(const vec2& position, const vec2& screenPosition);
    // Qt's wheel units, 120 per notch.
    void WheelZoom(float delta);

    // --- Picking (View3DBasePicking.cpp) ---
    // The hit count of a selection pass at the GL pixel (x, y), y upwards;
    // -1 without a camera, negative when even the largest buffer overflows.
    int PickAt(int x, int y, int mode);
    // The name of the hit with the smallest minimum depth (the first on a
    // tie); -1 for no hit or a negative count.
    static int NearestPickHit(int count, std::span<const std::uint32_t> buffer);
    std::span<const std::uint32_t> GetSelectBuffer() const { return m_SelectBuffer; }
    // Resolves what lies under the cursor and starts the matching action.
    void PickAndStartDrag(const vec2& position, const vec2& screenPosition);
    // Deselects everything; the change is one selection undo record.
    void DeselectAllWithUndo();
    // Saves the placement of every print texture a texture edit on this
    // cloth piece moves.
    void PickClothTextureShape(Element* element);
    // The picked position becomes that of the element with the picked id.
    void UpdatePickedPosition();

    // --- Transform gizmo (View3DBaseGizmo.cpp). Positions are window
    // pixels (y downwards), the pivot a world point. ---
    // The gizmo of the picked element; in pick form under an 8 x 8 pixel
    // region centred on the GL pixel (x, y).
    void DrawGizmo(bool pick, int x, int y);
    vec3 DragOnAxis(const vec2& position, const vec2& previous, const vec3& pivot, const vec3& axis) const;
    vec3 DragInPlane(const vec2& position, const vec2& previous, const vec3& pivot, const vec3& normal) const;
    // Radians, positive counter-clockwise about the axis.
    float DragRotationAngle(const vec2& position, const vec2& previous, const vec3& pivot, const vec3& axis) const;
    // The sideways drag length on the near plane, used as radians when the
    // ring is seen edge-on.
    float EdgeOnRotationAngle(const vec2& position, const vec2& previous, const vec3& pivot, const vec3& axis) const;
    // The unit ray from the eye through a window position.
    vec3 ViewRay(const vec2& position) const;
    int GetGizmoName(int handle) const { return m_GizmoNames[static_cast<std::size_t>(handle)]; }
    // The handle of a gizmo name, -1 for any other name.
    int GizmoHandleOf(int name) const;
    void SetGizmoMode(int mode) { m_GizmoMode = mode; }
    bool IsRingEdgeOn() const { return m_RingEdgeOn; }

    // --- Overlays drawn after the scene (View3DBaseOverlays.cpp) ---
    // The displaced outline of a pattern dragged with the edit-pattern tool.
    void DrawSeamOverlay();
    void DrawArrangementSurfaces();
    void DrawArrangementPoints();
    // The scene draw pass of the gizmo.
    void Draw();
    // The colour legend of the pressure and strain maps.
    void DrawOverlay();
    // The three legend labels from top to bottom for the current settings;
    // empty unless the current cloth shows a pressure or strain map.
    static std::vector<QString> LegendLabels();

    bool IsDraping() const { return m_Draping.IsActive(); }
    bool IsButtonDown() const { return m_ButtonDown; }
    // Window positions of the last press and of the last mouse event.
    const vec2& GetPressPosition() const { return m_PressPos; }
    const vec2& GetLastPosition() const { return m_LastPos; }
    int GetInteractionMode() const { return m_InteractionMode; }
    bool IsStereo() const { return m_Stereo; }
    void SetStereo(bool stereo) { m_Stereo = stereo; }
    int GetGizmoMode() const { return m_GizmoMode; }
    bool IsSeamOverlayDrag() const { return m_SeamOverlayDrag; }
    const vec3& GetSeamOverlayOffset() const { return m_SeamOverlayOffset; }
    const vec3& GetPressRayOrigin() const { return m_PressRayOrigin; }
    const vec3& GetPressRayDirection() const { return m_PressRayDir; }
    int GetViewWidth() const { return m_ViewWidth; }
    int GetViewHeight() const { return m_ViewHeight; }
    void SetViewSize(int width, int height);
    bool IsGizmoName(int name) const;
    TextureEditGizmo& GetTextureGizmo() { return m_TextureGizmo; }
    const TextureEditGizmo& GetTextureGizmo() const { return m_TextureGizmo; }
    // Placements of the print textures at the start of a texture edit.
    const std::vector<vec2>& GetSavedTextureOffsets() const { return m_SavedTextureOffsets; }
    const std::vector<vec2>& GetSavedTextureScales() const { return m_SavedTextureScales; }
    const std::vector<float>& GetSavedTextureAngles() const { return m_SavedTextureAngles; }
    // Seconds, of the last simulating tick.
    float GetPhaseTime(Phase phase) const { return m_PhaseTimes[phase]; }
    // The frame-rate and phase-time line of the last tick.
    const QString& GetStatusText() const { return m_StatusText; }
    QTimer* GetTimer() const { return m_Timer; }
    // The window object itself, for the 3D window's own use.
    QObject* GetMainWindow() const { return m_MainWindow; }
    void SetMainWindow(QObject* window) { m_MainWindow = window; }
    // The window's size written on its paint.
    bool IsShowFrameLabels() const { return m_ShowFrameLabels; }
    void SetShowFrameLabels(bool show) { m_ShowFrameLabels = show; }

protected:
    void SetInteractionMode(int mode) { m_InteractionMode = mode; }
    // The 2D view's editor, else the scene root's; null without either.
    PatternEditor* FindPatternEditor() const;
    void SetTimer(QTimer* timer) { m_Timer = timer; }

private:
    void RunDeferredStartup();
    void StepSimulation(ClothController& cloth);
    // One frame of the motion and the skins in substeps, as a simulating
    // tick runs them; the motion's end stops the recording.
    void StepControllersOneFrame();
    // A tick whose cloth does not simulate (none, stopped, or animation
    // mode) while an image job is pending: the motion, the skins and the
    // size change step on, so that the job reaches what it waits for and
    // runs; nobody may be there to start the simulation. A job is the
    // command line's.
    void StepWithoutSimulation();
    // Animation mode: one tick of playback; at the end of a time line that
    // does not loop the playback ends.
    void PlayAnimationTick();
    // One step of the avatar's animated size change or change of body;
    // false when none is active. The end of a size change the command line
    // started starts the motion controller.
    bool StepBodyOrSizeChange();
    // Waits for the motion's end and the size change's.
    void RunPendingImageSave();
    void WriteStatusLine();
    void Navigate(const vec2& position);
    void Hover(const vec2& position);
    // False when the event is dropped whole (no cursor update, no new
    // previous position).
    bool Drag(const vec2& position);
    void DragPatternIn3D(const vec2& position);
    void MoveInScreenPlane(Element& element, const vec2& position);
    void DragGizmoHandle(Element& element, int handle, const vec2& position);
    // Before a drag first moves cloth pieces that do not simulate: the
    // state of the selected patterns, which it moves.
    void BeginPieceMove(Element& element);
    // At the release: a drag that moved the pieces is one undo step.
    void FinishPieceMove();
    bool DragTexture(const vec2& position);
    void ReleaseLeftButton(Element* element, const vec2& position);
    // One selection pass into the buffer as it is.
    int RunSelectionPass(int x, int y, int mode);
    // The hover cursor of a gizmo handle name (transform or texture gizmo).
    int HandleHoverMode(int name) const;
    // Steps 8 and 9 of a press: an element or a transform-gizmo handle.
    void PickElement(Element& element, const vec3& eye, const vec3& ray, const vec2& position,
        const vec2& screenPosition);
    // False when the texture frame cannot be mapped onto the hit triangle.
    bool StartTextureEdit(Element& picked, const vec3& eye, const vec3& ray);
    void StartPatternToolIn3D(const vec2& position, const vec2& screenPosition);
    // The pattern-plane point under the texture gizmo's centre (the pivot
    // of the picked piece's own texture).
    vec2 TexturePivot(const Pattern& pattern) const;
    // The gizmo may be drawn for this picked element.
    bool ShowsGizmoFor(Element& element) const;
    void RedrawView2D() const;
    // After the simulation steps of a tick: stops the recording when the
    // motion ended, then records the tick's garment frame.
    void StopRecordingAtMotionEnd(bool motionEnded);
    void RecordClothFrame();

    MainFrameBase* m_MainFrame = nullptr;
    bool m_Stereo = false;
    int m_GizmoMode = 1;
    int m_ViewHeight = 0;
    int m_ViewWidth = 0;
    ImageSaveRequest m_ImageSave;
    bool m_SizeMorphOfCommandLine = false;
    // Element ids of the motions the playback's Play switched on.
    std::vector<int> m_MotionsOnForPlayback;
    vec3 m_PressRayOrigin;
    vec3 m_PressRayDir;
    float m_PhaseTimes[6] = {0, 0, 0, 0, 0, 0};
    PerformanceTimer m_FrameTimer {2};
    PerformanceTimer m_FpsCounter {2};
    bool m_RingEdgeOn = false;
    TextureEditGizmo m_TextureGizmo;
    std::vector<vec2> m_SavedTextureOffsets;
    std::vector<vec2> m_SavedTextureScales;
    std::vector<float> m_SavedTextureAngles;
    vec2 m_PressPos;
    vec2 m_LastPos;
    std::array<int, kGizmoHandleCount> m_GizmoNames {};
    // The staged preparation of a new garment (its frame counter inside).
    ClothDraping m_Draping;
    bool m_ButtonDown = false;
    int m_InteractionMode = InteractionNone;
    std::vector<std::uint32_t> m_SelectBuffer = std::vector<std::uint32_t>(kSelectBufferSize);
    bool m_SeamOverlayDrag = false;
    vec3 m_SeamOverlayOffset;
    // The undo record of the pieces the current drag moves, from before it
    // moved them; null while no drag moves pieces.
    std::unique_ptr<UnReMovePatternsIn3D> m_PieceMove;
    QObject* m_MainWindow = nullptr;
    bool m_ShowFrameLabels = false;
    QTimer* m_Timer = nullptr;
    QString m_StatusText;
};

} // namespace Tandrel
