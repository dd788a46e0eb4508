// The window a new user opens: the start-up project of "projectFilePath"
// and nothing else, File New and a garment open after it, a project saved
// from it, quit, the program started again and the project opened, and
// edits of the start-up garment in 3D (an edge dragged, whole pieces moved)
// with their undo and redo. Everything through the user's doors:
// the program's start, its menu actions, its file dialogs and the mouse on
// the 3D view.
#include "Common/TDGL.h"

#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/Paths.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Gui/Shell/KeyboardEdit.h"
#include "Gui/Shell/QuitCatcher.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Pan.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReMovePatternsIn3D.h"
#include "SceneTree/SelectTreeCtrl.h"
#include "Shell/AccessToken.h"
#include "Shell/CommandLine.h"
#include "Shell/TDTitleBar.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QDir>
#include <QDialog>
#include <QFileDialog>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QFileInfo>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QProcess>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Tandrel::g_Library;
using TandrelTest::StartedProgram;

const QString kStartupTitle = QStringLiteral("Tandrel.ZPrj");

QStringList PatternNames(Tandrel::PatternEditor& editor)
{
    QStringList names;
    for (const Tandrel::Pattern* pattern : editor.GetPatternList())
        names << pattern->GetName();
    return names;
}

QString AvatarName()
{
    const Tandrel::Transformer3D* root = g_Library.GetAvatar().GetSkinRoot();
    return root != nullptr && !root->GetChildren().IsEmpty() ? root->GetChildren()[0]->GetName() : QString();
}

// An avatar file shipped beside the program, whatever its version suffix.
QString ShippedAvatarFile(const char* name)
{
    const QDir folder(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/AVT"));
    const QStringList files = folder.entryList({QLatin1String(name) + QStringLiteral("*.avt")}, QDir::Files);
    return files.isEmpty() ? QString() : folder.filePath(files.first());
}

// What a saved and reopened project must give back.
struct SceneSnapshot {
    QString avatar;
    std::size_t skinVertices = 0;
    std::vector<float> measurements;
    QStringList patterns;
    std::vector<vec3> cloth;

    static SceneSnapshot Take(Tandrel::PatternEditor& editor)
    {
        SceneSnapshot snapshot;
        Tandrel::Avatar& avatar = g_Library.GetAvatar();
        snapshot.avatar = AvatarName();
        if (const Tandrel::SkinController* skin = avatar.GetMainSkinController())
            snapshot.skinVertices = skin->GetVertexCount();
        if (avatar.HasSizePresets()) {
            avatar.CollectMeasurements(3);
            snapshot.measurements = avatar.GetCollectedMeasurements();
        }
        snapshot.patterns = PatternNames(editor);
        if (const Tandrel::ClothController* cloth = g_Library.GetClothController())
            snapshot.cloth = cloth->m_Positions;
        return snapshot;
    }
};

float LargestDistance(const std::vector<vec3>& a, const std::vector<vec3>& b)
{
    float largest = 0.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, (a[i] - b[i]).Length());
    return largest;
}

void ExpectSameScene(const SceneSnapshot& saved, const SceneSnapshot& opened)
{
    EXPECT_EQ(opened.avatar, saved.avatar);
    EXPECT_EQ(opened.skinVertices, saved.skinVertices);
    ASSERT_EQ(opened.measurements.size(), saved.measurements.size());
    for (std::size_t i = 0; i < saved.measurements.size(); ++i)
        EXPECT_NEAR(opened.measurements[i], saved.measurements[i], 0.01f) << "measurement " << i;
    EXPECT_EQ(opened.patterns, saved.patterns);
    ASSERT_EQ(opened.cloth.size(), saved.cloth.size());
    EXPECT_LE(LargestDistance(opened.cloth, saved.cloth), 0.001f) << "mm";
}

class StartupProjectWindow : public StartedProgram {
protected:
    QStringList SceneTreeNames()
    {
        QStringList names;
        for (QTreeWidgetItemIterator item(Window().GetSceneTree()); *item != nullptr; ++item)
            names << (*item)->text(0);
        return names;
    }
    // The cloth collides with the avatar's skins and the ground, nothing
    // else.
    void ExpectOnlyAvatarColliders()
    {
        const Tandrel::ClothController* cloth = g_Library.GetClothController();
        ASSERT_NE(cloth, nullptr);
        std::vector<Tandrel::SkinController*> skins;
        g_Library.GetAvatar().CollectSkinControllers(skins);
        ASSERT_FALSE(skins.empty());
        int skinColliders = 0;
        for (Tandrel::Mesh* collider : cloth->GetColliders()) {
            const bool skin = std::find(skins.begin(), skins.end(), collider) != skins.end();
            EXPECT_TRUE(skin || collider == &g_Library.GetGround());
            skinColliders += skin ? 1 : 0;
        }
        EXPECT_GT(skinColliders, 0);
    }
    // The widget pixel (y down) of a world point.
    QPoint WidgetPoint(const vec3& world)
    {
        const vec2 s = Scene().GetCamera()->WorldToScreen(world);
        return {qRound(s.x), Scene().GetViewHeight() - qRound(s.y)};
    }
    void Mouse(
        QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget& viewport = *Window().GetView3DWidget();
        QMouseEvent event(type, QPointF(at), QPointF(viewport.mapToGlobal(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(&viewport, &event);
    }
    // Edit Pattern in 3D, and the front piece's hem, half way across,
    // dragged 40 pixels down: an edit of the pattern. The piece's centre in
    // the pattern window before and after.
    std::pair<vec2, vec2> DragFrontHemIn3D()
    {
        Window().actionEdit_Pattern_in_3D->trigger();
        EXPECT_EQ(Tandrel::g_RunMode, 2);
        EXPECT_TRUE(Editor().IsReadyFor3DEdit()) << "the tool synchronised the garment";
        const Tandrel::ClothController* cloth = g_Library.GetClothController();
        if (cloth == nullptr || Editor().GetPatternList().IsEmpty()) {
            ADD_FAILURE() << "no garment to edit";
            return {};
        }
        Tandrel::Pattern& front = *Editor().GetPatternList()[0];
        // The press takes the hem's edge.
        vec3 hem(0, 1e9f, 0);
        for (std::uint32_t i = 0; i < front.GetMeshVertexCount(); ++i) {
            const vec3& p = cloth->m_Positions[front.GetParticleIndices()[i]];
            if (std::fabs(p.x) < 40.0f && p.y < hem.y)
                hem = p;
        }
        const QPoint press = WidgetPoint(hem) + QPoint(0, -2);
        const vec2 before = front.GetBoundingBoxCenter();
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);

        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove, press + QPoint(0, 10 * step), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, press + QPoint(0, 40), Qt::NoButton);
        return {before, front.GetBoundingBoxCenter()};
    }
};

TEST_F(StartupProjectWindow, TheFirstPictureIsTheProjectsSkirtOnItsAvatarAndNothingElse)
{
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(AvatarName(), QStringLiteral("woman_west"));
    EXPECT_TRUE(g_Library.GetAvatar().HasSizePresets());
    EXPECT_EQ(PatternNames(Editor()), QStringList({QStringLiteral("Front"), QStringLiteral("Back")}));
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->IsActive()) << "the simulation is stopped at start";
    ExpectOnlyAvatarColliders();
    // The avatar's boards, no other.
    EXPECT_NE(g_Library.FindPanByName(QStringLiteral("Lower Body")), nullptr);
    EXPECT_EQ(g_Library.FindPanByName(QStringLiteral("Skirt Board")), nullptr);
    EXPECT_FALSE(SceneTreeNames().contains(QStringLiteral("Stand-in Body")));
    EXPECT_EQ(Window().GetTitleText(), kStartupTitle);
    EXPECT_EQ(Frame().GetTitleBar()->GetTitleText(), kStartupTitle);

    // The skirt hangs round the avatar's hips, draped, and stays there: the
    // timer runs, the simulation does not.
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const vec3& p : cloth->m_Positions) {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(lowest, 300.0f);
    EXPECT_LT(highest, 1200.0f);
    const std::vector<vec3> draped = cloth->m_Positions;
    Ticks(20);
    EXPECT_EQ(LargestDistance(cloth->m_Positions, draped), 0.0f);

    TandrelTest::SaveScreenshot(Frame().grab().toImage(), QStringLiteral("startup-front"));
    Window().action_CamRight->trigger();
    Ticks(5);
    TandrelTest::SaveScreenshot(Frame().grab().toImage(), QStringLiteral("startup-side"));
}

TEST_F(StartupProjectWindow, FileNewAndAGarmentOpenLeaveNothingOfTheStartupGarment)
{
    Window().action_NewFile->trigger();
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    EXPECT_EQ(Window().GetTitleText(), QString()) << "a garment without file names nothing";
    EXPECT_EQ(AvatarName(), QStringLiteral("woman_west")) << "the avatar stays";
    const QStringList afterNew = SceneTreeNames();
    for (const char* gone : {"Front", "Back", "Stand-in Body"})
        EXPECT_FALSE(afterNew.contains(QLatin1String(gone))) << gone;
    EXPECT_EQ(g_Library.FindPanByName(QStringLiteral("Skirt Board")), nullptr);

    PickFile(Tandrel::GetApplicationDirPath() + QStringLiteral("Samples/SampleSkirt.zpac"));
    Window().action_FileLoadCloth->trigger();
    EXPECT_EQ(PatternNames(Editor()), QStringList({QStringLiteral("Front"), QStringLiteral("Back")}));
    ExpectOnlyAvatarColliders();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("SampleSkirt.zpac"));
    EXPECT_FALSE(SceneTreeNames().contains(QStringLiteral("Stand-in Body")));
}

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
    // A later start with the options and an image of its own, run until the
    // window took its line (this test's event loop answers for the window).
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
        later.start(QStringLiteral(TANDREL_PROGRAM_PATH),
            QStringList(QLatin1String(Tandrel::kTokenFromEnvironment)) + options
                + QStringList {
                    QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")});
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
    m_Dialogs.Act("DialogPacFileSave", [](QDialog& dialog) {
        static_cast<DialogPacFileSave&>(dialog).ui_Save_Pac_Texture_For_Zip->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    });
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
// a tool bar's drop-down and a dialog, each opened at the person's door.
enum class Hold { SeamLinePickMenu, FileMenu, ToolBarDropDown, ModalDialog };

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
        break;
    }
    return "ModalDialog";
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
};

TEST_P(HandedWhileShown, TheLineWaitsUntilItHasClosedAndTheSceneIsUnchangedMeanwhile)
{
    const Hold hold = GetParam();
    QPoint seamPixel;
    if (hold == Hold::SeamLinePickMenu) {
        seamPixel = SewOverlappingSeam();
        // The sewn seam is unsaved work: the line's -clear asks, No goes on.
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
            // The held line has its turn at every event the shown widget's
            // loop delivers meanwhile.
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
        // The seam edit tool's click on the overlap runs the pick menu in
        // its own loop.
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
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() - 3, button->height() / 2));
        break;
    }
    case Hold::ModalDialog:
        // Help > About, in its own modal loop as without a script.
        m_Dialogs.Act("DialogAbout", [](QDialog& dialog) { return dialog.exec(); });
        Window().action_AppAbout->trigger();
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }, kLaterStartWaitMs)) << "nothing came up";
    EXPECT_TRUE(taken);
    EXPECT_TRUE(unchanged) << "the line ran while it was shown";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    WaitForTheWord();
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_TRUE(QFileInfo::exists(Image())) << "the line ran once it had closed";
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Holds, HandedWhileShown,
    ::testing::Values(Hold::SeamLinePickMenu, Hold::FileMenu, Hold::ToolBarDropDown, Hold::ModalDialog),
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(first) && QFileInfo::exists(second); }, kLaterStartWaitMs))
        << "first " << QFileInfo::exists(first) << ", second " << QFileInfo::exists(second);
    EXPECT_LE(QFileInfo(first).lastModified(), QFileInfo(second).lastModified()) << "in the order they came";
    WaitForTheWord();
    EXPECT_EQ(StatusWord(), QByteArray("completed")) << "the word of the line taken last";
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion}));
}

// A line handed while the question of a quit is open, and the quit
// answered No: the line never runs, "Failed" is its word, the window closes.
class HandedDuringTheQuit : public HandedLine {
protected:
    void ExpectTheHeldLineDropped(const std::function<void()>& quit)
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
            StartLater({QStringLiteral("-clear")}, held);
            takenWhileAsked = QTest::qWaitFor([this] { return Taken(); }, kLaterStartWaitMs);
        });
        // The application's quit closes the windows, as in the program.
        TandrelTest::QuitCatcher quits([] { QApplication::closeAllWindows(); });
        m_Dialogs.Clear();
        quit();
        EXPECT_TRUE(handed);
        EXPECT_TRUE(takenWhileAsked);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame().isVisible(); }, kLaterStartWaitMs)) << "the program ends";
        EXPECT_TRUE(QTest::qWaitFor([this] { return StatusWord() == "Failed"; }, kLaterStartWaitMs))
            << "the word is \"" << StatusWord().toStdString() << "\"";
        Ticks(3);
        EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString>({kSaveQuestion})) << "asked once";
        EXPECT_FALSE(QFileInfo::exists(held)) << "the held line ran";
        EXPECT_EQ(StatusWord(), QByteArray("Failed"));
    }
};

TEST_F(HandedDuringTheQuit, OfAHandedLineAnsweredNo)
{
    ExpectTheHeldLineDropped([this] {
        LeaveStaleWord();
        StartLater({QStringLiteral("-e")}, Image());
    });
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

TEST_F(StartupProjectWindow, EditPatternIn3DDragsAPatternsEdgeOnItsPieceAndUndoPutsItBack)
{
    const auto [before, moved] = DragFrontHemIn3D();
    EXPECT_GT((moved - before).Length(), 5.0f) << "the pattern's hem follows the drag";
    ASSERT_FALSE(Editor().GetPatternList().IsEmpty());
    Tandrel::Pattern& front = *Editor().GetPatternList()[0];

    // Edit > Undo, the action of Ctrl+Z. (A key press would need the window
    // to stay active, which the test display shared with other test
    // programs does not promise.)
    ASSERT_EQ(Window().action_EditUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Window().action_EditUndo->trigger();
    const vec2 undone = front.GetBoundingBoxCenter();
    EXPECT_NEAR(undone.x, before.x, 0.01f);
    EXPECT_NEAR(undone.y, before.y, 0.01f);
}

// How whole pieces are moved in the 3D window.
enum class PieceDrag { EditPatternTool, EditPatternToolOnArrangedPieces, TransformToolGizmo, TransformToolBothPieces };

class PieceIn3D : public StartupProjectWindow {
protected:
    // What the two windows show of a piece: its place in the pattern window,
    // its placement and particles in the 3D window.
    struct Place {
        mat4 local;
        vec2 centre;
        mat4 placement;
        std::vector<vec3> positions;
    };

    Tandrel::Pattern& Front() { return *Editor().GetPatternList()[0]; }
    Tandrel::Pattern& Back() { return *Editor().GetPatternList()[1]; }
    // The 3D positions of the piece's particles, one per mesh vertex.
    static std::vector<vec3> PiecePositions(const Tandrel::Pattern& pattern)
    {
        const Tandrel::ClothController& cloth = *g_Library.GetClothController();
        std::vector<vec3> positions;
        for (std::uint32_t i = 0; i < pattern.GetMeshVertexCount(); ++i)
            positions.push_back(cloth.m_Positions[pattern.GetParticleIndices()[i]]);
        return positions;
    }
    static Place PlaceOf(Tandrel::Pattern& pattern)
    {
        return {mat4::FromMat3(pattern.GetLocalMatrix()), pattern.GetBoundingBoxCenter(), pattern.GetPlacementMatrix(),
            PiecePositions(pattern)};
    }
    // Front, then back.
    std::vector<Place> Places() { return {PlaceOf(Front()), PlaceOf(Back())}; }
    static void ExpectPlaces(const std::vector<Place>& now, const std::vector<Place>& expected)
    {
        ASSERT_EQ(now.size(), expected.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "front" : "back");
            EXPECT_EQ(now[i].local, expected[i].local);
            EXPECT_EQ(now[i].centre, expected[i].centre);
            EXPECT_EQ(now[i].placement, expected[i].placement);
            ASSERT_EQ(now[i].positions.size(), expected[i].positions.size());
            EXPECT_EQ(LargestDistance(now[i].positions, expected[i].positions), 0.0f) << "mm";
        }
    }
    // The pixel of the piece's particle nearest its middle on the screen: a
    // press there takes the whole piece, not one of its lines.
    QPoint OnPiece(const Tandrel::Pattern& pattern)
    {
        const std::vector<vec3> positions = PiecePositions(pattern);
        vec3 middle(0, 0, 0);
        for (const vec3& p : positions)
            middle += p;
        const QPoint target = WidgetPoint(middle * (1.0f / static_cast<float>(positions.size())));
        QPoint best;
        int bestDistance = 1 << 30;
        for (const vec3& p : positions) {
            const int distance = (WidgetPoint(p) - target).manhattanLength();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = WidgetPoint(p);
            }
        }
        return best;
    }
    void Click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
    }
    void Drag(const QPoint& from, const QPoint& by)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove, from + by * step / 4, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    // The case's garment, tool and selection, chosen through the window's
    // doors; the pixel the drag starts at.
    QPoint ChooseTool(PieceDrag how)
    {
        if (how == PieceDrag::EditPatternToolOnArrangedPieces) {
            m_Dialogs.Answer(
                QStringLiteral("Pattern arrangement will be reset to initial state. Do you want to proceed?"),
                QDialogButtonBox::Yes);
            Window().actionInitialize_to_Arrange->trigger();
            EXPECT_FALSE(Front().IsDraped()) << "the pieces lie on their arrangement";
        }
        if (how == PieceDrag::EditPatternTool || how == PieceDrag::EditPatternToolOnArrangedPieces) {
            Window().actionEdit_Pattern_in_3D->trigger();
            EXPECT_EQ(Tandrel::g_RunMode, 2);
            EXPECT_TRUE(Editor().IsReadyFor3DEdit());
            return OnPiece(Front());
        }
        Window().action_transformPattern_3D->trigger();
        EXPECT_EQ(Tandrel::g_RunMode, 1);
        Click(OnPiece(Front()));
        if (how == PieceDrag::TransformToolBothPieces) {
            // The back piece seen from behind, added with Shift.
            Window().action_CamBack->trigger();
            Click(OnPiece(Back()), Qt::ShiftModifier);
            EXPECT_TRUE(Back().IsSelected());
        }
        EXPECT_TRUE(Front().IsSelected());
        // Inside the gizmo's plane handle, right of and above its centre.
        return WidgetPoint(Scene().GetPickedPosition()) + QPoint(20, -20);
    }
    // The view timer's next ticks move the simulating cloth's front piece
    // away from where it is now.
    bool SimulationMovesFrontFrom(const std::vector<vec3>& positions)
    {
        return QTest::qWaitFor(
            [&] { return LargestDistance(PiecePositions(Front()), positions) > 0.0f; }, kSimulationWaitMs);
    }

    static constexpr int kSimulationWaitMs = 60000;
    static constexpr QPoint kDragBy {40, -30};
};

class PieceMovedIn3D : public PieceIn3D, public ::testing::WithParamInterface<PieceDrag> { };

TEST_P(PieceMovedIn3D, IsOneUndoStepThatPutsItBackAndRedoMovesItAgain)
{
    const QPoint start = ChooseTool(GetParam());
    const std::vector<Place> before = Places();
    Drag(start, kDragBy);
    if (GetParam() == PieceDrag::TransformToolGizmo || GetParam() == PieceDrag::TransformToolBothPieces) {
        ASSERT_EQ(Scene().GetPickedName(), Scene().GetGizmoName(Tandrel::GizmoXYPlane));
    } else {
        ASSERT_TRUE(Front().IsFullySelected(true)) << "the press took the whole piece";
    }
    const std::vector<Place> moved = Places();
    const bool both = GetParam() == PieceDrag::TransformToolBothPieces;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "front" : "back");
        // The pieces are sewn: the front's seam takes the back's edge along.
        const float largest = LargestDistance(moved[i].positions, before[i].positions);
        if (i == 0 || both) {
            EXPECT_GT(largest, 20.0f) << "the piece followed the mouse";
        }
        EXPECT_EQ(moved[i].local, before[i].local) << "the pattern window's piece stays";
    }
    EXPECT_EQ(moved[0].placement != before[0].placement, !Front().IsDraped())
        << "the placement of a piece still on its arrangement moves with it";

    Window().action_EditUndo->trigger();
    ExpectPlaces(Places(), before);
    Window().action_EditRedo->trigger();
    ExpectPlaces(Places(), moved);
}

// The simulation goes on from the piece put back, and a redo puts back what
// the undo replaced.
TEST_F(PieceIn3D, AMoveUndoneWhileTheClothSimulatesPutsThePieceBackAndTheSimulationGoesOn)
{
    const QPoint start = ChooseTool(PieceDrag::EditPatternTool);
    const std::vector<Place> before = Places();
    Drag(start, kDragBy);
    const std::vector<vec3> moved = PiecePositions(Front());
    ASSERT_GT(LargestDistance(moved, before[0].positions), 20.0f);
    Window().action_SimStop->trigger();
    ASSERT_TRUE(g_Library.GetClothController()->IsActive());
    ASSERT_TRUE(SimulationMovesFrontFrom(moved));

    const std::vector<Place> simulated = Places();
    Window().action_EditUndo->trigger();
    // The back piece stays as the simulation left it, but for the seam it
    // shares with the front.
    EXPECT_EQ(LargestDistance(PiecePositions(Front()), before[0].positions), 0.0f) << "mm";
    EXPECT_TRUE(g_Library.GetClothController()->IsActive());
    EXPECT_TRUE(SimulationMovesFrontFrom(before[0].positions));
    for (const vec3& p : g_Library.GetClothController()->m_Positions)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    Window().action_EditRedo->trigger();
    EXPECT_EQ(LargestDistance(PiecePositions(Front()), simulated[0].positions), 0.0f) << "mm";
}

// While the cloth simulates a drag pulls the vertex under the mouse; what
// the cloth does then is the simulation's, no step to undo.
TEST_F(PieceIn3D, APullOfTheSimulatingClothIsNoUndoStep)
{
    Window().action_transformPattern_3D->trigger();
    Window().action_SimStop->trigger();
    ASSERT_TRUE(g_Library.GetClothController()->IsActive());
    const std::size_t records = Editor().GetUndoCount();
    const std::vector<vec3> before = PiecePositions(Front());
    Drag(OnPiece(Front()), kDragBy);
    ASSERT_GT(LargestDistance(PiecePositions(Front()), before), 20.0f) << "the vertex followed the mouse";
    for (std::size_t i = records; i < Editor().GetUndoCount(); ++i)
        EXPECT_EQ(dynamic_cast<Tandrel::UnReMovePatternsIn3D*>(Editor().GetUndoRecord(i)), nullptr) << i;
}

INSTANTIATE_TEST_SUITE_P(Drags, PieceMovedIn3D,
    ::testing::Values(PieceDrag::EditPatternTool, PieceDrag::EditPatternToolOnArrangedPieces,
        PieceDrag::TransformToolGizmo, PieceDrag::TransformToolBothPieces),
    [](const ::testing::TestParamInfo<PieceDrag>& info) {
        switch (info.param) {
        case PieceDrag::EditPatternTool:
            return std::string("EditPatternTool");
        case PieceDrag::EditPatternToolOnArrangedPieces:
            return std::string("EditPatternToolOnArrangedPieces");
        case PieceDrag::TransformToolGizmo:
            return std::string("TransformToolGizmo");
        case PieceDrag::TransformToolBothPieces:
            return std::string("TransformToolBothPieces");
        }
        return std::string();
    });

TEST_F(StartupProjectWindow, TheClothShowsLineLengthsAndPatternNamesWhileTheirMenuTogglesAreOn)
{
    View3DWidget& widget = *Window().GetView3DWidget();
    const QImage plain = widget.grabFramebuffer();
    for (QAction* toggle : {Window().actionShow_Line_Length, Window().action_3D_Show_Pattern_Name}) {
        SCOPED_TRACE(toggle->objectName().toStdString());
        ASSERT_FALSE(toggle->isChecked());
        toggle->trigger();
        EXPECT_NE(widget.grabFramebuffer(), plain) << "drawn on the cloth";
        toggle->trigger();
        EXPECT_EQ(widget.grabFramebuffer(), plain) << "gone again";
    }
    Window().actionShow_Line_Length->trigger();
    Window().action_3D_Show_Pattern_Name->trigger();
    TandrelTest::SaveScreenshot(widget.grabFramebuffer(), QStringLiteral("startup-lengths-and-names"));
}

// A file dialog's event loop leaves the window compositor's context
// current, with a small vertex buffer and generic arrays of its own enabled.
// An avatar opened then is outlined for the pattern window in the views'
// context: drawn in the other one, its arrays were read past that buffer.
TEST_F(StartupProjectWindow, AnAvatarOpenedWhileAnotherContextIsCurrentIsOutlinedInTheViewsContext)
{
    QOpenGLContext* views = Window().GetView3DWidget()->context();
    ASSERT_NE(views, nullptr);
    QOffscreenSurface surface;
    surface.setFormat(views->format());
    surface.create();
    QOpenGLContext other;
    other.setFormat(views->format());
    other.setShareContext(views);
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float corners[6] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(3 * sizeof(float)));

    const QString file = ShippedAvatarFile("man_west");
    ASSERT_FALSE(file.isEmpty());
    PickFile(file);
    Window().action_LoadAvatar->trigger();
    EXPECT_EQ(AvatarName(), QStringLiteral("man_west"));
    EXPECT_EQ(QOpenGLContext::currentContext(), views);

    ASSERT_TRUE(other.makeCurrent(&surface));
    glDeleteBuffers(1, &buffer);
    other.doneCurrent();
}

// The three states a project is saved from.
enum class SavedFrom { StartUp, AnotherAvatar, NewSceneWithAvatar };

class SavedProject : public StartupProjectWindow, public ::testing::WithParamInterface<SavedFrom> {
protected:
    void LoadAvatar(const char* name)
    {
        const QString file = ShippedAvatarFile(name);
        ASSERT_FALSE(file.isEmpty()) << name;
        PickFile(file);
        Window().action_LoadAvatar->trigger();
        ASSERT_EQ(AvatarName(), QLatin1String(name));
    }

    QTemporaryDir m_Folder;
};

TEST_P(SavedProject, ReopensAfterARestartWithTheSameAvatarGarmentAndCloth)
{
    switch (GetParam()) {
    case SavedFrom::StartUp:
        break;
    case SavedFrom::AnotherAvatar:
        LoadAvatar("man_west");
        ExpectOnlyAvatarColliders();
        break;
    case SavedFrom::NewSceneWithAvatar:
        Window().action_NewFile->trigger();
        LoadAvatar("man_west");
        break;
    }
    const SceneSnapshot saved = SceneSnapshot::Take(Editor());
    ASSERT_FALSE(saved.avatar.isEmpty());
    m_Dialogs.Clear();

    const QString project = m_Folder.filePath(QStringLiteral("saved.ZPrj"));
    PickFile(project);
    Window().actionSave_Project->trigger();
    ASSERT_TRUE(QFileInfo::exists(project));
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("saved.ZPrj"));
    // Only the project stays beside it, and nothing names what was deleted.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("saved.ZPrj")}));
    EXPECT_FALSE(g_Library.GetFileRecord(Tandrel::SceneFileGarment).FilePath().contains(QStringLiteral("saved__")));

    QuitProgram();
    StartProgram();
    EXPECT_EQ(Window().GetTitleText(), kStartupTitle);
    PickFile(project);
    Window().actionOpen_Project->trigger();
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("saved.ZPrj"));
    ExpectSameScene(saved, SceneSnapshot::Take(Editor()));
    if (!saved.patterns.isEmpty())
        ExpectOnlyAvatarColliders();
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(StartingStates, SavedProject,
    ::testing::Values(SavedFrom::StartUp, SavedFrom::AnotherAvatar, SavedFrom::NewSceneWithAvatar),
    [](const ::testing::TestParamInfo<SavedFrom>& info) {
        switch (info.param) {
        case SavedFrom::StartUp:
            return std::string("RightAfterStartUp");
        case SavedFrom::AnotherAvatar:
            return std::string("AfterOpeningAnotherAvatar");
        case SavedFrom::NewSceneWithAvatar:
            return std::string("AfterFileNewAndAnAvatar");
        }
        return std::string();
    });

} // namespace
