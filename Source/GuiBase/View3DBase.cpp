#include "GuiBase/View3DBase.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Cloth/ClothControllerDisplayState.h"
#include "Common/ErrorReport.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <cstdio>

namespace Tandrel {

int g_RunMode = 0;
bool g_StartupPending = true;

namespace {

// Status-line figures are tenths of milliseconds.
constexpr double StatusScale = 10000.0;
// Two readings within one counter tick would give no interval.
constexpr double ShortestTick = 0.00001;

bool IsSimulationMode(int mode)
{
    return mode == 1 || mode == 2;
}

// The motion controller's time is at its end (with nothing on its time line
// both are -1); a stopped controller, or one without an instance to play,
// never gets there, so it counts as ended.
bool MotionHasReachedEnd()
{
    const AnimationController& motion = g_Library.GetMotion();
    return !motion.IsActive() || motion.GetInstanceCount() == 0 || motion.GetCurrentTime() >= motion.GetEndTime();
}

// Active with any instance: a cloth recording without a motion plays too.
bool IsMotionPlayable()
{
    return g_Library.GetMotion().IsActive() && g_Library.GetMotion().GetInstanceCount() > 0;
}

} // namespace

View3DBase::View3DBase()
{
    // Thirteen consecutive names, leaving the counter one past the last.
    for (int& name : m_GizmoNames)
        name = Element::TakeNextId();
    ResetImageSaveRequest();
    m_ImageSave.secondPath.clear();
    ResetPick();
    m_ButtonDown = false;
    g_Library.GetMotion().StartTimer();
}

View3DBase::~View3DBase() = default;

bool View3DBase::IsGizmoName(int name) const
{
    return std::find(m_GizmoNames.begin(), m_GizmoNames.end(), name) != m_GizmoNames.end();
}

void View3DBase::SetViewSize(int width, int height)
{
    m_ViewWidth = width;
    m_ViewHeight = height;
}

void View3DBase::ResetImageSaveRequest()
{
    const QString secondPath = m_ImageSave.secondPath;
    m_ImageSave = ImageSaveRequest();
    m_ImageSave.secondPath = secondPath;
}

void View3DBase::SetImageSaveRequest(const QString& path, int width, int height, float angle, bool eightDirections,
    const QString& secondPath, int distanceOffset, int heightOffset)
{
    m_ImageSave = {true, path, width, height, angle, eightDirections, secondPath, distanceOffset, heightOffset, false};
}

void View3DBase::ResetDragState()
{
    ResetPick();
    m_ButtonDown = false;
}

void View3DBase::OnTimer()
{
    std::fill(std::begin(m_PhaseTimes), std::end(m_PhaseTimes), 0.0f);
    RunDeferredStartup();
    // A playback stopped by another door (a handed line, a tool that left
    // animation mode) gives the motions back too.
    EndPlaybackMotions();
    ClothController* cloth = g_Library.GetClothController();
    if (IsSimulationMode(g_RunMode) && cloth && cloth->IsActive()) {
        StepSimulation(*cloth);
    } else if (m_ImageSave.pending) {
        StepWithoutSimulation();
    } else {
        if (IsSimulationMode(g_RunMode)) {
            if (g_Library.HasSkinUpdatePending()) {
                g_Library.UpdateSkinControllers();
                Redraw(true);
            }
        } else if (IsMotionPlayable()) {
            PlayAnimationTick();
        }
        // Where no cloth waits for it the body reaches the size the page
        // shows, or the new avatar's shape.
        if (!IsBodyOrSizeChangeWaiting() && StepBodyOrSizeChange())
            Redraw(true);
    }
    WriteStatusLine();
}

bool View3DBase::IsBodyOrSizeChangeWaiting() const
{
    const Avatar& avatar = g_Library.GetAvatar();
    const bool sizeChange = avatar.IsSizeMorphActive() && !m_SizeMorphOfCommandLine;
    if (!(sizeChange || IsBodyChangeOfGarment()) || m_ImageSave.pending)
        return false;
    const ClothController* cloth = g_Library.GetClothController();
    return cloth && cloth->GetVertexCount() > 0 && !(IsSimulationMode(g_RunMode) && cloth->IsActive());
}

bool View3DBase::IsBodyChangeOfGarment() const
{
    const Avatar& avatar = g_Library.GetAvatar();
    const ClothController* cloth = g_Library.GetClothController();
    return avatar.IsBodyChangeActive() && cloth && cloth->GetId() == avatar.GetBodyChangeClothId();
}

void View3DBase::RunDeferredStartup()
{
    if (!g_StartupPending || !m_MainFrame)
        return;
    g_StartupPending = false;
    m_MainFrame->LoadStartupProject();
    m_MainFrame->RestoreMenuSettings();
    m_MainFrame->ShowAvatarEditorAtStart();
}

void View3DBase::StepSimulation(ClothController& cloth)
{
    PerformanceTimer stepTimer(2);
    stepTimer.GetElapsedSeconds();
    const bool wasDraping = m_Draping.IsActive();
    if (m_Draping.StartIfNeeded(cloth) && !wasDraping)
        ShowProgressBar(true);
    if (m_Draping.IsActive()) {
        QString label;
        int percent = 0;
        if (m_Draping.Tick(cloth, g_Library.GetSimulationProperties(), label, percent)) {
            SetProgress(label, percent);
        } else {
            ApplyClothDisplayState(cloth);
            ShowProgressBar(false);
        }
    } else {
        ApplyClothDisplayState(cloth);
        StepControllersOneFrame();
    }
    RecordClothFrame();
    if (ClothController* current = g_Library.GetClothController()) {
        const double* phases = current->m_PhaseDurations;
        m_PhaseTimes[PhaseForces] = static_cast<float>(phases[DeforZelm::ForcePhase]);
        m_PhaseTimes[PhaseIntegration] = static_cast<float>(phases[DeforZelm::IntegrationPhase]);
        m_PhaseTimes[PhaseProximity] = static_cast<float>(phases[DeforZelm::ProximityPhase]);
        m_PhaseTimes[PhaseSelfCollision] = static_cast<float>(phases[DeforZelm::SelfCollisionPhase]);
        m_PhaseTimes[PhaseObjectCollision] = static_cast<float>(phases[DeforZelm::ObjectCollisionPhase]);
    }
    m_PhaseTimes[PhaseStep] = static_cast<float>(stepTimer.GetElapsedSeconds());
    StepBodyOrSizeChange();
    RunPendingImageSave();
    Redraw(true);
}

void View3DBase::StepControllersOneFrame()
{
    const float timeBefore = g_Library.GetMotion().GetCurrentTime();
    const SimulationProperties& simulation = g_Library.GetSimulationProperties();
    const unsigned substeps = std::max(1u, simulation.GetSubStepCount());
    const float dt = simulation.GetFrameTime() / static_cast<float>(substeps);
    bool motionEnded = false;
    g_Library.StepControllers(substeps, dt, g_RunMode, motionEnded);
    StopRecordingAtMotionEnd(motionEnded);
    // A repeating motion wraps to its start at its end.
    if (m_ImageSave.pending && g_Library.GetMotion().GetCurrentTime() < timeBefore)
        m_ImageSave.motionPassedEnd = true;
    if (g_Library.GetMotion().GetCurrentTime() != timeBefore && m_MainFrame)
        m_MainFrame->UpdateAnimationEditor();
}

void View3DBase::StepWithoutSimulation()
{
    StepControllersOneFrame();
    StepBodyOrSizeChange();
    RunPendingImageSave();
    Redraw(true);
}

bool View3DBase::StepBodyOrSizeChange()
{
    Avatar& avatar = g_Library.GetAvatar();
    if (avatar.IsBodyChangeActive()) {
        // Without the garment it carries the body takes its own shape at
        // once; its end leaves the motion as it is, and the pattern window
        // outlines the body in its own shape.
        if (!IsBodyChangeOfGarment())
            avatar.EndBodyChange();
        else
            avatar.StepBodyChange();
        if (!avatar.IsBodyChangeActive() && m_MainFrame)
            m_MainFrame->UpdateAvatarOutline();
        return true;
    }
    if (!avatar.IsSizeMorphActive())
        return false;
    if (avatar.StepSizeMorph(avatar.GetSizeMorphFrameCount()))
        return true;
    avatar.SetSizeMorphActive(false);
    // What the batch loaded plays once the avatar has its new size; a size
    // page's change leaves the motion as the user set it.
    AnimationController& motion = g_Library.GetMotion();
    if (m_SizeMorphOfCommandLine && motion.GetInstanceCount() > 0)
        motion.SetEnabled(true);
    m_SizeMorphOfCommandLine = false;
    return true;
}

void View3DBase::RunPendingImageSave()
{
    const Avatar& avatar = g_Library.GetAvatar();
    if (!m_ImageSave.pending || !(MotionHasReachedEnd() || m_ImageSave.motionPassedEnd) || avatar.IsSizeMorphActive()
        || avatar.IsBodyChangeActive())
        return;
    m_Draping.Stop();
    SetClothSimulating(false);
    if (m_MainFrame) {
        // The main frame saves the images and resets the job; a copy, since
        // the reset rewrites the fields.
        const ImageSaveRequest job = m_ImageSave;
        m_MainFrame->SaveBatchImages(job.path, job.width, job.height, job.angle, job.eightDirections, job.secondPath,
            job.distanceOffset, job.heightOffset);
    } else {
        ResetImageSaveRequest();
    }
}

void View3DBase::StopRecordingAtMotionEnd(bool motionEnded)
{
    if (!motionEnded)
        return;
    ToggleClothRecording(*this, false);
    g_Library.GetMotion().SetMotionEnabled(false);
}

void View3DBase::RecordClothFrame()
{
    AnimationController& motion = g_Library.GetMotion();
    if (!motion.IsRecording())
        return;
    AnimationController& recording = g_Library.GetClothRecording();
    const bool recorded = motion.IsAnyMotionEnabled()
        ? recording.RecordFrame(motion.GetCurrentTime())
        : recording.AdvanceAndRecord(g_Library.GetSimulationProperties().GetFrameTime());
    // A garment rebuilt to another vertex count cannot go on in the same
    // recording.
    if (!recorded)
        ToggleClothRecording(*this, false);
}

void View3DBase::PlayAnimationTick()
{
    AnimationController& motion = g_Library.GetMotion();
    const float timeBefore = motion.GetCurrentTime();
    if (motion.m_RealTime) {
        const qint64 milliseconds = motion.RestartTimer();
        StepAnimation(true, static_cast<float>(milliseconds) / 1000.0f * motion.m_Speed);
    } else {
        StepAnimation(false, motion.m_Speed);
    }
    if (motion.GetCurrentTime() != timeBefore && m_MainFrame)
        m_MainFrame->UpdateAnimationEditor();
    // Ended, Play is released: one click plays again, after Go to Start.
    if (!motion.m_Loop && motion.IsAtEnd()) {
        motion.SetEnabled(false);
        EndPlaybackMotions();
    }
    Redraw(true);
}

void View3DBase::SwitchMotionsOnForPlayback()
{
    g_Library.GetMotion().SwitchMotionsOn(m_MotionsOnForPlayback);
}

void View3DBase::EndPlaybackMotions()
{
    AnimationController& motion = g_Library.GetMotion();
    if (m_MotionsOnForPlayback.empty() || (g_RunMode == 0 && motion.IsActive()))
        return;
    motion.SwitchMotionsOff(m_MotionsOnForPlayback);
    m_MotionsOnForPlayback.clear();
}

void View3DBase::WriteStatusLine()
{
    m_FpsCounter.CountFrame();
    double tick = m_FrameTimer.GetElapsedSeconds();
    if (tick == 0.0)
        tick = ShortestTick;
    const double step = m_PhaseTimes[PhaseStep];
    const auto figure = [](double seconds) { return seconds * StatusScale; };
    char line[160];
    std::snprintf(line, sizeof line, "Speed %2.2f fps F %3.0f I %3.0f P %3.0f S %3.0f O %3.0f A %3.0f R %3.0f T %3.0f ",
        static_cast<double>(m_FpsCounter.GetFrameRate()), figure(m_PhaseTimes[PhaseForces]),
        figure(m_PhaseTimes[PhaseIntegration]), figure(m_PhaseTimes[PhaseProximity]),
        figure(m_PhaseTimes[PhaseSelfCollision]), figure(m_PhaseTimes[PhaseObjectCollision]),
        figure(g_Library.GetSkinStepTime()), figure(tick - step), figure(tick));
    m_StatusText = QString::fromLatin1(line);
    if (m_MainFrame) {
        m_MainFrame->SetStatusText(m_StatusText);
        m_MainFrame->UpdateToolBar();
    }
}

void View3DBase::SetSimulating(bool on)
{
    m_Draping.Stop();
    SetClothSimulating(on);
}

void View3DBase::RebuildCloth(PatternEditor& editor, bool rebuildRestShape)
{
    ResetPick();
    m_ButtonDown = false;
    editor.UpdateChildIndices();
    std::vector<Mesh*> colliders;
    ClothControllerDisplayState display;
    if (ClothController* current = g_Library.GetClothController()) {
        colliders = current->GetColliders();
        display.Assign(*current);
    } else {
        colliders = CollectAvatarShapes();
    }
    display.m_HiddenPatterns.clear();
    display.m_HiddenPatternShownFlags.clear();
    editor.CollectShownPatterns(display.m_HiddenPatterns, display.m_HiddenPatternShownFlags);
    // The garment built again is the same garment on the body: a change of
    // avatar the old cloth carried goes on with the new one.
    const bool carriesBodyChange = IsBodyChangeOfGarment();
    g_Library.RemoveClothController(g_Library.GetClothController());
    if (!editor.GetPatternList().IsEmpty()) {
        const DeforZelmProperties settings(g_Library.GetSimulationProperties().GetSolverProperties());
        auto* cloth = new ClothController(editor, colliders, settings, display);
        if (rebuildRestShape)
            cloth->UpdateRestShape();
        if (carriesBodyChange)
            g_Library.GetAvatar().HandBodyChangeTo(cloth->GetId());
        g_Library.AddController(cloth);
        m_Root->AddController(cloth);
        if (MatShape* shape = cloth->CreateClothShape(true, display))
            m_Root->AddSceneObject(shape);
    }
    SyncPickedObject();
    if (m_MainFrame)
        m_MainFrame->RefreshSceneTree();
}

void View3DBase::ClearCloth()
{
    ResetPick();
    m_ButtonDown = false;
    g_Library.RemoveClothController(g_Library.GetClothController());
    if (m_MainFrame)
        m_MainFrame->RebuildSceneTree(nullptr);
}

void View3DBase::ApplyClothDisplayState(ClothController& cloth)
{
    if (!cloth.HasActiveSeamSpring())
        return;
    ResetPick();
    m_ButtonDown = false;
    ClothControllerDisplayState display;
    // Headless there is no 2D view: every pattern keeps its render mesh.
    if (m_MainFrame) {
        if (View2DBase* view2d = m_MainFrame->GetView2D()) {
            if (PatternEditor* editor = view2d->GetPatternEditor())
                editor->CollectShownPatterns(display.m_HiddenPatterns, display.m_HiddenPatternShownFlags);
        }
    }
    display.m_DisplayMode = cloth.m_DisplayMode;
    g_Library.ResetAnimationRecords();
    if (MatShape* shape = cloth.GetRenderShape()) {
        shape->DetachFromParent();
        g_Library.RemoveMatShape(shape);
        cloth.SetRenderShape(nullptr);
    }
    cloth.UpdateRestShape();
    if (MatShape* shape = cloth.CreateClothShape(true, display))
        m_Root->AddSceneObject(shape);
    // The new render shape's items; the selection, and the panel showing
    // it, stay.
    if (m_MainFrame)
        m_MainFrame->RefreshSceneTree();
}

} // namespace Tandrel
