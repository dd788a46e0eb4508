// The program run as a batch by a controlling process: private settings and
// token, printed message boxes, a command line that loads a garment onto the
// start-up project's avatar, renders the eight batch images and quits, and
// the status file it leaves; a garment that is not there is said and the
// status is "Failed", and so is a command line the gate refuses.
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

    // The options of a batch of the garment's eight images.
    QStringList BatchOptions(const QString& garment) const
    {
        return {QStringLiteral("-Load_Cloth"), garment, QStringLiteral("-Save_Image"), Images(),
            QStringLiteral("-Save_Images_In_8Directions"), QStringLiteral("-e")};
    }

    struct Ended {
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
    };

    // Runs the program with the settings folder, the token in the
    // environment and the options; what it printed and its exit code.
    Ended RunProgram(const QString& config, const QString& token, const QStringList& options)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Data());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_State.path());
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
        program.start(
            QStringLiteral(TANDREL_PROGRAM_PATH), QStringList(QLatin1String(Tandrel::kTokenFromEnvironment)) + options);
        EXPECT_TRUE(program.waitForStarted(10000));
        const bool finished = program.waitForFinished(600000);
        if (!finished)
            program.kill();
        Ended ended;
        ended.errors = program.readAllStandardError();
        ended.output = program.readAllStandardOutput();
        EXPECT_TRUE(finished) << ended.errors.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        ended.exitCode = program.exitCode();
        EXPECT_FALSE(ended.output.contains(token.toLatin1())) << "the token is never printed";
        EXPECT_FALSE(ended.errors.contains(token.toLatin1())) << "the token is never printed";
        return ended;
    }
    // Runs the garment's batch with the token; its standard output.
    QByteArray RunBatch(const QString& garment)
    {
        const Ended ended = RunProgram(Config(), m_Token, BatchOptions(garment));
        EXPECT_EQ(ended.exitCode, 0) << ended.errors.toStdString();
        return ended.output;
    }
    QString Data() const { return m_State.path() + QStringLiteral("/data"); }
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

TEST_F(BatchRun, ACommandLineTheGateRefusesSaysWhyWritesFailedAndEndsNonZero)
{
    const QString garment
        = QFileInfo(QStringLiteral(TANDREL_PROGRAM_PATH)).path() + QStringLiteral("/Samples/SampleSkirt.zpac");
    // A first start finds no settings: its status file is the default one.
    const QString fresh = m_State.path() + QStringLiteral("/fresh-config");
    const QString defaultStatus = Data() + QStringLiteral("/Tandrel Keldar 2/workingstatus.txt");
    QString wrongToken = m_Token;
    wrongToken[0] = m_Token[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    struct Case {
        const char* name;
        QString config;
        QString token;
        QStringList options;
        QString status;
        const char* reason;
    };
    const Case cases[] = {
        {"fresh settings, no token file", fresh, m_Token, BatchOptions(garment), defaultStatus,
            "There was no access token file"},
        {"another token", Config(), wrongToken, BatchOptions(garment), Status(),
            "The command line does not give the access token of "},
        {"an option the gate does not let through first", Config(), m_Token,
            {QStringLiteral("-s"), m_State.path() + QStringLiteral("/saved.zpac")}, Status(),
            "After the access token a command line starts with one of -o, -i,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A word left by an earlier batch must not stand for this one.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.status).path()));
        QFile stale(c.status);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("completed");
        stale.close();
        const Ended ended = RunProgram(c.config, c.token, c.options);
        EXPECT_NE(ended.exitCode, 0);
        QFile word(c.status);
        EXPECT_TRUE(word.open(QIODevice::ReadOnly));
        EXPECT_EQ(word.readAll(), QByteArray("Failed"));
        EXPECT_TRUE(ended.errors.contains(c.reason)) << ended.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Images())) << "nothing ran";
    }
    EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral("/Tandrel Keldar 2/AccessToken")))
        << "the first start made the token file";
}

} // namespace
