// The animation editor dock in the shown main window with an imported BVH
// motion: the zoom slider and the wheel, the six speed actions reaching the
// motion controller and playback, the display unit, the dock's state in
// simulation mode and the screenshot of the dock; in the started program,
// the display unit's text against its ground.
#include "AnimationEditor/AnimationEditorWindow.h"

#include "Ingredient/Scene/Library.h"
#include "Cloth/SimulationProperties.h"
#include "MainWindow/StartedProgram.h"
#include "Support/ComboChoice.h"
#include "Support/Screenshots.h"
#include "Support/TextContrast.h"
#include "Views/View3D.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

#include <cstring>

using TandrelTest::AnimationEditorWindow;

TEST_F(AnimationEditorWindow, ZoomOneToSixGives480To15PixelsPerSecondAndTheWheelStaysInRange)
{
    ImportAndShow(1000);
    EXPECT_FLOAT_EQ(Editor()->GetTimeScale(), 30.0f) << "zoom 5 at start";
    const struct {
        int zoom;
        float scale;
    } zooms[] = {{1, 480.0f}, {2, 240.0f}, {3, 120.0f}, {4, 60.0f}, {5, 30.0f}, {6, 15.0f}};
    for (const auto& row : zooms) {
        Zoom(row.zoom);
        EXPECT_FLOAT_EQ(Editor()->GetTimeScale(), row.scale) << row.zoom;
    }

    // The slider alone leaves the scroll range alone; the wheel recomputes
    // it, also where the zoom cannot move: at zoom 1 (480 px/s) the two
    // seconds no longer fit the cell, at zoom 6 they do.
    const int width = Track()->width();
    ASSERT_LT(width, 960);
    Zoom(1);
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), 0);
    Wheel(-120);
    EXPECT_EQ(ZoomSlider()->value(), 1);
    EXPECT_FLOAT_EQ(Editor()->GetTimeScale(), 480.0f);
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), static_cast<int>(480.0f * kMotionEnd - width + 160.0f));
    Zoom(6);
    EXPECT_GT(Editor()->GetHScrollBar()->maximum(), 0);
    Wheel(120);
    EXPECT_EQ(ZoomSlider()->value(), 6);
    EXPECT_FLOAT_EQ(Editor()->GetTimeScale(), 15.0f);
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), 0);

    // Backward doubles the scale step by step, forward halves it.
    for (float scale : {30.0f, 60.0f, 120.0f, 240.0f, 480.0f, 480.0f}) {
        Wheel(-120);
        EXPECT_FLOAT_EQ(Editor()->GetTimeScale(), scale);
    }
    for (float scale : {240.0f, 120.0f, 60.0f, 30.0f, 15.0f, 15.0f}) {
        Wheel(120);
        EXPECT_FLOAT_EQ(Editor()->GetTimeScale(), scale);
    }
}

TEST_F(AnimationEditorWindow, EachSpeedActionSetsTheControllersSpeedAndPlaybackAdvancesByIt)
{
    ImportAndShow();
    const float frameTime = Tandrel::g_Library.GetSimulationProperties().GetFrameTime();
    Window().actionAnimation_Play->trigger();
    ASSERT_TRUE(Motion().IsActive());
    const struct {
        const char* action;
        float speed;
    } speeds[] = {{"action_QuarterTime", 0.25f}, {"action_harfTime", 0.5f}, {"action_normalTime", 1.0f},
        {"action_2Times", 2.0f}, {"action_4Times", 4.0f}, {"action_8Times", 8.0f}, {"action_normalTime", 1.0f}};
    QToolButton* speedButton = nullptr;
    for (QToolButton* button : Window().findChildren<QToolButton*>()) {
        if (button->menu() == Window().menuPlay_Speed)
            speedButton = button;
    }
    ASSERT_NE(speedButton, nullptr);
    QImage previousPicture;
    for (const auto& row : speeds) {
        SCOPED_TRACE(row.action);
        Window().findChild<QAction*>(QLatin1String(row.action))->trigger();
        EXPECT_FLOAT_EQ(Motion().m_Speed, row.speed);
        // Each speed has its own picture, normal and under the mouse.
        const QIcon icon = speedButton->icon();
        const QImage picture = icon.pixmap(QSize(32, 32)).toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_FALSE(icon.pixmap(QSize(32, 32), QIcon::Active).isNull());
        EXPECT_NE(picture, previousPicture);
        previousPicture = picture;
        Window().actionGo_to_Start->trigger();
        ASSERT_EQ(Motion().GetCurrentTime(), 0.0f);
        Tick();
        EXPECT_NEAR(Motion().GetCurrentTime(), frameTime * row.speed, 1e-5f);
    }
}

TEST_F(AnimationEditorWindow, TheSpeedLivesInTheControllersStatusAcrossTheDocksHidingAndANewMotion)
{
    ImportAndShow();
    Window().action_4Times->trigger();
    // The dock's own close button.
    Editor()->close();
    ASSERT_FALSE(Editor()->isVisible());
    // The import deletes the motion and resets the controller; the status
    // is kept.
    ImportMotion();
    Tick();
    Window().actionAnimation_Editor->setChecked(false);
    Window().actionAnimation_Editor->setChecked(true);
    ASSERT_TRUE(Editor()->isVisible());
    Tandrel::AnimationControllerStatus status;
    Motion().GetStatus(status);
    EXPECT_FLOAT_EQ(status.m_Speed, 4.0f);
    EXPECT_TRUE(Window().action_4Times->isChecked());

    const float frameTime = Tandrel::g_Library.GetSimulationProperties().GetFrameTime();
    Window().actionGo_to_Start->trigger();
    if (!Motion().IsActive())
        Window().actionAnimation_Play->trigger();
    ASSERT_TRUE(Motion().IsActive());
    Tick();
    EXPECT_NEAR(Motion().GetCurrentTime(), 4.0f * frameTime, 1e-5f);
}

TEST_F(AnimationEditorWindow, AnActionOutsideTheSpeedGroupFailsTheFatalCheckWithSpeedOne)
{
    Window().action_8Times->trigger();
    QAction stranger(QStringLiteral("3x"));
    std::string report;
    try {
        Editor()->OnSpeedChanged(&stranger);
    } catch (const TandrelTest::FatalCheckFailure& failure) {
        report = failure.what();
    }
    EXPECT_NE(report.find("File: .\\AnimationEditor Line: 181"), std::string::npos) << report;
    EXPECT_FLOAT_EQ(Motion().m_Speed, 1.0f);
}

TEST_F(AnimationEditorWindow, TheSecondUnitChangesTheRulerAndNothingBelowIt)
{
    ImportAndShow();
    QComboBox* unit = Editor()->findChild<QComboBox*>();
    const QImage frames = Track()->grab().toImage();
    unit->setCurrentIndex(1);
    EXPECT_EQ(Track()->GetDisplayMode(), TimeLineCell::DisplaySeconds);
    const QImage seconds = Track()->grab().toImage();
    unit->setCurrentIndex(0);
    EXPECT_EQ(Track()->GetDisplayMode(), TimeLineCell::DisplayFrames);
    EXPECT_EQ(Track()->grab().toImage(), frames);

    const QRect ruler(0, 0, frames.width(), 13);
    const QRect rest(0, 20, frames.width(), frames.height() - 20);
    EXPECT_NE(frames.copy(ruler), seconds.copy(ruler)) << "the numbers and marks of the ruler";
    EXPECT_EQ(frames.copy(rest), seconds.copy(rest)) << "the rows";
}

// A mode switch right after an import, before any tick, keeps the new
// motion playing; a motion the user paused stays paused.
TEST_F(AnimationEditorWindow, AModeSwitchBeforeTheNextTickKeepsTheMotionsOwnState)
{
    Window().resize(1200, 800);
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    for (const bool toAnimation : {true, false}) {
        SCOPED_TRACE(toAnimation ? "to animation mode" : "to simulation mode");
        QAction* const into = toAnimation ? Window().actionChange_to_Animation_Mode
                                          : Window().actionChange_to_Simulation_Mode;
        QAction* const back = toAnimation ? Window().actionChange_to_Simulation_Mode
                                          : Window().actionChange_to_Animation_Mode;
        back->trigger();
        Tick();
        Motion().RemoveMotions();
        ImportMotion();
        ASSERT_TRUE(Motion().HasMotion());
        ASSERT_TRUE(Motion().IsAllMotionEnabled());
        into->trigger();
        EXPECT_TRUE(Motion().IsAllMotionEnabled()) << "no tick between the import and the switch";

        // Paused by "Play Motion", switched back with no tick in between.
        Tick();
        ASSERT_TRUE(Window().action_MotionStart->isChecked());
        Window().action_MotionStart->trigger();
        ASSERT_FALSE(Motion().IsAnyMotionEnabled());
        back->trigger();
        EXPECT_FALSE(Motion().IsAnyMotionEnabled()) << "the user's pause";
    }
}

TEST_F(AnimationEditorWindow, InSimulationModeTheDockIsDisabledAndIgnoresKeys)
{
    ImportAndShow();
    Press(Track(), QPoint(15, kRulerY)); // zoom 5: 30 px/s, frame 15
    Release(Track(), QPoint(15, kRulerY));
    ASSERT_FLOAT_EQ(Motion().GetCurrentTime(), 0.5f);
    Key(Qt::Key_Right);
    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), 16.0f / 30.0f) << "animation mode: one frame on";
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), 14.0f / 30.0f);
    // The Left arrow at the play region's start leaves it by a frame; the
    // Right arrow brings the cursor and the avatar back.
    Window().actionGo_to_Start->trigger();
    const float hipsAtStart = HipsHeight();
    Key(Qt::Key_Right);
    EXPECT_NE(HipsHeight(), hipsAtStart);
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), -1.0f / 30.0f);
    Key(Qt::Key_Right);
    EXPECT_EQ(Motion().GetCurrentTime(), 0.0f);
    EXPECT_EQ(HipsHeight(), hipsAtStart);

    Window().actionChange_to_Simulation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    EXPECT_FALSE(Editor()->isVisible()) << "closed by the switch";
    Window().actionAnimation_Editor->setChecked(true);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_FALSE(Editor()->isEnabled());
    EXPECT_FALSE(Track()->isEnabled());
    const float before = Motion().GetCurrentTime();
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    EXPECT_EQ(Motion().GetCurrentTime(), before);

    Window().actionChange_to_Animation_Mode->trigger();
    EXPECT_TRUE(Editor()->isEnabled());
    Key(Qt::Key_Right);
    EXPECT_GT(Motion().GetCurrentTime(), before);
}

TEST_F(AnimationEditorWindow, TheDockShowsTheImportedMotion)
{
    ImportAndShow();
    Zoom(3); // 120 px/s: the two seconds reach 240 px
    Press(Track(), QPoint(60, kRulerY));
    Release(Track(), QPoint(60, kRulerY));
    ASSERT_FLOAT_EQ(Motion().GetCurrentTime(), 0.5f);
    TandrelTest::SaveScreenshot(*Editor(), QStringLiteral("dockWidgetAnimationEditor"));

    const QImage track = Track()->grab().toImage();
    const QColor bar = track.pixelColor(100, 30);
    EXPECT_GT(bar.blue(), 200) << "a motion's bar is blue";
    EXPECT_LT(bar.red(), 150);
    EXPECT_EQ(track.pixelColor(300, 30), QColor(55, 55, 55)) << "the row after the motion's end";
    EXPECT_EQ(track.pixelColor(60, 30), QColor(255, 0, 0)) << "the time cursor at 0.5 s";
    const QColor region = track.pixelColor(102, 15); // between two frame marks
    EXPECT_GT(region.red(), 150) << "the yellow play region";
    EXPECT_GT(region.green(), 150);
    EXPECT_LT(region.blue(), 100);
}

namespace {

// The program as a user starts it, with its style and style sheet: the
// dock as it is drawn for a person.
class StartedAnimationEditor : public TandrelTest::StartedProgram { };

} // namespace

TEST_F(StartedAnimationEditor, TheDisplayUnitItsChoicesAndItsLabelCanBeRead)
{
    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    AnimationEditor* dock = Window().GetAnimationEditor();
    ASSERT_TRUE(dock->isVisible() && dock->isEnabled());
    auto* combo = dock->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // As a person works in it: the window has the focus, the combo the
    // keyboard's (the palette's active colours; the 3D view's own native
    // window may hold the focus otherwise).
    // Another test program on the same display can take the focus at any
    // time, so the request repeats until it holds; nothing below handles
    // events before the grabs.
    ASSERT_TRUE(TandrelTest::ActivateWindow(&Frame()));
    combo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor(
        [this, dock] {
            if (!dock->isActiveWindow())
                Frame().activateWindow();
            return dock->isActiveWindow();
        },
        20000));
    QLabel* label = nullptr;
    for (QLabel* candidate : dock->findChildren<QLabel*>())
        if (candidate->text() == QLatin1String("Display Unit "))
            label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_GE(TandrelTest::TextContrast(label->parentWidget()->grab(label->geometry()).toImage()),
        TandrelTest::kReadableContrast)
        << "the label";
    EXPECT_GE(TandrelTest::ComboFieldContrast(*combo), TandrelTest::kReadableContrast) << "the first choice";
    TandrelTest::SaveScreenshot(*dock, QStringLiteral("display-unit-dock"));

    // Each unit chosen as a person does: the popup, an item clicked.
    for (const char* unit : {"Second", "Frame"}) {
        SCOPED_TRACE(unit);
        QAbstractItemView* list = TandrelTest::OpenComboList(*combo);
        ASSERT_NE(list, nullptr);
        const QModelIndex item = list->model()->index(combo->findText(QLatin1String(unit)), 0);
        EXPECT_GE(TandrelTest::ListItemContrast(*list, item), TandrelTest::kReadableContrast) << "the item";
        if (std::strcmp(unit, "Second") == 0)
            TandrelTest::SaveScreenshot(list->window()->grab().toImage(), QStringLiteral("display-unit-list"));
        ASSERT_TRUE(TandrelTest::ChooseComboItem(*combo, QLatin1String(unit)));
        EXPECT_GE(TandrelTest::ComboFieldContrast(*combo), TandrelTest::kReadableContrast) << "the choice";
    }
}
