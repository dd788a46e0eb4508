// Command lines a later start of the program hands to the running window:
// the save question asked in the window and its answers, the lines held
// while the person's menu, dialog, drag, typing or quit question is under
// way and run after it, the status word each line leaves, and a later
// start refused for its access token. The later start is the program
// itself, started as a script would start it.
#include "Common/TDGL.h"

#include "MainWindow/StartupProjectWindow.h"

#include "Common/Paths.h"
#include "Gui/Panels/PanelDoors.h"
#include "Gui/Shell/KeyboardEdit.h"
#include "Gui/Shell/QuitCatcher.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "Shell/AccessToken.h"
#include "Shell/CommandLine.h"
#include "Support/ActiveWindow.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

using Tandrel::g_Library;
using TandrelTest::PatternNames;
using TandrelTest::StartupProjectWindow;

TEST_F(StartupProjectWindow, ALaterStartsCommandLineWaitsForNoClickAndTheWindowsBoxesComeBackAfterIt)
{
    const QString missing = m_Runtime.path() + QStringLiteral("/NoSuchSkirt.zpac");
    m_Dialogs.Clear();
    Window().AppMessage(QStringLiteral("prog^") + Tandrel::ReadOrCreateAccessToken() + QStringLiteral("^-Load_Cloth^")
        + missing + QStringLiteral("^"));
    EXPECT_TRUE(m_Dialogs.Runs().empty()) << "no box waited for a click";
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty()) << "the line ran: a new document, then nothing found";
    EXPECT_TRUE(Window().isVisible()) << "no -e: the program goes on";

    // The user's own command says what it says in the window's box again.
    Window().action_FileSaveCloth->trigger();
    EXPECT_EQ(m_Dialogs.MessageTexts(),
        std::vector<QString>({QStringLiteral("Failed to save because there are no patterns")}));
}

const QString kSaveQuestion = QStringLiteral("File not saved. Do you want to save?");

QString StoppedAt(const char* option)
{
    return QStringLiteral("The command line stopped at \"%1\": the save question was cancelled, so the unsaved "
                          "changes are kept.")
        .arg(QLatin1String(option));
}

QString StoppedForTheRecordingAt(const char* option)
{
    return QStringLiteral("The command line stopped at \"%1\": the garment is saved, its cloth recording is not, "
                          "and going on would lose the recording.")
        .arg(QLatin1String(option));
}

// Each piece's name and middle in the pattern window: what a person sees of
// the garment.
std::vector<std::pair<QString, vec2>> PatternPlaces(Tandrel::PatternEditor& editor)
{
    std::vector<std::pair<QString, vec2>> places;
    for (Tandrel::Pattern* pattern : editor.GetPatternList())
        places.emplace_back(pattern->GetName(), pattern->GetBoundingBoxCenter());
    return places;
}

void ExpectSamePlaces(
    const std::vector<std::pair<QString, vec2>>& now, const std::vector<std::pair<QString, vec2>>& expected)
{
    ASSERT_EQ(now.size(), expected.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].first, expected[i].first);
        EXPECT_NEAR(now[i].second.x, expected[i].second.x, 0.01f) << i;
        EXPECT_NEAR(now[i].second.y, expected[i].second.y, 0.01f) << i;
    }
}

// A later start of the program, whose command line is handed to this
// window through the single-instance peer, each line ending with an image of
// its own; the batch status file in the run's folder.
class HandedLine : public StartupProjectWindow {
protected:
    static constexpr int kLaterStartWaitMs = 120000;

    void SetUp() override
    {
        StartupProjectWindow::SetUp();
        Tandrel::SettingsArea("Path").setValue(QStringLiteral("batchStatusFile"), Status());
        // The later start's own settings name the same status file, as the
        // same user's settings would.
        const QString later = LaterConfig() + QStringLiteral("/Tandrel Keldar 2");
        ASSERT_TRUE(QDir().mkpath(later));
        QSettings(later + QStringLiteral("/Path.conf"), QSettings::IniFormat)
            .setValue(QStringLiteral("batchStatusFile"), Status());
        // As the application object forwards the peer's messages to the
        // window in the program.
        QObject::connect(&*m_Peer, &Tandrel::SingleInstancePeer::MessageReceived, &Window(), &TandrelKeldar::AppMessage,
            Qt::QueuedConnection);
    }
    // The later start ends once the window took the line; the window's
    // answer is its status word.
    void Hand(const QStringList& options)
    {
        LeaveStaleWord();
        m_Dialogs.Clear();
        StartLater(options, Image());
        WaitForTheWord();
    }
    // What an earlier batch left: its word, and no image of this line.
    void LeaveStaleWord()
    {
        QFile::remove(Image());
        QFile stale(Status());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Status()).path()) && stale.open(QIODevice::WriteOnly));
        stale.write(kStale);
        stale.close();
    }
    // The window took the line: the earlier word is gone (or, ran at once,
    // replaced).
    bool Taken() const { return StatusWord() != kStale; }
    void WaitForTheWord()
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                const QByteArray word = StatusWord();
                return word == "completed" || word == "Failed";
            },
            kLaterStartWaitMs))
            << "the handed line never ended";
    }
    // The note beneath the save question the window showed last.
    QString QuestionNote() const
    {
        QString note;
        for (const TandrelTest::ScriptedDialogs::Run& run : m_Dialogs.Runs()) {
            if (run.text == kSaveQuestion)
                note = run.note;
        }
        return note;
    }
    struct LaterEnd {
        int exitCode = -1;
        QByteArray errors;
    };
    // A later start with the options and an image of its own (none for an
    // empty path), run until the window took its line (this test's event
    // loop answers for the window).
    void StartLater(const QStringList& options, const QString& image)
    {
        const LaterEnd end = RunLater(options, image, Tandrel::ReadOrCreateAccessToken());
        EXPECT_EQ(end.exitCode, 0) << end.errors.toStdString();
    }
    // The same with the token given; how it ended.
    LaterEnd RunLater(const QStringList& options, const QString& image, const QString& token)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), LaterConfig());
        environment.insert(QLatin1String(Tandrel::kAccessTokenVariable), token);
        // Checked for what it hands over, not for the leaks of its toolkit.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));
        QProcess later;
        later.setProcessEnvironment(environment);
        const QStringList imageOptions = image.isEmpty()
            ? QStringList()
            : QStringList {
                QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")};
        later.start(QStringLiteral(TANDREL_PROGRAM_PATH),
            QStringList(QLatin1String(Tandrel::kTokenFromEnvironment)) + options + imageOptions);
        LaterEnd end;
        EXPECT_TRUE(later.waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, kLaterStartWaitMs))
            << "the later start never ended";
        end.exitCode = later.exitCode();
        end.errors = later.readAllStandardError();
        const QByteArray output = later.readAllStandardOutput();
        for (const QString& secret : {token, Tandrel::ReadOrCreateAccessToken()}) {
            if (secret.isEmpty())
                continue;
            EXPECT_FALSE(end.errors.contains(secret.toLatin1())) << "a token is never printed";
            EXPECT_FALSE(output.contains(secret.toLatin1())) << "a token is never printed";
        }
        return end;
    }
    QString LaterConfig() const { return m_Runtime.filePath(QStringLiteral("later-config")); }
    // Unsaved work, and File > New: hand runs once while its save question
    // is up, whose answer No then empties the garment. The answer stays
    // for later questions, without hand.
    void HandWhileFileNewAsks(std::function<void()> hand)
    {
        TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
        ASSERT_TRUE(Window().IsModified());
        const auto handed = std::make_shared<bool>(false);
        m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No, [handed, hand = std::move(hand)] {
            if (!std::exchange(*handed, true))
                hand();
        });
        Window().action_NewFile->trigger();
        ASSERT_TRUE(*handed);
    }
    // A short recording, the motion's questions answered Yes.
    void RecordShortly()
    {
        m_Dialogs.Answer(
            QStringLiteral(
                "Do you want to create Transition Animation from the current pose to the start of the motion?"),
            QDialogButtonBox::Yes);
        m_Dialogs.Answer(QStringLiteral("Avatar's motion has been stopped. Do you want to start the motion?"),
            QDialogButtonBox::Yes);
        Record();
    }
    QString Status() const { return m_Runtime.filePath(QStringLiteral("status/workingstatus.txt")); }
    QString Image() const { return m_Runtime.filePath(QStringLiteral("handed.png")); }
    QByteArray StatusWord() const
    {
        QFile word(Status());
        return word.open(QIODevice::ReadOnly) ? word.readAll() : QByteArray();
    }
    static QString Skirt() { return Tandrel::GetApplicationDirPath() + QStringLiteral("Samples/SampleSkirt.zpac"); }
    // The pointer moved to a pixel of the pattern window and a click there.
    void ClickPatternWindow(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget& viewport = *Window().GetView2DWidget();
        const QPointF global(viewport.mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&viewport, &move);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(at), global, button,
                type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&viewport, &event);
        }
    }

    static constexpr const char* kStale = "stale";
};

TEST_F(HandedLine, ThatWouldDropUnsavedWorkAsksInTheWindowAndCancelStopsItKeepingEverything)
{
    const auto [before, edited] = DragFrontHemIn3D();
    ASSERT_GT((edited - before).Length(), 5.0f);
    ASSERT_TRUE(Window().IsModified());
    const QStringList patterns = PatternNames(Editor());
    const Tandrel::ClothController* cloth = g_Library.GetClothController();
    const QString title = Window().GetTitleText();
    const QString leftover = Tandrel::GetTempFolderPath() + QStringLiteral("leftover.tmp");
    QFile file(leftover);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // While the box is up no word stands in the status file.
    bool wordWhileAsked = true;
    const char* option = nullptr;
    m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::Cancel, [&] {
        wordWhileAsked = QFileInfo::exists(Status());
        if (QWidget* box = QApplication::activeModalWidget(); box != nullptr && option == QLatin1String("-e"))
            TandrelTest::SaveScreenshot(*box, QStringLiteral("handed-line-quit-question"));
    });
    TandrelTest::QuitCatcher quits;
    struct Case {
        const char* option;
        QStringList values;
        // The images come before the quit; any other stop is before them.
        bool imageWritten;
        // What the box says beneath its question that the line does next,
        // and that it quits after its images, or nothing of that.
        QString next;
        bool saysQuitAfterImages;
    };
    const QString quitAfterImages = QStringLiteral("After its images the program quits.");
    const Case cases[] = {
        {"-clear", {}, false, QStringLiteral("Then the garment is emptied: No empties it without saving"), false},
        {"-o", {Skirt()}, false, QStringLiteral("Then %1 opens in place of the garment").arg(Skirt()), false},
        {"-Load_Cloth", {Skirt()}, false, QStringLiteral("Then %1 opens in place of the garment").arg(Skirt()), false},
        {"-Load_Cloth", {Skirt(), QStringLiteral("-e")}, false,
            QStringLiteral("Then %1 opens in place of the garment").arg(Skirt()), true},
        {"-e", {}, true, QStringLiteral("Then the program quits: No closes the window without saving"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        wordWhileAsked = true;
        option = c.option;
        Hand(QStringList(QLatin1String(c.option)) + c.values);
        EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion, StoppedAt(c.option)}))
            << "both in the window's own boxes";
        EXPECT_TRUE(QuestionNote().startsWith(
            QStringLiteral("A command line handed over by another start of the program asks this.\n")))
            << QuestionNote().toStdString();
        EXPECT_TRUE(QuestionNote().contains(c.next)) << QuestionNote().toStdString();
        EXPECT_EQ(QuestionNote().contains(quitAfterImages), c.saysQuitAfterImages) << QuestionNote().toStdString();
        EXPECT_FALSE(wordWhileAsked) << "the earlier word was removed when the window took the line";
        EXPECT_EQ(StatusWord(), QByteArray("Failed"));
        EXPECT_EQ(QFileInfo::exists(Image()), c.imageWritten);
        EXPECT_EQ(PatternNames(Editor()), patterns);
        EXPECT_EQ(g_Library.GetClothController(), cloth);
        ASSERT_FALSE(Editor().GetPatternList().IsEmpty());
        EXPECT_EQ(Editor().GetPatternList()[0]->GetBoundingBoxCenter(), edited) << "the edit stays";
        EXPECT_TRUE(Window().IsModified());
        EXPECT_EQ(Window().GetTitleText(), title);
        EXPECT_TRUE(QFileInfo::exists(leftover)) << "the temporary folder stays";
        EXPECT_EQ(quits.Count(), 0);
        EXPECT_TRUE(Frame().isVisible());
    }
}

TEST_F(HandedLine, ThatWouldDropUnsavedWorkAnsweredNoInTheWindowRunsAsItWould)
{
    bool wordWhileAsked = true;
    m_Dialogs.AnswerInItsLoop(
        kSaveQuestion, QDialogButtonBox::No, [&] { wordWhileAsked = QFileInfo::exists(Status()); });
    TandrelTest::QuitCatcher quits;
    const QString temporary = Tandrel::GetTempFolderPath();
    const QStringList skirt {QStringLiteral("Front"), QStringLiteral("Back")};
    struct Case {
        const char* name;
        QStringList options;
        bool unsavedEdit;
        QStringList patterns;
        QString title;
        int quits;
    };
    const Case cases[] = {
        {"-o", {QStringLiteral("-o"), Skirt()}, true, skirt, QStringLiteral("SampleSkirt.zpac"), 0},
        {"-clear", {QStringLiteral("-clear")}, true, {}, QString(), 0},
        {"-Load_Cloth, nothing unsaved", {QStringLiteral("-Load_Cloth"), Skirt()}, false, skirt,
            QStringLiteral("SampleSkirt.zpac"), 0},
        {"-e", {QStringLiteral("-e")}, true, skirt, QStringLiteral("SampleSkirt.zpac"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unsavedEdit) {
            Ticks(2);
            const auto [before, edited] = DragFrontHemIn3D();
            ASSERT_GT((edited - before).Length(), 5.0f);
            ASSERT_TRUE(Window().IsModified());
        }
        wordWhileAsked = true;
        Hand(c.options);
        EXPECT_EQ(
            m_Dialogs.MessageTexts(), c.unsavedEdit ? std::vector<QString>({kSaveQuestion}) : std::vector<QString>())
            << "asked in the window's own box";
        if (c.unsavedEdit) {
            EXPECT_FALSE(wordWhileAsked) << "no earlier word while the question waits";
        }
        EXPECT_EQ(StatusWord(), QByteArray("completed"));
        EXPECT_TRUE(QFileInfo::exists(Image()));
        EXPECT_EQ(PatternNames(Editor()), c.patterns);
        EXPECT_EQ(Window().GetTitleText(), c.title);
        // A new document is not modified; a quit leaves the scene as it was.
        EXPECT_EQ(Window().IsModified(), c.quits > 0);
        EXPECT_EQ(quits.Count(), c.quits);
    }
    EXPECT_TRUE(QDir(temporary).exists()) << "the caught quit closed no window, so the working folder stays";
}

TEST_F(HandedLine, ALineHandedWhileTheSaveQuestionIsOpenRunsAfterTheAnswer)
{
    const auto [before, edited] = DragFrontHemIn3D();
    ASSERT_GT((edited - before).Length(), 5.0f);
    const QString second = m_Runtime.filePath(QStringLiteral("second.png"));
    QFile::remove(second);
    bool secondRanInside = true;
    m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No, [&] {
        StartLater({QStringLiteral("-o"), Skirt()}, second);
        // Its line, taken by the window, is delivered: it must wait.
        QCoreApplication::processEvents();
        secondRanInside = QFileInfo::exists(second);
    });
    Hand({QStringLiteral("-clear")});
    EXPECT_FALSE(secondRanInside);
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_TRUE(QFileInfo::exists(Image()));
    EXPECT_TRUE(QTest::qWaitFor([&second] { return QFileInfo::exists(second); }, kLaterStartWaitMs))
        << "the second line ran after the answer";
    EXPECT_EQ(PatternNames(Editor()), QStringList({QStringLiteral("Front"), QStringLiteral("Back")}));
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion})) << "asked once";
}

// Where the person is when a later start hands its line.
enum class PersonIn { ProjectSaveChooser, FileNewQuestion, ContextMenu };

struct HandedDuringCase {
    PersonIn in;
    // "-o" with the sample skirt; else "-clear".
    bool opens;
};

class HandedDuringADialog : public HandedLine, public ::testing::WithParamInterface<HandedDuringCase> {
protected:
    // A right click in an empty corner of the pattern window: its menu.
    void OpenPatternWindowMenu() { ClickPatternWindow(QPoint(8, 8), Qt::RightButton); }
};

TEST_P(HandedDuringADialog, RunsOnlyOnceItHasClosedAndASaveInItWritesWhatThePersonSaw)
{
    const HandedDuringCase c = GetParam();
    const QStringList line
        = c.opens ? QStringList {QStringLiteral("-o"), Skirt()} : QStringList {QStringLiteral("-clear")};
    // The garment as the person made it, moved at the pattern window's keys
    // (the menu's case keeps the start-up garment: its right click would
    // deselect the pieces, an edit of its own).
    if (c.in != PersonIn::ContextMenu) {
        TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
        ASSERT_TRUE(Window().IsModified());
    }
    const std::vector<std::pair<QString, vec2>> seen = PatternPlaces(Editor());
    const QString project = m_Runtime.filePath(QStringLiteral("mine.ZPrj"));
    // Saved as the person's project, nothing is left to ask about.
    if (c.in == PersonIn::ProjectSaveChooser) {
        SaveProject(project);
        ASSERT_TRUE(QFileInfo::exists(project));
        ASSERT_FALSE(Window().IsModified());
    }

    bool taken = false;
    bool ranInside = true;
    // Once: a line run inside would ask its own question, with this answer.
    bool handed = false;
    const auto handWhileUp = [&] {
        if (std::exchange(handed, true))
            return;
        LeaveStaleWord();
        StartLater(line, Image());
        taken = QTest::qWaitFor([this] { return Taken(); }, kLaterStartWaitMs);
        ranInside = QFileInfo::exists(Image()) || PatternPlaces(Editor()) != seen;
    };
    m_Dialogs.Clear();
    switch (c.in) {
    case PersonIn::ProjectSaveChooser:
        // File > Save As > Project again; the line comes while its chooser
        // is up (the later start's wait runs the event loop, as the
        // chooser's own would), which then picks the project saved before.
        m_Dialogs.Act("QFileDialog", [&](QDialog& dialog) {
            handWhileUp();
            static_cast<QFileDialog&>(dialog).selectFile(project);
            return static_cast<int>(QDialog::Accepted);
        });
        Window().actionSave_Project->trigger();
        break;
    case PersonIn::FileNewQuestion:
        m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No, handWhileUp);
        Window().action_NewFile->trigger();
        break;
    case PersonIn::ContextMenu: {
        OpenPatternWindowMenu();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kLaterStartWaitMs));
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_FALSE(Window().IsModified());
        handWhileUp();
        // Escape, in the person's place.
        menu->close();
        break;
    }
    }
    EXPECT_TRUE(taken);
    EXPECT_FALSE(ranInside) << "the line ran inside the person's dialog";
    WaitForTheWord();
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_TRUE(QFileInfo::exists(Image())) << "the line ran once the dialog had closed";
    EXPECT_EQ(PatternNames(Editor()),
        c.opens ? QStringList({QStringLiteral("Front"), QStringLiteral("Back")}) : QStringList());
    EXPECT_EQ(m_Dialogs.MessageTexts(),
        c.in == PersonIn::FileNewQuestion ? std::vector<QString>({kSaveQuestion}) : std::vector<QString>())
        << "only the person's own question";
    if (c.in == PersonIn::ProjectSaveChooser) {
        OpenProject(project);
        ExpectSamePlaces(PatternPlaces(Editor()), seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HandedDuringADialog,
    ::testing::Values(HandedDuringCase {PersonIn::ProjectSaveChooser, false},
        HandedDuringCase {PersonIn::ProjectSaveChooser, true}, HandedDuringCase {PersonIn::FileNewQuestion, false},
        HandedDuringCase {PersonIn::FileNewQuestion, true}, HandedDuringCase {PersonIn::ContextMenu, false}),
    [](const ::testing::TestParamInfo<HandedDuringCase>& info) {
        std::string name;
        switch (info.param.in) {
        case PersonIn::ProjectSaveChooser:
            name = "ProjectSaveChooser";
            break;
        case PersonIn::FileNewQuestion:
            name = "FileNewQuestion";
            break;
        case PersonIn::ContextMenu:
            name = "ContextMenu";
            break;
        }
        return name + (info.param.opens ? "Open" : "Clear");
    });

TEST_F(HandedLine, AQuitAnsweredNoAsksOnceAndTheWorkingFolderGoesOnlyWithTheClosedWindow)
{
    TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
    ASSERT_TRUE(Window().IsModified());
    const QString temporary = Tandrel::GetTempFolderPath();
    ASSERT_TRUE(QDir(temporary).exists());
    // The application's quit closes the windows, as in the program.
    bool folderAtQuit = false;
    TandrelTest::QuitCatcher quits([&] {
        folderAtQuit = QDir(temporary).exists();
        QApplication::closeAllWindows();
    });
    m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No);
    Hand({QStringLiteral("-e")});
    EXPECT_TRUE(QTest::qWaitFor([&quits] { return quits.Count() > 0; }, kLaterStartWaitMs));
    EXPECT_EQ(quits.Count(), 1);
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion})) << "asked once";
    EXPECT_TRUE(folderAtQuit) << "kept until the window closed";
    EXPECT_FALSE(Frame().isVisible()) << "the program ends";
    EXPECT_FALSE(QDir(temporary).exists());
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
}

TEST_F(HandedLine, AYesThatSavesTheGarmentButNotItsRecordingStopsTheLineAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(RecordShortly());
    const QString garment = m_Runtime.filePath(QStringLiteral("answered.zpac"));
    ChooseZippedGarment();
    PickFile(garment);
    m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::Yes);
    TandrelTest::QuitCatcher quits;
    const QStringList patterns = PatternNames(Editor());
    for (const char* option : {"-clear", "-e"}) {
        SCOPED_TRACE(option);
        QFile::remove(garment);
        Hand({QLatin1String(option)});
        const std::vector<QString> texts = m_Dialogs.MessageTexts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.front(), kSaveQuestion);
        EXPECT_EQ(texts.back(), StoppedForTheRecordingAt(option));
        EXPECT_EQ(StatusWord(), QByteArray("Failed"));
        EXPECT_TRUE(QFileInfo::exists(garment)) << "the Yes saved the garment";
        EXPECT_TRUE(g_Library.GetMotion().HasClothAnimation()) << "the recording stays";
        EXPECT_EQ(PatternNames(Editor()), patterns);
        EXPECT_EQ(quits.Count(), 0);
        EXPECT_TRUE(Frame().isVisible());
    }
}

// What holds a handed line: the person's menus, the seam lines' pick menu,
// a tool bar's drop-down and a dialog, each opened at the person's door;
// and the person's own input half done: a drag whose button is still down
// (the Transform tool in the pattern window, Edit Pattern in 3D, the
// simulating cloth pulled in 3D) and a piece's name typed into its Property
// Editor row without Return.
enum class Hold {
    SeamLinePickMenu,
    FileMenu,
    ToolBarDropDown,
    ModalDialog,
    PatternWindowDrag,
    EditPatternIn3DDrag,
    ClothPull,
    TypedName
};

bool IsPersonsInput(Hold hold)
{
    return hold == Hold::PatternWindowDrag || hold == Hold::EditPatternIn3DDrag || hold == Hold::ClothPull
        || hold == Hold::TypedName;
}

std::string HoldName(Hold hold)
{
    switch (hold) {
    case Hold::SeamLinePickMenu:
        return "SeamLinePickMenu";
    case Hold::FileMenu:
        return "FileMenu";
    case Hold::ToolBarDropDown:
        return "ToolBarDropDown";
    case Hold::ModalDialog:
        return "ModalDialog";
    case Hold::PatternWindowDrag:
        return "PatternWindowDrag";
    case Hold::EditPatternIn3DDrag:
        return "EditPatternIn3DDrag";
    case Hold::ClothPull:
        return "ClothPull";
    case Hold::TypedName:
        break;
    }
    return "TypedName";
}

class HandedWhileShown : public HandedLine, public ::testing::WithParamInterface<Hold> {
protected:
    // The 2D view's widget pixel of a point of the pattern window.
    QPoint PatternWindowPixel(const vec2& world)
    {
        const vec2 screen = Editor().GetCamera()->WorldToScreen(vec3(world.x, world.y, 0.0f));
        return {qRound(screen.x), Window().GetView2DWidget()->height() - qRound(screen.y)};
    }
    // A point of a shape, in the pattern window.
    static vec2 InPatternWindow(const Tandrel::Shape2D& shape, const vec2& p)
    {
        const mat3 m = shape.GetWorldMatrix();
        return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
    }
    // With the seam tool, a second seam from the line the start-up skirt's
    // first seam sews on its first piece to a line of the other piece that
    // no seam sews: the two seams overlap on the first piece. Where the
    // seam edit tool then asks which of them is meant.
    QPoint SewOverlappingSeam()
    {
        Tandrel::SeamLinePairList& seams = Editor().GetSeamLinePairList();
        EXPECT_FALSE(seams.IsEmpty());
        if (seams.IsEmpty())
            return {};
        const Tandrel::SeamLine& sewn = seams[0]->GetFirst();
        const QPoint overlap = PatternWindowPixel(InPatternWindow(*sewn.GetShape(), sewn.GetPointAt(0.5f)));
        const Tandrel::Shape2D& other = *seams[0]->GetSecond().GetShape();
        const Tandrel::Line* free = nullptr;
        for (std::size_t i = 0; i < other.GetLineList().Size() && free == nullptr; ++i) {
            const Tandrel::Line* line = other.GetLineList()[i];
            const bool touched = std::any_of(seams.begin(), seams.end(), [&](const Tandrel::SeamLinePair* pair) {
                return pair->GetFirst().TouchesLine(&other, line) || pair->GetSecond().TouchesLine(&other, line);
            });
            if (!touched)
                free = line;
        }
        EXPECT_NE(free, nullptr) << "a line of the other piece without a seam";
        if (free == nullptr)
            return {};
        const std::size_t before = seams.Size();
        Window().action_SeamAdd->trigger();
        ClickPatternWindow(overlap);
        ClickPatternWindow(PatternWindowPixel(InPatternWindow(other, free->PointAtParameter(0.5f))));
        EXPECT_EQ(seams.Size(), before + 1) << "the seam tool sewed the two lines";
        Window().action_SeamModify->trigger();
        return overlap;
    }
    QToolButton* SimulationDropDown()
    {
        for (QToolButton* button : Window().findChildren<QToolButton*>()) {
            if (button->defaultAction() == Window().action_SimStop)
                return button;
        }
        return nullptr;
    }
    // whileUp runs once the popup or modal widget is up, also from inside
    // the loop of the step that opened it; bounded.
    static QTimer* WhenShown(std::function<void(QWidget&)> whileUp, bool& ran)
    {
        auto* poll = new QTimer;
        const QDeadlineTimer deadline(kLaterStartWaitMs);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, whileUp, &ran] {
            QWidget* shown = QApplication::activePopupWidget();
            if (shown == nullptr)
                shown = QApplication::activeModalWidget();
            if (shown == nullptr && !deadline.hasExpired())
                return;
            poll->stop();
            if (shown != nullptr) {
                ran = true;
                whileUp(*shown);
            }
        });
        poll->start(10);
        return poll;
    }
    // The menu, pick menu or dialog of the hold opened; the line handed
    // while it is up, and the person's pick or Escape.
    void HandWhileShown(Hold hold)
    {
        QPoint seamPixel;
        if (hold == Hold::SeamLinePickMenu) {
            seamPixel = SewOverlappingSeam();
            // The sewn seam is unsaved work: the line's -clear asks, No goes
            // on.
            m_Dialogs.Answer(kSaveQuestion, QDialogButtonBox::No);
        }
        const QStringList before = PatternNames(Editor());
        ASSERT_FALSE(before.isEmpty());
        bool taken = false;
        bool unchanged = false;
        bool ran = false;
        const std::unique_ptr<QTimer> poll(WhenShown(
            [&](QWidget& shown) {
                LeaveStaleWord();
                StartLater({QStringLiteral("-clear")}, Image());
                taken = QTest::qWaitFor([this] { return Taken(); }, kLaterStartWaitMs);
                // The held line has its turn at every event the shown
                // widget's loop delivers meanwhile.
                Ticks(3);
                unchanged = PatternNames(Editor()) == before && !QFileInfo::exists(Image());
                // The whole screen: a popup is a window of its own.
                TandrelTest::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                    QStringLiteral("handed-line-held-") + QString::fromStdString(HoldName(hold)));
                auto* menu = qobject_cast<QMenu*>(&shown);
                if (hold == Hold::SeamLinePickMenu) {
                    ASSERT_NE(menu, nullptr);
                    ASSERT_EQ(menu->actions().size(), 2) << "the two overlapping seam lines";
                    // The person picks the first seam line offered.
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(menu->actions().constFirst()).center());
                } else {
                    QTest::keyClick(&shown, Qt::Key_Escape);
                }
            },
            ran));
        switch (hold) {
        case Hold::SeamLinePickMenu:
            // The seam edit tool's click on the overlap runs the pick menu
            // in its own loop.
            ClickPatternWindow(seamPixel);
            break;
        case Hold::FileMenu: {
            QMenuBar* bar = Window().menuBar();
            QTest::mouseClick(
                bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(Window().menu_File->menuAction()).center());
            break;
        }
        case Hold::ToolBarDropDown: {
            QToolButton* button = SimulationDropDown();
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(button->isVisible());
            // The arrow at the button's right edge drops its menu down.
            QTest::mouseClick(
                button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 3, button->height() / 2));
            break;
        }
        case Hold::ModalDialog:
            // Help > About, in its own modal loop as without a script.
            m_Dialogs.Act("DialogAbout", [](QDialog& dialog) { return dialog.exec(); });
            Window().action_AppAbout->trigger();
            break;
        default:
            ADD_FAILURE() << "no menu or dialog";
            return;
        }
        ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }, kLaterStartWaitMs)) << "nothing came up";
        EXPECT_TRUE(taken);
        EXPECT_TRUE(unchanged) << "the line ran while it was shown";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    // The person's input begun and half done, and the line handed: it
    // waits, asking nothing and changing nothing. Then the input finished
    // (the button released, Return in the field): the line runs, and its
    // save question finds what the input made.
    void HandDuringThePersonsInput(Hold hold)
    {
        const QStringList before = PatternNames(Editor());
        ASSERT_EQ(before.size(), 2);
        const vec2 frontBefore = Front().GetBoundingBoxCenter();
        bool asked = false;
        bool heldWhenAsked = true;
        QStringList namesWhenAsked;
        vec2 frontWhenAsked;
        m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No, [&] {
            asked = true;
            heldWhenAsked = QGuiApplication::mouseButtons() != Qt::NoButton;
            namesWhenAsked = PatternNames(Editor());
            frontWhenAsked = Editor().GetPatternList().IsEmpty() ? vec2() : Front().GetBoundingBoxCenter();
        });
        m_Dialogs.Clear();
        QPointer<QLineEdit> editor;
        switch (hold) {
        case Hold::PatternWindowDrag:
            Window().action_TransformShape->trigger();
            PressAndDragHalfway(*Window().GetView2DWidget(), PatternWindowPixel(frontBefore), QPoint(60, 0));
            break;
        case Hold::EditPatternIn3DDrag: {
            const QPoint hem = EditPatternIn3DAtFrontHem();
            PressAndDragHalfway(*Window().GetView3DWidget(), hem, QPoint(0, 40));
            break;
        }
        case Hold::ClothPull:
            Window().action_transformPattern_3D->trigger();
            Window().action_SimStop->trigger();
            ASSERT_TRUE(Scene().IsSimulating());
            PressAndDragHalfway(*Window().GetView3DWidget(), OnPiece(Front()), QPoint(40, -30));
            break;
        case Hold::TypedName:
            editor = OpenNameRowOfTheFrontPiece();
            ASSERT_NE(editor, nullptr) << "the row's editor opened";
            // The whole name selected and typed over.
            QTest::keyClick(editor, Qt::Key_End);
            QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(editor, QStringLiteral("Renamed"));
            ASSERT_EQ(editor->text(), QStringLiteral("Renamed"));
            break;
        default:
            ADD_FAILURE() << "no input of the person's";
            return;
        }
        LeaveStaleWord();
        StartLater({QStringLiteral("-clear")}, Image());
        EXPECT_TRUE(QTest::qWaitFor([this] { return Taken(); }, kLaterStartWaitMs));
        // The held line has its turn at every recheck meanwhile.
        Ticks(3);
        EXPECT_EQ(PatternNames(Editor()), before) << "the line ran during the person's input";
        EXPECT_FALSE(QFileInfo::exists(Image()));
        EXPECT_FALSE(asked) << "the line's question came up during the person's input";
        TandrelTest::SaveScreenshot(
            Frame().grab().toImage(), QStringLiteral("handed-line-held-") + QString::fromStdString(HoldName(hold)));

        if (hold == Hold::TypedName) {
            ASSERT_NE(editor, nullptr) << "the row's editor stays open";
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            FinishDrag();
        }
        WaitForTheWord();
        EXPECT_TRUE(asked) << "the line's -clear asks about the input's edit";
        EXPECT_FALSE(heldWhenAsked);
        if (hold == Hold::TypedName) {
            EXPECT_EQ(namesWhenAsked, QStringList({QStringLiteral("Renamed"), before[1]})) << "the name was taken";
        } else if (hold != Hold::ClothPull) {
            EXPECT_GT((frontWhenAsked - frontBefore).Length(), 5.0f) << "the drag moved the front piece";
        }
    }

    void TearDown() override
    {
        // A drag a failed check left with its button down would hold the
        // lines of every later test.
        if (m_Held != nullptr && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            PersonsMouse(QEvent::MouseButtonRelease, *m_Held, m_HeldAt);
        HandedLine::TearDown();
    }
    // The mouse as a person's hand moves it, through the window system, so
    // that the application knows the button is down as it does for a
    // person's; at a pixel of the view.
    static void PersonsMouse(QEvent::Type type, QWidget& view, const QPoint& at)
    {
        QWidget& top = *view.window();
        QWindow* window = top.windowHandle();
        const QPoint inWindow = view.mapTo(&top, at);
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        else if (type == QEvent::MouseButtonRelease)
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow);
        else
            QTest::mouseMove(window, inWindow);
    }
    // The pointer comes to the pixel, presses there and drags half of the
    // way; the button stays down.
    void PressAndDragHalfway(QWidget& view, const QPoint& from, const QPoint& by)
    {
        PersonsMouse(QEvent::MouseMove, view, from);
        PersonsMouse(QEvent::MouseButtonPress, view, from);
        m_Held = &view;
        m_HeldAt = from;
        for (int step = 1; step <= kDragSteps / 2; ++step) {
            m_HeldAt = from + by * step / kDragSteps;
            PersonsMouse(QEvent::MouseMove, view, m_HeldAt);
        }
        m_DragEnd = from + by;
    }
    // The rest of the drag and the release at its end.
    void FinishDrag()
    {
        ASSERT_NE(m_Held, nullptr);
        const QPoint from = m_HeldAt;
        for (int step = 1; step <= kDragSteps / 2; ++step)
            PersonsMouse(QEvent::MouseMove, *m_Held, from + (m_DragEnd - from) * step / (kDragSteps / 2));
        PersonsMouse(QEvent::MouseButtonRelease, *m_Held, m_DragEnd);
        m_Held = nullptr;
    }
    // The Transform tool's click on the front piece, which selects it, and
    // a click on the value of its Property Editor row "Name"; the row's
    // open editor. The window the person clicks in is the active one, as
    // the window system makes it.
    QLineEdit* OpenNameRowOfTheFrontPiece()
    {
        EXPECT_TRUE(TandrelTest::ActivateWindow(&Frame()));
        Window().action_TransformShape->trigger();
        ClickPatternWindow(PatternWindowPixel(Front().GetBoundingBoxCenter()));
        QtProperty* name = Window().GetPropertyPanels()->PropertyOfKey(QStringLiteral("Name"));
        EXPECT_NE(name, nullptr);
        return name != nullptr ? TandrelTest::OpenPanelEditor<QLineEdit>(Window(), name) : nullptr;
    }
    Tandrel::Pattern& Front() { return *Editor().GetPatternList()[0]; }

    static constexpr int kDragSteps = 4;
    // The view the button was pressed on and where the pointer is, while
    // it is down.
    QWidget* m_Held = nullptr;
    QPoint m_HeldAt;
    QPoint m_DragEnd;
};

TEST_P(HandedWhileShown, TheLineWaitsUntilItHasClosedAndTheSceneIsUnchangedMeanwhile)
{
    const Hold hold = GetParam();
    if (IsPersonsInput(hold))
        HandDuringThePersonsInput(hold);
    else
        HandWhileShown(hold);
    if (HasFatalFailure())
        return;
    WaitForTheWord();
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_TRUE(QFileInfo::exists(Image())) << "the line ran once it had closed";
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Holds, HandedWhileShown,
    ::testing::Values(Hold::SeamLinePickMenu, Hold::FileMenu, Hold::ToolBarDropDown, Hold::ModalDialog,
        Hold::PatternWindowDrag, Hold::EditPatternIn3DDrag, Hold::ClothPull, Hold::TypedName),
    [](const ::testing::TestParamInfo<Hold>& info) { return HoldName(info.param); });

TEST_F(HandedLine, TwoLinesHeldByOneQuestionRunOneAfterTheOtherEachWithItsImages)
{
    TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
    ASSERT_TRUE(Window().IsModified());
    const QString first = m_Runtime.filePath(QStringLiteral("first.png"));
    const QString second = m_Runtime.filePath(QStringLiteral("second.png"));
    bool handed = false;
    // Both come while the person's File > New question is open; the first
    // waits for its pose and says "Failed" (its avatar is not there), the
    // second renders at once.
    m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No, [&] {
        if (std::exchange(handed, true))
            return;
        LeaveStaleWord();
        StartLater({QStringLiteral("-Load_Avatar"), m_Runtime.filePath(QStringLiteral("NoSuchBody.avt")),
                       QStringLiteral("-Load_Pose"), m_Runtime.filePath(QStringLiteral("pose.pos"))},
            first);
        StartLater({QStringLiteral("-clear")}, second);
    });
    Window().action_NewFile->trigger();
    ASSERT_TRUE(handed);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return QFileInfo::exists(first) && QFileInfo::exists(second); }, kLaterStartWaitMs))
        << "first " << QFileInfo::exists(first) << ", second " << QFileInfo::exists(second);
    EXPECT_LE(QFileInfo(first).lastModified(), QFileInfo(second).lastModified()) << "in the order they came";
    WaitForTheWord();
    EXPECT_EQ(StatusWord(), QByteArray("completed")) << "the word of the line taken last";
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion}));
}

// The second line renders no image: it writes no word of its own, and the
// word of the first stands.
TEST_F(HandedLine, ALineWithoutAnImageLeavesTheWordOfTheLineHeldBeforeIt)
{
    const QString first = m_Runtime.filePath(QStringLiteral("first.png"));
    ASSERT_NO_FATAL_FAILURE(HandWhileFileNewAsks([&] {
        LeaveStaleWord();
        StartLater({QStringLiteral("-clear")}, first);
        StartLater({QStringLiteral("-o"), Skirt()}, QString());
    }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Editor().GetPatternList().IsEmpty(); }, kLaterStartWaitMs))
        << "the second line opened the skirt";
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(StatusWord(), QByteArray("completed")) << "the first line's word";
    Ticks(3);
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion}));
}

// A later start refused for its token while a taken line still waits: the
// refusal leaves the status file to the waiting line, whose word is its
// own.
TEST_F(HandedLine, ALaterStartRefusedWhileALineWaitsLeavesTheWaitingLinesWordToIt)
{
    QString wrong = Tandrel::ReadOrCreateAccessToken();
    wrong[0] = wrong[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    LaterEnd refused;
    QByteArray wordAfterTheRefusal = "unread";
    ASSERT_NO_FATAL_FAILURE(HandWhileFileNewAsks([&] {
        LeaveStaleWord();
        StartLater({QStringLiteral("-clear")}, Image());
        refused = RunLater({QStringLiteral("-clear")}, m_Runtime.filePath(QStringLiteral("refused.png")), wrong);
        wordAfterTheRefusal = StatusWord();
    }));
    EXPECT_EQ(refused.exitCode, Tandrel::kFailedBatchExitCode) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains("The running program refused the command line"))
        << refused.errors.toStdString();
    EXPECT_EQ(wordAfterTheRefusal, QByteArray()) << "no word while the taken line waits";
    WaitForTheWord();
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_TRUE(QFileInfo::exists(Image()));
    EXPECT_FALSE(QFileInfo::exists(m_Runtime.filePath(QStringLiteral("refused.png"))));
}

// A line handed while the question of a quit is open, and the quit
// answered No: the line never runs, "Failed" is its word, the window closes.
// A held line that renders no image has no word to write: the quitting
// line's own word stands.
class HandedDuringTheQuit : public HandedLine {
protected:
    void ExpectTheHeldLineDropped(const std::function<void()>& quit, bool heldRendersAnImage = true)
    {
        TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
        ASSERT_TRUE(Window().IsModified());
        const QString held = m_Runtime.filePath(QStringLiteral("held.png"));
        bool handed = false;
        bool takenWhileAsked = false;
        m_Dialogs.AnswerInItsLoop(kSaveQuestion, QDialogButtonBox::No, [&] {
            if (std::exchange(handed, true))
                return;
            // The quit's own line wrote no word yet: the file is not there.
            LeaveStaleWord();
            StartLater({QStringLiteral("-clear")}, heldRendersAnImage ? held : QString());
            // A line without an image leaves the file as it is; the later
            // start's end says the window took it.
            takenWhileAsked = !heldRendersAnImage || QTest::qWaitFor([this] { return Taken(); }, kLaterStartWaitMs);
        });
        // The application's quit closes the windows, as in the program.
        TandrelTest::QuitCatcher quits([] { QApplication::closeAllWindows(); });
        m_Dialogs.Clear();
        quit();
        const QByteArray word = heldRendersAnImage ? "Failed" : "completed";
        EXPECT_TRUE(handed);
        EXPECT_TRUE(takenWhileAsked);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame().isVisible(); }, kLaterStartWaitMs)) << "the program ends";
        EXPECT_TRUE(QTest::qWaitFor([&] { return StatusWord() == word; }, kLaterStartWaitMs))
            << "the word is \"" << StatusWord().toStdString() << "\"";
        Ticks(3);
        EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion})) << "asked once";
        EXPECT_FALSE(QFileInfo::exists(held)) << "the held line ran";
        EXPECT_FALSE(Editor().GetPatternList().IsEmpty()) << "the held line's -clear ran";
        EXPECT_EQ(StatusWord(), word);
    }
    // The quit of a line handed with its image and "-e".
    void HandTheQuit()
    {
        LeaveStaleWord();
        StartLater({QStringLiteral("-e")}, Image());
    }
};

TEST_F(HandedDuringTheQuit, OfAHandedLineAnsweredNo)
{
    ExpectTheHeldLineDropped([this] { HandTheQuit(); });
}

TEST_F(HandedDuringTheQuit, OfAHandedLineAnsweredNoWhileALineWithoutAnImageWaits)
{
    ExpectTheHeldLineDropped([this] { HandTheQuit(); }, false);
}

TEST_F(HandedDuringTheQuit, OfThePersonsExitAnsweredNo)
{
    ExpectTheHeldLineDropped([this] { Window().action_AppExit->trigger(); });
}

TEST_F(HandedLine, ALaterStartWithoutTheAccessTokenIsRefusedSaysSoWritesFailedAndEndsNonZero)
{
    QString wrong = Tandrel::ReadOrCreateAccessToken();
    wrong[0] = wrong[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    const QStringList before = PatternNames(Editor());
    for (const QString& token : {wrong, QString()}) {
        SCOPED_TRACE(token.isEmpty() ? "no token" : "another token");
        LeaveStaleWord();
        const LaterEnd end = RunLater({QStringLiteral("-clear")}, Image(), token);
        EXPECT_EQ(end.exitCode, Tandrel::kFailedBatchExitCode) << end.errors.toStdString();
        EXPECT_TRUE(end.errors.contains("The running program refused the command line")) << end.errors.toStdString();
        EXPECT_EQ(StatusWord(), QByteArray("Failed"));
        Ticks(3);
        EXPECT_EQ(PatternNames(Editor()), before) << "nothing of it ran";
        EXPECT_FALSE(QFileInfo::exists(Image()));
    }
}

} // namespace
