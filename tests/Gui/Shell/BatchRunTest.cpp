// The program run as a batch by a controlling process: private settings and
// token, printed message boxes, a command line that loads a garment onto the
// start-up project's avatar, renders the eight batch images and quits, and
// the status file it leaves; a garment that is not there is said and the
// status is "Failed".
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

class BatchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_State.isValid());
        const QString settings = Config() + QStringLiteral("/Tandrel Keldar 2/");
        ASSERT_TRUE(QDir().mkpath(settings));
        WriteSettings(settings + QStringLiteral("Graphic Option.conf"),
            {{QStringLiteral("registryVersion"), 1}, {QStringLiteral("turnOffOption"), true}});
        WriteSettings(settings + QStringLiteral("AvatarEditor.conf"), {{QStringLiteral("dialogOpenCheckBox"), true}});
        WriteSettings(settings + QStringLiteral("Path.conf"), {{QStringLiteral("batchStatusFile"), Status()}});
        m_Token = Tandrel::ReadOrCreateAccessToken(settings + QStringLiteral("AccessToken"));
        ASSERT_TRUE(Tandrel::IsAccessTokenText(m_Token));
    }

    QString Config() const { return m_State.path() + QStringLiteral("/config"); }
    QString Status() const { return m_State.path() + QStringLiteral("/workingstatus.txt"); }
    QString Images() const { return m_State.path() + QStringLiteral("/images"); }

    // Runs the program with the token and the garment's eight images; its
    // standard output.
    QByteArray RunBatch(const QString& garment)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_State.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_State.path());
        environment.insert(QLatin1String(Tandrel::kMessageBoxesVariable), QStringLiteral("print"));
        environment.insert(QLatin1String(Tandrel::kAccessTokenVariable), m_Token);
        // The run draws through the GL driver, whose leaks the suppressions can
        // name only with the slow unwinder, which deadlocks inside the driver's
        // code generator: this run is checked for its results, not its leaks.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TANDREL_PROGRAM_PATH),
            {QLatin1String(Tandrel::kTokenFromEnvironment), QStringLiteral("-Load_Cloth"), garment,
                QStringLiteral("-Save_Image"), Images(), QStringLiteral("-Save_Images_In_8Directions"),
                QStringLiteral("-e")});
        EXPECT_TRUE(program.waitForStarted(10000));
        const bool finished = program.waitForFinished(600000);
        if (!finished)
            program.kill();
        EXPECT_TRUE(finished) << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QByteArray output = program.readAllStandardOutput();
        EXPECT_FALSE(output.contains(m_Token.toLatin1())) << "the token is never printed";
        return output;
    }
    QByteArray StatusWord() const
    {
        QFile word(Status());
        return word.open(QIODevice::ReadOnly) ? word.readAll() : QByteArray();
    }

    QTemporaryDir m_State;
    QString m_Token;
};

TEST_F(BatchRun, TheProgramRendersTheEightImagesOfTheGarmentWritesCompletedAndQuits)
{
    const QString garment
        = QFileInfo(QStringLiteral(TANDREL_PROGRAM_PATH)).path() + QStringLiteral("/Samples/SampleSkirt.zpac");
    ASSERT_TRUE(QFileInfo::exists(garment));
    const QByteArray output = RunBatch(garment);
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_EQ(QDir(Images()).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 8);
    EXPECT_FALSE(output.contains("Message: ")) << output.toStdString();
    TandrelTest::SaveScreenshot(QImage(Images() + QStringLiteral("/_45.png")), QStringLiteral("BatchRun_SampleSkirt_45"));
}

TEST_F(BatchRun, AGarmentThatIsNotThereIsSaidAndTheStatusIsFailed)
{
    const QString garment = m_State.path() + QStringLiteral("/NoSuchSkirt.zpac");
    const QByteArray output = RunBatch(garment);
    EXPECT_EQ(StatusWord(), QByteArray("Failed")) << "images of the bare avatar are no result";
    EXPECT_TRUE(output.contains(("File not found - " + garment).toLocal8Bit())) << output.toStdString();
}

} // namespace
