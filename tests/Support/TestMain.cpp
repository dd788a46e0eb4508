// Test main: a Qt application (widgets and OpenGL need one), the C numeric
// locale as the program sets it, and a private settings folder so no test
// reads or writes the user's own settings.
#include "Support/TestEnvironment.h"
#include "Support/GLTestFixture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <dlfcn.h>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_SettingsDir;
}

namespace TandrelTest {

QString SettingsFolder()
{
    return g_SettingsDir ? g_SettingsDir->path() : QString();
}

QString DataFolder()
{
    return QStringLiteral(TANDREL_TEST_DATA_DIR);
}

} // namespace TandrelTest

int main(int argc, char** argv)
{
    // Keep the GL driver mapped until exit so that the leak checker can name
    // (and suppress) allocations made inside it.
    for (const char* library : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    g_SettingsDir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", g_SettingsDir->path().toLocal8Bit());
    // GLEW loads its entry points through GLX.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");

    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TandrelTest::GLTestFixture::ReleaseSharedContext();
    g_SettingsDir.reset();
    return result;
}
