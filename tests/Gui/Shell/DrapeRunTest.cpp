// The headless drape that ./run starts without a display, run as ./run
// runs it: it writes and reopens every file and leaves nothing of its own
// in the system's temporary folder at its end.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(DrapeRun, TheHeadlessDrapeRemovesItsTemporaryFolderAtItsEnd)
{
    QTemporaryDir system;
    QTemporaryDir output;
    ASSERT_TRUE(system.isValid() && output.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), system.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Qt's own runtime folder would otherwise be made in TMPDIR too.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), output.path());
    // The child's exit status is the drape's own: the leak checker's reports
    // of the system libraries it loads are not.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));

    QProcess drape;
    drape.setProcessEnvironment(environment);
    drape.setProcessChannelMode(QProcess::MergedChannels);
    drape.setWorkingDirectory(output.path());
    drape.start(QStringLiteral(TANDREL_DRAPE_PATH), {QStringLiteral("skirt.obj")});
    ASSERT_TRUE(drape.waitForStarted(10000));
    ASSERT_TRUE(drape.waitForFinished(300000)) << "the drape did not end";
    EXPECT_EQ(drape.exitCode(), 0) << drape.readAllStandardOutput().constData();
    EXPECT_TRUE(QDir(output.path()).exists(QStringLiteral("skirt.ZPrj")));
    EXPECT_EQ(QDir(system.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .join(QStringLiteral(", "))
                  .toStdString(),
        "")
        << "the drape left files in the temporary folder";
}

} // namespace
