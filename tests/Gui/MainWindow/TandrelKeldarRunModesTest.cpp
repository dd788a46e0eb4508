// The window's two tool-bar modes and their questions, the tool-bar states
// mirrored every tick (without allocating), the tool action of a tool code,
// the style sheets by orientation, the speed icon's broken-invariant check,
// the play mode, and showing and switching the two panes; with the
// start-up project and an imported motion, the hint that the motion plays
// with the cloth simulation and playback by frame steps and by the wall
// clock.
#include "MainWindow/BuiltWindow.h"
#include "MainWindow/StartedProgram.h"

#include "AnimationEditor/AnimationEditor.h"
#include "Cloth/AllocationCounter.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Dialogs/Files/DialogImportOBJ.h"
#include "Ingredient/Animation/AnimationController.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/TestEnvironment.h"
#include "Views/DummyMainFrame.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <map>

using Tandrel::g_Library;
using TandrelTest::BuiltWindow;

namespace {

const QString kRecordingQuestion = QStringLiteral(
    "Animation is currently being recorded. The recording will be stopped when turning into animation mode. Do you "
    "want to continue?");
const QString kSimulationQuestion = QStringLiteral(
    "Currently being simulated. Simulation will be stopped when turning into animation mode. Do you want to "
    "continue?");

// Searches all descendants by object name, blanks included, and gives null when no bar has that
// name. The tests use the result directly, so the name must match exactly.
QToolBar* BarNamed(TandrelKeldar& window, const char* name)
{
    return window.findChild<QToolBar*>(QLatin1String(name));
}

// isVisible() is also false when a parent is not on the screen. isHidden() reads the widget's own
// state, so this works for a bar in a window that is not shown.
bool Shown(QWidget* widget)
{
    return !widget->isHidden();
}

} // namespace

TEST_F(BuiltWindow, TheSimulationSwitchDoesNothingInEitherSimulationMode)
{
    // Modes 1 and 2 both count as simulation, while 0 is the animation mode.
    for (int mode : {1, 2}) {
        Tandrel::g_RunMode = mode;
        // The hidden bar serves as a probe: a real switch to simulation shows it, so finding it
        // still hidden proves that the layout was left alone.
        BarNamed(Window(), "Cloth Toolbar")->hide();
        Window().actionChange_to_Simulation_Mode->trigger();
        EXPECT_EQ(Tandrel::g_RunMode, mode);
        EXPECT_TRUE(BarNamed(Window(), "Cloth Toolbar")->isHidden()) << mode;
    }
}

TEST_F(BuiltWindow, TheAnimationSwitchInAnimationModeAsksAndChangesNothing)
{
    Tandrel::g_RunMode = 0;
    // A running recording would raise a question when coming from mode 1. In mode 0 the switch
    // must return before it gets that far.
    g_Library.GetMotion().SetRecording(true);
    Window().actionChange_to_Animation_Mode->trigger();
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_TRUE(Window().GetAnimationEditor()->isHidden());
    // The motion belongs to the global library, so the flag is taken back before the test ends.
    g_Library.GetMotion().SetRecording(false);
}

TEST_F(BuiltWindow, RecordingWhileSimulatingAsksOnlyAboutTheRecordingAndEndsInAnimationMode)
{
    Dress(true);
    Tandrel::g_RunMode = 1;
    // Recording and simulating are both on, the one combination in which either question could
    // apply.
    Scene()->SetSimulating(true);
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    motion.SetRecording(true);

    // No: nothing changes.
    Window().actionChange_to_Animation_Mode->trigger();
    // The whole list is compared, so a second message about the simulation would fail here.
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {kRecordingQuestion});
    EXPECT_EQ(Tandrel::g_RunMode, 1);
    EXPECT_TRUE(motion.IsRecording());
    EXPECT_TRUE(Shown(BarNamed(Window(), "Cloth Toolbar")));

    // Yes stops the recording and with it the simulation.
    TandrelTest::MessageBoxes().Clear();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    Window().actionChange_to_Animation_Mode->trigger();
    // The messages were cleared before this click, so a single entry shows that the yes did not
    // lead on to the simulation question.
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {kRecordingQuestion});
    EXPECT_EQ(Tandrel::g_RunMode, 0);
    EXPECT_FALSE(motion.IsRecording());
    EXPECT_FALSE(Scene()->IsSimulating());
    EXPECT_FALSE(motion.IsActive());
    // The garment bars give way to the two animation bars, and the docks and the 2D pane close
    // with them.
    for (const char* bar : {"Cloth Toolbar", "3D Pattern Toolbar", "Edit in 3D Toolbar"})
        EXPECT_TRUE(BarNamed(Window(), bar)->isHidden()) << bar;
    for (const char* bar : {"Animation Save Load Toolbar", "Animation Play Toolbar"})
        EXPECT_TRUE(Shown(BarNamed(Window(), bar))) << bar;
    EXPECT_TRUE(Window().dockWidgetSelection->isHidden());
    EXPECT_TRUE(Window().dockWidgetProperty->isHidden());
    EXPECT_TRUE(Window().Get2DPane()->isHidden());
    // The menu action has to follow the pane it controls, or its check mark would claim that the
    // hidden pane is open.
    EXPECT_FALSE(Window().action_WindowPattern->isChecked());
    EXPECT_FALSE(Window().actionEdit_Pattern_in_3D->isVisible());
    EXPECT_TRUE(Shown(Window().GetAnimationEditor()));
    EXPECT_EQ(Window().dockWidgetArea(Window().GetAnimationEditor()), Qt::BottomDockWidgetArea);
}

TEST_F(BuiltWindow, ASimulationThatIsNotRecordedAsksItsOwnQuestion)
{
    Dress(true);
    Tandrel::g_RunMode = 1;
    Scene()->SetSimulating(true);
    Window().actionChange_to_Animation_Mode->trigger();
    // With no recording under way the switch falls through to the question about the simulation.
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {kSimulationQuestion});
    EXPECT_EQ(Tandrel::g_RunMode, 1);
    EXPECT_TRUE(Scene()->IsSimulating());
    // The answer applies to the next click. The messages are not cleared in between, so from here
    // on the test looks at the resulting state and not at the texts.
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    Window().actionChange_to_Animation_Mode->trigger();
    EXPECT_EQ(Tandrel::g_RunMode, 0);
    EXPECT_FALSE(Scene()->IsSimulating());
}

TEST_F(BuiltWindow, FromThePatternEditModeAYesKeepsTheRecordingGoing)
{
    // In mode 2 a yes changes the mode but does not end the recording, unlike the switch from mode
    // 1 above.
    Tandrel::g_RunMode = 2;
    g_Library.GetMotion().SetRecording(true);
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    Window().actionChange_to_Animation_Mode->trigger();
    EXPECT_EQ(Tandrel::g_RunMode, 0);
    EXPECT_TRUE(g_Library.GetMotion().IsRecording());
    g_Library.GetMotion().SetRecording(false);
}

TEST_F(BuiltWindow, BackInSimulationModeEveryParticleIsAtRestAndTheGarmentToolsReturn)
{
    Dress(true);
    Tandrel::ClothController& cloth = *g_Library.GetClothController();
    // Gives every particle a velocity and also a previous position 5 units away. Motion can be
    // carried by either one, so resetting just the velocity would not bring the cloth to rest.
    for (std::size_t i = 0; i < cloth.m_Positions.size(); ++i) {
        cloth.m_Velocities[i] = vec3(1, 2, 3);
        cloth.m_PreviousPositions[i] = cloth.m_Positions[i] + vec3(5, 0, 0);
    }
    // Sets up the animation mode by hand, without the switch: the mode number, the open editor and
    // the hidden 2D pane are what the click has to reverse.
    Tandrel::g_RunMode = 0;
    Window().GetAnimationEditor()->show();
    Window().Get2DPane()->hide();
    Window().actionChange_to_Simulation_Mode->trigger();
    EXPECT_EQ(Tandrel::g_RunMode, 1);
    EXPECT_TRUE(g_Library.GetMotion().IsActive());
    // ASSERT ends the test at the first particle that still moves, so one mistake does not print a
    // failure for the whole cloth.
    for (std::size_t i = 0; i < cloth.m_Positions.size(); ++i) {
        ASSERT_EQ(cloth.m_Velocities[i], vec3(0, 0, 0)) << i;
        ASSERT_EQ(cloth.m_PreviousPositions[i], cloth.m_Positions[i]) << i;
    }
    EXPECT_TRUE(Shown(BarNamed(Window(), "Cloth Toolbar")));
    EXPECT_TRUE(BarNamed(Window(), "Animation Play Toolbar")->isHidden());
    EXPECT_TRUE(Window().action_WindowPattern->isChecked());
    EXPECT_TRUE(Shown(Window().Get2DPane()));
    EXPECT_TRUE(Window().GetAnimationEditor()->isHidden());
    EXPECT_TRUE(Window().actionEdit_Texture_3D->isVisible());
}

TEST_F(BuiltWindow, TheToolBarMirrorsTheProgramStateAndAllocatesNothing)
{
    Tandrel::SampleGarment& garment = Dress(true);
    Tandrel::ClothController& cloth = *g_Library.GetClothController();
    // Mode 2 also has to check the simulation button, since the two buttons tell animation from
    // everything else.
    Tandrel::g_RunMode = 2;
    cloth.m_ShowPatternName = true;
    cloth.m_ShowSeamLines = false;
    // One editor mode drives two buttons: the texture tool of the 2D bar and its counterpart in
    // the 3D bar, both checked below.
    Editor().SetMode(Tandrel::PatternEditor::MODE_EDIT_TEXTURE);
    g_Library.GetMotion().m_Loop = true;
    (void)garment;

    Window().UpdateToolBar();
    EXPECT_TRUE(Window().actionChange_to_Simulation_Mode->isChecked());
    EXPECT_FALSE(Window().actionChange_to_Animation_Mode->isChecked());
    EXPECT_TRUE(Window().action_ShowCloth->isChecked());
    EXPECT_TRUE(Window().action_3D_Show_Pattern_Name->isChecked());
    EXPECT_FALSE(Window().action_ShowClothSeamLine->isChecked());
    EXPECT_TRUE(Window().action_EditTexture->isChecked());
    EXPECT_TRUE(Window().actionEdit_Texture_3D->isChecked());
    EXPECT_FALSE(Window().action_PatternEdit->isChecked());
    EXPECT_FALSE(Window().actionEdit_Pattern_in_3D->isChecked());
    EXPECT_TRUE(Window().actionRepeat->isChecked());
    EXPECT_FALSE(Window().action_MotionStart->isEnabled());
    EXPECT_FALSE(Window().action_AvatarHide->isChecked());

    // A code without an action checks none.
    Editor().SetMode(17);
    // The texture tool was checked by the update before, so this also proves that a tool is
    // unchecked when the mode leaves it.
    Window().UpdateToolBar();
    EXPECT_FALSE(Window().action_EditTexture->isChecked());

    // Every tick after the first changes nothing and allocates nothing.
    long allocations = -1;
    {
        // The counter lives in its own block and its result is copied to a plain number, so what
        // the EXPECT below allocates is not counted. The starting value of -1 cannot be mistaken
        // for a pass.
        const TandrelTest::AllocationCounter counter;
        // The state is the same as at the previous update. This runs at every tick, so the
        // repeated call must get by without building strings or lists.
        Window().UpdateToolBar();
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(BuiltWindow, WithoutAGarmentTheGarmentRowsKeepTheirStates)
{
    // Both actions start checked to tell the two rules apart: the seam-line row is left as it was
    // without a garment, while the show-cloth action is actively unchecked.
    Window().action_ShowClothSeamLine->setChecked(true);
    Window().action_ShowCloth->setChecked(true);
    Window().UpdateToolBar();
    EXPECT_TRUE(Window().action_ShowClothSeamLine->isChecked());
    EXPECT_FALSE(Window().action_ShowCloth->isChecked());
}

TEST_F(BuiltWindow, OnlyFiveToolCodesCheckTheirActionFromOutside)
{
    struct Case {
        int code;
        QAction* action;
    };
    TandrelKeldar& w = Window();
    // Pairs each handled tool code with the action it must check.
    const Case handled[] = {{7, w.action_PatternEdit}, {9, w.action_SeamModify}, {11, w.action_EditTexture},
        {14, w.action_Edit_Curve_Point}, {19, w.action_TransformShape}};
    for (const Case& c : handled) {
        // Cleared first, so the check found afterwards must come from the call.
        c.action->setChecked(false);
        w.CheckToolAction(c.code);
        EXPECT_TRUE(c.action->isChecked()) << c.code;
    }
    w.action_PatternCreate->setChecked(false);
    w.action_SeamAdd->setChecked(false);
    // These codes are outside the table and must be ignored. The two creating tools, cleared
    // above, stand as witnesses that none of the calls checked them.
    for (int code : {0, 5, 12, 17, 18})
        w.CheckToolAction(code);
    EXPECT_FALSE(w.action_PatternCreate->isChecked());
    EXPECT_FALSE(w.action_SeamAdd->isChecked());
}

TEST_F(BuiltWindow, AToolBarTurnedVerticalGetsTheVerticalSheetAndTheOthersKeepTheirs)
{
    QToolBar* seam = BarNamed(Window(), "Seam Toolbar");
    QToolBar* cloth = BarNamed(Window(), "Cloth Toolbar");
    // Kept from before the change, to prove that turning one bar vertical does not restyle
    // another.
    const QString clothSheet = cloth->styleSheet();
    // The test calls nothing else: the sheet has to change in response to the bar's own
    // orientation signal.
    seam->setOrientation(Qt::Vertical);
    EXPECT_EQ(seam->styleSheet(),
        QStringLiteral("QToolBar::separator {image: url(:TandrelKeldar/Resources/Icon/toolbar_separator_vertical.png);"
                       "image-position: top; padding: 3px;}QToolBar::handle {image: "
                       "url(:TandrelKeldar/Resources/Icon/toolbar_select-point_vertical.png); image-position: top; "
                       "padding: 3px;}"));
    EXPECT_EQ(cloth->styleSheet(), clothSheet);
    // Back to horizontal: every horizontal bar takes its group's sheet.
    seam->setOrientation(Qt::Horizontal);
    // The start of the sheet is enough to tell the horizontal separator image from the vertical
    // one.
    EXPECT_TRUE(
        seam->styleSheet().startsWith(QStringLiteral("QToolBar::separator {image: "
                                                     "url(:TandrelKeldar/Resources/Icon/toolbar_separator.png);}")));
    // This bar's group has a handle rule and no separator rule, so the sheets differ between
    // groups even at the same orientation.
    EXPECT_EQ(cloth->styleSheet(),
        QStringLiteral("QToolBar::handle {image: url(:TandrelKeldar/Resources/Icon/toolbar_select-point.png); "
                       "image-position: left; padding: 3px;}"));
    // The mode bar carries an extra button rule at the end, which the restyling must not lose.
    EXPECT_TRUE(BarNamed(Window(), "Mode Change Toolbar")
                    ->styleSheet()
                    .endsWith(QStringLiteral("QToolButton{padding : -1px;}")));
}

TEST_F(BuiltWindow, ASpeedActionOfNoneOfTheSixIsABrokenInvariant)
{
    // A regular speed action goes through first, which shows that the check does not fire for a
    // known one.
    Window().action_2Times->trigger();
    // An action that belongs to no menu matches none of the known speeds, so the handler must stop
    // in its fatal check instead of picking a speed.
    QAction stranger;
    EXPECT_FATAL_CHECK(Window().OnSpeedIconChanged(&stranger));
}

TEST_F(BuiltWindow, RealTimePlaybackRestartsTheMotionClock)
{
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    QComboBox* combo = Window().findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    motion.StartTimer();
    // Lets the clock run to about 30 ms. A reading below 25 ms after the choice is then possible
    // only if the clock was started anew.
    QTest::qWait(30);
    combo->setCurrentText(QStringLiteral("Real Time"));
    EXPECT_TRUE(motion.m_RealTime);
    EXPECT_LT(motion.GetTimer().elapsed(), 25);
    // The way back clears the flag; the clock is not checked here because frame stepping does not
    // depend on it.
    combo->setCurrentText(QStringLiteral("Frame Stepping"));
    EXPECT_FALSE(motion.m_RealTime);
}

TEST_F(BuiltWindow, TheSwitchShowsOnlyTransformPatternAndOpeningThePatternWindowRestoresTheRest)
{
    TandrelKeldar& w = Window();
    QToolBar* patternBar = BarNamed(w, "2D Pattern Toolbar");
    // Starts with the 3D pane alone, so the first switch has to swap the two panes.
    w.Get2DPane()->hide();
    w.actionSwitching_Window->trigger();
    EXPECT_TRUE(w.Get3DPane()->isHidden());
    EXPECT_TRUE(Shown(w.Get2DPane()));
    for (QAction* action : patternBar->actions()) {
        const bool transform = action == w.action_TransformShape;
        // Visibility and enabled state are checked separately, since the switch changes both and
        // the pattern window must later restore both.
        EXPECT_EQ(action->isVisible(), transform) << action->objectName().toStdString();
        EXPECT_EQ(action->isEnabled(), transform) << action->objectName().toStdString();
    }
    // Back to the 3D pane: the actions stay hidden.
    w.actionSwitching_Window->trigger();
    EXPECT_TRUE(w.Get2DPane()->isHidden());
    EXPECT_TRUE(Shown(w.Get3DPane()));
    EXPECT_FALSE(w.action_PatternEdit->isVisible());
    for (const char* bar :
        {"3D Pattern Toolbar", "Avatar Toolbar", "Cloth Toolbar", "Mode Change Toolbar", "Edit in 3D Toolbar"})
        EXPECT_TRUE(Shown(BarNamed(w, bar))) << bar;

    // Opening the pattern window makes them usable again.
    w.action_ToolBarSeam->setChecked(false);
    // Checking the action from code does not emit triggered(), so the handler is called directly
    // after it. It reads the check mark to decide between opening and closing.
    w.action_WindowPattern->setChecked(true);
    w.OnShow2DWindow();
    EXPECT_TRUE(Shown(w.Get2DPane()));
    for (QAction* action : patternBar->actions()) {
        EXPECT_TRUE(action->isVisible()) << action->objectName().toStdString();
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    // The action was unchecked before the call, so opening the window also turns the seam bar back
    // on.
    EXPECT_TRUE(w.action_ToolBarSeam->isChecked());
    EXPECT_TRUE(Shown(BarNamed(w, "Seam Toolbar")));
    // Closing it hides the pane only.
    w.action_WindowPattern->setChecked(false);
    w.OnShow2DWindow();
    EXPECT_TRUE(w.Get2DPane()->isHidden());
}

TEST_F(BuiltWindow, OpeningThe3DWindowChecksTheToolBarsOfTheMode)
{
    TandrelKeldar& w = Window();
    for (QAction* action : {w.action_ToolBarSimulation, w.action_ToolBar3DPattern, w.action_AnimationPlay,
             w.action_SaveLoad, w.action_ToolBarAvatar, w.action_ModeChange})
        action->setChecked(false);
    // With the window action unchecked the handler hides the pane and leaves the tool-bar actions
    // as they are.
    w.action_WindowCloth->setChecked(false);
    w.OnShow3DWindow();
    EXPECT_TRUE(w.Get3DPane()->isHidden());
    EXPECT_FALSE(w.action_ToolBarAvatar->isChecked());

    Tandrel::g_RunMode = 0;
    // A disabled action is passed over when the bars are checked, so this one has to stay
    // unchecked below.
    w.action_ModeChange->setEnabled(false);
    w.action_WindowCloth->setChecked(true);
    w.OnShow3DWindow();
    EXPECT_TRUE(Shown(w.Get3DPane()));
    // Mode 0 brings back the two animation bars and not the simulation bar; the avatar bar belongs
    // to either mode.
    EXPECT_TRUE(w.action_AnimationPlay->isChecked());
    EXPECT_TRUE(w.action_SaveLoad->isChecked());
    EXPECT_FALSE(w.action_ToolBarSimulation->isChecked());
    EXPECT_TRUE(w.action_ToolBarAvatar->isChecked());
    EXPECT_FALSE(w.action_ModeChange->isChecked());
    EXPECT_TRUE(Shown(BarNamed(w, "Animation Play Toolbar")));
}

namespace {

using TandrelTest::StartedProgram;

// The least contrast of text against its ground that reads well.
constexpr double kReadableContrast = 4.5;

// Relative luminance as WCAG defines it: each channel is converted from sRGB to linear light and
// weighted, green the most. The weights add up to 1, so white gives 1 and black 0.
double RelativeLuminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // Dark channels use the straight part of the curve: 10 / 255 is about 0.0392 and is
        // divided by 12.92, while 11 / 255 is about 0.0431 and takes the power.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

// The contrast ratio between a text field's ground (its commonest colour)
// and the pixel of the text that stands out most from it.
double TextContrast(const QImage& image)
{
    // Counts how often each colour occurs, since the ground fills more pixels than the strokes of
    // the text.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // An empty image has no ground to compare with. The 0.0 lies below any real ratio, so the
    // caller's check fails instead of passing on nothing.
    if (counts.empty())
        return 0.0;
    const QRgb ground
        = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
              ->first;
    const double groundLuminance = RelativeLuminance(ground);
    // 1.0 is the ratio of a colour with itself, so an image of a single colour, with no text to be
    // seen, returns 1.0 and fails the limit of 4.5.
    double best = 1.0;
    for (const auto& [pixel, count] : counts) {
        const double l = RelativeLuminance(pixel);
        // The lighter luminance goes on top, so light text on dark and dark text on light are
        // measured alike. White against black gives 1.05 / 0.05 = 21; a grey of 0.18 on white
        // gives 1.05 / 0.23, about 4.57, just above the limit.
        best = std::max(best, (std::max(l, groundLuminance) + 0.05) / (std::min(l, groundLuminance) + 0.05));
    }
    return best;
}

const QString kMotionWithCloth = QStringLiteral("Garment \u203a Simulate (Space) plays the motion with the cloth.");

// The start-up project (woman_west with the skirt, simulation mode), and
// her shipped motion imported through File > Import > BVH.
class MotionOnTheAvatar : public StartedProgram {
protected:
    // A failed ASSERT leaves this function but not the test that called it, so the tests wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    void ImportSway()
    {
        ImportShippedBvh();
        ASSERT_TRUE(g_Library.GetMotion().HasMotion());
        // The tool bar and the status line follow at the next ticks.
        Ticks(3);
    }
    QString StatusText() { return Window().statusBar()->currentMessage(); }
};

} // namespace

TEST_F(MotionOnTheAvatar, AfterABvhImportTheStatusLineAndPlayMotionSayThatSimulatePlaysTheMotion)
{
    // The hint depends on the simulation mode with the cloth at rest, so both are settled before
    // the import.
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    ASSERT_FALSE(Scene().IsSimulating());
    // The tool tip before the import is the plain one, which makes the later change attributable
    // to the imported motion.
    EXPECT_EQ(Window().action_MotionStart->toolTip(), QStringLiteral("Play Motion"));
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    EXPECT_EQ(StatusText(), kMotionWithCloth);
    // The check state keeps its rule: every motion enabled.
    EXPECT_TRUE(Window().action_MotionStart->isEnabled());
    EXPECT_TRUE(Window().action_MotionStart->isChecked());
    EXPECT_EQ(Window().action_MotionStart->toolTip(), kMotionWithCloth);

    // While the cloth simulates the motion plays: the button is plain again.
    Window().action_SimStop->trigger();
    ASSERT_TRUE(Scene().IsSimulating());
    // The tool tip is written by the tick and not by the click, so it can be read only after ticks
    // have run.
    Ticks(2);
    EXPECT_EQ(Window().action_MotionStart->toolTip(), QStringLiteral("Play Motion"));
    Window().action_SimStop->trigger();
    Ticks(2);
    EXPECT_EQ(Window().action_MotionStart->toolTip(), kMotionWithCloth);

    // In animation mode Play plays the motion: no hint there.
    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    Ticks(2);
    EXPECT_EQ(StatusText(), QString()) << "the hint goes with the mode it was for";
    // Importing once more while already in animation mode must not bring the hint back.
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    EXPECT_EQ(StatusText(), QString());
}

// Each mode chosen from the combo's list, both legible; then one tick of
// playback in animation mode after the clock has run for a measured while:
// frame stepping advances by one frame whatever the while, real time by the
// while itself.
TEST_F(MotionOnTheAvatar, RealTimeChosenInThePlayModeComboPlaysByTheWallClock)
{
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    // Looked up through its tool bar, so that another combo box in the window cannot be taken for
    // it.
    auto* combo = Window().findChild<QToolBar*>(QStringLiteral("Animation Play Toolbar"))->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible() && combo->isEnabled());
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    const float frame = g_Library.GetSimulationProperties().GetFrameTime();
    constexpr int kWhileMs = 200;

    struct Mode {
        const char* text;
        bool realTime;
    };
    // The real-time round comes second and starts from frame stepping, so choosing it has to
    // change the flag.
    for (const Mode mode : {Mode {"Frame Stepping", false}, Mode {"Real Time", true}}) {
        SCOPED_TRACE(mode.text);
        // Chosen as a person does: the combo's popup, an item clicked.
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        // The popup is a window of its own, and both the grab and the click need it to be on the
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QModelIndex item = list->model()->index(combo->findText(QLatin1String(mode.text)), 0);
        // Grabs just this item's rectangle, so the ground is the colour behind its text as the
        // popup draws it at that moment.
        EXPECT_GE(TextContrast(list->viewport()->grab(list->visualRect(item)).toImage()), kReadableContrast)
            << "the item can be read";
        // visualRect() is in viewport coordinates, which is why the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        ASSERT_EQ(combo->currentText(), QLatin1String(mode.text));
        ASSERT_EQ(motion.m_RealTime, mode.realTime);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // Limits the picture to the part that holds the text. The arrow beside it could stand out
        // well even when the text does not.
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        EXPECT_GE(TextContrast(combo->grab(field).toImage()), kReadableContrast) << "the choice can be read";

        // Both rounds begin at the start of the motion, so the short advance measured below does
        // not run into its end.
        Window().actionGo_to_Start->trigger();
        // The action toggles, so triggering it while it is already checked would stop the
        // playback.
        if (!Window().actionAnimation_Play->isChecked())
            Window().actionAnimation_Play->trigger();
        ASSERT_TRUE(motion.IsActive());
        // No tick runs while the test holds the event loop: the clock runs
        // for the while, and one tick follows.
        QElapsedTimer held;
        // Started before the sleep, so that it covers the sleep, the readings and the tick
        // together.
        held.start();
        // qSleep() does not process events, unlike qWait(), so no timer tick can move the motion
        // during the pause.
        QTest::qSleep(kWhileMs);
        const float before = motion.GetCurrentTime();
        // Read right before the tick: the tick sees at least this much time, which gives the lower
        // bound.
        const qint64 clockBefore = motion.GetTimer().elapsed();
        // Called directly, so exactly one tick lies between the two readings of the motion's time.
        Scene().OnTimer();
        // Adds the time spent outside the pause to get an upper bound. With 203 ms on the clock
        // and 206 ms held, it is 203 + 206 - 200 = 209 ms. The sleep lasts at least 200 ms, so the
        // tick's own duration is always contained in the rest.
        const qint64 clockAfter = clockBefore + held.restart() - kWhileMs;
        // At the speed the play-speed menu holds.
        const float advanced = (motion.GetCurrentTime() - before) / motion.m_Speed;
        // The advance was divided by the speed, so both modes are compared in unscaled time: 0.4 s
        // gained at double speed counts as 0.2 s.
        if (mode.realTime) {
            EXPECT_GE(advanced, static_cast<float>(clockBefore) / 1000.0f - 0.001f);
            // The clock counts whole milliseconds, hence the added 1; the further 0.001 s absorbs
            // float rounding. With 203 and 209 ms the advance must lie between 0.202 and 0.211 s.
            EXPECT_LE(advanced, static_cast<float>(clockAfter + 1) / 1000.0f + 0.001f);
        } else {
            // Despite the pause the advance is one frame time, which shows that this mode ignores
            // the clock.
            EXPECT_NEAR(advanced, frame, 1e-5f);
        }
        // Stops the playback, so the next round chooses its mode with the motion at rest and
        // starts it anew.
        Window().actionAnimation_Play->trigger();
        ASSERT_FALSE(motion.IsActive());
    }
}
