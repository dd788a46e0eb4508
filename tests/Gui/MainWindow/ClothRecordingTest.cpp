// A cloth recording made through the window's actions on the start-up
// project (woman_west in the sample skirt) with her shipped motion
// imported and its transition made: at the motion's end the recording says
// that it has nothing to record and leaves no track; from the start it
// plays back in animation mode, by frame steps and by the wall clock, the
// cloth on the recorded frame of the time shown, also after Record was
// pressed in animation mode (where it only says where recording
// happens). After a full recording, Record at the motion's end with
// overwrite answered keeps it; from the start a new one that overwrites
// it, and then one recorded in succession, play back the same way: the
// cloth follows the recording that holds the time shown. Undo and Redo of the
// start-up open give back the recording and the motion's rows, and the
// project saved afterwards keeps the recording. A recording that ran to the
// motion's end plays back in animation mode with the body moving as it was
// recorded; a playback that reaches the end releases Play, so that after Go
// to Start one click plays; a project opened in animation mode does not
// start playing. However a playback ends, the motions are switched as they
// were before Play, so that Simulate afterwards leaves the body as still as
// the recording did. Played past a recording's end, the body moves on while
// the skirt keeps the last frame; simulation mode takes the body back to the
// time of that frame, so that the skirt simulated on stays on the body.
#include "MainWindow/StartedProgram.h"

#include "Gui/AvatarDialogs/GarmentOnBody.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AnimationEditor/TimeLineCell.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Cloth/ClothMeasures.h"
#include "Common/TDFileInfo.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/ComboChoice.h"
#include "Support/Screenshots.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

using Tandrel::g_Library;

namespace {

const QString kTransitionQuestion
    = QStringLiteral("Do you want to create Transition Animation from the current pose to the start of the motion?");
const QString kStartMotionQuestion
    = QStringLiteral("Avatar's motion has been stopped. Do you want to start the motion?");
const QString kOverwriteQuestion = QStringLiteral(
    "There is the existing cloth animation data. Do you want to record in succession (Yes) or overwrite (No)?");
const QString kSaveQuestion = QStringLiteral("File not saved. Do you want to save?");
const QString kNothingToRecord = QStringLiteral(
    "The avatar's motion is at its end, so a recording that follows it would hold nothing. Go to an earlier time "
    "(Animation \u203a Go to Start) and record again.");
const QString kRecordInSimulationMode = QStringLiteral(
    "The garment is recorded in simulation mode, with no 3D pattern tool in use. Change to simulation mode and "
    "record again.");

// The recorded garment on the motion's time line and its instance start.
struct Recording {
    const Tandrel::DeformableBodyAnimation* animation = nullptr;
    float start = 0.0f;
};

// The recorded garments on the motion's time line, in list order.
std::vector<Recording> Recordings()
{
    std::vector<Recording> found;
    const Tandrel::AnimationController& motion = g_Library.GetMotion();
    for (size_t i = 0; i < motion.GetInstanceCount(); ++i) {
        const Tandrel::AnimationInstance& instance = motion.GetInstance(i);
        if (instance.m_Animation != nullptr && instance.m_Animation->IsClothAnimation())
            found.push_back(
                {dynamic_cast<const Tandrel::DeformableBodyAnimation*>(instance.m_Animation), instance.m_StartTime});
    }
    return found;
}

Recording FindRecording()
{
    const std::vector<Recording> found = Recordings();
    return found.empty() ? Recording() : found.front();
}

std::vector<vec3> StoredFrame(const Tandrel::DeformableBodyAnimation& animation, uint32_t k)
{
    std::vector<vec3> positions(animation.GetVertexCount());
    EXPECT_TRUE(animation.ReadFrame(k, positions.data())) << k;
    return positions;
}

// Frames at local times, placed at start on the controller's time line.
struct Frames {
    std::vector<float> times;
    std::function<std::vector<vec3>(uint32_t)> frame;
    float start = 0.0f;
};

Frames FramesOf(const Recording& recording)
{
    return {recording.animation->GetFrameTimes(),
        [animation = recording.animation](uint32_t k) { return StoredFrame(*animation, k); }, recording.start};
}

// A recording's frames copied out: still there once the recording is gone.
Frames CopyOf(const Recording& recording)
{
    std::vector<std::vector<vec3>> copied;
    for (uint32_t k = 0; k < recording.animation->GetFrameTimes().size(); ++k)
        copied.push_back(StoredFrame(*recording.animation, k));
    return {recording.animation->GetFrameTimes(), [copied](uint32_t k) { return copied[k]; }, recording.start};
}

// The frames blended at controller time t: what the garment shows at t,
// the first or the last frame outside the recording.
std::vector<vec3> BlendedAt(const Frames& frames, float t)
{
    const std::vector<float>& times = frames.times;
    const float local = std::clamp(t - frames.start, times.front(), times.back());
    size_t k = 0;
    while (k + 2 < times.size() && times[k + 1] < local)
        ++k;
    const float w = (local - times[k]) / (times[k + 1] - times[k]);
    std::vector<vec3> a = frames.frame(static_cast<uint32_t>(k));
    const std::vector<vec3> b = frames.frame(static_cast<uint32_t>(k + 1));
    for (size_t v = 0; v < a.size(); ++v)
        a[v] = a[v] * (1.0f - w) + b[v] * w;
    return a;
}

std::vector<vec3> RecordedAt(const Recording& recording, float t)
{
    return BlendedAt(FramesOf(recording), t);
}

// What the garment shows at controller time t with these recordings on the
// time line: the last one whose frames hold t; without one, the nearest
// that ended before t; without that, the nearest that starts after it.
std::vector<vec3> ShownAt(const std::vector<Recording>& recordings, float t)
{
    const Recording* chosen = nullptr;
    int chosenRank = 0;
    float chosenDistance = 0.0f;
    for (const Recording& recording : recordings) {
        const std::vector<float>& times = recording.animation->GetFrameTimes();
        const float first = times.front() + recording.start, last = times.back() + recording.start;
        const int rank = t < first ? 1 : (t > last ? 2 : 3);
        const float distance = rank == 1 ? first - t : (rank == 2 ? t - last : 0.0f);
        if (rank > chosenRank || (rank == chosenRank && distance <= chosenDistance)) {
            chosen = &recording;
            chosenRank = rank;
            chosenDistance = distance;
        }
    }
    EXPECT_NE(chosen, nullptr);
    return chosen != nullptr ? RecordedAt(*chosen, t) : std::vector<vec3>();
}

float LargestDistance(const std::vector<vec3>& a, const std::vector<vec3>& b)
{
    EXPECT_EQ(a.size(), b.size());
    float largest = 0.0f;
    for (size_t v = 0; v < std::min(a.size(), b.size()); ++v)
        largest = std::max(largest, (a[v] - b[v]).Length());
    return largest;
}

class ClothRecording : public TandrelTest::StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Dialogs.Answer(kTransitionQuestion, QDialogButtonBox::Yes);
        m_Dialogs.Answer(kStartMotionQuestion, QDialogButtonBox::Yes);
        m_Dialogs.Answer(kOverwriteQuestion, QDialogButtonBox::No);
        m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
    }

    static Tandrel::AnimationController& Motion() { return g_Library.GetMotion(); }
    static Tandrel::ClothController* Cloth() { return g_Library.GetClothController(); }

    // The transition question is answered Yes (SetUp).
    void ImportSway()
    {
        ImportShippedMotion();
        ASSERT_TRUE(Motion().HasMotion());
        ASSERT_GE(Motion().GetInstanceCount(), 2u) << "the motion and its transition";
    }
    bool HasMessage(const QString& text) const
    {
        const std::vector<QString> texts = m_Dialogs.MessageTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The play-mode combo's item chosen from its list.
    void ChoosePlayMode(const QString& text)
    {
        auto* combo = Window().findChild<QToolBar*>(QStringLiteral("Animation Play Toolbar"))->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(TandrelTest::ChooseComboItem(*combo, text)) << text.toStdString();
    }
    // A click on the time line's rows at controller time t.
    void ClickTimeLine(float t)
    {
        const QList<TimeLineCell*> cells = Window().GetAnimationEditor()->findChildren<TimeLineCell*>();
        const auto track = std::find_if(cells.begin(), cells.end(), [](TimeLineCell* c) { return c->IsTrack(); });
        ASSERT_NE(track, cells.end());
        ASSERT_TRUE((*track)->isVisible());
        const float scale = Window().GetAnimationEditor()->GetTimeScale();
        const int x = static_cast<int>((t - (*track)->GetTimeOffset()) * scale);
        ASSERT_LT(x, (*track)->width()) << "the time is in view";
        QTest::mouseClick(*track, Qt::LeftButton, {}, QPoint(x, 25));
    }

    // A press on the eye of instance i's row in the time line's labels.
    void ClickEye(size_t i)
    {
        const QList<TimeLineCell*> cells = Window().GetAnimationEditor()->findChildren<TimeLineCell*>();
        const auto layer = std::find_if(cells.begin(), cells.end(), [](TimeLineCell* c) { return !c->IsTrack(); });
        ASSERT_NE(layer, cells.end());
        ASSERT_TRUE((*layer)->isVisible());
        constexpr int kRowHeight = 20; // the ruler strip, then one row per instance
        const int y = kRowHeight * static_cast<int>(i + 1) + kRowHeight / 2;
        ASSERT_LT(y, (*layer)->height()) << "the row is in view";
        QTest::mouseClick(*layer, Qt::LeftButton, {}, QPoint(10, y));
    }
    // The list indices of the motions.
    static std::vector<size_t> MotionInstances()
    {
        std::vector<size_t> found;
        for (size_t i = 0; i < Motion().GetInstanceCount(); ++i) {
            if (dynamic_cast<const Tandrel::ArticulatedBodyAnimation*>(Motion().GetInstance(i).m_Animation))
                found.push_back(i);
        }
        return found;
    }
    // Each motion's switch, in list order.
    static std::vector<bool> MotionSwitches()
    {
        std::vector<bool> switches;
        for (const size_t i : MotionInstances())
            switches.push_back(Motion().GetInstance(i).m_Animation->IsEnabled());
        return switches;
    }
    // In simulation mode Simulate pressed for some ticks and released: how
    // far the body's skin moved meanwhile (mm).
    float BodyMoveUnderSimulate(int ticks)
    {
        const Tandrel::SkinController* skin = g_Library.GetAvatar().GetMainSkinController();
        EXPECT_EQ(Tandrel::g_RunMode, 1);
        Window().action_SimStop->trigger();
        EXPECT_TRUE(Scene().IsSimulating());
        Ticks(2);
        const std::vector<vec3> before = skin->m_Positions;
        Ticks(ticks);
        const float moved = LargestDistance(before, skin->m_Positions);
        Window().action_SimStop->trigger();
        EXPECT_FALSE(Scene().IsSimulating());
        return moved;
    }

    struct Playback {
        const char* mode; // the play-mode combo's item
        float frameTime; // s, the frame gone to on the time line
    };
    // In animation mode, for each playback in turn: its play mode chosen, its
    // frame clicked on the time line and then played for a while; at both
    // times the cloth shows what expected gives for the time shown, and
    // atStop checks more at the time the playing stopped.
    void PlayFromFrames(std::initializer_list<Playback> playbacks,
        const std::function<std::vector<vec3>(float)>& expected, const std::function<void(float)>& atStop = {})
    {
        Tandrel::AnimationController& motion = Motion();
        for (const Playback& playback : playbacks) {
            SCOPED_TRACE(playback.mode);
            ASSERT_NO_FATAL_FAILURE(ChoosePlayMode(QLatin1String(playback.mode)));
            ASSERT_NO_FATAL_FAILURE(ClickTimeLine(playback.frameTime));
            const float shown = motion.GetCurrentTime();
            ASSERT_NEAR(shown, playback.frameTime, 0.5f / 30.0f);
            EXPECT_LE(LargestDistance(Cloth()->m_Positions, expected(shown)), 1e-3f) << shown;

            Window().actionAnimation_Play->trigger();
            ASSERT_TRUE(motion.IsActive());
            EXPECT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > shown + 0.3f; }, kStartupWaitMs));
            Window().actionAnimation_Play->trigger();
            ASSERT_FALSE(motion.IsActive());
            const float now = motion.GetCurrentTime();
            EXPECT_LE(LargestDistance(Cloth()->m_Positions, expected(now)), 1e-3f) << now;
            EXPECT_GT(LargestDistance(expected(now), expected(shown)), 1.0f)
                << "the recording moves the cloth between the two times";
            if (atStop)
                atStop(now);
        }
    }
    // Record pressed again once the motion has passed t: the recording
    // ends there.
    void RecordUntil(float t)
    {
        Tandrel::AnimationController& motion = Motion();
        ASSERT_TRUE(motion.IsRecording());
        ASSERT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > t; }, kStartupWaitMs));
        ASSERT_TRUE(motion.IsRecording());
        Window().action_RecordAnimation->trigger();
        ASSERT_FALSE(motion.IsRecording());
    }

    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(ClothRecording, AtTheMotionsEndItSaysThereIsNothingToRecordAndFromTheStartItPlaysBackInBothModes)
{
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Tandrel::AnimationController& motion = Motion();
    ASSERT_EQ(Tandrel::g_RunMode, 1);

    // At the motion's end, with the motion started, nothing could be
    // recorded: it says so, and nothing starts or stays behind.
    Window().actionGo_to_End->trigger();
    ASSERT_FLOAT_EQ(motion.GetCurrentTime(), motion.GetEndTime());
    m_Dialogs.Clear();
    Window().action_RecordAnimation->trigger();
    EXPECT_TRUE(HasMessage(kNothingToRecord));
    EXPECT_FALSE(motion.IsRecording());
    EXPECT_FALSE(Window().action_RecordAnimation->isChecked());
    EXPECT_FALSE(motion.HasClothAnimation()) << "no empty track";

    // From the start the recording follows the motion to its end.
    Window().actionGo_to_Start->trigger();
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(motion.IsRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.IsRecording(); }, kStartupWaitMs));
    const Recording recording = FindRecording();
    ASSERT_NE(recording.animation, nullptr);
    const std::vector<float>& times = recording.animation->GetFrameTimes();
    ASSERT_GE(times.size(), 30u);
    ASSERT_EQ(recording.animation->GetStoredFrameCount(), times.size());
    EXPECT_NEAR(times.front() + recording.start, motion.GetStartTime(), 1e-4f);
    EXPECT_NEAR(times.back() + recording.start, motion.GetEndTime(), 1e-4f);

    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    // Record in animation mode says where recording happens, and neither
    // removes the recording nor leaves the garment simulating.
    m_Dialogs.Clear();
    Window().action_RecordAnimation->trigger();
    EXPECT_TRUE(HasMessage(kRecordInSimulationMode));
    EXPECT_FALSE(Window().action_RecordAnimation->isChecked());
    ASSERT_EQ(FindRecording().animation, recording.animation);
    EXPECT_FALSE(Scene().IsSimulating());
    EXPECT_FALSE(motion.IsActive());

    ASSERT_NO_FATAL_FAILURE(PlayFromFrames(
        {{"Real Time", 2.0f}, {"Frame Stepping", 1.0f}}, [&](float t) { return RecordedAt(recording, t); }));
}

TEST_F(ClothRecording, AfterAFullRecordingRecordAtTheEndKeepsItAndOnesThatOverwriteOrFollowItPlayBackInBothModes)
{
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Tandrel::AnimationController& motion = Motion();
    // A first recording follows the motion to its end, which stops the
    // motions.
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(motion.IsRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.IsRecording(); }, kStartupWaitMs));
    ASSERT_EQ(Recordings().size(), 1u);
    const Recording full = FindRecording();
    const Frames first = CopyOf(full);
    ASSERT_FALSE(motion.IsAnyMotionEnabled());

    // Record again where it stopped, at the motion's end, No (overwrite)
    // and Yes (start the motion): nothing to record, so it says so and
    // the first recording stays whole.
    ASSERT_FLOAT_EQ(motion.GetCurrentTime(), motion.GetEndTime());
    m_Dialogs.Clear();
    Window().action_RecordAnimation->trigger();
    EXPECT_TRUE(HasMessage(kOverwriteQuestion));
    EXPECT_TRUE(HasMessage(kStartMotionQuestion));
    EXPECT_TRUE(HasMessage(kNothingToRecord));
    EXPECT_FALSE(motion.IsRecording());
    ASSERT_EQ(Recordings().size(), 1u);
    ASSERT_EQ(FindRecording().animation, full.animation);
    ASSERT_EQ(full.animation->GetFrameTimes(), first.times);

    // Go to Start, Record, No (overwrite) and Yes (start the motion).
    Window().actionGo_to_Start->trigger();
    m_Dialogs.Clear();
    Window().action_RecordAnimation->trigger();
    EXPECT_TRUE(HasMessage(kOverwriteQuestion));
    EXPECT_TRUE(HasMessage(kStartMotionQuestion));
    ASSERT_NO_FATAL_FAILURE(RecordUntil(1.6f));
    const std::vector<Recording> overwritten = Recordings();
    ASSERT_EQ(overwritten.size(), 1u) << "the new recording in place of the old";
    EXPECT_NEAR(overwritten[0].animation->GetFrameTimes().front() + overwritten[0].start, motion.GetStartTime(), 1e-4f);
    EXPECT_GT(overwritten[0].animation->GetFrameTimes().back() + overwritten[0].start, 1.6f);

    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    ASSERT_NO_FATAL_FAILURE(PlayFromFrames(
        {{"Real Time", 0.3f}, {"Frame Stepping", 0.7f}}, [&](float t) { return ShownAt(overwritten, t); },
        [&](float now) {
            EXPECT_GT(LargestDistance(Cloth()->m_Positions, BlendedAt(first, now)), 1.0f)
                << "the new recording's frame, not the overwritten one's";
        }));

    // From 2 s on, recorded in succession (Yes): the two recordings side
    // by side on the time line, the cloth following the one that holds
    // the time shown.
    ASSERT_NO_FATAL_FAILURE(ClickTimeLine(2.0f));
    Window().actionChange_to_Simulation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    m_Dialogs.Answer(kOverwriteQuestion, QDialogButtonBox::Yes);
    m_Dialogs.Clear();
    Window().action_RecordAnimation->trigger();
    EXPECT_TRUE(HasMessage(kOverwriteQuestion));
    ASSERT_NO_FATAL_FAILURE(RecordUntil(3.4f));
    const std::vector<Recording> both = Recordings();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].animation, overwritten[0].animation);
    EXPECT_NEAR(both[1].animation->GetFrameTimes().front() + both[1].start, 2.0f, 0.5f / 30.0f);

    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    ASSERT_NO_FATAL_FAILURE(PlayFromFrames(
        {{"Real Time", 0.5f}, {"Frame Stepping", 2.4f}}, [&](float t) { return ShownAt(both, t); },
        [&](float now) {
            EXPECT_GT(LargestDistance(RecordedAt(both[0], now), RecordedAt(both[1], now)), 1.0f)
                << "the two recordings show different frames at " << now;
        }));
}

TEST_F(ClothRecording, UndoAndRedoOfTheOpenGiveBackTheRecordingAndTheMotionRowsAndASaveKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Tandrel::AnimationController& motion = Motion();
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(motion.IsRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > 0.2f; }, kStartupWaitMs));
    Window().action_RecordAnimation->trigger();
    ASSERT_FALSE(motion.IsRecording());
    const Recording recording = FindRecording();
    ASSERT_NE(recording.animation, nullptr);
    const std::vector<float> times = recording.animation->GetFrameTimes();
    ASSERT_GE(times.size(), 3u);
    std::vector<std::vector<vec3>> frames;
    for (uint32_t k = 0; k < times.size(); ++k)
        frames.push_back(StoredFrame(*recording.animation, k));
    const auto rows = [&motion] {
        std::vector<std::pair<const Tandrel::Animation*, float>> shown;
        for (size_t i = 0; i < motion.GetInstanceCount(); ++i)
            shown.emplace_back(motion.GetInstance(i).m_Animation, motion.GetInstance(i).m_StartTime);
        return shown;
    };
    const auto rowsBefore = rows();
    const float start = motion.GetStartTime(), end = motion.GetEndTime();
    const QString animationRecord = g_Library.GetFileRecord(Tandrel::SceneFileMotion).FilePath();
    Tandrel::ClothController* cloth = Cloth();
    ASSERT_NE(cloth, nullptr);

    Window().action_EditUndo->trigger();
    ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
    ASSERT_EQ(Cloth(), nullptr);
    EXPECT_FALSE(motion.HasClothAnimation()) << "no recording of a cloth that is not in the scene";
    Window().action_EditRedo->trigger();
    ASSERT_EQ(Cloth(), cloth);
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(motion.GetStartTime(), start);
    EXPECT_EQ(motion.GetEndTime(), end);
    EXPECT_EQ(
        g_Library.GetFileRecord(Tandrel::SceneFileMotion).FilePath().toStdString(), animationRecord.toStdString());
    const Recording back = FindRecording();
    ASSERT_EQ(back.animation, recording.animation);
    ASSERT_EQ(back.animation->GetFrameTimes(), times);
    for (uint32_t k = 0; k < times.size(); ++k)
        EXPECT_EQ(LargestDistance(StoredFrame(*back.animation, k), frames[k]), 0.0f) << k;

    // The project saved now keeps the recording.
    const QString project = m_Folder.filePath(QStringLiteral("recorded.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo::exists(project));
    OpenProject(project);
    const Recording reopened = FindRecording();
    ASSERT_NE(reopened.animation, nullptr);
    ASSERT_EQ(reopened.animation->GetFrameTimes().size(), times.size());
    for (uint32_t k = 0; k < times.size(); ++k) {
        EXPECT_NEAR(reopened.animation->GetFrameTimes()[k] + reopened.start, times[k] + recording.start, 1e-5f);
        EXPECT_LE(LargestDistance(StoredFrame(*reopened.animation, k), frames[k]), 1e-4f) << k;
    }
}

TEST_F(ClothRecording, PlayInAnimationModeMovesTheBodyAsRecordedAndAtItsEndReleasesPlaySoThatOneClickPlaysAgain)
{
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Tandrel::AnimationController& motion = Motion();
    const Tandrel::SkinController* skin = g_Library.GetAvatar().GetMainSkinController();
    ASSERT_NE(skin, nullptr);
    // The skin as each recording tick left it, at the motion's time then.
    std::vector<float> skinTimes;
    std::vector<std::vector<vec3>> skins;
    const QMetaObject::Connection watch = QObject::connect(Scene().GetTimer(), &QTimer::timeout, [&] {
        if (!motion.IsRecording() || (!skinTimes.empty() && motion.GetCurrentTime() <= skinTimes.back()))
            return;
        skinTimes.push_back(motion.GetCurrentTime());
        skins.push_back(skin->m_Positions);
    });
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(motion.IsRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.IsRecording(); }, kStartupWaitMs));
    QObject::disconnect(watch);
    ASSERT_GE(skinTimes.size(), 30u);
    ASSERT_FALSE(motion.IsAnyMotionEnabled()) << "the recording's end switched the motions off";
    const Recording recording = FindRecording();
    ASSERT_NE(recording.animation, nullptr);
    const Frames recordedSkin {skinTimes, [&skins](uint32_t k) { return skins[k]; }, 0.0f};

    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    // Played from frames in the sway, where the body stands otherwise than
    // at the recording's end (the transition before it holds the pose).
    ASSERT_NO_FATAL_FAILURE(PlayFromFrames({{"Frame Stepping", 2.0f}, {"Real Time", 2.2f}},
        [&](float t) { return RecordedAt(recording, t); },
        [&](float now) {
            EXPECT_LE(LargestDistance(skin->m_Positions, BlendedAt(recordedSkin, now)), 1.0f)
                << "the body as it was recorded at " << now;
            // A body left standing as the recording ended would not be.
            EXPECT_GT(LargestDistance(BlendedAt(recordedSkin, now), skins.back()), 1.0f)
                << "the recorded body at " << now << " stands as at the recording's end";
        }));

    // Played to the end, the playback ends and Play is released.
    ASSERT_NO_FATAL_FAILURE(ClickTimeLine(motion.GetEndTime() - 0.5f));
    Window().actionAnimation_Play->trigger();
    ASSERT_TRUE(motion.IsActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !motion.IsActive(); }, kStartupWaitMs)) << "the playback ends";
    EXPECT_FLOAT_EQ(motion.GetCurrentTime(), motion.GetEndTime());
    Ticks(2);
    EXPECT_FALSE(Window().actionAnimation_Play->isChecked());
    // Go to Start stays there; one click plays.
    Window().actionGo_to_Start->trigger();
    const float start = motion.GetCurrentTime();
    Ticks(5);
    EXPECT_EQ(motion.GetCurrentTime(), start) << "nothing plays by itself";
    Window().actionAnimation_Play->trigger();
    EXPECT_TRUE(Window().actionAnimation_Play->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > start + 0.3f; }, kStartupWaitMs))
        << "one click plays";
    Window().actionAnimation_Play->trigger();
    ASSERT_FALSE(motion.IsActive());

    // Saved, then opened in animation mode: the playback stays stopped.
    const QString project = m_Folder.filePath(QStringLiteral("played.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo::exists(project));
    OpenProject(project);
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    ASSERT_NE(FindRecording().animation, nullptr);
    const float opened = motion.GetCurrentTime();
    Ticks(5);
    EXPECT_FALSE(motion.IsActive()) << "the open started the playback";
    EXPECT_EQ(motion.GetCurrentTime(), opened);
    EXPECT_FALSE(Window().actionAnimation_Play->isChecked());
}

TEST_F(ClothRecording, HoweverAPlaybackEndsTheMotionsAreAsBeforePlaySoThatSimulateAfterItLeavesTheBodyStill)
{
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Tandrel::AnimationController& motion = Motion();
    const Tandrel::SkinController* skin = g_Library.GetAvatar().GetMainSkinController();
    ASSERT_NE(skin, nullptr);
    Window().action_RecordAnimation->trigger();
    ASSERT_TRUE(motion.IsRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.IsRecording(); }, kStartupWaitMs));
    ASSERT_NE(FindRecording().animation, nullptr);
    ASSERT_FALSE(motion.IsAnyMotionEnabled()) << "the recording's end switched the motions off";
    const size_t motionCount = MotionInstances().size();
    ASSERT_GE(motionCount, 2u) << "the sway and its transition";
    constexpr int kSimulatedTicks = 10;
    constexpr float kStill = 0.01f; // mm
    EXPECT_LT(BodyMoveUnderSimulate(kSimulatedTicks), kStill) << "right after the recording";

    const float from = 2.0f; // s, in the sway
    const auto playAgain = [&] { Window().actionAnimation_Play->trigger(); };
    // What Simulate does to the body afterwards.
    enum Body { Still, Walks, NotTried };
    const struct {
        const char* end;
        size_t motionsOnBefore; // the first ones in list order, switched on by their eyes
        std::function<void()> endPlayback;
        Body body;
    } cases[] = {
        {"Play again", 0, playAgain, Still},
        {"the time line's end", 0,
            [&] {
                Window().actionGo_to_End->trigger();
                EXPECT_TRUE(QTest::qWaitFor([&] { return !motion.IsActive(); }, kStartupWaitMs)) << "Play released";
                // Where the motions could walk on.
                ASSERT_NO_FATAL_FAILURE(ClickTimeLine(from));
            },
            Still},
        {"Simulation mode", 0, [&] { Window().actionChange_to_Simulation_Mode->trigger(); }, Still},
        // The switch to simulation mode gives every motion the state of
        // "Play Motion", so this one stays in animation mode.
        {"Play again, the first motion on before Play", 1, playAgain, NotTried},
        {"Play again, every motion on before Play", motionCount, playAgain, Walks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        Window().actionChange_to_Animation_Mode->trigger();
        ASSERT_EQ(Tandrel::g_RunMode, 0);
        const std::vector<size_t> motions = MotionInstances();
        for (size_t k = 0; k < c.motionsOnBefore; ++k) {
            if (!motion.GetInstance(motions[k]).m_Animation->IsEnabled()) {
                ASSERT_NO_FATAL_FAILURE(ClickEye(motions[k]));
            }
        }
        const std::vector<bool> before = MotionSwitches();
        ASSERT_EQ(std::count(before.begin(), before.end(), true), static_cast<std::ptrdiff_t>(c.motionsOnBefore));
        ASSERT_NO_FATAL_FAILURE(ClickTimeLine(from));

        // One click plays the recording back with its body.
        Window().actionAnimation_Play->trigger();
        ASSERT_TRUE(motion.IsActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > from + 0.1f; }, kStartupWaitMs));
        const std::vector<vec3> playing = skin->m_Positions;
        EXPECT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > from + 0.3f; }, kStartupWaitMs));
        EXPECT_GT(LargestDistance(skin->m_Positions, playing), 1.0f) << "the body plays back";

        ASSERT_NO_FATAL_FAILURE(c.endPlayback());
        EXPECT_EQ(MotionSwitches(), before) << "the motions as before Play";
        if (c.body == NotTried)
            continue;
        if (Tandrel::g_RunMode == 0)
            Window().actionChange_to_Simulation_Mode->trigger();
        const float moved = BodyMoveUnderSimulate(kSimulatedTicks);
        if (c.body == Still) {
            EXPECT_LT(moved, kStill) << "as right after the recording";
        } else {
            EXPECT_GT(moved, 1.0f) << "the motions on before Play walk on";
        }
    }
}

namespace {

// A recording stopped by Record early in the motion, while the body stands
// in the transition, and played past its end into the sway.
constexpr float kRecordedUntil = 0.4f; // s
constexpr float kPlayedTo = 2.0f; // s
// Settled after the rest of the motion, the front piece hangs within this
// much (mm) of where it hung, sideways.
constexpr float kFrontSideways = 25.0f;

enum class SwitchAfterPlayback { WhilePlaying, AfterPlay, AtTheMotionsEnd };

struct PlaybackSwitch {
    const char* name;
    SwitchAfterPlayback when;
};

void PrintTo(const PlaybackSwitch& c, std::ostream* out)
{
    *out << c.name;
}

class SimulationAfterPlayback : public ClothRecording, public ::testing::WithParamInterface<PlaybackSwitch> {
protected:
    // The garment's piece that faces the front view's camera (on +z).
    static const Tandrel::Pattern* FrontPiece()
    {
        const Tandrel::ClothController& cloth = *Cloth();
        const Tandrel::Pattern* front = nullptr;
        float frontmost = -1e9f;
        for (const Tandrel::Pattern* pattern : cloth.GetPatternList()) {
            const std::uint32_t* particles = pattern->GetParticleIndices();
            if (particles == nullptr || pattern->GetMeshVertexCount() == 0)
                continue;
            float z = 0.0f;
            for (std::uint32_t i = 0; i < pattern->GetMeshVertexCount(); ++i)
                z += cloth.m_Positions[particles[i]].z;
            z /= static_cast<float>(pattern->GetMeshVertexCount());
            if (z > frontmost) {
                frontmost = z;
                front = pattern;
            }
        }
        return front;
    }
    // How far (mm) the front piece's vertices lie sideways of these
    // positions, at most.
    static float FrontSideways(const Tandrel::Pattern& front, const std::vector<vec3>& from)
    {
        const std::uint32_t* particles = front.GetParticleIndices();
        float widest = 0.0f;
        for (std::uint32_t i = 0; i < front.GetMeshVertexCount(); ++i)
            widest = std::max(widest, std::fabs(Cloth()->m_Positions[particles[i]].x - from[particles[i]].x));
        return widest;
    }
    // The skirt outside the body but for a few vertices. (The draped
    // skirt's seams are welded into shared vertices: they cannot gape, but
    // the body can show through.)
    void ExpectOnTheBody(const char* when)
    {
        const int inside = Tandrel::CountVerticesInsideSkins(*Cloth(), TandrelTest::kInsideDepth);
        EXPECT_LT(inside, TandrelTest::kInsideShare * static_cast<double>(Cloth()->m_Positions.size()))
            << inside << " vertices inside the body " << when;
    }
    void ShotFromTheFront(const char* name)
    {
        if (GetParam().when != SwitchAfterPlayback::WhilePlaying)
            return;
        Window().action_CamFront->trigger();
        Ticks(2);
        TandrelTest::SaveScreenshot(Frame().grab().toImage(), QLatin1String(name));
    }
};

} // namespace

TEST_P(SimulationAfterPlayback, TakesTheBodyToTheTimeOfTheSkirtsFrameSoThatTheSkirtStaysOnIt)
{
    const SwitchAfterPlayback when = GetParam().when;
    ASSERT_NO_FATAL_FAILURE(ImportSway());
    Tandrel::AnimationController& motion = Motion();
    Window().actionGo_to_Start->trigger();
    Window().action_RecordAnimation->trigger();
    ASSERT_NO_FATAL_FAILURE(RecordUntil(kRecordedUntil));
    ASSERT_TRUE(motion.IsAnyMotionEnabled()) << "stopped by Record, the motions stay on";
    const Recording recording = FindRecording();
    ASSERT_NE(recording.animation, nullptr);
    const float recordedEnd = recording.start + recording.animation->GetFrameTimes().back();
    ASSERT_LT(recordedEnd, kPlayedTo);
    const std::vector<vec3> lastFrame = RecordedAt(recording, recordedEnd);

    Window().actionChange_to_Animation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 0);
    Window().actionGo_to_Start->trigger();
    Window().actionAnimation_Play->trigger();
    ASSERT_TRUE(motion.IsActive());
    if (when == SwitchAfterPlayback::AtTheMotionsEnd) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !motion.IsActive(); }, kStartupWaitMs));
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > kPlayedTo; }, kStartupWaitMs));
    }
    if (when == SwitchAfterPlayback::AfterPlay) {
        Window().actionAnimation_Play->trigger();
        ASSERT_FALSE(motion.IsActive());
    }
    EXPECT_LE(LargestDistance(Cloth()->m_Positions, lastFrame), 1e-3f) << "past its end the recording's last frame";

    Window().actionChange_to_Simulation_Mode->trigger();
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    EXPECT_NEAR(motion.GetCurrentTime(), recordedEnd, 1e-4f) << "the body at the time of the skirt's frame";
    EXPECT_LE(LargestDistance(Cloth()->m_Positions, lastFrame), 1e-3f) << "the skirt as it was shown";
    ExpectOnTheBody("after the switch");
    ShotFromTheFront("simulation-after-playback");
    const Tandrel::Pattern* front = FrontPiece();
    ASSERT_NE(front, nullptr);
    const std::vector<vec3> hung = Cloth()->m_Positions;

    // Simulated on through the rest of the motion, then at rest.
    Window().action_SimStop->trigger();
    ASSERT_TRUE(Scene().IsSimulating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return motion.IsAtEnd(); }, kStartupWaitMs)) << "the body sways on";
    Window().action_SimStop->trigger();
    ASSERT_NO_FATAL_FAILURE(SimulateUntilSettled());
    ExpectOnTheBody("after the rest of the motion");
    EXPECT_LT(FrontSideways(*front, hung), kFrontSideways) << "the front piece moved to one side";
    ShotFromTheFront("simulation-after-playback-settled");

    // The project saved so reopens so.
    const std::vector<vec3> settled = Cloth()->m_Positions;
    const QString project = m_Folder.filePath(QStringLiteral("after-playback.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo::exists(project));
    OpenProject(project);
    ASSERT_NE(Cloth(), nullptr);
    EXPECT_LE(LargestDistance(Cloth()->m_Positions, settled), 0.01f);
    ExpectOnTheBody("in the reopened project");
}

const PlaybackSwitch kPlaybackSwitches[] = {
    {"WhilePlaying", SwitchAfterPlayback::WhilePlaying},
    {"AfterPlay", SwitchAfterPlayback::AfterPlay},
    {"AtTheMotionsEnd", SwitchAfterPlayback::AtTheMotionsEnd},
};

INSTANTIATE_TEST_SUITE_P(EachSwitch, SimulationAfterPlayback, ::testing::ValuesIn(kPlaybackSwitches),
    [](const ::testing::TestParamInfo<PlaybackSwitch>& info) { return std::string(info.param.name); });
