// Test main: a Qt application (widgets and OpenGL need one), the C numeric
// locale as the program sets it, a private settings and temporary folder so
// no test reads or writes the user's own, headless message boxes and a
// fatal-check hook that turns a failed check into a test failure.
#include "Support/TestEnvironment.h"
#include "Support/GLTestFixture.h"

#include "Common/ErrorReport.h"
#include "Common/NumericLocale.h"
#include "Common/PerformanceTimer.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_SettingsDir;
std::unique_ptr<QTemporaryDir> g_TempDir;
Tandrel::HeadlessMessageBackend g_MessageBoxes;

void ThrowFatalCheckFailure(const QString& report)
{
    throw TandrelTest::FatalCheckFailure(report.toStdString());
}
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
