// The logic half of the 3D window: the view timer's tick (the one periodic
// driver of the program: it finishes start-up on its first call, prepares a
// new garment in place, steps the simulation, plays animation and writes
// the status line), the operations that recreate, clear and re-sew the
// simulated garment, the mouse navigation of the camera, and the state the
// 3D interaction shares. It derives from the renderer; the 3D window
// derives from it and supplies the Qt timer, the repaint, the cursor and
// the context menu through the virtual operations. The headless drape
// drives the tick itself. The main frame is the window's and outlives the
// view; the cloth controllers belong to the scene root.
#pragma once

#include "Cloth/ClothDraping.h"
#include "Common/PerformanceTimer.h"
#include "Common/Vector.h"
#include "GuiBase/SceneGraph.h"
#include "GuiBase/TextureEditGizmo.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QObject;
class QTimer;

namespace Tandrel {

class ClothController;
class MainFrameBase;
class Mesh;
class PatternEditor;
class StandInBody;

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
    InteractionGizmoTranslate = 30,
};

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
};

class View3DBase : public SceneGraph {
public:
    // Indices into the phase times.
    enum Phase { PhaseStep, PhaseForces, PhaseIntegration, PhaseProximity, PhaseSelfCollision, PhaseObjectCollision };
    static constexpr int kGizmoHandleCount = 13;
    static constexpr int kSelectBufferSize = 512;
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
    // with no pattern the old garment goes and none replaces it.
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
    // The render frame lock of the 3D viewport (the output frame's aspect).
    void SetShowRenderFrame(bool show) { m_ShowRenderFrame = show; }
    void SetRenderFrameSize(float width, float height);
    // Until avatars exist: the body whose skin a garment built without a
    // current cloth collides with, besides the ground; null for none. Not
    // owned; it must outlive the garments built on it.
    static void SetStandInBody(StandInBody* body) { s_StandInBody = body; }
    static StandInBody* GetStandInBody() { return s_StandInBody; }
    // Ends every interaction in progress: the pick is reset and the button
    // counts as released.
    void ResetDragState();
    // The first selected pattern of the current cloth becomes the picked
    // object.
    void SyncPickedObject();

    // Mouse input in window pixels (y downwards); the program-wide input
    // variables describe the event.
    void ButtonDown(const vec2& position, const vec2& screenPosition);
    void MouseMove(const vec2& position);
    void ButtonUp(const vec2& position, const vec2& screenPosition);
    // Qt's wheel units, 120 per notch.
    void WheelZoom(float delta);

    bool IsDraping() const { return m_Draping.IsActive(); }
    bool IsButtonDown() const { return m_ButtonDown; }
    // Window positions of the last press and of the last mouse event.
    const vec2& GetPressPosition() const { return m_PressPos; }
    const vec2& GetLastPosition() const { return m_LastPos; }
    int GetInteractionMode() const { return m_InteractionMode; }
    bool IsStereo() const { return m_Stereo; }
    void SetStereo(bool stereo) { m_Stereo = stereo; }
    int GetGizmoMode() const { return m_GizmoMode; }
    int GetViewWidth() const { return m_ViewWidth; }
    int GetViewHeight() const { return m_ViewHeight; }
    void SetViewSize(int width, int height);
    bool IsGizmoName(int name) const;
    const TextureEditGizmo& GetTextureGizmo() const { return m_TextureGizmo; }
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
    void SetTimer(QTimer* timer) { m_Timer = timer; }

private:
    void RunDeferredStartup();
    void StepSimulation(ClothController& cloth);
    // Animation mode: one tick of playback.
    void PlayAnimationTick();
    void RunPendingImageSave();
    void WriteStatusLine();
    void Navigate(const vec2& position);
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
    std::array<std::uint32_t, kSelectBufferSize> m_SelectBuffer {};
    bool m_SeamOverlayDrag = false;
    vec3 m_SeamOverlayOffset;
    QObject* m_MainWindow = nullptr;
    bool m_ShowFrameLabels = false;
    QTimer* m_Timer = nullptr;
    QString m_StatusText;

    static StandInBody* s_StandInBody;
};

} // namespace Tandrel
