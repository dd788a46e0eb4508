// The program's own start-up path: the whole start in a real window under
// the test display (graphic options, style, font, style sheet, the frame
// maximised to the work area, both panes, the services the program wires,
// the deferred start-up opening the start-up project), the quiet ends of the
// gate, a second start, the pieces of the steps, and closing with a
// modified garment.
#include "Shell/Startup.h"

#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Cloth/ClothController.h"
#include "Common/MessageBoxBackend.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDProgressBar.h"
#include "Dialogs/CheckToUpdate.h"
#include "Dialogs/DialogMessageBox.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "Shell/AccessToken.h"
#include "Shell/SingleInstancePeer.h"
#include "Shell/TDTitleBar.h"
#include "Shell/TitleFrame.h"
#include "Shell/UpdateService.h"
#include "Simulation/Solver/ThreadWaits.h"
#include "Support/Screenshots.h"
#include "Support/TestEnvironment.h"
#include "Gui/Shell/KeyboardEdit.h"
#include "Gui/Shell/QuitCatcher.h"
#include "Gui/Shell/ScriptedDialogs.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using TandrelTest::ScriptedDialogs;

// Stands where the program's path would be in the argument list, so it is also the first part of
// the command line message.
const QString kProgram = QStringLiteral("prog");

void ClearArea(const char* area)
{
    Tandrel::SettingsArea settings(area);
    settings.clear();
}

// The settings a first start finds: none of the areas the start reads.
void ClearStartupSettings()
{
    for (const char* area : {"Status", "Graphic Option", "Path", "Language", "AvatarEditor"})
        ClearArea(area);
}

// Gives each test the same ground: cleared settings, a valid token, a runtime folder of its own
// and scripted dialogs. The last are installed for the whole test, so a modal dialog met during a
// start is answered instead of waiting for a person.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearStartupSettings();
        m_Token = Tandrel::ReadOrCreateAccessToken();
        // A fatal failure in SetUp keeps the test body from running; without a valid token the
        // starts below would end at the gate and fail for the wrong reason.
        ASSERT_TRUE(Tandrel::IsAccessTokenText(m_Token));
    }
    void TearDown() override
    {
        ClearStartupSettings();
        // The library is global to the test process and a start fills it, so it goes back to its
        // defaults for the next test.
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
    }

    // ProgramEnvironment hands the same runtime folder to started programs as XDG_RUNTIME_DIR. A
    // program started by a test has to arrive at this very path, or it would not meet the peer the
    // test holds there.
    QString PeerFolder() const { return m_Runtime.path() + QStringLiteral("/tandrel-keldar-2"); }

    // The environment of a started program: private runtime and configuration
    // folders. Under the sanitizers its GL driver's leaks are traced with the
    // slow unwinder, since the fast one cannot name the driver's frames and
    // the suppressions then miss them.
    QProcessEnvironment ProgramEnvironment(const QTemporaryDir& config) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_Runtime.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        // Options are separated by colons and a later one wins, so this goes last: detect_leaks=1
        // becomes detect_leaks=1:fast_unwind_on_malloc=0, and an unset variable gets no leading
        // colon.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("fast_unwind_on_malloc=0"));
        return environment;
    }

    QTemporaryDir m_Runtime;
    QString m_Token;
    ScriptedDialogs m_Dialogs;
};

TEST_F(StartupFixture, TheGateEndsQuietlyBeforeAnyWindowOrMessage)
{
    // One argument alone, a second argument that is not the token, and the right token with a
    // refused rest. The last one shows that the token by itself does not open the gate.
    const std::vector<QStringList> refused = {
        {kProgram, QStringLiteral("a")},
        {kProgram, QStringLiteral("badtoken"), QStringLiteral("x")},
        {kProgram, m_Token, QStringLiteral("-x"), QStringLiteral("y")},
    };
    for (const QStringList& arguments : refused) {
        // Made anew in each round, so the lock is free again when the next one begins. A peer
        // still held would turn that round into a second start, which has an end of its own. It is
        // declared before the program, which keeps a pointer to it, and so outlives it.
        Tandrel::SingleInstancePeer peer(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
        Tandrel::Program program(*qApp, &peer, qApp, arguments);
        EXPECT_FALSE(program.Start()) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(program.GetTitleFrame(), nullptr);
        EXPECT_TRUE(m_Dialogs.Runs().empty()) << "not even the graphic options";
    }
}

TEST_F(StartupFixture, ASecondStartWithoutArgumentsSaysTheProgramIsAlreadyRunning)
{
    Tandrel::SingleInstancePeer running(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
    Tandrel::SingleInstancePeer later(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
    // Makes sure that the case really is a second start; as a first one, the program would go on
    // to open its window.
    ASSERT_TRUE(later.IsClient());
    Tandrel::Program program(*qApp, &later, qApp, {kProgram});
    EXPECT_FALSE(program.Start());
    EXPECT_EQ(program.GetTitleFrame(), nullptr);
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({QStringLiteral("The program is already running.")}));
}

// The real program started a second time while this test's peer runs.
TEST_F(StartupFixture, ASecondStartOfTheProgramHandsItsArgumentsToTheRunningOne)
{
    // Holds the lock before the process is started, so that the process finds itself the later
    // one. Both use the same folder because the environment passes m_Runtime on.
    Tandrel::SingleInstancePeer running(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
    QSignalSpy received(&running, &Tandrel::SingleInstancePeer::MessageReceived);
    QTemporaryDir config;
    QProcess second;
    second.setProcessEnvironment(ProgramEnvironment(config));
    const QString program = QStringLiteral(TANDREL_PROGRAM_PATH);
    second.start(program, {QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(second.waitForStarted(10000));
    // This wait runs the event loop in which the peer takes the message and answers. Calling
    // waitForFinished first would block this thread and leave the second process without its
    // acknowledgement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() > 0; }, 60000))
        << second.readAllStandardError().toStdString();
    // Each argument is followed by a caret, the program's path first, so a and b arrive as
    // path^a^b^.
    EXPECT_EQ(received.at(0).at(0).toString(), program + QStringLiteral("^a^b^"));
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

// No peer runs in this runtime folder, so the process is a first start and meets the gate itself:
// a single argument ends it with status 0 and nothing on its output.
TEST_F(StartupFixture, TheProgramAloneWithOneArgumentEndsAtOnceWithoutAWindow)
{
    QTemporaryDir config;
    QProcess start;
    start.setProcessEnvironment(ProgramEnvironment(config));
    start.start(QStringLiteral(TANDREL_PROGRAM_PATH), {QStringLiteral("garment.zpac")});
    ASSERT_TRUE(start.waitForFinished(60000));
    EXPECT_EQ(start.exitCode(), 0);
    EXPECT_TRUE(start.readAllStandardOutput().isEmpty());
}

// The dynamic loader named in the program file's interpreter entry.
QString DynamicLoader()
{
    // The places of the loader on x86-64 and on aarch64. An empty result tells the callers to skip
    // their test.
    for (const char* path : {"/lib64/ld-linux-x86-64.so.2", "/lib/ld-linux-aarch64.so.1"}) {
        if (QFileInfo(QLatin1String(path)).isExecutable())
            return QLatin1String(path);
    }
    return QString();
}

// The environment of a start that sets the thread waits itself: neither of
// the runtime's variables given.
QProcessEnvironment WithoutThreadWaitSettings(QProcessEnvironment environment)
{
    environment.remove(QLatin1String(Tandrel::SpinCountVariable));
    environment.remove(QLatin1String(Tandrel::WaitPolicyVariable));
    return environment;
}

TEST_F(StartupFixture, TheProgramStartsDirectlyAndThroughTheDynamicLoader)
{
    const QString loader = DynamicLoader();
    if (loader.isEmpty())
        GTEST_SKIP() << "no dynamic loader at a known place";
    QTemporaryDir config;
    const QString program = QStringLiteral(TANDREL_PROGRAM_PATH);
    // Each entry is the file to execute and its arguments. Through the loader the program's path
    // becomes an argument, and /proc/self/exe then names the loader instead of the program, so a
    // start that relied on it would show here.
    const std::pair<QString, QStringList> starts[] = {
        {program, {QStringLiteral("garment.zpac")}},
        {loader, {program, QStringLiteral("garment.zpac")}},
    };
    for (const auto& [started, arguments] : starts) {
        SCOPED_TRACE(started.toStdString());
        QProcess start;
        start.setProcessEnvironment(WithoutThreadWaitSettings(ProgramEnvironment(config)));
        start.start(started, arguments);
        ASSERT_TRUE(start.waitForFinished(60000));
        EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
        EXPECT_TRUE(start.readAllStandardOutput().isEmpty());
    }
}

// The start of main with a child: started directly the runtime gets a
// bounded spin count and the child nothing of it; through the loader the
// start runs on without one; a count the user set is left to the user.
TEST(ThreadWaitPolicy, TheSpinCountReachesTheRuntimeOnlyAndNoChildInheritsIt)
{
    const QString loader = DynamicLoader();
    if (loader.isEmpty())
        GTEST_SKIP() << "no dynamic loader at a known place";
    // The probe is given env as the command to run, which prints the environment that a child
    // inherits.
    const QString probe = QStringLiteral(TANDREL_THREAD_WAITS_PROBE_PATH);
    const QString env = QStandardPaths::findExecutable(QStringLiteral("env"));
    ASSERT_FALSE(env.isEmpty());
    const QString spin = QLatin1String(Tandrel::SpinCountVariable);
    struct Case {
        const char* name;
        bool throughLoader;
        const char* userCount; // null: none set
    };
    // The outcomes differ: started directly, a number within the two bounds; through the loader,
    // none; with the user's count, 4321 unchanged both in the probe and in its child.
    const Case cases[] = {
        {"directly", false, nullptr},
        {"through the loader", true, nullptr},
        {"with the user's count", false, "4321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = WithoutThreadWaitSettings(QProcessEnvironment::systemEnvironment());
        if (c.userCount != nullptr)
            environment.insert(spin, QLatin1String(c.userCount));
        QProcess start;
        start.setProcessEnvironment(environment);
        if (c.throughLoader)
            start.start(loader, {probe, env});
        else
            start.start(probe, {env});
        ASSERT_TRUE(start.waitForFinished(60000));
        EXPECT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString();
        // The probe's own line comes first and the child's environment after it. The part behind
        // the first equals sign is the count the probe started with, so an absent count has to be
        // printed as the word none.
        const QStringList lines = QString::fromLocal8Bit(start.readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_FALSE(lines.isEmpty());
        const QString startedWith = lines.front().section(QLatin1Char('='), 1);
        // The filter also runs over the probe's first line, so that line must not begin with
        // either prefix or the list would not be empty.
        const QStringList inherited = lines.filter(QRegularExpression(QStringLiteral("^(GOMP_SPINCOUNT|TANDREL_)")));
        if (c.userCount != nullptr) {
            EXPECT_EQ(startedWith, QLatin1String(c.userCount));
            // Exactly one entry is allowed: the user's count passes on to the child, and no
            // TANDREL_ variable comes along with it.
            EXPECT_EQ(inherited, QStringList({spin + QLatin1Char('=') + QLatin1String(c.userCount)}));
        } else if (c.throughLoader) {
            EXPECT_EQ(startedWith, QStringLiteral("none"));
            EXPECT_TRUE(inherited.isEmpty()) << inherited.join(QLatin1Char(' ')).toStdString();
        } else {
            // The conversion gives 0 for text that is no number, so the flag tells a missing count
            // from one that is out of bounds.
            bool number = false;
            const qlonglong count = startedWith.toLongLong(&number);
            EXPECT_TRUE(number) << startedWith.toStdString();
            EXPECT_GE(count, Tandrel::MinRuntimeSpinCount);
            EXPECT_LE(count, Tandrel::MaxRuntimeSpinCount);
            EXPECT_TRUE(inherited.isEmpty()) << inherited.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST(StartupSteps, TheFontIsTheKoreanFamilyWhenInstalledElseArialAtNinePoints)
{
    // The list plays the installed families. The Korean one stands second in it, so it is chosen
    // by its name and not by its place.
    const QFont korean = Tandrel::ChooseApplicationFont(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("맑은 고딕"), QStringLiteral("Noto")});
    EXPECT_EQ(korean.family(), QStringLiteral("맑은 고딕"));
    const QFont arial = Tandrel::ChooseApplicationFont({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto")});
    EXPECT_EQ(arial.family(), QStringLiteral("Arial"));
    EXPECT_EQ(arial.pointSize(), 9);
    EXPECT_EQ(arial.styleStrategy(), QFont::PreferAntialias);
    // With no family at all the default font's family stays, and Arial is not forced on it.
    EXPECT_EQ(Tandrel::ChooseApplicationFont({}).family(), QFont().family());
}

TEST(StartupSteps, AMissingStyleSheetSaysSoAndGivesNoSheet)
{
    // The record of message boxes outlives a single test, so it is emptied before each half;
    // otherwise earlier messages would count here.
    TandrelTest::MessageBoxes().Clear();
    EXPECT_TRUE(Tandrel::ReadStyleSheet(QStringLiteral("/nonexistent/TDStyle.qss")).isEmpty());
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text, QStringLiteral("QSS File not found."));
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(Tandrel::ReadStyleSheet().isEmpty()) << "the sheet beside the program";
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}

TEST(StartupSteps, TheLanguageComesFromTheCheckedActionOrFromAnEarlierReleasesStore)
{
    ClearArea("Language");
    ClearArea("preference");
    EXPECT_EQ(Tandrel::ChosenLanguageCode(), QString());
    {
        Tandrel::SettingsArea preference("preference");
        // The test has not stored this entry: with nothing chosen yet, the type already reads
        // English while the language code is empty.
        EXPECT_EQ(preference.value(QStringLiteral("menu_Setting/menuLanguage/check/type")).toString(),
            QStringLiteral("English"));
        preference.setValue(QStringLiteral("menu_Setting/menuLanguage/check/actionTurkish"), 2);
        // Two actions are marked at once, and Turkish is the one that has to win.
        preference.setValue(QStringLiteral("menu_Setting/menuLanguage/check/actionPortuguese_Brazil"), 2);
    }
    EXPECT_EQ(Tandrel::ChosenLanguageCode(), QStringLiteral("tr"));
    // The call above also brings the stored type in line with the marked action; it read English
    // before.
    EXPECT_EQ(Tandrel::SettingsArea("preference").value(QStringLiteral("menu_Setting/menuLanguage/check/type")),
        QStringLiteral("Turkish"));
    {
        // An earlier release's store: Turkish is not among its languages.
        Tandrel::SettingsArea older("Language");
        older.setValue(QStringLiteral("type"), QStringLiteral("Turkish"));
    }
    // The marked action gave tr a moment ago, so an empty code now shows that a type in the older
    // store decides, even when it names a language that store does not know.
    EXPECT_EQ(Tandrel::ChosenLanguageCode(), QString());
    {
        Tandrel::SettingsArea older("Language");
        older.setValue(QStringLiteral("type"), QStringLiteral("Korean"));
    }
    EXPECT_EQ(Tandrel::ChosenLanguageCode(), QStringLiteral("ko"));
    // StartupFixture does not clear the preference area, so what is left in it here would reach
    // the tests after this one.
    ClearArea("Language");
    ClearArea("preference");
}

TEST(StartupSteps, TheOpenGLCheckPassesOnTheTestDisplay)
{
    EXPECT_TRUE(Tandrel::HasOpenGL13());
}

// An update service that answers what the test says.
class FakeUpdateService : public Tandrel::UpdateService {
public:
    // Counts each request, also one answered without a release, so a test can tell a start that
    // did not ask from one that asked and stayed silent.
    std::optional<Tandrel::UpdateRelease> FetchLatest() override
    {
        ++m_Asked;
        return m_Release;
    }
    std::optional<Tandrel::UpdateRelease> m_Release;
    int m_Asked = 0;
};

Tandrel::UpdateRelease Release(int build, int kind)
{
    Tandrel::UpdateRelease release;
    release.build = build;
    release.kind = kind;
    release.address = QUrl(QStringLiteral("https://updates.example.org/setup.exe"));
    release.message = QStringLiteral("A new build");
    release.sha256 = QByteArray(32, '\0');
    return release;
}

TEST(StartupSteps, TheUpdateNoticeShowsOnlyForANewerBuildOfAnAnnouncedKind)
{
    FakeUpdateService service;
    ScriptedDialogs dialogs;
    // Checked against build 383: 999 is newer but of kind 2, 383 of kind 1 is the same build, and
    // 100 is older. None may show a notice; the 384 of kind 1 further down is newer by one and
    // does.
    for (const auto& [build, kind] : std::vector<std::pair<int, int>> {{999, 2}, {383, 1}, {100, 0}}) {
        service.m_Release = Release(build, kind);
        EXPECT_FALSE(Tandrel::RunUpdateCheck(service, 383));
    }
    // A service that has no release to offer counts as no update, without a message.
    service.m_Release.reset();
    EXPECT_FALSE(Tandrel::RunUpdateCheck(service, 383));
    EXPECT_TRUE(dialogs.Runs().empty());

    service.m_Release = Release(384, 1);
    // Without an action the script rejects the notice, so it is shown once and start-up still goes
    // on.
    EXPECT_FALSE(Tandrel::RunUpdateCheck(service, 383)) << "skipped";
    ASSERT_EQ(dialogs.Runs().size(), 1u);
    EXPECT_EQ(dialogs.Runs()[0].className, "CheckToUpdate");

    // Download with a desktop that opens the address: start-up ends.
    dialogs.Act("CheckToUpdate", [](QDialog& dialog) {
        auto& notice = static_cast<CheckToUpdate&>(dialog);
        UpdateHandOff handOff;
        handOff.openAddress = [](const QUrl&) { return true; };
        // Set before the click, because the click is what calls it. The replaced function reports
        // success without opening a browser.
        notice.SetHandOff(handOff);
        notice.GetForm().buttonBox->button(QDialogButtonBox::Yes)->click();
        // The action stands in for the dialog's loop, so it has to return the result that the
        // click left behind.
        return notice.result();
    });
    // True tells the caller to end start-up, since the download has been handed to the desktop.
    EXPECT_TRUE(Tandrel::RunUpdateCheck(service, 383));
}

// A start whose command line quits by itself while the update service
// announces a newer build: nobody is there to click the notice.
TEST_F(StartupFixture, AStartThatQuitsByItselfShowsNoUpdateNoticeAndEndsByItselfWithItsStatus)
{
    const QString status = m_Runtime.path() + QStringLiteral("/workingstatus.txt");
    // Stored before the start, so that the program writes its status word into this test's folder;
    // TearDown clears the area again.
    Tandrel::SettingsArea("Path").setValue(QStringLiteral("batchStatusFile"), status);
    const QString image = m_Runtime.path() + QStringLiteral("/batch.png");
    FakeUpdateService newer;
    // Kind 1 is an announced kind, so an ordinary start on an older build would show the notice.
    newer.m_Release = Release(999, 1);
    // A global that an earlier start in this process may have left false. It is set again so that
    // the deferred part of this start counts as still to come.
    Tandrel::g_StartupPending = true;
    // Declared outside the inner scope, so it outlives the program and also swallows a quit posted
    // while the program is taken down; such an event would otherwise act on the test process.
    TandrelTest::QuitCatcher quits;
    {
        Tandrel::SingleInstancePeer peer(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
        Tandrel::Program program(*qApp, &peer, qApp,
            {kProgram, m_Token, QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"),
                QStringLiteral("64 64"), QStringLiteral("-e")});
        program.SetUpdateService(&newer);
        ASSERT_TRUE(program.Start());
        // The service is still asked, so it is the notice that is held back and not the request.
        EXPECT_EQ(newer.m_Asked, 1);
        EXPECT_TRUE(m_Dialogs.Runs().empty()) << m_Dialogs.Runs().front().className;
        // Start returns before the work of the line is done. The wait runs the deferred part in
        // the event loop, and Count delivers the quit events still in the queue.
        EXPECT_TRUE(QTest::qWaitFor([&quits] { return quits.Count() > 0; }, 300000)) << "the line quit by itself";
        EXPECT_TRUE(m_Dialogs.Runs().empty()) << m_Dialogs.Runs().front().className;
    }
    // Read once the program and its peer are gone, so the word is the one that remains after the
    // program's end. It has to match exactly, without a line end.
    QFile word(status);
    EXPECT_TRUE(word.open(QIODevice::ReadOnly));
    EXPECT_EQ(word.readAll(), QByteArray("completed"));
    EXPECT_TRUE(QFileInfo::exists(image));
}

// The whole start on the test display, as a user's first start.
class ProgramStart : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // Taken before the program exists, so that TearDown can tell whether the program put the
        // earlier backend back.
        m_PreviousBackend = Tandrel::GetMessageBoxBackend();
        // The peer comes before the program, which is given a pointer to it; TearDown resets the
        // two in the opposite order.
        m_Peer.emplace(QLatin1String(Tandrel::kSingleInstanceId), PeerFolder());
        m_Program.emplace(*qApp, &*m_Peer, qApp, QStringList {kProgram, m_Token, QStringLiteral("-i"),
                                                                  QStringLiteral("y")});
        // This service has no release set, so the start asks it once, shows no notice and needs no
        // network.
        m_Program->SetUpdateService(&m_NoUpdate);
        Tandrel::g_StartupPending = true;
    }
    void TearDown() override
    {
        // Destroyed here by hand so that the globals can be checked afterwards: the message
        // backend, the progress bar and the main frame must no longer refer to the program's
        // objects.
        m_Program.reset();
        EXPECT_EQ(Tandrel::GetMessageBoxBackend(), m_PreviousBackend);
        EXPECT_EQ(g_ProgressBar, nullptr);
        EXPECT_EQ(Tandrel::ProgramMainFrame(), nullptr);
        m_Peer.reset();
        StartupFixture::TearDown();
    }

    // For use after a successful Start only, as it dereferences the window that the start makes.
    TandrelKeldar& Window() { return *m_Program->GetMainWindow(); }

    // Declared before the program that holds its address, so it is destroyed after it.
    FakeUpdateService m_NoUpdate;
    std::optional<Tandrel::SingleInstancePeer> m_Peer;
    std::optional<Tandrel::Program> m_Program;
    Tandrel::MessageBoxBackend* m_PreviousBackend = nullptr;
};

TEST_F(ProgramStart, TheFirstStartShowsTheFrameMaximisedWithThePanesAndOpensTheStartupProject)
{
    ASSERT_TRUE(m_Program->Start());
    // Only the first start's graphic options were asked; no message.
    ASSERT_FALSE(m_Dialogs.Runs().empty());
    EXPECT_EQ(m_Dialogs.Runs()[0].className, "DialogGraphicOption");
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty());
    EXPECT_EQ(m_NoUpdate.m_Asked, 1);
    EXPECT_EQ(m_Program->GetCommandLineMessage(),
        kProgram + QLatin1Char('^') + m_Token + QStringLiteral("^-i^y^"));
    EXPECT_EQ(Window().GetCommandLineMessage(), m_Program->GetCommandLineMessage());

    TitleFrame& frame = *m_Program->GetTitleFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // The maximised frame leaves one row of the work area free: a work area of 1920 by 1080 gives
    // a frame of 1920 by 1079.
    workArea.setHeight(workArea.height() - 1);
    EXPECT_TRUE(frame.IsMaximized());
    EXPECT_EQ(frame.geometry(), workArea);
    EXPECT_FALSE(frame.GetTitleBar()->styleSheet().isEmpty());
    EXPECT_TRUE(frame.isAncestorOf(&Window()));

    // Style, palette, font and style sheet of the application.
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(36, 36, 36));
    EXPECT_EQ(QApplication::palette().color(QPalette::Inactive, QPalette::Window), QColor(136, 136, 136));
    EXPECT_EQ(QApplication::font().pointSize(), 9);
    QFile sheet(Tandrel::StyleSheetPath());
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    // The sheet has to reach the application unaltered, so the file is read again and compared as
    // a whole.
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet.readAll()));

    // What the program wires itself.
    EXPECT_TRUE(static_cast<bool>(Tandrel::Shape2D::SceneHooks().editorCamera));
    // The hooks are static, so what the program wired can be read from the class without a
    // garment.
    const Tandrel::ClothController::DrawingHooks& drawing = Tandrel::ClothController::GetDrawingHooks();
    EXPECT_TRUE(drawing.applicationMode && drawing.sewingThreadColour && drawing.renderText);
    EXPECT_EQ(drawing.applicationMode(), 1) << "simulation mode after construction";
    EXPECT_TRUE(Tandrel::HasLabelRenderer());
    EXPECT_NE(dynamic_cast<DialogMessageBackend*>(Tandrel::GetMessageBoxBackend()), nullptr);
    ASSERT_NE(g_ProgressBar, nullptr);
    EXPECT_EQ(g_ProgressBar->Owner(), &Window());
    EXPECT_EQ(g_ProgressBar->parentWidget(), &Window());
    EXPECT_EQ(Tandrel::ProgramMainFrame(), &Window());
    ASSERT_NE(Window().GetView3D(), nullptr);
    EXPECT_NE(Window().GetView3D()->GetTimer(), nullptr) << "the view timer runs from start-up";

    // The first tick opens the start-up project: its garment comes draped,
    // with the simulation stopped.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Tandrel::g_StartupPending; }, 300000));
    const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->IsActive());
    View3D* scene = Window().GetView3DWidget()->GetScene();
    EXPECT_FALSE(scene->IsDraping());
    // The label is filled by events that may come after the project has opened, hence a wait of
    // its own.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Window().GetFpsLabel()->text().startsWith(QStringLiteral("Speed")); }, 60000));
    EXPECT_TRUE(Window().GetAvatarEditor()->isVisible()) << "the avatar editor opens at start";
    // Hidden, with a short pause for repainting, so that the editor does not end up in the picture
    // of the main window.
    Window().GetAvatarEditor()->hide();
    QTest::qWait(300);
    TandrelTest::SaveScreenshot(frame.grab().toImage(), QStringLiteral("main-window"));
}

TEST_F(ProgramStart, ClosingAModifiedGarmentAsksAndCancelKeepsTheWindowAndTheTemporaryFolder)
{
    ASSERT_TRUE(m_Program->Start());
    TitleFrame& frame = *m_Program->GetTitleFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QString temporary = Tandrel::GetTempFolderPath();
    // The file name is joined on directly, so the path has to end in a separator. The file shows
    // later that the folder is kept on Cancel and removed with its content on a real close.
    QFile leftover(temporary + QStringLiteral("leftover.tmp"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // The start-up project's garment, moved at the pattern window's keys.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Tandrel::g_StartupPending; }, 300000));
    TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
    // An unmodified garment would close without a question, and the steps below would then prove
    // nothing.
    ASSERT_TRUE(Window().IsModified());
    const QString question = QStringLiteral("File not saved. Do you want to save?");

    m_Dialogs.Answer(question, QDialogButtonBox::Cancel);
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(QFile::exists(leftover.fileName()));
    // The area was cleared in SetUp, so these entries come from this run, and they are there
    // although the close was cancelled.
    EXPECT_EQ(Tandrel::SettingsArea("Status").allKeys().size(), 8) << "stored before the question";
    EXPECT_TRUE(Window().GetView3D()->GetTimer()->isActive()) << "the timer runs again";

    // Replaces the answer kept for the same text, so the second close takes the other branch.
    m_Dialogs.Answer(question, QDialogButtonBox::No);
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(QDir(temporary).exists());
    // Each close asked once, and no other message came up during the whole run.
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({question, question}));
}

TEST_F(ProgramStart, KeysHeldAtTheWindowAreTrackedAndAnAutoRepeatReleaseKeepsThemHeld)
{
    ASSERT_TRUE(m_Program->Start());
    // The key states are global to the process, so what an earlier test left there is dropped
    // first.
    Tandrel::g_Library.GetKeyStates().clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    QApplication::sendEvent(&Window(), &press);
    // 87 is the code of Qt::Key_W, by which the state is looked up.
    EXPECT_TRUE(Tandrel::g_Library.GetKeyStates()[87]);
    // The last argument marks the event as an auto-repeat. Some platforms send release and press
    // pairs while a key is held, and taking such a release at its word would drop the held key.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"), true);
    QApplication::sendEvent(&Window(), &repeat);
    EXPECT_TRUE(Tandrel::g_Library.GetKeyStates()[87]);
    // The same release without the auto-repeat mark is the real one and ends the hold.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, QStringLiteral("w"));
    QApplication::sendEvent(&Window(), &release);
    EXPECT_FALSE(Tandrel::g_Library.GetKeyStates()[87]);
}

} // namespace
