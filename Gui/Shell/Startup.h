// The program's start-up and shutdown around the event loop. main builds
// the application object (TDSingleApplication, id "Only one Tandrel") and a
// Program on it; Start runs every step up to the shown window (or ends
// early, quietly or after a message, with exit code 0; a refused batch
// command line, or one the running instance did not take or refused, says
// why, writes "Failed" and ends with kFailedBatchExitCode); Exec runs the
// event loop (kFailedBatchExitCode too when a command line quit it after a
// "Failed" status); the destructor tears down in order. Tests run the same
// steps on their own application object and peer.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QApplication;
class QSplashScreen;
class QTranslator;
class TandrelKeldar;
class TitleFrame;
class TDProgressBar;

namespace Tandrel {

class MessageBoxBackend;
class SingleInstancePeer;
class UpdateService;

inline constexpr const char* kSingleInstanceId = "Only one Tandrel";
// How long a later start waits for the running one to take its message.
inline constexpr int kSecondStartTimeoutMs = 10000;
// The exit code of a batch whose status is "Failed": a command line of
// three or more entries the gate refused or the running instance did not
// take or refused, or one that quit the program after its loads or images failed.
inline constexpr int kFailedBatchExitCode = 1;

// The two translation files' stems and the language code of the stored
// choice; empty code for English.
QString ChosenLanguageCode();
// Loads each file from the application's "Language" folder, else from
// "../Language" beside it, and installs the translators that loaded.
void LoadTranslators(QApplication& application, QTranslator& program, QTranslator& scene, const QString& programFile,
    const QString& sceneFile);
// "맑은 고딕" when the families hold it, else "Arial" (the default family
// when there is none), 9 points, antialiased.
QFont ChooseApplicationFont(const QStringList& families);
// The application folder's "TDStyle.qss".
QString StyleSheetPath();
// The sheet's text; "QSS File not found." and an empty text when it cannot
// be opened.
QString ReadStyleSheet(const QString& path = StyleSheetPath());
// OpenGL 1.1 to 1.3 on a compatibility context of an off-screen surface.
bool HasOpenGL13();
// Asks the service, shows the notice for an announced release and tells
// whether the user took the update (start-up then ends). While the message
// boxes are printed the notice is printed too, and the start goes on.
bool RunUpdateCheck(UpdateService& service, int currentBuild);

class Program {
public:
    // messageSource: the object whose MessageReceived signal the main
    // window takes later starts' messages from (the application object);
    // peer: null when there is no single-instance check.
    Program(QApplication& application, SingleInstancePeer* peer, QObject* messageSource, const QStringList& arguments);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    // The update service to ask in place of the configured one (tests).
    void SetUpdateService(UpdateService* service) { m_UpdateService = service; }
    // Every start-up step up to the restored, shown frame; false when
    // start-up ended early.
    bool Start();
    // The exit code after Start returned false.
    int GetEarlyExitCode() const { return m_ExitCode; }
    // The event loop; its result, or kFailedBatchExitCode after a
    // command line quit with the status "Failed".
    int Exec();

    TitleFrame* GetTitleFrame() const { return m_TitleFrame; }
    TandrelKeldar* GetMainWindow() const { return m_MainWindow; }
    const QString& GetCommandLineMessage() const { return m_Message; }

private:
    bool HandOverToRunningInstance();
    // A command line of three or more entries the gate refused is a batch
    // that cannot run: the reason on standard error, "Failed" in the batch
    // status file, a non-zero exit code. token: what the token file gave.
    void RefuseBatch(const QString& token, bool hadTokenFile);
    // A batch (three or more arguments) that cannot start: "Failed" in the
    // status file, unless writesFailed is false, and the failed exit code.
    void FailBatchStart(bool writesFailed = true);
    void InstallLanguage();
    void InstallStyle();
    bool PassesUpdateCheck();
    void BuildWindow();

    QApplication& m_Application;
    SingleInstancePeer* m_Peer = nullptr;
    QObject* m_MessageSource = nullptr;
    QStringList m_Arguments;
    QString m_Message;
    UpdateService* m_UpdateService = nullptr;
    MessageBoxBackend* m_PreviousMessageBoxes = nullptr;
    std::unique_ptr<QTranslator> m_ProgramTranslator;
    std::unique_ptr<QTranslator> m_SceneTranslator;
    std::unique_ptr<QSplashScreen> m_Splash;
    TitleFrame* m_TitleFrame = nullptr;
    TandrelKeldar* m_MainWindow = nullptr;
    TDProgressBar* m_ProgressBar = nullptr;
    bool m_ServicesInstalled = false;
    int m_ExitCode = 0;
};

// The program's main: the application object, the identity and Program.
int RunProgram(int argc, char** argv);

} // namespace Tandrel
