// The save question after work that the garment's undo positions do not
// see, on the program as it starts: a cloth recording, a size change on
// the size page and a change of avatar, hair or shoes. File > Exit asks,
// Cancel keeps the program and the work, and the save that keeps the work
// (a project, a garment) leaves nothing to ask about. Answered Yes, the
// garment is saved, and since it does not keep a recording the exit stops
// and says what does. An open that would drop an unsaved recording asks
// first, and a recording gone from the scene is asked about no more. A
// save that builds the cloth again asks about the recording once, before
// its file chooser, in a box as wide as the save question.
#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Dialogs/DialogMessageBox.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Gui/Panels/PanelDoors.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "MainWindow/FileKinds.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QFileInfo>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <memory>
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
    // The save that keeps the work: a project for a recording, the
    // garment, which holds the body's measurements, for a size change.
    void Keep(Work work)
    {
        if (work == Work::Recording) {
            SaveProject(m_Folder.filePath(QStringLiteral("kept.ZPrj")));
            return;
        }
        ChooseZippedGarment(m_Folder.filePath(QStringLiteral("kept.zpac")));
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
    ChooseZippedGarment(garment);

    EXPECT_EQ(ExitAnswered(QDialogButtonBox::Yes), std::vector<QString>({kSaveQuestion, kRecordingNotInGarment}));
    EXPECT_TRUE(QFileInfo::exists(garment));
    EXPECT_TRUE(Frame().isVisible()) << "the recording is not dropped";
    EXPECT_TRUE(HasWork(Work::Recording));
    EXPECT_TRUE(Window().IsModified());
}

// The opens that take the recording out of the scene and did not ask:
// a garment merged into the skirt, a partner pattern file imported, a pose
// and an animation file loaded. Each asks first; Cancel stops it before
// its file chooser, No opens, and the recording's mark goes with the
// recording, so the exit asks about nothing the scene no longer holds.
enum class Beside { Program, TestData, SavedPose };

struct DroppingOpen {
    const char* name;
    QAction* Ui::TandrelKeldarClass::*action;
    Beside beside;
    const char* file; // under the folder beside says
    const char* optionsDialog; // accepted; null for none
    // The open leaves the garment modified, so that the exit asks about it.
    bool exitAsks;
};

void PrintTo(const DroppingOpen& open, std::ostream* out)
{
    *out << open.name;
}

class OpenDroppingARecording : public UnsavedWork, public ::testing::WithParamInterface<DroppingOpen> { };

TEST_P(OpenDroppingARecording, AsksCancelKeepsTheRecordingNoOpensAndTheExitAsksNothingAboutIt)
{
    const DroppingOpen& open = GetParam();
    QString file = QLatin1String(open.file);
    if (open.beside == Beside::Program) {
        file.prepend(Tandrel::GetApplicationDirPath());
    } else if (open.beside == Beside::TestData) {
        file.prepend(QStringLiteral(TANDREL_TEST_DATA_DIR "/"));
    } else {
        file = m_Folder.filePath(file);
        PickFile(file);
        Window().action_FileSavePose->trigger();
        ASSERT_TRUE(QFileInfo::exists(file));
    }
    ASSERT_NO_FATAL_FAILURE(Record());
    const std::size_t patterns = Editor().GetPatternList().Size();
    PickFile(file);
    if (open.optionsDialog != nullptr)
        m_Dialogs.Act(open.optionsDialog, [](QDialog&) { return static_cast<int>(QDialog::Accepted); });

    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::Cancel);
    m_Dialogs.Clear();
    (Window().*open.action)->trigger();
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion}));
    EXPECT_EQ(m_Dialogs.Runs().size(), 1u) << "Cancel stops the open before its file chooser";
    EXPECT_TRUE(HasWork(Work::Recording)) << "Cancel keeps the recording";
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns);

    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
    m_Dialogs.Clear();
    (Window().*open.action)->trigger();
    ASSERT_FALSE(m_Dialogs.MessageTexts().empty());
    EXPECT_EQ(m_Dialogs.MessageTexts().front(), kSaveQuestion);
    EXPECT_FALSE(HasWork(Work::Recording)) << "the open went on";

    // The exit asks at most about the garment; Yes saves it and the exit
    // goes on: no recording is left to keep the program open for.
    ChooseZippedGarment(m_Folder.filePath(QStringLiteral("after.zpac")));
    const std::vector<QString> asked = ExitAnswered(QDialogButtonBox::Yes);
    EXPECT_EQ(asked, open.exitAsks ? std::vector<QString>({kSaveQuestion}) : std::vector<QString>());
    EXPECT_FALSE(Frame().isVisible()) << "the exit stopped for a recording that is gone";
}

const DroppingOpen kDroppingOpens[] = {
    {"GarmentMerge", &Ui::TandrelKeldarClass::action_FileMergeCloth, Beside::Program, "Samples/SampleSkirt.zpac",
        nullptr, true},
    {"PartnerImport", &Ui::TandrelKeldarClass::action_ImportNUBRA, Beside::TestData, "editor-loading/two-panels.amx",
        "DialogImportDXF", false},
    {"Pose", &Ui::TandrelKeldarClass::action_LoadPose, Beside::SavedPose, "standing.pos", nullptr, false},
    {"Animation", &Ui::TandrelKeldarClass::action_LoadAnimation, Beside::TestData, "anm/motion_and_cloth_v5.anm",
        nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(EachOpen, OpenDroppingARecording, ::testing::ValuesIn(kDroppingOpens),
    [](const ::testing::TestParamInfo<DroppingOpen>& info) { return std::string(info.param.name); });

// The start-up garment's load undone takes its cloth and the recording out
// of the scene, which forgets the recording's mark; redone, both come back,
// and the recording is as unsaved as before.
TEST_F(UnsavedWork, AnUndoneAndRedoneGarmentLoadBringsItsRecordingBackUnsaved)
{
    ASSERT_NO_FATAL_FAILURE(Record());
    Window().action_EditUndo->trigger();
    ASSERT_FALSE(HasWork(Work::Recording)) << "the undone load took the recording";
    Ticks(3);
    Window().action_EditRedo->trigger();
    ASSERT_TRUE(HasWork(Work::Recording));
    ASSERT_EQ(Editor().GetCurrentUndoIndex(), Editor().GetSavedUndoIndex()) << "the garment as loaded";

    EXPECT_EQ(ExitAnswered(QDialogButtonBox::Cancel), std::vector<QString>({kSaveQuestion}));
    EXPECT_TRUE(Frame().isVisible());
}

// A recording, then a rectangle drawn in the pattern window and not yet
// in the cloth: a save that writes the garment builds a new cloth, which
// the recording of the old one no longer fits. Every door of such a save
// asks once, before any file chooser or form question of its own: File >
// Save As > Garment and > Project, File > Save to a chooser and over the
// garment's own file, and the garment save of a merge's save question
// answered Yes. No shows nothing more, saves nothing and keeps the
// recording and the rectangle (the rectangle undone, the project saved
// next holds the recording); Yes saves with the rectangle and without the
// recording, says nothing untrue about it, and the merge goes on.
enum class RebuildingSave { SaveAsGarment, SaveAsProject, SaveToAChooser, SaveOverItsFile, MergesSaveQuestion };

struct RebuildCase {
    const char* name;
    RebuildingSave save;
    QDialogButtonBox::StandardButton answer;
};

void PrintTo(const RebuildCase& c, std::ostream* out)
{
    *out << c.name;
}

// The rectangle's width and height (mm).
constexpr double kRectangleSide = 300.0;
const QString kRebuildQuestion = QStringLiteral("The patterns changed since the cloth was built:\n"
                                                "the save builds the cloth again, and the cloth\n"
                                                "recording made on the old cloth goes.\n"
                                                "Do you want to save without the recording?\n"
                                                "No keeps the recording and the patterns, and\n"
                                                "File \u203a Save As \u203a Animation saves the recording.");

QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class NewPieceAfterARecording : public UnsavedWork {
protected:
    // The recording, then the rectangle tool clicked at the pattern
    // window's middle.
    void RecordAndDrawARectangle()
    {
        ASSERT_NO_FATAL_FAILURE(Record());
        m_ClothPatterns = ClothPatterns();
        m_Patterns = Editor().GetPatternList().Size();
        QWidget& view = *Window().GetView2DWidget();
        const vec2 middle = Window().GetView2DWidget()->GetScene()->ToPatternSpace(QPointF(view.rect().center()));
        TandrelTest::DrawRectangles(Window(), m_Dialogs, {middle}, kRectangleSide, kRectangleSide);
        ASSERT_EQ(Editor().GetPatternList().Size(), m_Patterns + 1) << "the rectangle tool made no pattern";
        ASSERT_EQ(ClothPatterns(), m_ClothPatterns) << "the rectangle is not in the cloth yet";
        ASSERT_TRUE(HasWork(Work::Recording));
    }
    // The file choosers that come pick these paths in turn.
    void PickFiles(const QStringList& paths)
    {
        auto next = std::make_shared<int>(0);
        m_Dialogs.Act("QFileDialog", [paths, next](QDialog& dialog) {
            if (*next >= paths.size()) {
                ADD_FAILURE() << "one file chooser more than picked for";
                return static_cast<int>(QDialog::Rejected);
            }
            static_cast<QFileDialog&>(dialog).selectFile(paths[(*next)++]);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    static std::size_t ClothPatterns() { return g_Library.GetClothController()->GetPatternList().Size(); }
    // The frames of the motion's first cloth recording; 0 without one.
    static std::uint32_t RecordedFrames()
    {
        std::vector<Tandrel::DeformableBodyAnimation*> recordings;
        g_Library.GetMotion().CollectClothAnimations(recordings);
        return recordings.empty() ? 0 : recordings.front()->GetStoredFrameCount();
    }

    std::size_t m_ClothPatterns = 0;
    std::size_t m_Patterns = 0;
};

class SaveBuildingANewPiece : public NewPieceAfterARecording, public ::testing::WithParamInterface<RebuildCase> { };

TEST_P(SaveBuildingANewPiece, AsksOnceBeforeAnyChooserNoKeepsTheRecordingAndThePieceYesSavesWithoutTheRecording)
{
    const RebuildCase& c = GetParam();
    const QString garment = m_Folder.filePath(QStringLiteral("with-rectangle.zpac"));
    const QString project = m_Folder.filePath(QStringLiteral("with-rectangle.ZPrj"));
    const QString merged = Tandrel::GetApplicationDirPath() + QStringLiteral("Samples/SampleSkirt.zpac");
    ChooseZippedGarment();
    if (c.save == RebuildingSave::SaveOverItsFile) {
        // Saved before the recording, the garment has a file of its own.
        PickFiles({garment});
        Window().action_FileSaveCloth->trigger();
        ASSERT_TRUE(QFileInfo::exists(garment));
    }
    ASSERT_NO_FATAL_FAILURE(RecordAndDrawARectangle());
    const QString saved = c.save == RebuildingSave::SaveAsProject ? project : garment;
    const QByteArray before = BytesOf(saved);

    m_Dialogs.Answer(kRebuildQuestion, c.answer);
    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::Yes);
    std::vector<QString> asked {kRebuildQuestion};
    m_Dialogs.Clear();
    switch (c.save) {
    case RebuildingSave::SaveAsGarment:
        PickFiles({garment});
        Window().action_FileSaveCloth->trigger();
        break;
    case RebuildingSave::SaveAsProject:
        PickFiles({project});
        Window().actionSave_Project->trigger();
        break;
    case RebuildingSave::SaveToAChooser:
        ASSERT_FALSE(Tandrel::CanSaveGarmentOver(g_Library.GetFileRecord(Tandrel::SceneFileGarment)))
            << "the start-up garment has no file of its own";
        PickFiles({garment});
        Window().actionSave_Over->trigger();
        break;
    case RebuildingSave::SaveOverItsFile:
        PickFiles({});
        Window().actionSave_Over->trigger();
        break;
    case RebuildingSave::MergesSaveQuestion:
        PickFiles({garment, merged});
        Window().action_FileMergeCloth->trigger();
        asked.insert(asked.begin(), kSaveQuestion);
        break;
    }
    EXPECT_EQ(m_Dialogs.MessageTexts(), asked) << "asked once, and nothing said about a recording";
    // The question comes before the save's own dialogs, and a No has none.
    const std::vector<TandrelTest::ScriptedDialogs::Run>& runs = m_Dialogs.Runs();
    const auto question
        = std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.text == kRebuildQuestion; });
    const auto chooser = std::find_if(runs.begin(), runs.end(),
        [](const auto& run) { return run.className == "QFileDialog" || run.className == "DialogPacFileSave"; });
    EXPECT_LT(question, chooser) << "the question before any chooser";
    const bool kept = c.answer == QDialogButtonBox::No;
    if (kept) {
        EXPECT_EQ(chooser, runs.end()) << "a No costs no chooser";
    }

    EXPECT_EQ(BytesOf(saved) == before, kept) << "saved only after a Yes";
    EXPECT_EQ(HasWork(Work::Recording), kept);
    if (!kept) {
        if (c.save == RebuildingSave::MergesSaveQuestion)
            EXPECT_GT(Editor().GetPatternList().Size(), m_Patterns + 1) << "the merge went on";
        else
            EXPECT_EQ(ClothPatterns(), m_ClothPatterns + 1) << "the rectangle is in the saved cloth";
        return;
    }
    EXPECT_EQ(Editor().GetPatternList().Size(), m_Patterns + 1) << "the rectangle is kept";
    EXPECT_EQ(ClothPatterns(), m_ClothPatterns);

    // The rectangle undone, the project saved next holds the recording.
    Window().action_EditUndo->trigger();
    ASSERT_EQ(Editor().GetPatternList().Size(), m_Patterns);
    const std::uint32_t frames = RecordedFrames();
    ASSERT_GT(frames, 0u);
    const QString keeping = m_Folder.filePath(QStringLiteral("kept.ZPrj"));
    m_Dialogs.Clear();
    SaveProject(keeping);
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>());
    ASSERT_TRUE(QFileInfo::exists(keeping));
    m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
    Window().action_NewFile->trigger();
    ASSERT_FALSE(HasWork(Work::Recording));
    OpenProject(keeping);
    EXPECT_EQ(RecordedFrames(), frames) << "the project holds the recording";
}

const RebuildCase kRebuildCases[] = {
    {"SaveAsGarmentNo", RebuildingSave::SaveAsGarment, QDialogButtonBox::No},
    {"SaveAsGarmentYes", RebuildingSave::SaveAsGarment, QDialogButtonBox::Yes},
    {"SaveAsProjectNo", RebuildingSave::SaveAsProject, QDialogButtonBox::No},
    {"SaveAsProjectYes", RebuildingSave::SaveAsProject, QDialogButtonBox::Yes},
    {"SaveToAChooserNo", RebuildingSave::SaveToAChooser, QDialogButtonBox::No},
    {"SaveToAChooserYes", RebuildingSave::SaveToAChooser, QDialogButtonBox::Yes},
    {"SaveOverItsFileNo", RebuildingSave::SaveOverItsFile, QDialogButtonBox::No},
    {"SaveOverItsFileYes", RebuildingSave::SaveOverItsFile, QDialogButtonBox::Yes},
    {"MergesSaveQuestionNo", RebuildingSave::MergesSaveQuestion, QDialogButtonBox::No},
    {"MergesSaveQuestionYes", RebuildingSave::MergesSaveQuestion, QDialogButtonBox::Yes},
};

INSTANTIATE_TEST_SUITE_P(EachDoor, SaveBuildingANewPiece, ::testing::ValuesIn(kRebuildCases),
    [](const ::testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

// Shown for real after the merge's save question, the cloth question is
// as wide as that one, and its every line shows whole.
TEST_F(NewPieceAfterARecording, TheClothQuestionKeepsToTheWidthOfTheSaveQuestionBeforeIt)
{
    ASSERT_NO_FATAL_FAILURE(RecordAndDrawARectangle());
    std::map<QString, int> widths;
    bool whole = false;
    const auto measure = [&](const QString& text) {
        auto* box = qobject_cast<DialogMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        widths[text] = box->frameGeometry().width();
        if (text != kRebuildQuestion)
            return;
        const QLabel& message = *box->GetMessageLabel();
        whole = message.width() >= message.sizeHint().width() && message.height() >= message.sizeHint().height();
        TandrelTest::SaveScreenshot(*box, QStringLiteral("cloth-rebuild-question"));
    };
    m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::Yes, [&] { measure(kSaveQuestion); });
    m_Dialogs.AnswerInItsLoop(kRebuildQuestion, QDialogButtonBox::No, [&] { measure(kRebuildQuestion); });
    m_Dialogs.Clear();
    Window().action_FileMergeCloth->trigger();
    ASSERT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion, kRebuildQuestion}));
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[kRebuildQuestion], widths[kSaveQuestion]);
    EXPECT_TRUE(whole) << "a line of the question is cut off";
    EXPECT_TRUE(HasWork(Work::Recording));
}

// A change of the avatar, its hair or its shoes made by the person counts
// as unsaved: File > Open (a garment, a project) asks after one, a garment
// save, which does not hold the avatar, leaves it unsaved, and a project
// save keeps it. The avatar of a project opened, the start-up one too, is
// no change.
enum class AvatarChange { EditorAvatar, EditorHair, EditorShoes, LoadAvatar };

class AvatarChanged : public UnsavedWork, public ::testing::WithParamInterface<AvatarChange> {
protected:
    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    static QString Record(Tandrel::SceneFile file) { return g_Library.GetFileRecord(file).FilePath(); }
    // A picture double-clicked, as a person chooses and loads it.
    static void DoubleClick(QListWidget& list, int row)
    {
        list.scrollToItem(list.item(row));
        const QPoint centre = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
    }
    // The editor on its style page through Avatar > Avatar Style, woman
    // west's picture clicked (which chooses her and shows her hair and
    // shoes, loading nothing).
    void ChooseWomanWest()
    {
        Window().action_AvatarStyle->setChecked(false);
        Window().action_AvatarStyle->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
        QListWidget& avatars = *AvatarEditor().avatarListWidget;
        QTest::mouseClick(avatars.viewport(), Qt::LeftButton, {}, avatars.visualItemRect(avatars.item(1)).center());
    }
    void Change(AvatarChange change)
    {
        const QString model = Record(Tandrel::SceneFileAvatarModel);
        const QString hair = Record(Tandrel::SceneFileAccessory0);
        const QString shoe = Record(Tandrel::SceneFileAccessory1);
        switch (change) {
        case AvatarChange::EditorAvatar:
            ASSERT_NO_FATAL_FAILURE(ChooseWomanWest());
            DoubleClick(*AvatarEditor().avatarListWidget, 0);
            EXPECT_NE(Record(Tandrel::SceneFileAvatarModel), model);
            break;
        case AvatarChange::EditorHair:
            ASSERT_NO_FATAL_FAILURE(ChooseWomanWest());
            DoubleClick(*AvatarEditor().hairListWidget, 3);
            EXPECT_NE(Record(Tandrel::SceneFileAccessory0), hair);
            break;
        case AvatarChange::EditorShoes: {
            ASSERT_NO_FATAL_FAILURE(ChooseWomanWest());
            QTabBar* tabs = AvatarEditor().AccessoryTabWidget->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            ASSERT_EQ(AvatarEditor().AccessoryTabWidget->currentIndex(), 1);
            DoubleClick(*AvatarEditor().shoesListWidget, 2);
            EXPECT_NE(Record(Tandrel::SceneFileAccessory1), shoe);
            break;
        }
        case AvatarChange::LoadAvatar:
            PickFile(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT/man_west_V0_1_4.avt"));
            Window().action_LoadAvatar->trigger();
            EXPECT_NE(Record(Tandrel::SceneFileAvatarModel), model);
            break;
        }
        AvatarEditor().hide();
    }
    // File > Open Garment and File > Open Project, the save question
    // answered Cancel and the chooser cancelled: what each asked.
    std::vector<std::vector<QString>> AskedByTheOpens()
    {
        m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::Cancel);
        m_Dialogs.Act("QFileDialog", [](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        std::vector<std::vector<QString>> asked;
        for (QAction* open : {Window().action_FileLoadCloth, Window().actionOpen_Project}) {
            m_Dialogs.Clear();
            open->trigger();
            asked.push_back(m_Dialogs.MessageTexts());
        }
        return asked;
    }
};

const std::vector<std::vector<QString>> kBothOpensAsk {{kSaveQuestion}, {kSaveQuestion}};
const std::vector<std::vector<QString>> kNeitherOpenAsks {{}, {}};

TEST_F(AvatarChanged, TheStartUpAvatarAndTheAvatarOfAnOpenedProjectAreNoChange)
{
    EXPECT_EQ(AskedByTheOpens(), kNeitherOpenAsks);
    const QString project = m_Folder.filePath(QStringLiteral("as-started.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo::exists(project));
    OpenProject(project);
    ASSERT_EQ(Tandrel::SettingsArea("Path").value(QStringLiteral("CurrentProjectFilePath")).toString(), project);
    EXPECT_EQ(AskedByTheOpens(), kNeitherOpenAsks);
}

TEST_P(AvatarChanged, FileOpenAsksAGarmentSaveLeavesItUnsavedAndAProjectSaveKeepsIt)
{
    ASSERT_NO_FATAL_FAILURE(Change(GetParam()));
    EXPECT_EQ(AskedByTheOpens(), kBothOpensAsk);

    ChooseZippedGarment(m_Folder.filePath(QStringLiteral("garment.zpac")));
    Window().action_FileSaveCloth->trigger();
    ASSERT_TRUE(QFileInfo::exists(m_Folder.filePath(QStringLiteral("garment.zpac"))));
    EXPECT_EQ(AskedByTheOpens(), kBothOpensAsk) << "the garment does not hold the avatar";

    // A new avatar under the skirt is saved once its change has arrived.
    const Tandrel::Avatar& avatar = g_Library.GetAvatar();
    if (avatar.IsBodyChangeActive()) {
        Window().action_SimStop->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&avatar] { return !avatar.IsBodyChangeActive(); }, kStartupWaitMs));
        Window().action_SimStop->trigger();
    }
    SaveProject(m_Folder.filePath(QStringLiteral("dressed.ZPrj")));
    ASSERT_TRUE(QFileInfo::exists(m_Folder.filePath(QStringLiteral("dressed.ZPrj"))));
    EXPECT_EQ(AskedByTheOpens(), kNeitherOpenAsks);
}

const char* const kAvatarChangeNames[] = {"EditorAvatar", "EditorHair", "EditorShoes", "LoadAvatar"};

INSTANTIATE_TEST_SUITE_P(EachChange, AvatarChanged,
    ::testing::Values(
        AvatarChange::EditorAvatar, AvatarChange::EditorHair, AvatarChange::EditorShoes, AvatarChange::LoadAvatar),
    [](const ::testing::TestParamInfo<AvatarChange>& info) {
        return std::string(kAvatarChangeNames[static_cast<int>(info.param)]);
    });

} // namespace
