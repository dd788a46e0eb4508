// The save question after work that the garment's undo positions do not
// see, on the program as it starts: a cloth recording and a size change on
// the size page. File > Exit asks, Cancel keeps the program and the work,
// and the save that keeps the work (a project, a garment) leaves nothing
// to ask about. Answered Yes, the garment is saved, and since it does not
// keep a recording the exit stops and says what does.
#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Ingredient/Animation/AnimationController.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

#include <vector>

namespace {

using Tandrel::g_Library;

const QString kSaveQuestion = QStringLiteral("File not saved. Do you want to save?");
const QString kRecordingNotInGarment = QStringLiteral(
    "The garment is saved, its cloth recording is not: File \u203a Save As \u203a Project keeps the recording.");

enum class Work { Recording, SizeChange };

class UnsavedWork : public TandrelTest::StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Dialogs.Answer(
            QStringLiteral("Do you want to create Transition Animation from the current pose to the start of the motion?"),
            QDialogButtonBox::Yes);
        m_Dialogs.Answer(
            QStringLiteral("Avatar's motion has been stopped. Do you want to start the motion?"), QDialogButtonBox::Yes);
    }

    // Five centimetres more Height typed on the avatar editor's size page;
    // the skin grows to it with the skirt on.
    void ChangeSize()
    {
        Window().actionAvatar_Sizing_Controller->setChecked(false);
        Window().actionAvatar_Sizing_Controller->trigger();
        QDoubleSpinBox& height = *Window().GetAvatarEditor()->doubleSpinBoxHeight;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window().GetAvatarEditor()));
        m_TypedHeight = height.value() + 5.0;
        height.setFocus();
        height.selectAll();
        QTest::keyClicks(&height, QString::number(m_TypedHeight, 'f', 1));
        QTest::keyClick(&height, Qt::Key_Return);
        const Tandrel::Avatar& avatar = g_Library.GetAvatar();
        ASSERT_TRUE(avatar.IsSizeMorphActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !avatar.IsSizeMorphActive(); }, kStartupWaitMs));
    }
    void Make(Work work)
    {
        if (work == Work::Recording)
            Record();
        else
            ChangeSize();
    }
    bool HasWork(Work work) const
    {
        if (work == Work::Recording)
            return g_Library.GetMotion().HasClothAnimation();
        return std::abs(g_Library.GetAvatar().GetTargetHeight() - m_TypedHeight * 10.0) < 0.5;
    }
    // File > Save As > Garment, zipped, at the path.
    void ChooseGarmentSave(const QString& path)
    {
        m_Dialogs.Act("DialogPacFileSave", [](QDialog& dialog) {
            static_cast<DialogPacFileSave&>(dialog).ui_Save_Pac_Texture_For_Zip->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        });
        PickFile(path);
    }
    // The save that keeps the work: a project for a recording, the
    // garment, which holds the body's measurements, for a size change.
    void Keep(Work work)
    {
        if (work == Work::Recording) {
            SaveProject(m_Folder.filePath(QStringLiteral("kept.ZPrj")));
            return;
        }
        ChooseGarmentSave(m_Folder.filePath(QStringLiteral("kept.zpac")));
        Window().action_FileSaveCloth->trigger();
    }
    std::vector<QString> ExitAnswered(QDialogButtonBox::StandardButton answer)
    {
        m_Dialogs.Answer(kSaveQuestion, answer);
        m_Dialogs.Clear();
        Window().action_AppExit->trigger();
        return m_Dialogs.MessageTexts();
    }

    QTemporaryDir m_Folder;
    double m_TypedHeight = 0.0; // cm
};

class UnsavedWorkOfEachKind : public UnsavedWork, public ::testing::WithParamInterface<Work> { };

TEST_P(UnsavedWorkOfEachKind, FileExitAsksCancelKeepsTheProgramAndTheSaveThatKeepsItLeavesNothingToAsk)
{
    ASSERT_FALSE(Window().IsModified()) << "the start-up project as it opened";
    ASSERT_NO_FATAL_FAILURE(Make(GetParam()));

    EXPECT_EQ(ExitAnswered(QDialogButtonBox::Cancel), std::vector<QString>({kSaveQuestion}));
    EXPECT_TRUE(Frame().isVisible()) << "Cancel keeps the program";
    EXPECT_TRUE(HasWork(GetParam()));

    ASSERT_NO_FATAL_FAILURE(Keep(GetParam()));
    m_Dialogs.Clear();
    Window().action_NewFile->trigger();
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>()) << "nothing unsaved after the save that keeps it";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, UnsavedWorkOfEachKind, ::testing::Values(Work::Recording, Work::SizeChange),
    [](const ::testing::TestParamInfo<Work>& info) {
        return info.param == Work::Recording ? "Recording" : "SizeChange";
    });

TEST_F(UnsavedWork, AfterARecordingYesSavesTheGarmentAndTheExitStopsSayingWhatKeepsTheRecording)
{
    ASSERT_NO_FATAL_FAILURE(Record());
    const QString garment = m_Folder.filePath(QStringLiteral("answered.zpac"));
    ChooseGarmentSave(garment);

    EXPECT_EQ(ExitAnswered(QDialogButtonBox::Yes), std::vector<QString>({kSaveQuestion, kRecordingNotInGarment}));
    EXPECT_TRUE(QFileInfo::exists(garment));
    EXPECT_TRUE(Frame().isVisible()) << "the recording is not dropped";
    EXPECT_TRUE(HasWork(Work::Recording));
    EXPECT_TRUE(Window().IsModified());
}

} // namespace
