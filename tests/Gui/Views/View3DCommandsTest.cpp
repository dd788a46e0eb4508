/*
 * Drives the slots of View3D as menu and toolbar actions would, then reads the outcome from the
 * shared state they change: g_Library, the pattern editor with its undo list, the cloth
 * controller, the camera and a few globals. The View3DCommands fixture dresses a sample garment in
 * a test window, and its Run helper sets an action's check state before calling the slot directly,
 * because many slots read that state to decide what to do. Slots that act on a pattern also need a
 * selection, and some need it copied into the 3D pick first. Message boxes are answered by a
 * headless backend, so a test sets the answer before the slot that asks. One test at the main
 * window uses real triggers instead, to cover the connections themselves.
 */
#include "Views/View3D.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"
#include "Common/ErrorReport.h"
#include "Common/HeadlessMessageBackend.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Undo/Seams/UnReActivatePatternAndSeamLine.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "Shell/ProgramServices.h"
#include "Support/Screenshots.h"
#include "Support/TestEnvironment.h"
#include "MainWindow/BuiltWindow.h"
#include "Avatar/AvatarFixture.h"
#include "Views/DressedScene.h"
#include "Views/View2D.h"
#include "Views/ViewWindow.h"

#include "GuiBase/RunModeScope.h"

#include <QAction>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using Tandrel::g_Library;
using DisplayState = Tandrel::ClothControllerDisplayState;
using Slot = void (View3D::*)();
using TandrelTest::BuiltWindow;
using TandrelTest::ViewWindow;

namespace {

// The dressed sample skirt in a shown window whose actions the slots read;
// an action is made (checkable, unchecked, enabled) when a test first
// names it.
class View3DCommands : public TandrelTest::ViewWindowTest {
protected:
    // The base class comes first because DressedScene is built on m_Window. Messages are cleared
    // last, so a box raised while the cloth was built does not count in a test that expects an
    // empty or exact list.
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        m_Dressed = std::make_unique<TandrelTest::DressedScene>(m_Window);
        ASSERT_TRUE(m_Dressed->BuildCloth());
        TandrelTest::MessageBoxes().Clear();
    }
    // The message answer and the thread colour live outside the fixture and would carry over into
    // the next test, so they are put back here. The dressed scene goes before the base class tears
    // down, as it was built on the window.
    void TearDown() override
    {
        TandrelTest::MessageBoxes().SetAnswer(Tandrel::HeadlessMessageBackend::kAnswerClosed);
        TandrelTest::MessageBoxes().Clear();
        Tandrel::g_SewingThreadColour = 0;
        m_Dressed.reset();
        ViewWindowTest::TearDown();
    }

    View3D& Scene() { return *m_Window.Scene3D(); }
    Tandrel::PatternEditor& Editor() { return *m_Window.Scene2D()->GetPatternEditor(); }
    // Looks the controller up again at each call, so after a slot has built a new cloth this
    // returns the new one. It dereferences without a check, which is why tests assert the pointer
    // first where a slot may have replaced it.
    Tandrel::ClothController& Cloth() { return *g_Library.GetClothController(); }
    Tandrel::SampleGarment& Garment() { return m_Dressed->Garment(); }

    // Finds or makes the action as a direct child of the window, so a second call with the same
    // name returns the same object with its check and enabled state intact. The window is the
    // parent and deletes it.
    QAction* Action(const char* name)
    {
        const QString objectName = QString::fromLatin1(name);
        auto* action = m_Window.findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
        if (!action) {
            action = new QAction(&m_Window);
            action->setObjectName(objectName);
            action->setCheckable(true);
        }
        return action;
    }
    void Check(const char* name, bool checked) { Action(name)->setChecked(checked); }
    // Checks the action, then runs the slot as its trigger would.
    void Run(const char* name, Slot slot, bool checked = true)
    {
        // setChecked does not emit triggered, so the slot has to be called by hand afterwards. The
        // order matters: the slot reads the check state while it runs.
        Check(name, checked);
        (Scene().*slot)();
    }
    // Gives -1 when the cloth has no render shape. Ids are compared instead of pointers because a
    // released shape's address can be reused, while its id can still be looked up to show that the
    // shape is gone.
    int RenderShapeId() { return Cloth().GetRenderShape() ? Cloth().GetRenderShape()->GetId() : -1; }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test. Tests that expect g_RunMode to be unchanged compare it with this 1.
    TandrelTest::RunModeScope m_RunMode {1};
    std::unique_ptr<TandrelTest::DressedScene> m_Dressed;
};

using TandrelTest::RunModeScope;

// Compares component by component, not by distance, and the limit itself passes. With a tolerance
// of 0.5, a difference of (0.4, 0.4, 0.4) is near although its length is about 0.69. A NaN
// component fails, since its comparison is false.
bool Near(const vec3& a, const vec3& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Used in failure messages. std::to_string prints six decimals, enough to show a miss against the
// 1e-4 tolerance used for directions.
std::string Text(const vec3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

} // namespace

TEST_F(View3DCommands, ActionsTriggeredOffChangeNothing)
{
    const int cloth = Cloth().GetId();
    const int shape = RenderShapeId();
    // OnClothTexture has no row, because the loop expects the cloth to stay in texture mode and
    // that slot would leave the same result.
    const struct {
        const char* action;
        Slot slot;
    } displayModes[] = {
        {"action_ClothThick", &View3D::OnClothThick},
        {"action_ClothFill", &View3D::OnClothFill},
        {"action_ClothWireFrame", &View3D::OnClothWireframe},
        {"action_ClothPressure", &View3D::OnClothPressure},
        {"actionStrain_Map", &View3D::OnStrainMap},
    };
    // A checked OnClothPressure sets this to 1, so starting from 0 exposes a slot that runs in
    // spite of its unchecked action.
    g_Library.SetStressDisplayMode(0);
    for (const auto& row : displayModes) {
        Run(row.action, row.slot, false);
        EXPECT_EQ(Cloth().GetId(), cloth) << row.action;
        EXPECT_EQ(RenderShapeId(), shape) << row.action;
        EXPECT_EQ(Cloth().m_DisplayMode, DisplayState::DisplayTexture) << row.action;
        EXPECT_EQ(g_Library.GetStressDisplayMode(), 0) << row.action;
    }

    // Unchecking an avatar style keeps the avatar's style.
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    // Solid differs from both fill and wireframe, so either slot taking effect would show. The
    // checked wireframe run further down proves that the same slot does work once its action is
    // on.
    avatar.SetDisplayMode(Tandrel::Avatar::DisplaySolid);
    Run("action_AvatarFill", &View3D::OnAvatarFill, false);
    Run("action_AvatarWireFrame", &View3D::OnAvatarWireframe, false);
    EXPECT_EQ(avatar.GetDisplayMode(), Tandrel::Avatar::DisplaySolid);
    Run("action_AvatarWireFrame", &View3D::OnAvatarWireframe);
    EXPECT_EQ(avatar.GetDisplayMode(), Tandrel::Avatar::DisplayWireframe);

    // A 3D tool needs its action checked and enabled.
    const int tool = Editor().GetMode();
    Run("actionEdit_Pattern_in_3D", &View3D::OnEditPatternIn3D, false);
    // Run changes the check state but not the enabled state, so this action reaches its slot
    // checked yet disabled. The tools before and after it are enabled but unchecked, which covers
    // both reasons to refuse.
    Action("actionEdit_Seam_Lines_in_3D")->setEnabled(false);
    Run("actionEdit_Seam_Lines_in_3D", &View3D::OnEditSeamLinesIn3D);
    Run("action_transformPattern_3D", &View3D::OnTransformPatternIn3D, false);
    EXPECT_EQ(Editor().GetMode(), tool);
    EXPECT_EQ(Tandrel::g_RunMode, 1);
    // A refused tool is also silent: it raises no message box.
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}

// The steps build on each other, as each one starts from the render shape the previous one left.
// Texture, fill and wireframe share one thin shape, thick replaces it, and the two maps share
// another.
TEST_F(View3DCommands, TextureToFillKeepsTheThinShapeAndTextureToThickSynchronisesAndRebuildsIt)
{
    // A record the cloth has not been synchronised with.
    Editor().PushUndo(new Tandrel::UnReSelection(&Editor(), {}, {}));
    // The rest depends on the synchronised index lagging behind the current one. If they were
    // equal here, the later check that thick brings them together would prove nothing.
    ASSERT_NE(Editor().GetSyncUndoIndex(), Editor().GetCurrentUndoIndex());
    const int thinShape = RenderShapeId();

    Run("action_ClothFill", &View3D::OnClothFill);
    EXPECT_EQ(RenderShapeId(), thinShape);
    EXPECT_EQ(Cloth().m_DisplayMode, DisplayState::DisplayFill);
    Run("action_ClothWireFrame", &View3D::OnClothWireframe);
    EXPECT_EQ(RenderShapeId(), thinShape);
    EXPECT_EQ(Cloth().m_DisplayMode, DisplayState::DisplayWireframe);
    Run("action_ClothTexture", &View3D::OnClothTexture);
    EXPECT_EQ(RenderShapeId(), thinShape);
    EXPECT_NE(Editor().GetSyncUndoIndex(), Editor().GetCurrentUndoIndex()) << "only thick synchronises";

    Run("action_ClothThick", &View3D::OnClothThick);
    EXPECT_EQ(Editor().GetSyncUndoIndex(), Editor().GetCurrentUndoIndex());
    EXPECT_EQ(Cloth().m_DisplayMode, DisplayState::DisplayThick);
    const int thickShape = RenderShapeId();
    // RenderShapeId returns -1 for a missing shape, which would also differ from thinShape, so the
    // comparison below needs a real id.
    ASSERT_GE(thickShape, 0);
    EXPECT_NE(thickShape, thinShape);
    // The old shape is released, the new one hangs under the scene's root.
    EXPECT_EQ(Tandrel::Element::FindElement(thinShape), nullptr);
    EXPECT_EQ(Cloth().GetRenderShape()->GetParent(), Scene().GetRoot());

    // Thick to a map: a thin shape again, and the legend's kind.
    Run("action_ClothPressure", &View3D::OnClothPressure);
    EXPECT_NE(RenderShapeId(), thickShape);
    EXPECT_EQ(Cloth().m_DisplayMode, DisplayState::DisplayStressMap);
    // The stress display mode is 1 for the pressure map and 0 for the strain map. Running pressure
    // first makes the 0 checked at the end a real change and not a leftover from the start.
    EXPECT_EQ(g_Library.GetStressDisplayMode(), 1);
    const int mapShape = RenderShapeId();
    Run("actionStrain_Map", &View3D::OnStrainMap);
    EXPECT_EQ(RenderShapeId(), mapShape);
    EXPECT_EQ(Cloth().m_DisplayMode, DisplayState::DisplayStrainMap);
    EXPECT_EQ(g_Library.GetStressDisplayMode(), 0);
}

TEST_F(View3DCommands, CameraPresetsWithoutAvatarCentreOnTheOrigin)
{
    // The diagonal preset keeps the distance of 3000 from the vertical axis: 3000 * sqrt(0.5) is
    // about 2121.3, so the eye is at (-2121.3, 920, 2121.3). Likewise s is about 0.7071, which
    // makes (s, 0, -s) a direction of length 1.
    const float d = 3000.0f * std::sqrt(0.5f);
    const float s = std::sqrt(0.5f);
    const struct {
        const char* name;
        Slot slot;
        vec3 eye;
        vec3 viewDirection;
    } presets[] = {
        {"front", &View3D::OnCamFront, vec3(0, 920, 3000), vec3(0, 0, -1)},
        {"back", &View3D::OnCamBack, vec3(0, 920, -3000), vec3(0, 0, 1)},
        {"left", &View3D::OnCamLeft, vec3(3000, 920, 0), vec3(-1, 0, 0)},
        {"right", &View3D::OnCamRight, vec3(-3000, 920, 0), vec3(1, 0, 0)},
        {"top", &View3D::OnCamTop, vec3(0, 3500, 0), vec3(0, -1, 0)},
        {"bottom", &View3D::OnCamBottom, vec3(0, -1500, 0), vec3(0, 1, 0)},
        {"front right", &View3D::OnCamFrontRight, vec3(-d, 920, d), vec3(s, 0, -s)},
    };
    // With a skin root the views would centre on the avatar's root joint, and the expected
    // positions in the table would not apply.
    ASSERT_EQ(g_Library.GetAvatar().GetSkinRoot(), nullptr);
    Tandrel::Camera& camera = *Scene().GetCamera();
    for (const auto& preset : presets) {
        // From somewhere else each time.
        camera.SetEyePosition(vec3(123, 456, 789));
        // The rotation is disturbed as well as the position, so a preset that set just one of them
        // could not pass on what the previous preset left behind.
        camera.SetRotation(vec3(0, 0, 1), 0.5f);
        (Scene().*preset.slot)();
        // The eye may be off by 0.5 in scene units because its coordinates run into the thousands,
        // while the view direction is a unit vector and needs the much tighter 1e-4.
        EXPECT_TRUE(Near(camera.GetEyePosition(), preset.eye, 0.5f))
            << preset.name << " eye " << Text(camera.GetEyePosition());
        EXPECT_TRUE(Near(camera.GetViewDirection(), preset.viewDirection, 1e-4f))
            << preset.name << " looks along " << Text(camera.GetViewDirection());
    }
}

TEST_F(View3DCommands, NoToTheDrapeQuestionChangesNothing)
{
    const int cloth = Cloth().GetId();
    // A copy, not a reference, so the comparison below is against the positions from before the
    // questions.
    const std::vector<vec3> positions = Cloth().m_Positions;
    const std::size_t undoCount = Editor().GetUndoCount();
    // Accepting the drape question stops the simulation, so it has to be running here for a
    // refusal to be told apart from an acceptance.
    Scene().SetSimulating(true);
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);

    Scene().OnDrapePattern();
    Scene().OnInitializeToArrange();
    // An assert, because the lines below index the first two messages. Their order follows the two
    // calls: drape, then initialise.
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 2u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text,
        QStringLiteral("All patterns will be rearranged around the body. Do you want to proceed?"));
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[1].text,
        QStringLiteral("Pattern arrangement will be reset to initial state. Do you want to proceed?"));
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].type, Tandrel::MessageBoxYesNo);
    EXPECT_EQ(Cloth().GetId(), cloth);
    EXPECT_EQ(Cloth().m_Positions, positions);
    EXPECT_TRUE(Scene().IsSimulating());
    EXPECT_EQ(Editor().GetUndoCount(), undoCount);

    // A box closed without an answer counts as No.
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::HeadlessMessageBackend::kAnswerClosed);
    Scene().OnDrapePattern();
    EXPECT_EQ(Cloth().GetId(), cloth);
}

TEST_F(View3DCommands, YesToTheDrapeQuestionBuildsANewClothToDrapeAgain)
{
    Scene().SetSimulating(true);
    // Taken before the slot runs, since the old controller may not be there to ask afterwards.
    const int cloth = Cloth().GetId();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    Scene().OnDrapePattern();
    // Cloth() dereferences the library's pointer, so the test must stop here if the slot left
    // none.
    ASSERT_NE(g_Library.GetClothController(), nullptr);
    EXPECT_NE(Cloth().GetId(), cloth);
    EXPECT_FALSE(Scene().IsSimulating());
    EXPECT_FALSE(Scene().IsDraping());
    for (const Tandrel::Pattern* pattern : Cloth().GetPatternList())
        EXPECT_FALSE(pattern->IsDraped());
}

TEST_F(View3DCommands, FreezingWithSeamLinesDeactivatesTheSeamsInOneUndoRecord)
{
    Tandrel::Pattern& front = Garment().GetFront();
    front.Select();
    // Freezing acts on the picked object, not directly on the selection. This call derives the
    // pick from the selected pattern, and a picked id of 0 would make the slot do nothing.
    Scene().SyncPickedObject();
    ASSERT_NE(Scene().GetPickedId(), 0);
    const std::size_t undoCount = Editor().GetUndoCount();

    Scene().OnFreezePatternwithSeamLine();
    EXPECT_TRUE(front.IsFrozen());
    EXPECT_FALSE(front.IsSimulationActive());
    EXPECT_FALSE(Garment().GetBack().IsFrozen());
    EXPECT_FALSE(Garment().GetSideSeam(0).IsActive());
    EXPECT_FALSE(Garment().GetSideSeam(1).IsActive());
    // Undo records are indexed from 0, so the count from before the slot is also the index of the
    // record it adds: with 3 records before, the new one is number 3. The assert guards that
    // lookup.
    ASSERT_EQ(Editor().GetUndoCount(), undoCount + 1);
    auto* record = dynamic_cast<Tandrel::UnReActivatePatternAndSeamLine*>(Editor().GetUndoRecord(undoCount));
    ASSERT_NE(record, nullptr);
    // One pattern but two pairs: the back shares both side seams with the front, so the seams go
    // inactive while the back itself stays unfrozen.
    EXPECT_EQ(record->GetPatterns().Size(), 1u);
    EXPECT_EQ(record->GetPairs().Size(), 2u);
    // The solver's seam springs follow the pairs.
    ASSERT_NE(g_Library.GetClothController(), nullptr);
    for (int side = 0; side < 2; ++side) {
        for (const std::int32_t spring : Garment().GetSideSeam(side).GetSeamSpringIndices()) {
            // An index may be negative or past the end of the spring list, and such entries are
            // skipped. The sign is tested before the cast, as -1 would turn into a huge unsigned
            // value.
            if (spring >= 0 && static_cast<std::size_t>(spring) < Cloth().m_Springs.size()) {
                EXPECT_FALSE(Cloth().m_Springs[static_cast<std::size_t>(spring)].m_Active);
            }
        }
    }

    // One undo brings patterns and seams back together.
    Editor().Undo();
    EXPECT_FALSE(front.IsFrozen());
    EXPECT_TRUE(front.IsSimulationActive());
    EXPECT_TRUE(Garment().GetSideSeam(0).IsActive());
    EXPECT_TRUE(Garment().GetSideSeam(1).IsActive());
}

// The slots toggle from the pattern's present state, so calling one twice returns to the start.
// Each toggle adds one undo record, which takes the count from +1 to +2 and then to +4 after the
// two seam line calls.
TEST_F(View3DCommands, FreezingOnlyThePatternKeepsItsSeamsAndANoChangeRecordsNothing)
{
    Tandrel::Pattern& front = Garment().GetFront();
    front.Select();
    Scene().SyncPickedObject();
    const std::size_t undoCount = Editor().GetUndoCount();
    Scene().OnFreezePattern();
    EXPECT_TRUE(front.IsFrozen());
    EXPECT_TRUE(Garment().GetSideSeam(0).IsActive());
    EXPECT_EQ(Editor().GetUndoCount(), undoCount + 1);
    // Unfreezing the frozen pick.
    Scene().OnFreezePattern();
    EXPECT_FALSE(front.IsFrozen());
    EXPECT_TRUE(front.IsSimulationActive());
    EXPECT_EQ(Editor().GetUndoCount(), undoCount + 2);

    // Deactivating with seams, then activating with seams.
    Scene().OnActivatePatternWithSeamLine();
    EXPECT_FALSE(front.IsSimulationActive());
    EXPECT_FALSE(Garment().GetSideSeam(1).IsActive());
    Scene().OnActivatePatternWithSeamLine();
    EXPECT_TRUE(front.IsSimulationActive());
    EXPECT_TRUE(Garment().GetSideSeam(1).IsActive());
    EXPECT_EQ(Editor().GetUndoCount(), undoCount + 4);

    // Without a picked cloth piece nothing happens.
    Scene().ResetDragState();
    // Confirms that the pick is gone, so the unchanged undo count below comes from the empty pick.
    ASSERT_EQ(Scene().GetPickedId(), 0);
    Scene().OnFreezePatternwithSeamLine();
    EXPECT_FALSE(front.IsFrozen());
    EXPECT_EQ(Editor().GetUndoCount(), undoCount + 4);
}

TEST_F(View3DCommands, SwitchesFollowTheirActions)
{
    // Fetched once and copied into the lambdas, which is valid only while no slot in the table
    // replaces the cloth controller. A slot that rebuilds the cloth must not be added as a row
    // without changing this.
    Tandrel::ClothController* cloth = &Cloth();
    // The third member reads back the state the slot should have set, phrased so that true matches
    // a checked action. The orthographic row therefore negates IsPerspective.
    const struct {
        const char* action;
        Slot slot;
        std::function<bool()> state;
    } rows[] = {
        {"action_ShowShadow", &View3D::OnShowShadow, [&] { return Scene().IsShowShadow(); }},
        {"actionRender_in_3D_Stereo", &View3D::OnRenderStereo, [&] { return Scene().IsStereo(); }},
        {"actionDouble_Sided_Rendering", &View3D::OnDoubleSidedRendering,
            [&] { return Scene().IsDoubleSidedLighting(); }},
        {"actionShow_Background_Texture", &View3D::OnShowBackgroundTexture,
            [&] { return Scene().IsShowBackgroundTexture(); }},
        {"actionShow_3D_Cloth_Window_Size", &View3D::OnShowWindowSize, [&] { return Scene().IsShowFrameLabels(); }},
        {"actionTo_Orthographic", &View3D::OnToOrthogrphic, [&] { return !Scene().IsPerspective(); }},
        {"actionShow_Light", &View3D::OnShowLight, [&] { return Scene().IsShowLight(); }},
        {"action_ShowPan", &View3D::OnShowPan, [] { return g_Library.ArePansVisible(); }},
        {"action_ShowArrangement", &View3D::OnShowArrangement, [] { return g_Library.AreArrangementsShown(); }},
        {"action_ShowCloth", &View3D::OnClothHide, [=] { return cloth->GetRenderShape()->IsVisible(); }},
        {"action_ShowClothSeamLine", &View3D::OnClothSeamline, [=] { return cloth->m_ShowSeamLines; }},
        {"action_ShowContactPoint", &View3D::OnShowContactPoint, [=] { return cloth->m_ShowContactPoints; }},
        {"actionShow_Seam_Spring", &View3D::OnShowSeamlineSpring, [=] { return cloth->m_ShowSeamLineSprings; }},
        {"action_ShowClothFixedPoint", &View3D::OnClothFixedpoint, [=] { return cloth->m_ShowFixedPoints; }},
        {"actionShow_Line_Length", &View3D::OnShowLineLength, [=] { return cloth->m_ShowLineLength; }},
        {"action_3D_Show_Memo", &View3D::OnShowMemo, [=] { return cloth->m_ShowMemo; }},
        {"action_3D_Show_Pattern_Name", &View3D::OnShowPatternName, [=] { return cloth->m_ShowPatternName; }},
        {"actionActivate_Wind", &View3D::OnActivateWind,
            [] { return g_Library.GetWindController()->Tandrel::WindProperties::m_Active; }},
        {"actionShow_Wind", &View3D::OnShowWind, [] { return g_Library.GetWindController()->IsVisible(); }},
    };
    // The wind rows dereference this pointer, but not until their lambdas are called in the loop,
    // so checking it here is early enough.
    ASSERT_NE(g_Library.GetWindController(), nullptr);
    g_Library.AddArrangement(new Tandrel::Arrangement());
    for (const auto& row : rows) {
        // On, off, on forces a change in both directions whatever the starting state. With on and
        // off alone, a switch that began on would never be seen turning on.
        for (const bool on : {true, false, true}) {
            Run(row.action, row.slot, on);
            EXPECT_EQ(row.state(), on) << row.action;
        }
    }
    // The loop leaves its switches on, so these three are turned off again before the test goes
    // on.
    Run("actionShow_3D_Cloth_Window_Size", &View3D::OnShowWindowSize, false);
    Run("actionRender_in_3D_Stereo", &View3D::OnRenderStereo, false);
    Run("actionTo_Orthographic", &View3D::OnToOrthogrphic, false);

    // The gizmo's axes.
    const std::pair<Slot, int> gizmoModes[] = {{&View3D::OnSetWorldGizmoMode, Tandrel::GizmoWorld},
        {&View3D::OnSetLocalGizmoMode, Tandrel::GizmoLocal}, {&View3D::OnSetScreenGizmoMode, Tandrel::GizmoScreen},
        {&View3D::OnSetScaleGizmoMode, Tandrel::GizmoScale}};
    for (const auto& [slot, mode] : gizmoModes) {
        (Scene().*slot)();
        EXPECT_EQ(Scene().GetGizmoMode(), mode);
    }

    // The sewing-thread colour waits for the next repaint.
    const int repaints = Scene().GetRepaintRequests();
    Scene().OnSewingThreadSeamLineColor();
    EXPECT_EQ(Tandrel::g_SewingThreadColour, 1);
    Scene().OnSewingThreadRedColor();
    EXPECT_EQ(Tandrel::g_SewingThreadColour, 0);
    EXPECT_EQ(Scene().GetRepaintRequests(), repaints);
}

TEST_F(View3DCommands, WindCommandsWithoutAWindControllerDoNothing)
{
    Tandrel::WindController* wind = g_Library.GetWindController();
    ASSERT_NE(wind, nullptr);
    // Hidden first, so that a slot reaching this controller would leave a visible trace.
    wind->SetVisible(false);
    // The local pointer keeps the controller reachable while the library has none. It goes back
    // before the expectations, which then read the same object the slots could not find.
    g_Library.SetWindController(nullptr);
    Run("actionShow_Wind", &View3D::OnShowWind);
    Run("actionActivate_Wind", &View3D::OnActivateWind);
    Scene().OnSetWindProperty();
    g_Library.SetWindController(wind);
    EXPECT_FALSE(wind->IsVisible());
    EXPECT_FALSE(wind->Tandrel::WindProperties::m_Active);
    EXPECT_FALSE(wind->IsSelected());

    // The same slot now selects the controller, which shows that the missing controller was what
    // stopped it before.
    Scene().OnSetWindProperty();
    EXPECT_TRUE(wind->IsSelected());
}

TEST_F(View3DCommands, ThePlayButtonPlaysTheMotionInAnimationModeAndTheClothInSimulationMode)
{
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    {
        // The inner block limits run mode 0 to the animation half. The simulation half after it
        // needs the fixture's mode again.
        RunModeScope animation(0);
        motion.SetEnabled(false);
        Check("actionAnimation_Play", false);
        Scene().OnPlaySimulationAndAnimation();
        // In animation mode the slot flips the play action itself, so two plain calls start and
        // then stop the motion. In simulation mode it follows the check state of action_SimStop,
        // hence the two Run calls with on and off.
        EXPECT_TRUE(Action("actionAnimation_Play")->isChecked());
        EXPECT_TRUE(motion.IsActive());
        EXPECT_FALSE(Scene().IsSimulating());
        Scene().OnPlaySimulationAndAnimation();
        EXPECT_FALSE(motion.IsActive());
    }
    Run("action_SimStop", &View3D::OnPlaySimulationAndAnimation);
    EXPECT_TRUE(Scene().IsSimulating());
    Run("action_SimStop", &View3D::OnPlaySimulationAndAnimation, false);
    EXPECT_FALSE(Scene().IsSimulating());
    motion.SetEnabled(true);
}

TEST_F(View3DCommands, TheTransformToolSwitchesSyncOffAndTheEditToolNeedsASynchronisedCloth)
{
    // Switched on beforehand so that the transform tool has something to switch off. The edit tool
    // then turns it on again, which is why it runs second.
    Editor().SetAutoSync(true);
    Run("action_transformPattern_3D", &View3D::OnTransformPatternIn3D);
    EXPECT_EQ(Editor().GetMode(), 19);
    EXPECT_FALSE(Editor().IsAutoSync());
    EXPECT_EQ(Tandrel::g_RunMode, 1);

    Run("actionEdit_Pattern_in_3D", &View3D::OnEditPatternIn3D);
    EXPECT_EQ(Editor().GetMode(), 7);
    EXPECT_TRUE(Editor().IsAutoSync());
    // The tools differ in run mode too: transforming stays in 1, editing the pattern moves to 2.
    EXPECT_EQ(Tandrel::g_RunMode, 2);

    // Edit seam lines deselects first, with an undo record.
    Garment().GetFront().Select();
    // Counted after the selection, so the one extra record expected below belongs to the slot's
    // deselection.
    const std::size_t undoCount = Editor().GetUndoCount();
    Run("actionEdit_Seam_Lines_in_3D", &View3D::OnEditSeamLinesIn3D);
    EXPECT_EQ(Editor().GetMode(), 9);
    EXPECT_FALSE(Garment().GetFront().IsSelected());
    EXPECT_EQ(Editor().GetUndoCount(), undoCount + 1);
    Editor().SetMode(0);
}

TEST_F(View3DCommands, DisplayModesOnScreen)
{
    Tandrel::Camera& camera = *Scene().GetCamera();
    camera.SetEyePosition(vec3(0, 800, 1800));
    const struct {
        const char* action;
        Slot slot;
        const char* screenshot;
    } modes[] = {
        {"action_ClothTexture", &View3D::OnClothTexture, "view3d-cloth-texture"},
        {"action_ClothWireFrame", &View3D::OnClothWireframe, "view3d-cloth-wireframe"},
        {"action_ClothThick", &View3D::OnClothThick, "view3d-cloth-thick"},
        {"action_ClothPressure", &View3D::OnClothPressure, "view3d-cloth-pressure-map"},
    };
    // Neighbouring frames are compared, so the four modes give three comparisons: wireframe with
    // texture, thick with wireframe, pressure with thick. The order of the table decides which
    // modes meet.
    std::vector<QImage> frames;
    for (const auto& mode : modes) {
        Run(mode.action, mode.slot);
        frames.push_back(m_Window.Grab3D());
        TandrelTest::SaveScreenshot(frames.back(), QString::fromLatin1(mode.screenshot));
    }
    // Every mode draws the skirt differently.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << modes[i].screenshot;

    // The slot reaches the paint: the window size over the frame.
    Run("actionShow_3D_Cloth_Window_Size", &View3D::OnShowWindowSize);
    const QImage labelled = m_Window.Grab3D();
    // Red digits of the width centred in the box at (width / 2, height - 20).
    int red = 0;
    // Image rows grow downwards, so this scans the bottom 20 rows and the 40 columns right of the
    // centre, 800 pixels in all. Pure red (255, 0, 0) counts, while white does not because its
    // green and blue are far above 80. More than 10 hits are needed, so a few stray pixels are not
    // taken for digits.
    for (int y = ViewWindow::kPaneHeight - 20; y < ViewWindow::kPaneHeight; ++y) {
        for (int x = ViewWindow::kPaneWidth / 2; x < ViewWindow::kPaneWidth / 2 + 40; ++x) {
            const QRgb pixel = labelled.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80)
                ++red;
        }
    }
    EXPECT_GT(red, 10);
    Run("actionShow_3D_Cloth_Window_Size", &View3D::OnShowWindowSize, false);
}

TEST_F(BuiltWindow, TheMainWindowsThreeDimensionalActionsReachTheirSlots)
{
    // The window lists the slots that still wait for a connection. None of them may belong to
    // View3D.
    for (const QString& slot : Window().GetAwaitedConnections())
        EXPECT_FALSE(slot.startsWith(QLatin1String("View3D::"))) << slot.toStdString();

    // These actions come from the main window and are not made on demand, so the name must match
    // exactly: findChild returns null otherwise and the call on it would crash.
    Window().findChild<QAction*>(QStringLiteral("actionSeam_Line_Color"))->trigger();
    EXPECT_EQ(Tandrel::g_SewingThreadColour, 1);
    Window().findChild<QAction*>(QStringLiteral("actionRed_Color"))->trigger();
    EXPECT_EQ(Tandrel::g_SewingThreadColour, 0);
    Window().findChild<QAction*>(QStringLiteral("actionScale_Gizmo"))->trigger();
    EXPECT_EQ(Scene()->GetGizmoMode(), Tandrel::GizmoScale);

    // The slot reads the check state the trigger gave the action.
    Dress(true);
    auto* fill = Window().findChild<QAction*>(QStringLiteral("action_ClothFill"));
    // trigger() flips a checkable action before it emits triggered, so the action must start
    // unchecked for the slot to read it as checked.
    ASSERT_FALSE(fill->isChecked());
    fill->trigger();
    EXPECT_EQ(g_Library.GetClothController()->m_DisplayMode, DisplayState::DisplayFill);
}

TEST_F(View3DCommands, AvatarCommandsActOnTheLoadedAvatar)
{
    // Declared first and kept to the end of the test, since the skin root used below exists
    // because of it.
    TandrelTest::TestAvatar body;
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    Tandrel::Transformer3D* skinRoot = avatar.GetSkinRoot();
    ASSERT_NE(skinRoot, nullptr);
    for (const bool on : {true, false}) {
        Run("actionX_Ray", &View3D::OnAvatarXRay, on);
        EXPECT_EQ(avatar.IsXRay(), on);
        Run("action_AvatarHide", &View3D::OnAvatarHide, on);
        // A checked action_AvatarHide means visible, whatever its name suggests. The loop ends
        // with the avatar hidden, so it is shown again right after.
        EXPECT_EQ(skinRoot->IsVisible(), on);
    }
    Run("action_AvatarHide", &View3D::OnAvatarHide);

    // The side and top views centre on the root joint.
    skinRoot->Translate(vec3(100.0f, 0.0f, -200.0f));
    // The root joint position read next is in world space, so the matrix has to take in the
    // translation first.
    skinRoot->UpdateWorldMatrix();
    const vec3 root = avatar.GetRootJointPosition();
    ASSERT_TRUE(Near(root, vec3(100.0f, TandrelTest::TestAvatar::HipsHeight, -200.0f), 0.01f)) << Text(root);
    Tandrel::Camera& camera = *Scene().GetCamera();
    Scene().OnCamFront();
    // The root joint supplies x and z while the height stays fixed. Front is z = -200 + 3000 =
    // 2800 and back is -200 - 3000 = -3200, both at x = 100 and y = 920. The top view stands at y
    // = 3500 above the same x and z.
    EXPECT_TRUE(Near(camera.GetEyePosition(), vec3(100.0f, 920.0f, 2800.0f), 0.5f)) << Text(camera.GetEyePosition());
    Scene().OnCamBack();
    EXPECT_TRUE(Near(camera.GetEyePosition(), vec3(100.0f, 920.0f, -3200.0f), 0.5f)) << Text(camera.GetEyePosition());
    Scene().OnCamTop();
    EXPECT_TRUE(Near(camera.GetEyePosition(), vec3(100.0f, 3500.0f, -200.0f), 0.5f)) << Text(camera.GetEyePosition());

    // Selecting the avatar for the property panel.
    Scene().OnAvatarProperty();
    EXPECT_TRUE(skinRoot->IsSelected());
    // The property commands move the selection, so choosing the simulation also deselects the
    // avatar.
    Scene().OnSimulationProperty();
    EXPECT_FALSE(skinRoot->IsSelected());
    EXPECT_TRUE(g_Library.GetSimulationProperties().IsSelected());
}

TEST_F(View3DCommands, RecordingWithoutMotionAsksNothingAndSimulatesTheCloth)
{
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    // Neither a motion nor a recorded cloth animation may exist, as this test covers the case with
    // no question to ask.
    ASSERT_FALSE(motion.HasMotion());
    ASSERT_FALSE(motion.HasClothAnimation());
    Run("action_RecordAnimation", &View3D::OnRecordAnimation);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_TRUE(motion.IsRecording());
    EXPECT_TRUE(Scene().IsSimulating());
    Run("action_RecordAnimation", &View3D::OnRecordAnimation, false);
    EXPECT_FALSE(motion.IsRecording());
}

TEST_F(View3DCommands, HidingAndArrangingActOnTheSelectedPatternsOnly)
{
    Tandrel::Pattern& front = Garment().GetFront();
    Tandrel::Pattern& back = Garment().GetBack();
    front.Select();
    Scene().OnHide3DPattern();
    EXPECT_FALSE(front.IsVisible3D());
    // Visibility is held twice, as a flag on the pattern and on its render mesh, and the two must
    // agree.
    EXPECT_FALSE(Cloth().RenderMeshOf(front)->IsVisible());
    EXPECT_TRUE(back.IsVisible3D());
    EXPECT_TRUE(Cloth().RenderMeshOf(back)->IsVisible());
    Scene().OnShowAll3DPattern();
    EXPECT_TRUE(front.IsVisible3D());
    EXPECT_TRUE(Cloth().RenderMeshOf(front)->IsVisible());

    Scene().OnArrangeReverseX();
    EXPECT_TRUE(front.GetArrangement().IsLeftRightReverse());
    EXPECT_FALSE(back.GetArrangement().IsLeftRightReverse());
    Scene().OnArrangeReverseY();
    EXPECT_TRUE(front.GetArrangement().IsUpDownReverse());
    EXPECT_FALSE(back.GetArrangement().IsUpDownReverse());

    // Arranging to the plane needs a picked cloth piece.
    const int type = front.GetArrangementType();
    Scene().ResetDragState();
    Scene().OnArrangePlane();
    EXPECT_EQ(front.GetArrangementType(), type);
    // The selection outlives ResetDragState, so the pick can be derived from it again. The two
    // OnArrangePlane calls thus differ in the pick alone.
    Scene().SyncPickedObject();
    ASSERT_NE(Scene().GetPickedId(), 0);
    Scene().OnArrangePlane();
    // The slot toggles: type 1 becomes 0 and anything else becomes 1. The check on the back uses
    // the front's old type, so both patterns must start with the same one.
    EXPECT_EQ(front.GetArrangementType(), type == 1 ? 0 : 1);
    EXPECT_EQ(back.GetArrangementType(), type);
}

TEST_F(View3DCommands, ASimulationPresetIsCopiedOnlyWhenTheSceneHasOneOfThatName)
{
    std::vector<Tandrel::SimulationProperties>& presets = g_Library.GetSimulationPresets();
    // The presets belong to the library and outlast this test, so a copy is kept and put back on
    // the last line. The checks in between are EXPECTs, which do not return early and skip that.
    const std::vector<Tandrel::SimulationProperties> saved = presets;
    presets.clear();
    Tandrel::SimulationProperties best;
    best.SetPresetName(QStringLiteral("Best"));
    best.SetSubStepCount(7);
    presets.push_back(best);
    Tandrel::SimulationProperties& current = g_Library.GetSimulationProperties();
    // Differs from the preset's 7, so the value tells whether a copy took place: it stays 2 after
    // the fast command, which finds no preset of its name, and becomes 7 after the best one.
    current.SetSubStepCount(2);

    Scene().OnFastSimulation();
    EXPECT_EQ(current.GetSubStepCount(), 2u);
    Scene().OnBestSimulation();
    EXPECT_EQ(current.GetSubStepCount(), 7u);
    EXPECT_EQ(current.GetPresetName(), QStringLiteral("Best"));
    presets = saved;
}
