// The 3D window's commands that run the simulation, the recording and the
// playback, start the 3D pattern tools, place the garment again, change
// the simulation state of patterns and seams, handle pins and select
// objects for the property panel.
#include "Views/View3D.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"
#include "Common/ErrorReport.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/Seams/UnReActivatePatternAndSeamLine.h"

#include <QAction>

#include <numbers>
#include <vector>

using Tandrel::g_Library;

namespace {

// Pattern editor tools started from the 3D window.
constexpr int kTransformPatternTool = 19;
// These values go unchanged to the editor's SetMode, so they must stay equal to the editor's own
// tool numbers. StartPatternTool tests for the transform tool alone; the tools from here down
// share its other branch.
constexpr int kEditPatternTool = 7;
constexpr int kEditSeamLinesTool = 9;
constexpr int kFreeSewingTool = 6;
constexpr int kSegmentSewingTool = 5;
constexpr int kEditTextureTool = 11;

// Seconds of skin update after a jump of the motion's time.
constexpr double kSkinUpdateStep = 1.0 / 30.0;

// Returns the selection as a separate vector, so callers can change pattern states while they loop
// over it without walking a container that belongs to the cloth.
std::vector<Tandrel::Pattern*> SelectedPatterns(const Tandrel::ClothController& cloth)
{
    std::vector<Tandrel::Pattern*> patterns;
    cloth.CollectSelectedPatterns(patterns);
    return patterns;
}

// The pattern the picked element draws in the current cloth; null when the
// element is not one of its render meshes.
Tandrel::Pattern* PickedPattern(const Tandrel::ClothController& cloth, int pickedId)
{
    // An id of 0 means that nothing is picked and skips the lookup. dynamic_cast turns a null
    // pointer into null, so no pick, an unknown id and an element of another type all end in the
    // same null result.
    auto* mesh = dynamic_cast<Tandrel::MatMesh*>(pickedId != 0 ? Tandrel::Element::FindElement(pickedId) : nullptr);
    return mesh ? cloth.GetPatternOfMatMesh(mesh) : nullptr;
}

// True when either side of the seam lies on the pattern. A seam between two patterns therefore
// matches for both of them, which loops over several patterns have to allow for.
bool TouchesPattern(const Tandrel::SeamLinePair& pair, const Tandrel::Pattern* pattern)
{
    return pair.GetFirst().GetPattern() == pattern || pair.GetSecond().GetPattern() == pattern;
}

} // namespace

// Looks the action up by its Qt object name among the main window's direct children, so an action
// nested deeper is not found. The strings passed in must match the object names exactly. A missing
// window or action gives null, which callers have to check.
QAction* View3D::FindAction(const char* objectName) const
{
    QObject* window = GetMainWindow();
    if (!window)
        return nullptr;
    return window->findChild<QAction*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

// A missing action counts as unchecked, so a command that reads its switch here behaves as if it
// were switched off.
bool View3D::IsActionChecked(const char* objectName) const
{
    const QAction* action = FindAction(objectName);
    return action && action->isChecked();
}

// Any result other than Yes counts as a no.
bool View3D::AskYes(const QString& question)
{
    return Tandrel::ShowMessageBox(question, Tandrel::MessageBoxYesNo) == Tandrel::MessageBoxYes;
}

void View3D::Redraw2D()
{
    if (Tandrel::MainFrameBase* frame = GetMainFrame()) {
        if (Tandrel::View2DBase* view2d = frame->GetView2D())
            view2d->Redraw();
    }
}

// --- Simulation, recording and playback ---

void View3D::OnPlaySimulationAndAnimation()
{
    // In run mode 0 this command stands in for a click on the play button. The action has to be
    // flipped before OnClickedPlayButton runs, because that method reads the new state from the
    // action. The explicit call is needed since setChecked does not emit Qt's triggered signal.
    if (Tandrel::g_RunMode == 0) {
        if (QAction* play = FindAction("actionAnimation_Play"))
            play->setChecked(!play->isChecked());
        OnClickedPlayButton();
        return;
    }
    SetSimulating(IsActionChecked("action_SimStop"));
    const Tandrel::ClothController* cloth = g_Library.GetClothController();
    // Evaluated after SetSimulating, so IsDraping is asked about the new state. Without a cloth,
    // or with an inactive one, the argument is false and the bar is taken away.
    Tandrel::ShowProgressBar(cloth && cloth->IsActive() && IsDraping());
}

void View3D::OnClickedPlayButton()
{
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    const bool play = IsActionChecked("actionAnimation_Play");
    motion.SetEnabled(play);
    // A cloth recording plays back with the motions it was recorded on,
    // which a recording that ran to the motion's end switched off; the
    // playback's end switches them as they were.
    if (play && Tandrel::g_RunMode == 0 && (motion.HasClothAnimation() || motion.IsAnyMotionEnabled()))
        SwitchMotionsOnForPlayback();
    else
        motion.SetMotionEnabled(motion.IsAnyMotionEnabled());
    EndPlaybackMotions();
    if (motion.IsActive() && motion.m_RealTime)
        motion.RestartTimer();
}

// Works in two phases: first the questions and refusals, which change neither the recording nor
// the motion, then the removal, the recording switch and the motion switches. Keep new checks in
// the first phase, so that a refused recording leaves the old one in place.
void View3D::OnRecordAnimation()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    // Switching off passes the run mode check and the questions below, so a recording can be ended
    // in whatever mode the window is in.
    const bool record = IsActionChecked("action_RecordAnimation");
    // The recording switch acts in simulation mode only: elsewhere the
    // questions would remove a recording and start the simulation for none.
    if (record && Tandrel::g_RunMode != 1) {
        RefuseRecording(tr("The garment is recorded in simulation mode, with no 3D pattern tool in use. Change to "
                           "simulation mode and record again."));
        return;
    }
    ApplyClothDisplayState(*cloth);
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    Tandrel::AnimationController& recording = g_Library.GetClothRecording();
    // The question offers Yes for continuing, so the answer is negated: No sets overwrite, Yes
    // keeps the old animation. Without an existing animation the question is skipped and overwrite
    // stays false.
    const bool overwrite = record && motion.HasClothAnimation()
        && !AskYes(tr("There is the existing cloth animation data. Do you want to record in succession (Yes) or "
                      "overwrite (No)?"));
    bool startMotion = false;
    if (record) {
        // Asks only when there is a motion and it is stopped. A motion that is already enabled is
        // followed without a question, and without a motion startMotion is false.
        if (motion.HasMotion() && !motion.IsAnyMotionEnabled())
            startMotion = AskYes(tr("Avatar's motion has been stopped. Do you want to start the motion?"));
        else
            startMotion = motion.HasMotion();
    }
    // Following a motion that cannot advance, the recording would keep its
    // first frame only: nothing starts and nothing is removed.
    if (startMotion && motion.IsAtEnd()) {
        RefuseRecording(tr("The avatar's motion is at its end, so a recording that follows it would hold nothing. "
                           "Go to an earlier time (Animation \u203a Go to Start) and record again."));
        return;
    }
    if (overwrite)
        motion.RemoveClothAnimations();
    Tandrel::ToggleClothRecording(*this, record);
    // Asked again after the toggle, so the scene is marked as changed only if the recording really
    // started.
    if (record && motion.IsRecording()) {
        if (Tandrel::MainFrameBase* frame = GetMainFrame())
            frame->MarkSceneChanged(Tandrel::MainFrameBase::SceneChangeRecording);
    }
    if (record) {
        // Must come before the motions are switched on below, which would change the answer. If
        // the motion was stopped and the user chose to start it, the pause start is still noted
        // first.
        if (!motion.IsAnyMotionEnabled())
            motion.SetPauseStartTime(recording.GetCurrentTime());
        if (startMotion) {
            motion.SetMotionEnabled(true);
            motion.SetEnabled(true);
        } else {
            // A point cache plays on while the motions wait.
            motion.SetMotionEnabled(false);
            motion.SetEnabled(motion.HasPointCacheAnimation());
        }
        // A recording needs a running simulation, so it is started here whether or not the motions
        // run.
        SetSimulating(true);
    } else if (!motion.IsAnyMotionEnabled()) {
        // Counterpart of the SetPauseStartTime call at the start of a recording. The motion is
        // first moved to the time the recording has reached, and only then is the pause inserted;
        // the other order would work with the motion's old time.
        motion.SetCurrentTime(recording.GetCurrentTime());
        motion.InsertMotionPause();
    }
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->UpdateAnimationEditor();
}

// Takes back the check mark that the user's click has set. This happens before the message, so the
// button does not show a recording while the message is up.
void View3D::RefuseRecording(const QString& reason)
{
    if (QAction* action = FindAction("action_RecordAnimation"))
        action->setChecked(false);
    Tandrel::ShowMessage(reason);
}

// Switches between mode 0 and mode 1. Each mode other than 0 goes to 0, so from mode 2 the first
// call gives 0 and the second gives 1, not 2 again. Playback starts only on the way into mode 0.
void View3D::OnPlayAnimation()
{
    if (Tandrel::g_RunMode == 0) {
        Tandrel::g_RunMode = 1;
        return;
    }
    Tandrel::g_RunMode = 0;
    PlayAnimation();
    Redraw(false);
}

void View3D::MoveMotionTo(bool end)
{
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    motion.SetTime(Tandrel::AnimationController::AllAnimations, end ? motion.GetEndTime() : motion.GetStartTime(),
        g_Library.GetSimulationProperties().GetFrameTime());
    // The new time alone does not bring the skin up to date; the skin controllers are run once
    // here, before the redraw, so that the avatar is drawn in the pose of the new time.
    g_Library.UpdateControllersOfType(Tandrel::ElementTypeSkinController, kSkinUpdateStep);
    Redraw(false);
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->UpdateAnimationEditor();
}

void View3D::OnMoveFirstFrame()
{
    MoveMotionTo(false);
}

void View3D::OnMoveLastFrame()
{
    MoveMotionTo(true);
}

void View3D::OnToggleMotionPlay()
{
    const bool on = IsActionChecked("action_MotionStart");
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    Tandrel::AnimationController& recording = g_Library.GetClothRecording();
    // During a recording two clocks run, the motion's and the recording's, and they are brought
    // together at each switch. If the motion is switched off at 2 s, the pause start is noted as 2
    // s. If it is switched on when the recording has reached 5 s, the motion is set to 5 s and the
    // pause is inserted.
    if (motion.IsRecording()) {
        if (on) {
            motion.SetCurrentTime(recording.GetCurrentTime());
            motion.InsertMotionPause();
            if (Tandrel::MainFrameBase* frame = GetMainFrame())
                frame->UpdateAnimationEditor();
        } else {
            recording.SetCurrentTime(motion.GetCurrentTime());
            motion.SetPauseStartTime(motion.GetCurrentTime());
        }
    }
    motion.SetEnabled(on);
    motion.SetMotionEnabled(on);
    KeepMotionSwitches();
    // Asked only in modes 1 and 2 while the simulation is idle. Answering No passes false to
    // SetSimulating, which matches the state it already has.
    if (on && (Tandrel::g_RunMode == 1 || Tandrel::g_RunMode == 2) && !IsSimulating())
        SetSimulating(AskYes(tr("The cloth simulation has been off. Do you want to start the simulation?")));
}

void View3D::OnMotionRepeat()
{
    g_Library.GetMotion().m_Loop = IsActionChecked("actionRepeat");
}

// --- Placing the garment again ---

void View3D::RebuildGarment(const QString& question, bool resetPlacement)
{
    // Shared by draping and by resetting the arrangement, which differ only in the question and in
    // resetPlacement. Answering No leaves everything as it was.
    if (!AskYes(question))
        return;
    Tandrel::PatternEditor* editor = FindPatternEditor();
    // A failed meshing has been reported and leaves the old cloth.
    if (editor && !editor->BuildClothMeshes(false, resetPlacement))
        return;
    // Stopped only once meshing has succeeded, so a failed attempt does not interrupt a running
    // simulation, but before RebuildCloth replaces what is being simulated.
    SetSimulating(false);
    if (editor)
        RebuildCloth(*editor, false);
    // Fetched after the rebuild and not at the top, since a pointer taken earlier could refer to
    // the replaced cloth.
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->ClearDrapedFlags();
    Tandrel::ShowProgressBar(false);
    Redraw2D();
    Redraw(false);
}

void View3D::OnDrapePattern()
{
    RebuildGarment(tr("All patterns will be rearranged around the body. Do you want to proceed?"), false);
}

void View3D::OnInitializeToArrange()
{
    RebuildGarment(tr("Pattern arrangement will be reset to initial state. Do you want to proceed?"), true);
}

// --- 3D pattern tools ---

void View3D::StartPatternTool(const char* actionName, int tool, bool deselectFirst)
{
    // Unchecking the action also ends here: neither the editor's tool nor the run mode is changed,
    // and nothing is redrawn.
    const QAction* action = FindAction(actionName);
    if (!action || !action->isEnabled() || !action->isChecked())
        return;
    if (Tandrel::PatternEditor* editor = FindPatternEditor()) {
        // Moving whole patterns does not need a garment in step with the 2D patterns, so this tool
        // skips the synchronisation, turns the automatic one off and works in mode 1.
        if (tool == kTransformPatternTool) {
            editor->SetAutoSync(false);
            editor->SetMode(tool);
            Tandrel::g_RunMode = 1;
            Redraw2D();
        } else {
            // If this fails, the selection, the editor's tool and the run mode stay as they were,
            // while automatic synchronisation and 3D editing are turned off. Deselecting therefore
            // has to wait until the result is known.
            const bool synchronised = editor->Synchronize(false, true);
            editor->SetAutoSync(synchronised);
            // The 3D mouse edits act only on a garment in step with the
            // patterns.
            editor->SetReadyFor3DEdit(synchronised);
            if (synchronised) {
                if (deselectFirst)
                    DeselectAllWithUndo();
                editor->SetMode(tool);
                // Mode 2 marks a tool that edits the garment in 3D. OnRecordAnimation accepts mode
                // 1 only, so a recording cannot be started from here.
                Tandrel::g_RunMode = 2;
                Redraw2D();
            }
        }
    }
    Redraw(false);
}

void View3D::OnTransformPatternIn3D()
{
    StartPatternTool("action_transformPattern_3D", kTransformPatternTool, false);
}

void View3D::OnEditPatternIn3D()
{
    StartPatternTool("actionEdit_Pattern_in_3D", kEditPatternTool, false);
}

void View3D::OnEditSeamLinesIn3D()
{
    StartPatternTool("actionEdit_Seam_Lines_in_3D", kEditSeamLinesTool, true);
}

void View3D::OnFreeSewingIn3D()
{
    StartPatternTool("actionFree_Sewing_in_3D", kFreeSewingTool, true);
}

void View3D::OnSegmentSewingIn3D()
{
    StartPatternTool("actionSegment_Sewing_in_3D", kSegmentSewingTool, true);
}

void View3D::OnEditTexture3D()
{
    StartPatternTool("actionEdit_Texture_3D", kEditTextureTool, true);
}

void View3D::OnSyncOption()
{
    Tandrel::PatternEditor* editor = FindPatternEditor();
    if (!editor)
        return;
    // The && keeps Synchronize from running when the option is switched off. When it is switched
    // on, automatic synchronisation starts only if this first one succeeds.
    editor->SetAutoSync(IsActionChecked("action_SyncOption") && editor->Synchronize(false, true));
    Redraw2D();
}

// --- Property panel selections and simulation presets ---

void View3D::OnSimulationProperty()
{
    // Clearing the selection has to come before Select, or it would remove the new selection too.
    g_Library.DeselectAll();
    Tandrel::SimulationProperties& properties = g_Library.GetSimulationProperties();
    properties.Select();
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->SelectInSceneTree(&properties);
}

void View3D::OnAvatarProperty()
{
    g_Library.DeselectAll();
    Tandrel::Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    if (skinRoot)
        skinRoot->Select();
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->SelectInSceneTree(skinRoot);
}

// Presets are found by name, so their order in the library does not matter, but the names passed
// in must match the library's and are not translated.
void View3D::ApplySimulationPreset(const char* name)
{
    const int preset = g_Library.FindSimulationPreset(QLatin1String(name));
    // A negative index means that no preset has this name. Without the test, -1 would become
    // 4294967295 in the cast to a 32-bit unsigned. The property panel is shown in both cases.
    if (preset >= 0)
        g_Library.ApplySimulationPreset(static_cast<unsigned>(preset));
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->ShowElementProperty(&g_Library.GetSimulationProperties());
}

void View3D::OnFastSimulation()
{
    ApplySimulationPreset("Fast");
}

void View3D::OnNormalSimulation()
{
    ApplySimulationPreset("Normal");
}

void View3D::OnCompleteSimulation()
{
    ApplySimulationPreset("Complete");
}

void View3D::OnBestSimulation()
{
    ApplySimulationPreset("Best");
}

// --- Pins ---

void View3D::OnRemovePin()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    // The command needs a pin on the picked vertex; otherwise it ends without a redraw.
    if (!cloth || !cloth->GetPickedVertexPin())
        return;
    cloth->RemovePin(cloth->GetPickedVertex());
    Redraw(false);
}

void View3D::OnAttachAllPinsToAvatar()
{
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->AttachAllPinsToAvatar();
}

void View3D::OnDetachAllPinsFromAvatar()
{
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->DetachAllPinsFromAvatar();
}

void View3D::OnAttachToAvatar()
{
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->AttachPickedPinToAvatar();
}

void View3D::OnDetachFromAvatar()
{
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->DetachPickedPinFromAvatar();
}

void View3D::OnRemoveAllPins()
{
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->RemoveAllPins(false);
    Redraw(false);
}

// Differs from OnRemoveAllPins in the argument alone: true limits the removal to the selected
// patterns.
void View3D::OnRemoveAllPinsOnSelectedPatterns()
{
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        cloth->RemoveAllPins(true);
    Redraw(false);
}

// --- Turning and arranging patterns ---

void View3D::ReversePicked(const vec3& axis)
{
    Tandrel::Element* picked = GetPickedId() != 0 ? Tandrel::Element::FindElement(GetPickedId()) : nullptr;
    // Half a turn about an axis through the picked point, so that point stays where it is. With
    // the y axis through x = 10, z = 0, a point at x = 30, z = 5 goes to x = -10, z = -5. A second
    // call turns the element back.
    if (picked)
        picked->Rotate(axis, std::numbers::pi_v<float>, GetPickedPosition());
    Redraw(false);
}

// The letter names the direction that is reversed, not the axis of the turn: reversing x takes a
// half turn about y, and OnReverseY turns about x. Depth is reversed in both cases.
void View3D::OnReverseX()
{
    ReversePicked(vec3(0.0f, 1.0f, 0.0f));
}

void View3D::OnReverseY()
{
    ReversePicked(vec3(1.0f, 0.0f, 0.0f));
}

// Applies a change to the arrangement of each selected pattern and lays the particles out again.
// The change must take its argument by reference, since a copy would lose the new setting.
template <typename Change> void View3D::RearrangeSelectedPatterns(Change change)
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    const std::vector<Tandrel::Pattern*> patterns = SelectedPatterns(*cloth);
    // Two passes: the arrangements are all changed before the first particles are placed, so no
    // pattern is laid out while another still has its old arrangement.
    for (Tandrel::Pattern* pattern : patterns)
        change(pattern->GetArrangement());
    for (Tandrel::Pattern* pattern : patterns)
        pattern->ArrangeParticles();
    // The particles have moved, so the render data must follow before the redraw. The property
    // panel is then filled again, because it may show the arrangement values just changed.
    cloth->UpdateRenderData(true);
    if (Tandrel::MainFrameBase* frame = GetMainFrame())
        frame->ShowElementProperty(GetPickedId() != 0 ? Tandrel::Element::FindElement(GetPickedId()) : nullptr);
    Redraw(false);
}

// The flag is flipped per pattern and not set to a common value, so a mixed selection stays mixed:
// reversed patterns become normal and normal ones reversed.
void View3D::OnArrangeReverseX()
{
    RearrangeSelectedPatterns(
        [](Tandrel::Arrangement& arrangement) { arrangement.SetLeftRightReverse(!arrangement.IsLeftRightReverse()); });
}

void View3D::OnArrangeReverseY()
{
    RearrangeSelectedPatterns(
        [](Tandrel::Arrangement& arrangement) { arrangement.SetUpDownReverse(!arrangement.IsUpDownReverse()); });
}

void View3D::OnArrangePlane()
{
    Tandrel::Element* picked = GetPickedId() != 0 ? Tandrel::Element::FindElement(GetPickedId()) : nullptr;
    // The picked element must be a pattern's render mesh, yet the change goes to the selected
    // patterns. A curved arrangement becomes flat, and every other type becomes curved.
    if (!dynamic_cast<Tandrel::PatternMatMesh*>(picked))
        return;
    RearrangeSelectedPatterns([](Tandrel::Arrangement& arrangement) {
        arrangement.SetArrangementType(arrangement.GetArrangementType() == Tandrel::Arrangement::ArrangementCurved
                ? Tandrel::Arrangement::ArrangementFlat
                : Tandrel::Arrangement::ArrangementCurved);
    });
}

void View3D::OnInitArrangePattern()
{
    // The empty change is intended: the arrangements stay as they are, and only the layout step
    // runs, which puts the particles back at their arranged places.
    RearrangeSelectedPatterns([](Tandrel::Arrangement&) { });
}

// --- Showing, activating and freezing patterns ---

void View3D::OnHide3DPattern()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    // Visibility is kept twice, on the render mesh and on the pattern. The pattern's flag is set
    // even when it has no mesh.
    for (Tandrel::Pattern* pattern : SelectedPatterns(*cloth)) {
        if (Tandrel::MatMesh* mesh = cloth->RenderMeshOf(*pattern))
            mesh->SetVisible(false);
        pattern->SetVisible3D(false);
    }
    Redraw(false);
}

void View3D::OnShowAll3DPattern()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    for (Tandrel::Pattern* pattern : cloth->GetPatternList()) {
        if (Tandrel::MatMesh* mesh = cloth->RenderMeshOf(*pattern))
            mesh->SetVisible(true);
        pattern->SetVisible3D(true);
    }
    Redraw(false);
}

// Switches the selected patterns between active and inactive, or frozen and unfrozen, and on
// request their seams too. The picked pattern gives the direction for the whole selection: if it
// is active, the selected patterns are all to be deactivated, whatever their own states are.
// Without an editor the change is made but cannot be undone.
void View3D::ChangePatternStates(bool freeze, bool withSeamLines)
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    const Tandrel::Pattern* picked = PickedPattern(*cloth, GetPickedId());
    if (!picked)
        return;
    Tandrel::PatternEditor* editor = FindPatternEditor();
    std::vector<Tandrel::Pattern*> changed;
    std::vector<bool> oldActive;
    std::vector<bool> oldFrozen;
    // The seams follow the patterns' new activity; freezing deactivates
    // them and unfreezing activates them.
    bool seamTarget = false;
    if (freeze) {
        // Read before the patterns change, since the call below may alter the picked pattern's own
        // flag. A frozen pick gives seamTarget true and the argument false, so the patterns thaw
        // and the seams become active; an unfrozen pick gives the reverse.
        seamTarget = picked->IsFrozen();
        cloth->FreezeSelectedPatterns(changed, oldActive, oldFrozen, !picked->IsFrozen());
    } else {
        seamTarget = !picked->IsSimulationActive();
        cloth->ActivateSelectedPatterns(seamTarget, changed, oldActive, oldFrozen);
    }
    Tandrel::SeamLinePairList changedPairs;
    if (withSeamLines) {
        for (const Tandrel::Pattern* pattern : SelectedPatterns(*cloth)) {
            for (Tandrel::SeamLinePair* pair : cloth->GetSeamLinePairList()) {
                // A seam between two selected patterns is met twice. The second time it already
                // has the target state, so it is not added to changedPairs again.
                if (TouchesPattern(*pair, pattern) && pair->IsActive() != seamTarget) {
                    pair->SetActive(seamTarget);
                    changedPairs.PushBack(pair);
                }
            }
        }
    }
    // When no pattern and no seam has changed, there is no step to undo, so none is pushed.
    if (changed.empty() && changedPairs.IsEmpty())
        return;
    if (withSeamLines)
        cloth->UpdateSeamSprings();
    if (editor) {
        Tandrel::PatternList patterns;
        for (Tandrel::Pattern* pattern : changed)
            patterns.PushBack(pattern);
        // The old flags of the patterns are passed along because they may have differed. The seams
        // need none: each pair in changedPairs had the opposite of its present state.
        editor->PushUndo(
            new Tandrel::UnReActivatePatternAndSeamLine(editor, patterns, changedPairs, oldActive, oldFrozen));
        if (!changedPairs.IsEmpty())
            editor->Synchronize(true, true);
    }
}

void View3D::OnActivate3DPattern()
{
    ChangePatternStates(false, false);
}

void View3D::OnActivatePatternWithSeamLine()
{
    ChangePatternStates(false, true);
}

void View3D::OnFreezePattern()
{
    ChangePatternStates(true, false);
}

void View3D::OnFreezePatternwithSeamLine()
{
    ChangePatternStates(true, true);
}

void View3D::OnSolidifySelectedPatterns()
{
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (!cloth)
        return;
    // Works on the selection alone, so unlike ChangePatternStates it does not need a picked
    // pattern.
    for (Tandrel::Pattern* pattern : SelectedPatterns(*cloth))
        pattern->RefreshSolverBending();
}
