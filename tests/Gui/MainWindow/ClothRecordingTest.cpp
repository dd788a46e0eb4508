// A cloth recording made through the window's actions on the start-up
// project (woman_west in the sample skirt) with her shipped motion
// imported and its transition made: at the motion's end the recording says
// that it has nothing to record and leaves no track; from the start it
// plays back in animation mode, by frame steps and by the wall clock, the
// cloth on the recorded frame of the time shown, also after Record was
// pressed in animation mode (where it only says where recording
// happens). Undo and Redo of the
// start-up open give back the recording and the motion's rows, and the
// project saved afterwards keeps the recording.
#include "MainWindow/StartedProgram.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AnimationEditor/TimeLineCell.h"
#include "Cloth/ClothController.h"
#include "Common/TDFileInfo.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>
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

Recording FindRecording()
{
    const Tandrel::AnimationController& motion = g_Library.GetMotion();
    for (size_t i = 0; i < motion.GetInstanceCount(); ++i) {
        const Tandrel::AnimationInstance& instance = motion.GetInstance(i);
        if (instance.m_Animation != nullptr && instance.m_Animation->IsClothAnimation())
            return {dynamic_cast<const Tandrel::DeformableBodyAnimation*>(instance.m_Animation), instance.m_StartTime};
    }
    return {};
}

std::vector<vec3> StoredFrame(const Tandrel::DeformableBodyAnimation& animation, uint32_t k)
{
    std::vector<vec3> positions(animation.GetVertexCount());
    EXPECT_TRUE(animation.ReadFrame(k, positions.data())) << k;
    return positions;
}

// The stored frames blended at controller time t: what the garment shows
// at t, the first or the last frame outside the recording.
std::vector<vec3> RecordedAt(const Recording& recording, float t)
{
    const std::vector<float>& times = recording.animation->GetFrameTimes();
    const float local = std::clamp(t - recording.start, times.front(), times.back());
    size_t k = 0;
    while (k + 2 < times.size() && times[k + 1] < local)
        ++k;
    const float w = (local - times[k]) / (times[k + 1] - times[k]);
    std::vector<vec3> a = StoredFrame(*recording.animation, static_cast<uint32_t>(k));
    const std::vector<vec3> b = StoredFrame(*recording.animation, static_cast<uint32_t>(k + 1));
    for (size_t v = 0; v < a.size(); ++v)
        a[v] = a[v] * (1.0f - w) + b[v] * w;
    return a;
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
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QModelIndex item = list->model()->index(combo->findText(text), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        ASSERT_EQ(combo->currentText(), text);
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

    struct Mode {
        const char* text;
        float frameTime; // s, the frame gone to
    };
    for (const Mode mode : {Mode {"Real Time", 2.0f}, Mode {"Frame Stepping", 1.0f}}) {
        SCOPED_TRACE(mode.text);
        ASSERT_NO_FATAL_FAILURE(ChoosePlayMode(QLatin1String(mode.text)));
        ASSERT_NO_FATAL_FAILURE(ClickTimeLine(mode.frameTime));
        const float shown = motion.GetCurrentTime();
        ASSERT_NEAR(shown, mode.frameTime, 0.5f / 30.0f);
        EXPECT_LE(LargestDistance(Cloth()->m_Positions, RecordedAt(recording, shown)), 1e-3f);

        Window().actionAnimation_Play->trigger();
        ASSERT_TRUE(motion.IsActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > shown + 0.3f; }, kStartupWaitMs));
        Window().actionAnimation_Play->trigger();
        ASSERT_FALSE(motion.IsActive());
        const float now = motion.GetCurrentTime();
        EXPECT_LE(LargestDistance(Cloth()->m_Positions, RecordedAt(recording, now)), 1e-3f) << now;
        EXPECT_GT(LargestDistance(RecordedAt(recording, now), RecordedAt(recording, shown)), 1.0f)
            << "the recording moves the cloth between the two times";
    }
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
