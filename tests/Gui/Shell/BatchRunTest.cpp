// The program run as a batch by a controlling process: private settings and
// token, printed message boxes, a command line that renders the eight batch
// images of the start-up scene and quits, and the status file it leaves.
#include "Shell/AccessToken.h"
#include "Shell/CommandLine.h"
#include "Shell/ProgramServices.h"
#include "Support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void WriteSettings(const QString& file, const std::vector<std::pair<QString, QVariant>>& values)
{
    QSettings settings(file, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        settings.setValue(key, value);
}

TEST(BatchRun, TheProgramRendersTheEightImagesWritesCompletedAndQuits)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString config = state.path() + QStringLiteral("/config");
    const QString settings = config + QStringLiteral("/Tandrel Keldar 2/");
    const QString status = state.path() + QStringLiteral("/workingstatus.txt");
    const QString images = state.path() + QStringLiteral("/images");
    ASSERT_TRUE(QDir().mkpath(settings));
    WriteSettings(settings + QStringLiteral("Graphic Option.conf"),
        {{QStringLiteral("registryVersion"), 1}, {QStringLiteral("turnOffOption"), true}});
    WriteSettings(settings + QStringLiteral("AvatarEditor.conf"), {{QStringLiteral("dialogOpenCheckBox"), true}});
    WriteSettings(settings + QStringLiteral("Path.conf"), {{QStringLiteral("batchStatusFile"), status}});
    const QString token = Tandrel::ReadOrCreateAccessToken(settings + QStringLiteral("AccessToken"));
    ASSERT_TRUE(Tandrel::IsAccessTokenText(token));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), state.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), state.path());
    environment.insert(QLatin1String(Tandrel::kMessageBoxesVariable), QStringLiteral("print"));
    environment.insert(QLatin1String(Tandrel::kAccessTokenVariable), token);
    // The run draws through the GL driver, whose leaks the suppressions can
    // name only with the slow unwinder, which deadlocks inside the driver's
    // code generator: this run is checked for its results, not its leaks.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));

    QProcess program;
    program.setProcessEnvironment(environment);
    const QString garment
        = QFileInfo(QStringLiteral(TANDREL_PROGRAM_PATH)).path() + QStringLiteral("/Samples/SampleSkirt.zpac");
    ASSERT_TRUE(QFileInfo::exists(garment));
    program.start(QStringLiteral(TANDREL_PROGRAM_PATH),
        {QLatin1String(Tandrel::kTokenFromEnvironment), QStringLiteral("-Load_Cloth"), garment,
            QStringLiteral("-Save_Image"), images, QStringLiteral("-Save_Images_In_8Directions"),
            QStringLiteral("-e")});
    ASSERT_TRUE(program.waitForStarted(10000));
    const bool finished = program.waitForFinished(600000);
    if (!finished)
        program.kill();
    ASSERT_TRUE(finished) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    QFile word(status);
    ASSERT_TRUE(word.open(QIODevice::ReadOnly));
    EXPECT_EQ(word.readAll(), QByteArray("completed"));
    EXPECT_EQ(QDir(images).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 8);
    const QByteArray output = program.readAllStandardOutput();
    EXPECT_FALSE(output.contains(token.toLatin1())) << "the token is never printed";
    EXPECT_FALSE(output.contains("Message: ")) << output.toStdString();
    TandrelTest::SaveScreenshot(QImage(images + QStringLiteral("/_45.png")), QStringLiteral("BatchRun_SampleSkirt_45"));
}

} // namespace
