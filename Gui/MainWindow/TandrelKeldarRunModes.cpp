// The two tool-bar modes and their switches, the tool-bar check states
// mirrored from the program state every tick, the hint that a motion plays
// with the cloth simulation, the 2D tool action of a tool code, the
// tool-bar style sheets by orientation, the play-speed icon and play mode,
// the showing and switching of the two panes and the animation editor dock.
#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Views/DummyMainFrame.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QStatusBar>
#include <QStringList>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

using FormAction = QAction* Ui::TandrelKeldarClass::*;
using WindowToolBar = QToolBar* TandrelKeldar::*;

// A pattern-editor tool code with its 2D action and, where one exists, the
// 3D action of the same tool.
struct ToolAction {
    // UpdateToolBar compares this with PatternEditor::GetMode(), so a row works only while both
    // sides use the same number for a tool.
    int code;
    FormAction action2D;
    // Null for a tool without a 3D counterpart; UpdateToolBar tests it before it goes through the
    // member pointer.
    FormAction action3D;
};

// Codes 12, 17 and 18 have no row. With one of them as the editor's mode, the loop in
// UpdateToolBar matches nothing and sets every action named here to unchecked. A new tool needs a
// row here, or its button never follows the editor.
constexpr ToolAction kToolActions[] = {
    {0, &Ui::TandrelKeldarClass::action_PatternCreate, nullptr},
    {1, &Ui::TandrelKeldarClass::action_CreateRectanglePattern, nullptr},
    {2, &Ui::TandrelKeldarClass::action_CreateDart, nullptr},
    {3, &Ui::TandrelKeldarClass::action_CreateInnerPolygon, nullptr},
    {4, &Ui::TandrelKeldarClass::action_CreateInnerRectangle, nullptr},
    {5, &Ui::TandrelKeldarClass::action_SeamAdd, &Ui::TandrelKeldarClass::actionSegment_Sewing_in_3D},
    {6, &Ui::TandrelKeldarClass::action_SeamLineAdd, &Ui::TandrelKeldarClass::actionFree_Sewing_in_3D},
    {7, &Ui::TandrelKeldarClass::action_PatternEdit, &Ui::TandrelKeldarClass::actionEdit_Pattern_in_3D},
    {8, &Ui::TandrelKeldarClass::action_PointAdd, nullptr},
    {9, &Ui::TandrelKeldarClass::action_SeamModify, &Ui::TandrelKeldarClass::actionEdit_Seam_Lines_in_3D},
    {10, &Ui::TandrelKeldarClass::action_ChangeToCurve, nullptr},
    {11, &Ui::TandrelKeldarClass::action_EditTexture, &Ui::TandrelKeldarClass::actionEdit_Texture_3D},
    {13, &Ui::TandrelKeldarClass::action_InsertPrintTexture, nullptr},
    {14, &Ui::TandrelKeldarClass::action_Edit_Curve_Point, nullptr},
    {15, &Ui::TandrelKeldarClass::actionCreate_Circle_Pattern, nullptr},
    {16, &Ui::TandrelKeldarClass::actionCreate_Inner_Circle, nullptr},
    {19, &Ui::TandrelKeldarClass::action_TransformShape, &Ui::TandrelKeldarClass::action_transformPattern_3D},
    {20, &Ui::TandrelKeldarClass::action_Trace_Shape, nullptr},
};

// The tool codes that CheckToolAction answers.
constexpr ToolAction kCheckedFromOutside[] = {
    {7, &Ui::TandrelKeldarClass::action_PatternEdit, nullptr},
    {9, &Ui::TandrelKeldarClass::action_SeamModify, nullptr},
    {11, &Ui::TandrelKeldarClass::action_EditTexture, nullptr},
    {14, &Ui::TandrelKeldarClass::action_Edit_Curve_Point, nullptr},
    {19, &Ui::TandrelKeldarClass::action_TransformShape, nullptr},
};

// The style sheets of a tool-bar group: horizontal, vertical.
constexpr const char* kHandleSheets[2]
    = {"QToolBar::handle {image: url(:TandrelKeldar/Resources/Icon/toolbar_select-point.png); image-position: left; "
       "padding: 3px;}",
        "QToolBar::handle {image: url(:TandrelKeldar/Resources/Icon/toolbar_select-point_vertical.png); "
        "image-position: top; padding: 3px;}"};
// The handle rules are those of kHandleSheets; the added rules take away spacing and margin so
// that the mode buttons sit tight against each other.
constexpr const char* kModeChangeSheets[2]
    = {"QToolBar::handle {image: url(:TandrelKeldar/Resources/Icon/toolbar_select-point.png); image-position: left; "
       "padding: 3px;}QToolBar{spacing : 0px; padding : 0px; margin : 0px;} QToolButton{padding : -1px;}",
        "QToolBar::handle {image: url(:TandrelKeldar/Resources/Icon/toolbar_select-point_vertical.png); "
        "image-position: top; padding: 3px;}QToolBar{spacing : 0px; padding : 0px; margin : 0px;} "
        "QToolButton{padding : -1px;}"};
constexpr const char* kSeparatorSheets[2]
    = {"QToolBar::separator {image: url(:TandrelKeldar/Resources/Icon/toolbar_separator.png);}QToolBar::handle "
       "{image: url(:TandrelKeldar/Resources/Icon/toolbar_select-point.png); image-position: left; padding: 3px;}",
        "QToolBar::separator {image: url(:TandrelKeldar/Resources/Icon/toolbar_separator_vertical.png);"
        "image-position: top; padding: 3px;}QToolBar::handle {image: "
        "url(:TandrelKeldar/Resources/Icon/toolbar_select-point_vertical.png); image-position: top; padding: 3px;}"};

// Ties a tool bar to its pair of sheets. The pair is read with index 0 for horizontal and 1 for
// vertical, so the pointer must lead to an array of two.
struct ToolBarSheet {
    WindowToolBar bar;
    // Points at the first of the two strings; several bars share one pair.
    const char* const* sheets;
};

// The pictures the speed button takes for one speed action. The action is the search key in
// OnSpeedIconChanged; the active picture is the one Qt draws while the pointer is over the button.
struct SpeedIcon {
    FormAction action;
    const char* normal;
    const char* active;
};

// A speed action that is missing here ends in the error report at the bottom of OnSpeedIconChanged
// and leaves the button's old picture standing.
constexpr SpeedIcon kSpeedIcons[] = {
    {&Ui::TandrelKeldarClass::action_QuarterTime, ":TandrelKeldar/Resources/Icon/1-4x.png",
        ":TandrelKeldar/Resources/Icon/1-4xb.png"},
    {&Ui::TandrelKeldarClass::action_harfTime, ":TandrelKeldar/Resources/Icon/1-2x.png",
        ":TandrelKeldar/Resources/Icon/1-2xb.png"},
    {&Ui::TandrelKeldarClass::action_normalTime, ":TandrelKeldar/Resources/Icon/1x.png",
        ":TandrelKeldar/Resources/Icon/1xb.png"},
    {&Ui::TandrelKeldarClass::action_2Times, ":TandrelKeldar/Resources/Icon/2x.png",
        ":TandrelKeldar/Resources/Icon/2xb.png"},
    {&Ui::TandrelKeldarClass::action_4Times, ":TandrelKeldar/Resources/Icon/4x.png",
        ":TandrelKeldar/Resources/Icon/4xb.png"},
    {&Ui::TandrelKeldarClass::action_8Times, ":TandrelKeldar/Resources/Icon/8x.png",
        ":TandrelKeldar/Resources/Icon/8xb.png"},
};

// Run modes 1 and 2 both count as simulation, and 0 is the animation mode. Code that compares with
// 1 alone would treat mode 2 as animation.
bool InSimulationMode()
{
    return Tandrel::g_RunMode == 1 || Tandrel::g_RunMode == 2;
}

// Every particle of the garment's patterns at rest in its solver.
void RestAllParticles(Tandrel::ClothController& cloth)
{
    for (const Tandrel::Pattern* pattern : cloth.GetPatternList()) {
        // A pattern without particle indices has nothing in the solver to reset and is passed
        // over.
        const std::uint32_t* particles = pattern->GetParticleIndices();
        if (particles == nullptr)
            continue;
        // The index array is read once per mesh vertex, so it must hold at least
        // GetMeshVertexCount() entries.
        for (std::uint32_t i = 0; i < pattern->GetMeshVertexCount(); ++i)
            cloth.ResetVertex(particles[i]);
    }
}

} // namespace

// The table pairs a tool bar with the action that shows or hides it. It is built on the first call
// and lives until the program ends, so callers may keep the reference. Members are stored as
// member pointers and not as objects, which is why one static table can serve the window.
// m_EditIn3DToolBar has no row.
const std::array<TandrelKeldar::ToolBarAction, 9>& TandrelKeldar::ToolBarActions()
{
    static const std::array<ToolBarAction, 9> actions = {{
        {&TandrelKeldar::m_ModeChangeToolBar, &Ui::TandrelKeldarClass::action_ModeChange},
        {&TandrelKeldar::m_ClothToolBar, &Ui::TandrelKeldarClass::action_ToolBarSimulation},
        {&TandrelKeldar::m_AnimationSaveLoadToolBar, &Ui::TandrelKeldarClass::action_SaveLoad},
        {&TandrelKeldar::m_AnimationPlayToolBar, &Ui::TandrelKeldarClass::action_AnimationPlay},
        {&TandrelKeldar::m_AvatarToolBar, &Ui::TandrelKeldarClass::action_ToolBarAvatar},
        {&TandrelKeldar::m_3DPatternToolBar, &Ui::TandrelKeldarClass::action_ToolBar3DPattern},
        {&TandrelKeldar::m_2DPatternToolBar, &Ui::TandrelKeldarClass::action_ToolBarPatternDesign},
        {&TandrelKeldar::m_SeamToolBar, &Ui::TandrelKeldarClass::action_ToolBarSeam},
        {&TandrelKeldar::m_TextureToolBar, &Ui::TandrelKeldarClass::action_ToolBarTexture},
    }};
    return actions;
}

// Goes from animation to simulation mode. The run mode changes first, then the motion and its
// time, then the skins and the particles, and the bars and docks come last. The time has to be
// settled before the skins are updated, as they are to fit the body at that time.
void TandrelKeldar::OnChangeToolBarToSimulationMode()
{
    using Tandrel::g_Library;
    // Mode 2 returns here as well, so a second press does not turn it into mode 1.
    if (InSimulationMode())
        return;
    // Set before UpdateToolBar is called below, which reads the mode for the two mode buttons and
    // for the hints.
    Tandrel::g_RunMode = 1;
    m_View3DWidget->GetScene()->EndPlaybackMotions();
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    motion.SetEnabled(true);
    // "Play Motion" mirrors the motions only from the next tick on: a motion
    // imported since then would otherwise be paused by the switch.
    UpdateToolBar();
    // With no motion loaded, UpdateToolBar only disables this action and leaves its check alone,
    // so the last known choice is passed on.
    motion.SetMotionEnabled(action_MotionStart->isChecked());
    // Played past a recording, the body moved on while the garment kept the
    // recording's last frame: the simulation goes on from the time of the
    // frame shown, with the body as it stood then, not from a skirt that
    // no longer fits the body. A time the person placed (the time line, Go
    // to Start or End) stays, as a recording in succession starts there.
    float shown = 0.0f;
    // The value of shown counts only after GetShownClothTime has returned true, so the order of
    // these tests matters. For example, with a recording whose last frame is at 4.0 and a current
    // time of 5.5, shown becomes 4.0 and the time goes back to it. If both are equal, nothing is
    // set.
    if (motion.IsTimeAdvancedByUpdate() && motion.GetShownClothTime(motion.GetCurrentTime(), shown)
        && shown != motion.GetCurrentTime()) {
        // All animations are moved together, so that body and garment stand at the same time
        // again.
        motion.SetTime(
            Tandrel::AnimationController::AllAnimations, shown, g_Library.GetSimulationProperties().GetFrameTime());
    }
    // An avatar without a skin root has no skins to bring up to date. This follows the time change
    // above; done earlier, the skins would be updated for the time that was just left.
    if (g_Library.GetAvatar().GetSkinRoot() != nullptr)
        g_Library.GetAvatar().UpdateSkins(motion.HasMotion());
    // No garment loaded means no controller, and then there is nothing to rest.
    if (Tandrel::ClothController* cloth = g_Library.GetClothController())
        RestAllParticles(*cloth);

    m_ClothToolBar->show();
    m_3DPatternToolBar->show();
    m_AnimationSaveLoadToolBar->hide();
    m_AnimationPlayToolBar->hide();
    dockWidgetSelection->show();
    dockWidgetProperty->show();
    // OnShow2DWindow takes its decision from this check, so the check must be set before the call.
    // The other way round, the pane would follow the old state and could stay hidden.
    action_WindowPattern->setChecked(true);
    OnShow2DWindow();
    m_AnimationEditor->close();
    SetEditIn3DToolsEnabled(true);
}

// The way back from modes 1 and 2. Both questions are put before the run mode or any tool bar
// changes, so a No leaves the window in simulation mode. A recording that was ended with a Yes to
// the first question stays ended even if the second is answered No.
void TandrelKeldar::OnChangeToolBarToAnimationMode()
{
    using Tandrel::g_Library;
    if (Tandrel::g_RunMode == 0)
        return;
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    View3D* scene = m_View3DWidget->GetScene();
    // Recording is dealt with before simulation: a scene that does both gets two questions, one
    // after the other.
    if (motion.IsRecording()) {
        if (Tandrel::ShowMessageBox(tr("Animation is currently being recorded. The recording will be stopped when "
                                       "turning into animation mode. Do you want to continue?"),
                Tandrel::MessageBoxYesNo)
            != Tandrel::MessageBoxYes)
            return;
        Tandrel::ToggleClothRecording(*scene, false);
    }
    if (scene->IsSimulating()) {
        if (Tandrel::ShowMessageBox(tr("Currently being simulated. Simulation will be stopped when turning into "
                                       "animation mode. Do you want to continue?"),
                Tandrel::MessageBoxYesNo)
            != Tandrel::MessageBoxYes)
            return;
        scene->SetSimulating(false);
    }
    // From here on nothing can return early, so the mode, the controller and the bars change
    // together.
    Tandrel::g_RunMode = 0;
    // The counterpart of SetEnabled(true) in the simulation switch.
    motion.SetEnabled(false);
    UpdateToolBar(); // as in the simulation switch
    motion.SetMotionEnabled(action_MotionStart->isChecked());

    m_ClothToolBar->hide();
    m_3DPatternToolBar->hide();
    m_AnimationSaveLoadToolBar->show();
    m_AnimationPlayToolBar->show();
    dockWidgetSelection->hide();
    dockWidgetProperty->hide();
    m_2DPane->hide();
    // Read back from the pane, just hidden, so the check becomes false. isHidden() reports the
    // pane's own state; isVisible() would also be false whenever the main window itself is not
    // shown.
    action_WindowPattern->setChecked(!m_2DPane->isHidden());
    // The editor is docked and shown before UpdateAnimationEditor fills it for the new mode.
    DockAnimationEditor();
    motion.RestartTimer();
    UpdateAnimationEditor();
    SetEditIn3DToolsEnabled(false);
}

// State flows one way here: from the library, the scene and the 2D editor into the actions. Both
// mode switches also call it directly, because they need fresh checks before the next tick.
// setChecked emits toggled but not triggered, so slots connected to triggered do not run from this
// mirroring; a slot on toggled would run whenever a value changes.
void TandrelKeldar::UpdateToolBar()
{
    using Tandrel::g_Library;
    const bool simulationMode = InSimulationMode();
    actionChange_to_Animation_Mode->setChecked(!simulationMode);
    actionChange_to_Simulation_Mode->setChecked(simulationMode);
    // The view widget may not exist yet; a null scene then reads as "not simulating".
    View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    // Checked while the simulation runs, unchecked while it stands still.
    action_SimStop->setChecked(scene != nullptr && scene->IsSimulating());

    const Tandrel::ClothController* cloth = g_Library.GetClothController();
    const Tandrel::MatShape* clothShape = cloth != nullptr ? cloth->GetRenderShape() : nullptr;
    // Unchecked when there is no garment or no render shape. The display options in the block
    // below behave differently: without a garment they keep their last check.
    action_ShowCloth->setChecked(clothShape != nullptr && clothShape->IsVisible());
    if (cloth != nullptr) {
        action_ShowClothSeamLine->setChecked(cloth->m_ShowSeamLines);
        action_ShowClothFixedPoint->setChecked(cloth->m_ShowFixedPoints);
        actionShow_Seam_Spring->setChecked(cloth->m_ShowSeamLineSprings);
        action_ShowContactPoint->setChecked(cloth->m_ShowContactPoints);
        actionShow_Line_Length->setChecked(cloth->m_ShowLineLength);
        action_3D_Show_Pattern_Name->setChecked(cloth->m_ShowPatternName);
        action_3D_Show_Memo->setChecked(cloth->m_ShowMemo);
    }

    Tandrel::AnimationController& motion = g_Library.GetMotion();
    const bool hasMotion = motion.HasMotion();
    // Without a motion the action is disabled but its check is not touched, since both mode
    // switches hand that check to SetMotionEnabled.
    action_MotionStart->setEnabled(hasMotion);
    if (hasMotion)
        action_MotionStart->setChecked(motion.IsAllMotionEnabled());
    const Tandrel::Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    action_AvatarHide->setChecked(skinRoot != nullptr && skinRoot->IsVisible());
    action_ShowPan->setChecked(g_Library.ArePansVisible());
    action_ShowArrangement->setChecked(g_Library.AreArrangementsShown());

    // Without a 2D editor the tool actions and the 2D display options keep the checks they had.
    if (const Tandrel::PatternEditor* editor = Get2DPatternEditor()) {
        action_SyncOption->setChecked(editor->IsAutoSync());
        const int tool = editor->GetMode();
        // Every row is set, not just the matching one, so the previous tool is unchecked in the
        // same pass. With tool 7, action_PatternEdit and actionEdit_Pattern_in_3D become checked
        // and the rest of the table unchecked.
        for (const ToolAction& entry : kToolActions) {
            (this->*entry.action2D)->setChecked(entry.code == tool);
            if (entry.action3D != nullptr)
                (this->*entry.action3D)->setChecked(entry.code == tool);
        }
        action_Show2DSeamLine->setChecked(editor->GetShow2DSeamLine());
        action_ShowPatternTexture->setChecked(
            (editor->GetDisplayFlags() & Tandrel::PatternEditor::DISPLAY_TEXTURE) != 0);
    }

    // The order of the two hints decides which one is seen: both write to the status bar, and a
    // later message replaces an earlier one. If both have news in the same tick, the waiting body
    // or size change wins.
    UpdateMotionHint(hasMotion);
    UpdateBodyOrSizeChangeHint();
    ForgetRemovedRecording();
    actionAnimation_Play->setChecked(motion.IsActive());
    action_RecordAnimation->setChecked(motion.IsRecording());
    actionRepeat->setChecked(motion.m_Loop);
    if (m_AnimationEditor != nullptr)
        m_AnimationEditor->FollowInstanceList();
}

// Builds the readable place of a command from the live menu titles, so that hints stay right after
// a change of language or shortcut. As an example, a menu titled "3D &Cloth" and an action
// "&Simulate" with the shortcut Space give "3D Cloth › Simulate (Space)". An empty menu list gives
// the action's text alone.
QString TandrelKeldar::CommandPath(std::initializer_list<const QMenu*> menus, const QAction* action)
{
    QString command;
    for (const QMenu* menu : menus)
        command += menu->title() + QStringLiteral(" \u203a ");
    command += action->text();
    // Takes out the mnemonic marks of titles and text. The shortcut is added afterwards, so a key
    // that is itself an ampersand survives.
    command.remove(QLatin1Char('&'));
    const QString key = action->shortcut().toString(QKeySequence::NativeText);
    // An action without a shortcut gets no empty brackets.
    if (!key.isEmpty())
        command += QStringLiteral(" (%1)").arg(key);
    return command;
}

// Built anew on each call. UpdateMotionHint compares the result with the message in the status bar
// to recognise its own text, so the wording must come from this one place.
QString TandrelKeldar::MotionWithClothHint() const
{
    return tr("%1 plays the motion with the cloth.").arg(CommandPath({menu_3DCloth}, action_SimStop));
}

// The text depends on the run mode, on the kind of change and on m_SavedPartway, so it can differ
// from one tick to the next during a single wait. UpdateBodyOrSizeChangeHint allows for that by
// remembering what it last showed.
QString TandrelKeldar::BodyOrSizeChangeWaitsHint() const
{
    const QString simulate = CommandPath({menu_3DCloth}, action_SimStop);
    const QString mode = CommandPath({}, actionChange_to_Simulation_Mode);
    const View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    QString waits;
    // The avatar wording is chosen only when the scene reports a body change of the garment.
    // Everything else, a missing scene included, gets the size wording.
    if (scene != nullptr && scene->IsBodyChangeOfGarment()) {
        // In animation mode the simulation command alone is not enough, so the text names the mode
        // switch first and the simulation second.
        waits = InSimulationMode()
            ? tr("The avatar change waits for the simulation: %1 goes on with it.").arg(simulate)
            : tr("The avatar change waits for the simulation: %1, then %2, goes on with it.").arg(mode, simulate);
    } else {
        waits = InSimulationMode()
            ? tr("The size change waits for the simulation: %1 goes on with it.").arg(simulate)
            : tr("The size change waits for the simulation: %1, then %2, goes on with it.").arg(mode, simulate);
    }
    // When a save caught a change halfway, what the file holds is told first, and how to go on
    // comes after it.
    return m_SavedPartway != 0 ? SavedPartwayText() + QLatin1Char(' ') + waits : waits;
}

// Turns the bits of m_SavedPartway into text, avatar first. Both bits give two sentences with a
// blank between them; no bit gives an empty string, so callers test m_SavedPartway before they
// show the result.
QString TandrelKeldar::SavedPartwayText() const
{
    QStringList parts;
    if ((m_SavedPartway & SceneChangeAvatar) != 0)
        parts << tr("Saved before the avatar change arrived: the file holds the garment as it lies on the body so "
                    "far, not yet on the new avatar, and the avatar change is not saved.");
    if ((m_SavedPartway & SceneChangeSize) != 0)
        parts << tr("Saved with the size the body has reached so far: the size change has not arrived and is not "
                    "saved.");
    return parts.join(QLatin1Char(' '));
}

// To be called after a save that wrote a change only in part, with the SceneChange bits of those
// changes.
void TandrelKeldar::ShowSavedPartway(int changes)
{
    // Bits are added, never replaced: a second save during the same wait must not forget what the
    // first one left out. UpdateBodyOrSizeChangeHint removes a bit once its change has arrived.
    m_SavedPartway |= changes;
    const View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    // Records that a waiting text stands in the status bar. Without it, UpdateBodyOrSizeChangeHint
    // would return early after the wait and leave the text standing.
    m_BodyOrSizeChangeHintShown = scene != nullptr && scene->IsBodyOrSizeChangeWaiting();
    statusBar()->showMessage(m_BodyOrSizeChangeHintShown ? BodyOrSizeChangeWaitsHint() : SavedPartwayText());
}

// Works in two steps: it first drops the saved-partway bits whose change has arrived, then shows,
// renews or removes the waiting text. The bits come first because the waiting text is built from
// them.
void TandrelKeldar::UpdateBodyOrSizeChangeHint()
{
    // A change a save wrote part of has arrived: the text no longer holds
    // for it.
    const Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    // Collects what has finished. With both bits set and only the size morph ended, this becomes
    // SceneChangeSize, and the avatar bit and its sentence remain.
    int arrived = 0;
    if ((m_SavedPartway & SceneChangeSize) != 0 && !avatar.IsSizeMorphActive())
        arrived |= SceneChangeSize;
    if ((m_SavedPartway & SceneChangeAvatar) != 0 && !avatar.IsBodyChangeActive())
        arrived |= SceneChangeAvatar;
    if (arrived != 0) {
        // Must be asked before the bits are cleared: SavedPartwayText is built from them, and
        // afterwards it would no longer equal the message on show. A message from elsewhere does
        // not match and is left alone.
        const bool shown = statusBar()->currentMessage() == SavedPartwayText();
        m_SavedPartway &= ~arrived;
        if (shown && m_SavedPartway != 0)
            statusBar()->showMessage(SavedPartwayText());
        else if (shown)
            statusBar()->clearMessage();
    }
    const View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    // True only while the scene reports a wait; without a scene there is none.
    const bool waiting = scene != nullptr && scene->IsBodyOrSizeChangeWaiting();
    // Most ticks neither wait nor end a wait: they make no text.
    if (!waiting && !m_BodyOrSizeChangeHintShown)
        return;
    const QString hint = BodyOrSizeChangeWaitsHint();
    // Sets the message only if it differs, so a steady wait does not write it again each tick.
    // Another message that took the status bar meanwhile is replaced by the hint on the next tick.
    if (waiting && statusBar()->currentMessage() != hint) {
        statusBar()->showMessage(hint);
        // Kept for the end of the wait. If the mode or the saved bits change in the same tick in
        // which the wait ends, the new text no longer equals the one on show, and only this copy
        // can identify it.
        m_BodyOrSizeChangeHint = hint;
    } else if (!waiting
        && (statusBar()->currentMessage() == hint || statusBar()->currentMessage() == m_BodyOrSizeChangeHint)) {
        // The body changes on; the file still holds what it had reached.
        if (m_SavedPartway != 0)
            statusBar()->showMessage(SavedPartwayText());
        else
            statusBar()->clearMessage();
    }
    // Stored last, as the early return above needs the value of the previous tick.
    m_BodyOrSizeChangeHintShown = waiting;
}

// Handles two separate things: a status message when the list of motions has changed, and the tool
// tip of the motion button when the situation has changed. hasMotion comes from the caller, so
// that button and hint rest on the same answer.
void TandrelKeldar::UpdateMotionHint(bool hasMotion)
{
    const Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    // The case the hint is for: simulation mode with a motion loaded, but the simulation not
    // running.
    const bool stillMotion = InSimulationMode() && hasMotion && scene != nullptr && !scene->IsSimulating();
    // The list is walked only when its revision number has moved; on other ticks the comparison is
    // all the work.
    if (motion.GetInstanceListRevision() != m_MotionListRevision) {
        m_MotionListRevision = motion.GetInstanceListRevision();
        std::vector<const Tandrel::Animation*> motions;
        for (size_t i = 0; i < motion.GetInstanceCount(); ++i) {
            // May be null. dynamic_cast turns null into null, so such an instance is left out
            // along with animations that do not move an articulated body, a recorded garment for
            // example.
            const Tandrel::Animation* animation = motion.GetInstance(i).m_Animation;
            if (dynamic_cast<const Tandrel::ArticulatedBodyAnimation*>(animation) != nullptr)
                motions.push_back(animation);
        }
        // A recording or a removed motion leaves the motions told about.
        const bool arrived = !motions.empty() && motions != m_ToldMotions;
        // Stored whether or not a message is shown. A motion that arrives in animation mode
        // therefore counts as told and brings no message later; the tool tip still appears after
        // the switch to simulation mode. The pointers are only compared here, not followed.
        m_ToldMotions = std::move(motions);
        if (arrived && stillMotion)
            statusBar()->showMessage(MotionWithClothHint());
    }
    if (stillMotion == m_MotionHintOnButton)
        return;
    // Remembers which tool tip is set, so the work below is done once per change and not once per
    // tick.
    m_MotionHintOnButton = stillMotion;
    const QString hint = MotionWithClothHint();
    // An empty tool tip makes QAction fall back to its own text.
    action_MotionStart->setToolTip(stillMotion ? hint : QString());
    // The message is taken back only in animation mode, and only if it is still this hint. When
    // the simulation starts it stays until something else replaces it.
    if (!stillMotion && !InSimulationMode() && statusBar()->currentMessage() == hint)
        statusBar()->clearMessage();
}

// Checks the action of one tool and unchecks nothing. The next UpdateToolBar sets the whole of
// kToolActions from the editor's mode, so the check lasts only if the editor is in that mode too.
// A code outside the small table is ignored.
void TandrelKeldar::CheckToolAction(int toolCode)
{
    for (const ToolAction& entry : kCheckedFromOutside) {
        if (entry.code == toolCode) {
            (this->*entry.action2D)->setChecked(true);
            return;
        }
    }
}

// The signal carries only the new orientation and not its bar. So every bar that now lies that way
// gets its sheet again, while bars lying the other way keep theirs. After one bar turns vertical,
// all vertical bars are set with sheet 1 and the horizontal ones are skipped.
void TandrelKeldar::OnToolBarOrientationChanged(Qt::Orientation orientation)
{
    // In the order the sheets are applied.
    static const ToolBarSheet kToolBarSheets[] = {
        {&TandrelKeldar::m_ClothToolBar, kHandleSheets},
        {&TandrelKeldar::m_AnimationSaveLoadToolBar, kHandleSheets},
        {&TandrelKeldar::m_AnimationPlayToolBar, kHandleSheets},
        {&TandrelKeldar::m_AvatarToolBar, kHandleSheets},
        {&TandrelKeldar::m_ModeChangeToolBar, kModeChangeSheets},
        {&TandrelKeldar::m_3DPatternToolBar, kSeparatorSheets},
        {&TandrelKeldar::m_2DPatternToolBar, kSeparatorSheets},
        {&TandrelKeldar::m_SeamToolBar, kSeparatorSheets},
        {&TandrelKeldar::m_TextureToolBar, kSeparatorSheets},
        {&TandrelKeldar::m_EditIn3DToolBar, kSeparatorSheets},
    };
    const int sheet = orientation == Qt::Horizontal ? 0 : 1;
    for (const ToolBarSheet& entry : kToolBarSheets) {
        QToolBar* bar = this->*entry.bar;
        if (bar->orientation() == orientation)
            bar->setStyleSheet(QLatin1String(entry.sheets[sheet]));
    }
}

// Gives the speed button the pictures of the chosen action; the speed itself is not set here.
void TandrelKeldar::OnSpeedIconChanged(QAction* action)
{
    for (const SpeedIcon& entry : kSpeedIcons) {
        if (this->*entry.action != action)
            continue;
        // A fresh icon for each change: adding files to the old one would mix the pictures of two
        // speeds.
        QIcon icon;
        icon.addFile(QLatin1String(entry.normal), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(QLatin1String(entry.active), QSize(), QIcon::Active, QIcon::Off);
        m_SpeedButton->setIcon(icon);
        return;
    }
    // Reached only by an action that has no row in kSpeedIcons.
    Tandrel::CheckUnexpectedError(false, "tandrelkeldar", 2775);
}

// The mode is recognised by its translated text, so the entry in the combo box must carry the same
// translation as the string here. Any other text means real time.
void TandrelKeldar::OnChangeAnimationPlayMode(const QString& text)
{
    Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    if (text == tr("Frame Stepping")) {
        motion.m_RealTime = false;
        return;
    }
    motion.m_RealTime = true;
    // Real time measures from the timer, so it is started afresh when this mode is chosen; frame
    // stepping leaves the timer alone.
    motion.RestartTimer();
}

// Makes the pane follow the action's check, so a caller sets the check first. Hiding stops after
// the pane and leaves the tool bars as they are.
void TandrelKeldar::OnShow2DWindow()
{
    const bool show = action_WindowPattern->isChecked();
    m_2DPane->setVisible(show);
    if (!show)
        return;
    // The pane switch leaves all but one of these hidden and disabled;
    // opening the pattern window makes them usable again.
    for (QAction* action : m_2DPatternToolBar->actions()) {
        action->setVisible(true);
        action->setEnabled(true);
    }
    for (QAction* action : {action_ToolBarPatternDesign, action_ToolBarSeam, action_ToolBarTexture})
        action->setChecked(true);
}

// The 3D counterpart of OnShow2DWindow. Opening the pane also checks the tool-bar actions that
// belong to the current mode; closing it changes none of them.
void TandrelKeldar::OnShow3DWindow()
{
    const bool show = action_WindowCloth->isChecked();
    m_3DPane->setVisible(show);
    if (!show)
        return;
    // The simulation bars and the animation bars exclude each other, so only one pair is checked
    // here.
    if (Tandrel::g_RunMode != 0) {
        action_ToolBarSimulation->setChecked(true);
        action_ToolBar3DPattern->setChecked(true);
    } else {
        action_AnimationPlay->setChecked(true);
        action_SaveLoad->setChecked(true);
    }
    action_ToolBarAvatar->setChecked(true);
    // A disabled mode action keeps its check.
    if (action_ModeChange->isEnabled())
        action_ModeChange->setChecked(true);
}

// Leaves exactly one of the two panes on show. It decides by the 2D pane alone: with both open,
// the first call keeps the 3D pane, and the next one goes to the 2D pane.
void TandrelKeldar::OnSwichingWindow()
{
    if (!m_2DPane->isHidden()) {
        m_2DPane->hide();
        m_3DPane->show();
        for (QToolBar* bar :
            {m_3DPatternToolBar, m_AvatarToolBar, m_ClothToolBar, m_ModeChangeToolBar, m_EditIn3DToolBar})
            bar->show();
        return;
    }
    m_3DPane->hide();
    m_2DPane->show();
    m_2DPatternToolBar->show();
    for (QAction* action : m_2DPatternToolBar->actions()) {
        // The action is found by its object name, so renaming it in the form would leave this bar
        // without a usable tool. Separators and other actions do not match and are hidden;
        // OnShow2DWindow brings them back.
        const bool usable = action->objectName() == QLatin1String("action_TransformShape");
        action->setVisible(usable);
        action->setEnabled(usable);
    }
    m_SeamToolBar->show();
    m_TextureToolBar->show();
}

// Used by the switch to animation mode and by ShowAnimationEdit. Each call puts the editor back at
// the bottom, even if it had been moved elsewhere.
void TandrelKeldar::DockAnimationEditor()
{
    addDockWidget(Qt::BottomDockWidgetArea, m_AnimationEditor);
    m_AnimationEditor->show();
    m_AnimationEditor->setEnabled(true);
}

// Opening goes through the same docking as the mode switch, so the editor looks the same whichever
// way it was opened.
void TandrelKeldar::ShowAnimationEdit(bool show)
{
    if (show)
        DockAnimationEditor();
    else
        m_AnimationEditor->close();
}
