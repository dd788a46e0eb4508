#include "Common/TDGL.h"

#include "Shell/Startup.h"

#include "ApplicationIdentity.h"
#include "Common/ErrorReport.h"
#include "Common/GLHelpers.h"
#include "Common/NumericLocale.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDProgressBar.h"
#include "Dialogs/CheckToUpdate.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/View3DBase.h"
#include "GuiResources.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"
#include "Shell/AccessToken.h"
#include "Shell/CommandLine.h"
#include "Shell/ProgramServices.h"
#include "Shell/SingleInstancePeer.h"
#include "Shell/TDSingleApplication.h"
#include "Shell/TDStyle.h"
#include "Shell/TDTitleBar.h"
#include "Shell/TitleFrame.h"
#include "Shell/UpdateService.h"
#include "Views/View3DWidget.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>
#include <QSplashScreen>
#include <QThread>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>

namespace Tandrel {

namespace {

struct Language {
    const char* checkKey;
    const char* type;
    const char* code;
    // Also read from the store of an earlier release.
    bool inOlderStore;
};

const Language kLanguages[] = {
    {"actionKorean", "Korean", "ko", true},
    {"actionArabic", "Arabic", "ar", true},
    {"actionChinese", "Chinese", "zh", true},
    {"actionJapanese", "Japanese", "ja", true},
    {"actionFrench", "French", "fr", true},
    {"actionRussian", "Russian", "ru", true},
    {"actionTurkish", "Turkish", "tr", false},
    {"actionPortuguese_Brazil", "Portuguese(Brazil)", "pt_br", false},
};

constexpr int kCheckedState = 2;
constexpr int kFontPointSize = 9;
// Bottom, vertical centre and horizontal centre together.
constexpr int kSplashAlignment = 196;
const char* const kTitleBarStyle
    = "QLabel {background-clip: margin; background-origin :content; margin: 6px 0px 0px 9px; font: 13px ; color: "
      "palette(highlight);}QWidget {icon-size: 20px; background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
      "stop:0 rgb(66,66,66), stop:1 rgb(48,48,48)); border: none;}QToolButton {background-clip: margin; "
      "background-origin :margin; margin-top: 7px; padding: 0px; border: none;}";
const char* const kOpenGLMessage = "Your graphic card driver does not support for OpenGL 1.3 or above. Please update "
                                   "the graphic card driver to the latest version.";

QString Translate(const char* text)
{
    return QCoreApplication::translate("Program", text);
}

bool LoadTranslator(QTranslator& translator, const QString& file)
{
    const QString folder = GetApplicationDirPath();
    return translator.load(file, folder + QStringLiteral("Language"))
        || translator.load(file, folder + QStringLiteral("../Language"));
}

// Why the gate refused a command line of three or more entries; empty for
// an empty token, whose reader has said why.
QString BatchRefusalReason(const QStringList& arguments, const QString& token, bool hadTokenFile)
{
    if (token.isEmpty())
        return QString();
    if (!hadTokenFile) {
        return QStringLiteral("There was no access token file, so the command line is refused; a new one was made: %1")
            .arg(AccessTokenPath());
    }
    if (!EqualsInConstantTime(arguments[1], token)) {
        return QStringLiteral("The command line does not give the access token of %1; it is refused.")
            .arg(AccessTokenPath());
    }
    return QStringLiteral("After the access token a command line starts with one of %1; this one is refused.")
        .arg(GateOptions().join(QStringLiteral(", ")));
}

} // namespace

QString ChosenLanguageCode()
{
    SettingsArea older("Language");
    if (!older.allKeys().isEmpty()) {
        const QString type = older.value(QStringLiteral("type")).toString();
        for (const Language& language : kLanguages) {
            if (language.inOlderStore && type == QLatin1String(language.type))
                return QLatin1String(language.code);
        }
        return QString();
    }
    SettingsArea preference("preference");
    SettingsGroupScope groups(preference, {"menu_Setting", "menuLanguage", "check"});
    for (const Language& language : kLanguages) {
        if (preference.value(QLatin1String(language.checkKey), 0).toInt() == kCheckedState) {
            preference.setValue(QStringLiteral("type"), QLatin1String(language.type));
            return QLatin1String(language.code);
        }
    }
    preference.setValue(QStringLiteral("type"), QStringLiteral("English"));
    return QString();
}

void LoadTranslators(QApplication& application, QTranslator& program, QTranslator& scene, const QString& programFile,
    const QString& sceneFile)
{
    if (LoadTranslator(program, programFile))
        application.installTranslator(&program);
    if (LoadTranslator(scene, sceneFile))
        application.installTranslator(&scene);
}

QFont ChooseApplicationFont(const QStringList& families)
{
    QFont font;
    const QString preferred = QStringLiteral("맑은 고딕");
    for (const QString& family : families) {
        if (family == preferred) {
            font.setFamily(family);
            break;
        }
        font.setFamily(QStringLiteral("Arial"));
    }
    font.setPointSize(kFontPointSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString StyleSheetPath()
{
    return GetApplicationDirPath() + QStringLiteral("TDStyle.qss");
}

QString ReadStyleSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ShowMessage(QStringLiteral("QSS File not found."));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

bool HasOpenGL13()
{
    QOffscreenSurface surface;
    surface.setFormat(View3DWidget::CompatibilityFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(View3DWidget::CompatibilityFormat());
    if (!context.create() || !context.makeCurrent(&surface))
        return false;
    glewExperimental = GL_TRUE;
    const bool supported = IsGlslSupported();
    context.doneCurrent();
    return supported;
}

bool RunUpdateCheck(UpdateService& service, int currentBuild)
{
    const std::optional<UpdateRelease> release = service.FetchLatest();
    if (!release || !IsAnnouncedRelease(*release, currentBuild))
        return false;
    // Nobody may be there to click: the notice is printed like the boxes,
    // and the start goes on.
    if (MessageBoxesArePrinted()) {
        std::fprintf(stderr, "Update Notification: %s %s\n", release->message.toLocal8Bit().constData(),
            release->address.toString().toLocal8Bit().constData());
        std::fflush(stderr);
        return false;
    }
    CheckToUpdate notice(release->kind, release->address, release->message);
    notice.SetExpectedSha256(release->sha256);
    RunModalDialog(notice);
    return notice.IsUpdateChosen();
}

Program::Program(QApplication& application, SingleInstancePeer* peer, QObject* messageSource, const QStringList& arguments)
    : m_Application(application)
    , m_Peer(peer)
    , m_MessageSource(messageSource)
    , m_Arguments(arguments)
{
    InitGuiResources();
    m_PreviousMessageBoxes = InstallDialogMessageBoxes();
}

Program::~Program()
{
    delete m_TitleFrame;
    m_TitleFrame = nullptr;
    m_MainWindow = nullptr;
    if (m_ServicesInstalled) {
        RemoveAvatarLoading();
        RemoveDrawingServices();
    }
    if (ProgramMainFrame() != nullptr)
        SetProgramMainFrame(nullptr);
    m_Splash.reset();
    m_SceneTranslator.reset();
    m_ProgramTranslator.reset();
    RemoveDialogMessageBoxes(m_PreviousMessageBoxes);
}

bool Program::Start()
{
    ResolveTokenArgument(m_Arguments);
    m_Message = BuildCommandLineMessage(m_Arguments);
    if (m_Peer != nullptr && m_Peer->IsClient())
        return HandOverToRunningInstance();
    // A later start's line without the access token is refused at the
    // hand-over, so that the later start can say so.
    if (m_Peer != nullptr)
        m_Peer->SetMessageCheck(CarriesAccessToken);
    const QString tokenPath = AccessTokenPath();
    const bool hadTokenFile = QFileInfo(tokenPath).exists() || QFileInfo(tokenPath).isSymLink();
    const QString token = ReadOrCreateAccessToken(tokenPath);
    if (!PassesCommandLineGate(m_Arguments, token)) {
        RefuseBatch(token, hadTokenFile);
        return false;
    }
    // What copies that ended without their close left behind.
    RemoveEndedCopiesTempFolders();
    // Nobody is there to click the boxes of a start that quits by itself,
    // from its first message on.
    if (CommandLineQuits(m_Message))
        PrintMessageBoxesForCommandLine();
    InstallLanguage();
    InstallStyle();
    m_Splash = std::make_unique<QSplashScreen>(QPixmap(QStringLiteral(":/TandrelKeldar/Resources/splash.png")));
    m_Splash->show();
    m_Splash->showMessage(QStringLiteral("Loading Data..."), kSplashAlignment, Qt::lightGray);
    if (!PassesUpdateCheck())
        return false;
    if (!HasOpenGL13()) {
        ShowMessage(QLatin1String(kOpenGLMessage));
        FailBatchStart();
        return false;
    }
    g_Library.InitScene();
    BuildWindow();
    return true;
}

void Program::RefuseBatch(const QString& token, bool hadTokenFile)
{
    // A lone argument (a file opened from the desktop) ends quietly.
    if (m_Arguments.size() < 3)
        return;
    // Standard error, never a box: a batch may have nobody to close it.
    const QString reason = BatchRefusalReason(m_Arguments, token, hadTokenFile);
    if (!reason.isEmpty())
        std::fprintf(stderr, "%s\n", reason.toLocal8Bit().constData());
    FailBatchStart();
}

void Program::FailBatchStart(bool writesFailed)
{
    if (m_Arguments.size() < 3)
        return;
    if (writesFailed)
        TandrelKeldar::WriteBatchStatus(TandrelKeldar::kBatchFailed);
    m_ExitCode = kFailedBatchExitCode;
}

bool Program::HandOverToRunningInstance()
{
    if (m_Message.isEmpty()) {
        ShowMessage(Translate("The program is already running."));
        return false;
    }
    // The message holds the token: it is never printed.
    const PeerAnswer answer = m_Peer->SendMessage(m_Message, kSecondStartTimeoutMs);
    switch (answer) {
    case PeerAnswer::Taken:
        break;
    case PeerAnswer::Refused:
    case PeerAnswer::RefusedWhileBusy:
        std::fprintf(stderr, "The running program refused the command line: it does not give the program's access "
                             "token.\n");
        // "Failed" would stand for the word a line the window took still
        // writes.
        FailBatchStart(answer == PeerAnswer::Refused);
        break;
    case PeerAnswer::None:
        std::fprintf(stderr, "The running program did not take the command line.\n");
        FailBatchStart();
        break;
    }
    return false;
}

void Program::InstallLanguage()
{
    m_ProgramTranslator = std::make_unique<QTranslator>();
    m_SceneTranslator = std::make_unique<QTranslator>();
    const QString code = ChosenLanguageCode();
    if (!code.isEmpty())
        LoadTranslators(m_Application, *m_ProgramTranslator, *m_SceneTranslator,
            QStringLiteral("tandrelkeldar_") + code, QStringLiteral("TrevikScene_") + code);
}

void Program::InstallStyle()
{
    m_Application.setStyle(new TDStyle);
    m_Application.setFont(ChooseApplicationFont(QFontDatabase::families()));
    const QString sheet = ReadStyleSheet();
    if (!sheet.isEmpty())
        m_Application.setStyleSheet(sheet);
}

bool Program::PassesUpdateCheck()
{
    if (m_UpdateService != nullptr)
        return !RunUpdateCheck(*m_UpdateService, g_BuildNumber);
    const QUrl endpoint = ConfiguredUpdateEndpoint();
    if (endpoint.isEmpty())
        return true;
    HttpsUpdateService service(endpoint);
    return !RunUpdateCheck(service, g_BuildNumber);
}

void Program::BuildWindow()
{
    m_TitleFrame = new TitleFrame;
    m_TitleFrame->GetTitleBar()->setStyleSheet(QLatin1String(kTitleBarStyle));
    QFrame* inner = m_TitleFrame->GetInnerFrame();
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    auto* plain = new QFrame(inner);
    auto* plainLayout = new QVBoxLayout(plain);
    plainLayout->setContentsMargins(0, 0, 0, 0);

    m_ProgressBar = new TDProgressBar(QApplication::activeWindow());
    g_ProgressBar = m_ProgressBar;
    m_MainWindow = new TandrelKeldar(m_MessageSource, m_TitleFrame, inner, Qt::WindowFlags(), m_Message);
    SetProgramMainFrame(m_MainWindow);
    // A later start refused while a line the window took still writes its
    // word leaves the status file to that line.
    if (m_Peer != nullptr) {
        m_Peer->SetBusyCheck([window = QPointer<TandrelKeldar>(m_MainWindow)] {
            return window != nullptr && window->IsStatusWordToCome();
        });
    }
    plainLayout->addWidget(m_MainWindow);
    InstallDrawingServices(m_ProgressBar, m_MainWindow);
    InstallAvatarLoading(m_MainWindow->GetView3D());
    m_ServicesInstalled = true;
    m_MainWindow->GetView3D()->CreateTimer();
    // Qt 6's finish waits for the given window to be exposed, and the main
    // window is a child that is not shown yet: the splash just closes.
    m_Splash->close();
    m_Splash.reset();
    innerLayout->addWidget(plain);
    m_TitleFrame->RestoreWindowState();
    m_ProgressBar->move(m_MainWindow->width() / 2 - m_ProgressBar->width() / 2,
        m_MainWindow->height() / 2 + m_ProgressBar->height() / 2);
}

int Program::Exec()
{
    m_MainWindow->show();
    // The loop exec runs: one level above this one.
    m_MainWindow->SetMainLoopLevel(QThread::currentThread()->loopLevel() + 1);
    const int result = m_Application.exec();
    return result == 0 && m_MainWindow->QuitAfterFailedBatch() ? kFailedBatchExitCode : result;
}

int RunProgram(int argc, char** argv)
{
    // Before Qt first reads the temporary folder.
    SetTempFolderVariable();
    // The 2D view shares the 3D view's GL objects.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TDSingleApplication application(argc, argv, QLatin1String(kSingleInstanceId));
    QCoreApplication::setOrganizationName(g_ProductName);
    SetupNumericLocale();
    int result = 0;
    {
        Program program(application, application.GetPeer(), &application, BuildArgumentList(argc, argv));
        result = program.Start() ? program.Exec() : program.GetEarlyExitCode();
    }
    // The scene root's assets reach Qt (the current GL context) when they
    // go: they go while the application object still exists, not at exit.
    g_Library.Clear();
    return result;
}

} // namespace Tandrel
