// Test main: a Qt application (widgets and OpenGL need one), the C numeric
// locale as the program sets it, a private settings and temporary folder so
// no test reads or writes the user's own, headless message boxes and a
// fatal-check hook that turns a failed check into a test failure. Asked by
// TANDREL_TEST_OWN_DISPLAY, the process draws on an X server of its own.
#include "Support/TestEnvironment.h"
#include "Support/GLTestFixture.h"

#include "Common/ErrorReport.h"
#include "Common/NumericLocale.h"
#include "Common/PerformanceTimer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
std::unique_ptr<QTemporaryDir> g_SettingsDir;
std::unique_ptr<QTemporaryDir> g_TempDir;
Tandrel::HeadlessMessageBackend g_MessageBoxes;

void ThrowFatalCheckFailure(const QString& report)
{
    throw TandrelTest::FatalCheckFailure(report.toStdString());
}

// An Xvfb server of this process's own, for its lifetime. The test programs
// run side by side: on one shared server the input focus goes to whichever
// window asked last, and one program's window takes it, and closes the
// popups, of another. The server dies with the process, however it ends.
class OwnDisplay {
public:
    OwnDisplay()
    {
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0)
            return;
        const pid_t parent = getpid();
        m_Server = fork();
        if (m_Server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            // The display number comes on descriptor 3.
            dup2(report[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
                dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        std::string number;
        if (m_Server > 0)
            number = ReadLine(report[0]);
        close(report[0]);
        if (number.empty()) {
            std::fprintf(stderr, "No X server of the test's own started: the tests draw on DISPLAY\n");
            Stop();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    ~OwnDisplay() { Stop(); }

private:
    static constexpr int kStartWaitMs = 30000;

    // Digits up to the line's end, empty when the server ends or says nothing
    // in time.
    static std::string ReadLine(int from)
    {
        std::string line;
        pollfd waiting {from, POLLIN, 0};
        while (poll(&waiting, 1, kStartWaitMs) > 0) {
            char c = 0;
            const ssize_t got = read(from, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || c == '\n')
                break;
            line += c;
        }
        return line;
    }

    void Stop()
    {
        if (m_Server <= 0)
            return;
        kill(m_Server, SIGTERM);
        waitpid(m_Server, nullptr, 0);
        m_Server = -1;
    }

    pid_t m_Server = -1;
};
} // namespace

namespace TandrelTest {

QString SettingsFolder()
{
    return g_SettingsDir ? g_SettingsDir->path() : QString();
}

QString DataFolder()
{
    return QStringLiteral(TANDREL_TEST_DATA_DIR);
}

Tandrel::HeadlessMessageBackend& MessageBoxes()
{
    return g_MessageBoxes;
}

} // namespace TandrelTest

int main(int argc, char** argv)
{
    std::unique_ptr<OwnDisplay> display;
    if (const char* own = std::getenv("TANDREL_TEST_OWN_DISPLAY"); own != nullptr && *own != '\0')
        display = std::make_unique<OwnDisplay>();
    // The programs a test starts draw on this process's display, and see
    // nothing of the test's own settings.
    unsetenv("TANDREL_TEST_OWN_DISPLAY");
    // Keep the GL driver mapped until exit so that the leak checker can name
    // (and suppress) allocations made inside it.
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    g_SettingsDir = std::make_unique<QTemporaryDir>();
    g_TempDir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", g_SettingsDir->path().toLocal8Bit());
    // The program's data folder (the default batch status file) too.
    qputenv("XDG_DATA_HOME", (g_SettingsDir->path() + QStringLiteral("/data")).toLocal8Bit());
    // The program's temporary folder lives under QDir::tempPath().
    qputenv("TMPDIR", g_TempDir->path().toLocal8Bit());
    // GLEW loads its entry points through GLX.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");

    // The 2D view widget shares the 3D widget's GL objects.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::SetMessageBoxBackend(&g_MessageBoxes);
    Tandrel::SetFatalCheckHook(ThrowFatalCheckFailure);
    Tandrel::SetPausesEnabled(false);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TandrelTest::GLTestFixture::ReleaseSharedContext();
    Tandrel::SetMessageBoxBackend(nullptr);
    g_TempDir.reset();
    g_SettingsDir.reset();
    return result;
}
