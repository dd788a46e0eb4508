// The time line's two cells through the mouse, in the shown main window
// with an imported BVH motion: clicks on the ruler and the rows snap to the
// nearest frame, the play region's edges keep their distance, a press
// inside the region moves nothing, the eye switches a motion off, a scrub
// moves the avatar and repaints only the cursor's columns, panning stays
// within the motion, and a motion replaced under the dock leaves nothing
// stale.
#include "AnimationEditor/AnimationEditorWindow.h"

#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QPaintEvent>
#include <QRegion>

#include <vector>

using TandrelTest::AnimationEditorWindow;

namespace {

// The regions a widget was asked to paint.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> m_Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

float Frame(int k)
{
    return static_cast<float>(k) * (1.0f / 30.0f);
}

} // namespace

TEST_F(AnimationEditorWindow, AClickOnTheRulerOrARowGoesToTheNearestFrameATieToTheLater)
{
    ImportAndShow();
    const struct {
        int zoom;
        int x;
        int frame;
    } clicks[] = {
        {3, 2, 1}, // 120 px/s, 4 px a frame: half a frame, a tie
        {3, 5, 1},
        {3, 7, 2},
        {3, 41, 10},
        {3, 43, 11},
        {1, 8, 1}, // 480 px/s, 16 px a frame: half a frame
        {1, 100, 6},
        {5, 0, 0},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.x);
        Zoom(click.zoom);
        // A row, so that the cursor's handle never lies under the press.
        Press(Track(), QPoint(click.x, 30));
        Release(Track(), QPoint(click.x, 30));
        EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), Frame(click.frame));
    }

    // The ruler too; the avatar takes the pose of the time, the hips
    // highest at frame 15.
    Zoom(3);
    Press(Track(), QPoint(60, kRulerY));
    Release(Track(), QPoint(60, kRulerY));
    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), 0.5f);
    EXPECT_NEAR(HipsHeight(), 920.0f, 0.1f);
    // Past the end: the cursor goes there, the avatar keeps its pose.
    Press(Track(), QPoint(400, kRulerY));
    Release(Track(), QPoint(400, kRulerY));
    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), Frame(100));
    EXPECT_NEAR(HipsHeight(), 920.0f, 0.1f);
}

TEST_F(AnimationEditorWindow, TheRulerMarksTenthFramesLongAndEveryFrameOnceItIsTwoPixelsWide)
{
    ImportAndShow();
    // Past the motion's end (2 s), where the play region's band does not
    // cover the marks: a long mark reaches y 13, a short one only 15.
    const struct {
        int zoom;
        int unitIndex; // 0 frames, 1 seconds
        int x;
        bool longMark;
        bool shortMark;
    } marks[] = {
        {6, 0, 35, true, true}, // 15 px/s: frame 70
        {6, 0, 36, false, false}, // frame 72, half a pixel a frame: no short marks
        {4, 0, 140, true, true}, // 60 px/s: frame 70
        {4, 0, 126, false, true}, // frame 63
        {6, 1, 45, true, true}, // seconds: 3 s
        {6, 1, 40, false, false},
        {1, 1, 1440, true, true}, // 480 px/s: 3 s
    };
    QComboBox* unit = Editor()->findChild<QComboBox*>();
    const auto dark = [](const QColor& colour) { return colour.red() < 40 && colour.green() < 40; };
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.x);
        Zoom(mark.zoom);
        unit->setCurrentIndex(mark.unitIndex);
        if (mark.x >= Track()->width())
            continue;
        const QImage ruler = Track()->grab().toImage();
        EXPECT_EQ(dark(ruler.pixelColor(mark.x, 14)), mark.longMark);
        EXPECT_EQ(dark(ruler.pixelColor(mark.x, 16)), mark.shortMark);
    }
}

TEST_F(AnimationEditorWindow, APlayRegionEdgeKeepsThreePixelsFromTheOtherAndNeverPassesIt)
{
    ImportAndShow();
    // Zoom 5, 30 px/s: one frame a pixel; the region spans 0 to 59 px.
    const float end = Motion().GetEndTime();
    ASSERT_NEAR(end, kMotionEnd, 1e-5f);
    const struct {
        const char* what;
        int pressX;
        int moveX;
        float start;
        float end;
    } drags[] = {
        {"start to 2 px before the end", 0, 57, 0.0f, end},
        {"start past the end", 0, 70, 0.0f, end},
        {"start to 3 px before the end", 0, 56, Frame(56), end},
        {"start left of time 0", 56, -10, 0.0f, end},
        {"end to 2 px after the start", 59, 2, 0.0f, end},
        {"end left of the start", 59, -5, 0.0f, end},
        {"end to 4 px after the start", 59, 4, 0.0f, Frame(4)},
        // The edges at 0 and 4 px: the press midway tests only the end.
        {"midway", 2, 10, 0.0f, Frame(10)},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.what);
        Drag(Track(), QPoint(drag.pressX, kBandY), QPoint(drag.moveX, kBandY));
        EXPECT_FLOAT_EQ(Motion().GetStartTime(), drag.start);
        EXPECT_FLOAT_EQ(Motion().GetEndTime(), drag.end);
        EXPECT_EQ(Motion().GetCurrentTime(), 0.0f) << "an edge drag leaves the time";
    }
}

TEST_F(AnimationEditorWindow, APressInsideThePlayRegionMovesNeitherTheTimeNorTheRegion)
{
    ImportAndShow();
    const float start = Motion().GetStartTime();
    const float end = Motion().GetEndTime();
    Drag(Track(), QPoint(30, kBandY), QPoint(45, kBandY));
    EXPECT_EQ(Motion().GetCurrentTime(), 0.0f);
    EXPECT_EQ(Motion().GetStartTime(), start);
    EXPECT_EQ(Motion().GetEndTime(), end);
}

TEST_F(AnimationEditorWindow, AnEyeClickGreysTheBarAndStopsTheAvatarsMotion)
{
    ImportAndShow();
    const QPoint eye(10, 30); // the first row's eye
    const QRect eyeArea(5, 25, 14, 14);
    const QImage shown = Layer()->grab().toImage().copy(eyeArea);
    Window().actionAnimation_Play->trigger();
    ASSERT_TRUE(Motion().IsActive());
    Tick();
    Tick();
    EXPECT_GT(HipsHeight(), 900.5f) << "playing, the hips rise";

    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, eye);
    const Tandrel::Animation* motion = Motion().GetInstance(0).m_Animation;
    EXPECT_FALSE(motion->IsEnabled());
    EXPECT_EQ(Track()->grab().toImage().pixelColor(30, 30), QColor(130, 130, 130)) << "the bar greys";
    EXPECT_NE(Layer()->grab().toImage().copy(eyeArea), shown) << "the closed eye";
    const float hips = HipsHeight();
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(HipsHeight(), hips) << "the avatar stands still";

    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, eye);
    EXPECT_TRUE(motion->IsEnabled());
    EXPECT_GT(Track()->grab().toImage().pixelColor(30, 30).blue(), 200) << "the blue bar again";
    EXPECT_EQ(Layer()->grab().toImage().copy(eyeArea), shown);

    // Beside the eye, or on a row without an instance, nothing switches.
    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 50));
    EXPECT_TRUE(motion->IsEnabled());
}

TEST_F(AnimationEditorWindow, ScrubbingMovesTheAvatarAndRepaintsOnlyTheCursorsColumns)
{
    ImportAndShow();
    QApplication::processEvents();
    PaintLog track(Track());
    PaintLog layer(Layer());
    Press(Track(), QPoint(100, 30));
    QApplication::processEvents();
    for (int x : {140, 180, 220, 15}) {
        Move(Track(), QPoint(x, 30));
        QApplication::processEvents();
    }
    Release(Track(), QPoint(15, 30));
    QApplication::processEvents();

    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), 0.5f);
    EXPECT_NEAR(HipsHeight(), 920.0f, 0.1f) << "the avatar follows the cursor";
    EXPECT_TRUE(layer.m_Regions.empty()) << "the labels do not change";
    ASSERT_FALSE(track.m_Regions.empty());
    for (const QRegion& region : track.m_Regions) {
        for (const QRect& rect : region)
            EXPECT_LE(rect.width(), 20) << "a cursor's column, not the cell";
    }
}

TEST_F(AnimationEditorWindow, PanningStopsAThirdOfASecondAfterTheEndAndAtTimeZero)
{
    ImportAndShow(1000);
    const float width = static_cast<float>(Track()->width());
    // Between the motion's whole seconds and its length at 480 px/s: its
    // last part lies beyond the cell.
    ASSERT_GT(width, 480.0f);
    ASSERT_LT(width, 960.0f);
    Zoom(1);
    const QRect ruler(0, 0, Track()->width(), 13);
    const QImage unpanned = Track()->grab().toImage().copy(ruler);
    Press(Track(), QPoint(500, 30), Qt::MiddleButton);
    Move(Track(), QPoint(450, 30));
    EXPECT_NE(Track()->grab().toImage().copy(ruler), unpanned) << "the ruler's marks move along";
    EXPECT_NEAR(Track()->GetTimeOffset(), 50.0f / 480.0f, 1e-5f);
    EXPECT_EQ(Editor()->GetHScrollBar()->sliderPosition(), 50);
    EXPECT_GT(Editor()->GetHScrollBar()->maximum(), 50);
    Move(Track(), QPoint(-2000, 30));
    EXPECT_NEAR(Track()->GetTimeOffset(), Motion().GetEndTime() + 1.0f / 3.0f - width / 480.0f, 1e-4f);
    Move(Track(), QPoint(900, 30));
    EXPECT_EQ(Track()->GetTimeOffset(), 0.0f);
    Release(Track(), QPoint(900, 30), Qt::MiddleButton);
    EXPECT_EQ(Motion().GetCurrentTime(), 0.0f) << "panning leaves the time";
}

TEST_F(AnimationEditorWindow, WithoutAMotionTheCellsShowTheRulerOnlyAndTakeNoEyeClick)
{
    ShowInAnimationMode();
    ASSERT_EQ(Motion().GetInstanceCount(), 0u);
    Wheel(-120);
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), 0);
    EXPECT_EQ(Track()->GetTimeOffset(), 0.0f);
    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    Press(Track(), QPoint(0, kBandY), Qt::MiddleButton);
    Move(Track(), QPoint(-300, kBandY));
    Release(Track(), QPoint(-300, kBandY), Qt::MiddleButton);
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), 0);
    EXPECT_EQ(Track()->GetTimeOffset(), 0.0f);
    EXPECT_EQ(Track()->grab().toImage().pixelColor(100, 30), QColor(45, 45, 45));
    EXPECT_EQ(Layer()->grab().toImage().pixelColor(10, 30), QColor(45, 45, 45));
}

TEST_F(AnimationEditorWindow, TheScrollRangeFollowsAMotionLoadedWhileTheDockWasHiddenAndTheCellsWidth)
{
    ImportMotion();
    Tick();
    Zoom(1); // 480 px/s: the two seconds take 960 px
    ShowInAnimationMode(1000);
    const int width = Track()->width();
    ASSERT_LT(width, 960);
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), static_cast<int>(480.0f * kMotionEnd - width + 160.0f));
    Window().resize(1200, 800);
    QApplication::processEvents();
    ASSERT_GT(Track()->width(), width);
    const float wider = static_cast<float>(Track()->width());
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(),
        wider >= 480.0f * kMotionEnd ? 0 : static_cast<int>(480.0f * kMotionEnd - wider + 160.0f));
}

TEST_F(AnimationEditorWindow, AMotionReplacedUnderTheDockLeavesNoStaleRowOrRange)
{
    ImportAndShow(1000);
    Zoom(1);
    Drag(Track(), QPoint(500, 30), QPoint(300, 30), Qt::MiddleButton);
    ASSERT_GT(Track()->GetTimeOffset(), 0.0f);
    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    ASSERT_FALSE(Motion().GetInstance(0).m_Animation->IsEnabled());

    // The import deletes the shown motion and adds a 0.12 s one; the next
    // tick brings the dock up to date.
    ImportMotion(TandrelTest::DataFolder() + QStringLiteral("/bvh/chain.bvh"));
    ASSERT_EQ(Motion().GetInstanceCount(), 1u);
    Tick();
    EXPECT_EQ(Editor()->GetHScrollBar()->maximum(), 0);
    EXPECT_EQ(Track()->GetTimeOffset(), 0.0f);
    const QImage track = Track()->grab().toImage();
    EXPECT_GT(track.pixelColor(30, 30).blue(), 200) << "the new motion, enabled, up to 0.12 s = 57 px";
    EXPECT_EQ(track.pixelColor(70, 30), QColor(55, 55, 55));
    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 30));
    EXPECT_FALSE(Motion().GetInstance(0).m_Animation->IsEnabled()) << "the eye reaches the new motion";
}

TEST_F(AnimationEditorWindow, ARecordedGarmentGetsARedClothRowThatTheCursorScrubs)
{
    ImportMotion();
    Tick();
    Dress(true);
    // Recording in simulation mode: the motion plays and every tick keeps a
    // frame of the garment; stopping hands the garment to the motion's time
    // line.
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(Motion().IsRecording());
    constexpr int kRecordedTicks = 12;
    for (int i = 0; i < kRecordedTicks; ++i)
        Tick();
    Window().action_RecordAnimation->trigger();
    ASSERT_FALSE(Motion().IsRecording());
    ASSERT_EQ(Motion().GetInstanceCount(), 2u);
    ASSERT_TRUE(Motion().GetInstance(1).m_Animation->IsClothAnimation());
    ShowInAnimationMode();
    Zoom(3);
    QApplication::processEvents();
    TandrelTest::SaveScreenshot(*Editor(), QStringLiteral("dockWidgetAnimationEditor_MotionAndCloth"));

    const QImage track = Track()->grab().toImage();
    const QColor motion = track.pixelColor(10, 30);
    const QColor cloth = track.pixelColor(10, 50);
    EXPECT_GT(motion.blue(), motion.red()) << "the motion's row";
    EXPECT_GT(cloth.red(), 200) << "the garment's row";
    EXPECT_LT(cloth.blue(), 150);
    const QImage layer = Layer()->grab().toImage();
    EXPECT_NE(layer.copy(QRect(20, 22, 60, 17)), layer.copy(QRect(20, 42, 60, 17))) << "\"Motion\" and \"Cloth\"";

    // The cursor replays the garment's frames: the first, a later one, the
    // first again.
    const auto* recorded = static_cast<const Tandrel::DeformableBodyAnimation*>(Motion().GetInstance(1).m_Animation);
    const Tandrel::InteractiveMesh* mesh = recorded->GetMesh();
    ASSERT_NE(mesh, nullptr);
    const auto clickAt = [this](int x) {
        Press(Track(), QPoint(x, 70));
        Release(Track(), QPoint(x, 70));
    };
    clickAt(0);
    const std::vector<vec3> first = mesh->m_Positions;
    clickAt(40); // 120 px/s: frame 10
    EXPECT_FLOAT_EQ(Motion().GetCurrentTime(), Frame(10));
    EXPECT_NE(mesh->m_Positions, first);
    clickAt(0);
    EXPECT_EQ(mesh->m_Positions, first);

    // The garment's eye greys its row alone.
    QTest::mouseClick(Layer(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 50));
    EXPECT_FALSE(Motion().GetInstance(1).m_Animation->IsEnabled());
    EXPECT_TRUE(Motion().GetInstance(0).m_Animation->IsEnabled());
    EXPECT_EQ(Track()->grab().toImage().pixelColor(10, 50), QColor(130, 130, 130));
    EXPECT_EQ(Track()->grab().toImage().pixelColor(10, 30), motion);
}

TEST_F(AnimationEditorWindow, AGarmentRowDeletedWhileTheDockShowsItLeavesNoRowBehind)
{
    ImportMotion();
    Tick();
    Dress(true);
    Window().action_RecordAnimation->trigger();
    for (int i = 0; i < 6; ++i)
        Tick();
    Window().action_RecordAnimation->trigger();
    ASSERT_EQ(Motion().GetInstanceCount(), 2u);
    ShowInAnimationMode();
    Zoom(3);
    QApplication::processEvents();
    ASSERT_GT(Track()->grab().toImage().pixelColor(10, 50).red(), 200) << "the garment's row";

    // Shown in simulation mode, the dock watches a new recording that
    // overwrites the old one (the question is not answered Yes): the
    // garment's animation is deleted under it.
    Window().actionChange_to_Simulation_Mode->trigger();
    Window().actionAnimation_Editor->setChecked(true);
    ASSERT_TRUE(Editor()->isVisible());
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(Motion().IsRecording());
    ASSERT_EQ(Motion().GetInstanceCount(), 1u);
    Tick();
    QApplication::processEvents();
    const QImage track = Track()->grab().toImage();
    EXPECT_EQ(track.pixelColor(10, 50), QColor(45, 45, 45)) << "no garment row";
    EXPECT_EQ(Layer()->grab().toImage().pixelColor(10, 50), QColor(45, 45, 45)) << "no garment label";
    EXPECT_GT(track.pixelColor(10, 30).blue(), 200) << "the motion's row stays";
    Window().action_RecordAnimation->trigger();
}
