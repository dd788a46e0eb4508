// The program run as a batch by a controlling process: private settings and
// token, printed message boxes, a command line that loads a garment onto the
// start-up project's avatar, renders the eight batch images and quits, and
// the status file it leaves; a garment that is not there is said and the
// status is "Failed", and so is a command line the gate refuses; a failed
// batch exits non-zero. "-e" quits once the images a size change or a
// change of avatar under the skirt made wait for are written. Without
// printed boxes and with the avatar editor left to show at start, the
// README's batch still ends by itself. A TMPDIR that names no folder
// removes nothing in the folder the batch starts from, and Qt's runtime
// folder then lies in /tmp.
#include "Shell/AccessToken.h"
#include "Shell/CommandLine.h"
#include "Shell/ProgramServices.h"
#include "Shell/SingleInstancePeer.h"
#include "Shell/Startup.h"
#include "Support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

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
    // Without printedBoxes the program's own boxes are left to it.
    Ended RunProgram(const QString& config, const QString& token, const QStringList& options, bool printedBoxes = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Data());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_State.path());
        if (printedBoxes)
            environment.insert(QLatin1String(Tandrel::kMessageBoxesVariable), QStringLiteral("print"));
        else
            environment.remove(QLatin1String(Tandrel::kMessageBoxesVariable));
        environment.insert(QLatin1String(Tandrel::kAccessTokenVariable), token);
        for (const auto& [name, value] : m_ExtraEnvironment) {
            if (value.isNull())
                environment.remove(name);
            else
                environment.insert(name, value);
        }
        // The run draws through the GL driver, whose leaks the suppressions can
        // name only with the slow unwinder, which deadlocks inside the driver's
        // code generator: this run is checked for its results, not its leaks.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));

        QProcess program;
        program.setProcessEnvironment(environment);
        if (!m_StartFolder.isEmpty())
            program.setWorkingDirectory(m_StartFolder);
        QString started = QStringLiteral(TANDREL_PROGRAM_PATH);
        QStringList arguments = QStringList(QLatin1String(Tandrel::kTokenFromEnvironment)) + options;
        if (m_OwnDefaultRuntimeFolder && CanStartWithOwnRuntimeFolder()) {
            arguments = OwnRuntimeFolderArguments(started) + arguments;
            started = QStringLiteral("unshare");
        }
        program.start(started, arguments);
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
    // Runs the garment's batch with the token; what it said on standard
    // error.
    QByteArray RunBatch(const QString& garment, int exitCode = 0)
    {
        const Ended ended = RunProgram(Config(), m_Token, BatchOptions(garment));
        EXPECT_EQ(ended.exitCode, exitCode) << ended.errors.toStdString();
        return ended.errors;
    }
    QString SampleSkirt() const
    {
        return QFileInfo(QStringLiteral(TANDREL_PROGRAM_PATH)).path() + QStringLiteral("/Samples/SampleSkirt.zpac");
    }
    int ImageCount() const { return QDir(Images()).entryList({QStringLiteral("*.png")}, QDir::Files).size(); }
    // A word left by an earlier batch, which must not stand for the next:
    // the other word than the one expected.
    void WriteStaleStatus(const QString& path, const char* expected) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(expected) == "completed" ? "Failed" : "completed");
    }
    QString Data() const { return m_State.path() + QStringLiteral("/data"); }
    QByteArray StatusWord() const
    {
        QFile word(Status());
        return word.open(QIODevice::ReadOnly) ? word.readAll() : QByteArray();
    }

    QTemporaryDir m_State;
    QString m_Token;
    // Set for the program's runs on top of the test's own environment; a
    // null value removes the variable.
    std::vector<std::pair<QString, QString>> m_ExtraEnvironment;
    // The folder the program's runs start in; the test's own when empty.
    QString m_StartFolder;
    // Qt's runtime folder of a run without XDG_RUNTIME_DIR (as root, or in
    // a user namespace where the run is root): every such copy on the
    // machine meets the others there. Set, the run has a private one at
    // that place, so it meets no copy that runs beside it.
    static constexpr const char* kDefaultRuntimeFolder = "/tmp/runtime-root";
    bool m_OwnDefaultRuntimeFolder = false;

    // What starts the program through unshare in a mount namespace of its
    // own, where a new empty folder lies over the shared runtime folder.
    static QStringList OwnRuntimeFolderArguments(const QString& program)
    {
        return QStringList {QStringLiteral("--mount")}
        + (geteuid() == 0 ? QStringList() : QStringList {QStringLiteral("--user"), QStringLiteral("--map-root-user")})
            + QStringList {QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("mount -t tmpfs -o mode=0700 tandrel-runtime %1 && exec \"$0\" \"$@\"")
                    .arg(kDefaultRuntimeFolder),
                program};
    }
    // A machine whose containers or settings allow no mount namespace runs
    // the program as it is: it then meets a copy only where one runs without
    // a runtime folder of its own beside it.
    static bool CanStartWithOwnRuntimeFolder()
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), OwnRuntimeFolderArguments(QStringLiteral("true")));
        const bool ran = probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
            && probe.exitCode() == 0;
        if (!ran)
            std::cerr << "No mount namespace here: the run shares Qt's runtime folder with any copy beside it\n";
        return ran;
    }
};

TEST_F(BatchRun, TheProgramRendersTheEightImagesOfTheGarmentWritesCompletedAndQuits)
{
    const QString garment = SampleSkirt();
    ASSERT_TRUE(QFileInfo::exists(garment));
    const QByteArray errors = RunBatch(garment);
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_EQ(ImageCount(), 8);
    EXPECT_FALSE(errors.contains("Message: ")) << errors.toStdString();
    TandrelTest::SaveScreenshot(QImage(Images() + QStringLiteral("/_45.png")), QStringLiteral("BatchRun_SampleSkirt_45"));
}

TEST_F(BatchRun, AGarmentThatIsNotThereIsSaidTheStatusIsFailedAndTheExitCodeIsNotZero)
{
    const QString garment = m_State.path() + QStringLiteral("/NoSuchSkirt.zpac");
    const QByteArray errors = RunBatch(garment, Tandrel::kFailedBatchExitCode);
    EXPECT_EQ(StatusWord(), QByteArray("Failed")) << "images of the bare avatar are no result";
    EXPECT_TRUE(errors.contains(("File not found - " + garment).toLocal8Bit())) << errors.toStdString();
}

TEST_F(BatchRun, WithoutOpenGLThirteenTheStartSaysWhyWritesFailedAndExitsNonZero)
{
    // The window system then offers no OpenGL at all.
    m_ExtraEnvironment = {{QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none")}};
    ASSERT_NO_FATAL_FAILURE(WriteStaleStatus(Status(), "Failed"));
    const QByteArray errors = RunBatch(SampleSkirt(), Tandrel::kFailedBatchExitCode);
    EXPECT_EQ(StatusWord(), QByteArray("Failed"));
    EXPECT_TRUE(errors.contains("does not support for OpenGL 1.3 or above")) << errors.toStdString();
    EXPECT_EQ(ImageCount(), 0);
}

// A woman's 25 measurements in tenths of centimetres, four digits each, in
// the order of "-Load_Avatar_Size".
const char* const kWomanSizeDigits = "1400105008800470009003800560030005600360033003400880070009600270023002300150"
                                     "028005400350034002100280";

TEST_F(BatchRun, ASizeChangeAndQuitWritesTheImagesAfterTheChangeThenCompletedAndExitsZero)
{
    ASSERT_EQ(QByteArray(kWomanSizeDigits).size(), 100);
    WriteStaleStatus(Status(), "completed");
    const Ended ended = RunProgram(Config(), m_Token,
        {QStringLiteral("-Load_Cloth"), SampleSkirt(), QStringLiteral("-Load_Avatar_Size"),
            QLatin1String(kWomanSizeDigits), QStringLiteral("-Save_Image"), Images(),
            QStringLiteral("-Save_Images_In_8Directions"), QStringLiteral("-e")});
    EXPECT_EQ(ended.exitCode, 0) << ended.errors.toStdString();
    EXPECT_EQ(ImageCount(), 8) << "the quit waited for the images";
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    TandrelTest::SaveScreenshot(QImage(Images() + QStringLiteral("/_0.png")), QStringLiteral("BatchRun_SizeChange_0"));
}

// Another avatar under the start-up skirt: the images wait for the new
// body's own shape.
TEST_F(BatchRun, AnAvatarChangeUnderTheSkirtWritesTheImagesThenCompletedAndExitsZero)
{
    const QString avatar = QFileInfo(QStringLiteral(TANDREL_PROGRAM_PATH)).path()
        + QStringLiteral("/Model/Avatar/AVT/man_east_V0_1_6.avt");
    ASSERT_TRUE(QFileInfo::exists(avatar));
    WriteStaleStatus(Status(), "completed");
    const Ended ended = RunProgram(Config(), m_Token,
        {QStringLiteral("-Load_Avatar"), avatar, QStringLiteral("-Save_Image"), Images(),
            QStringLiteral("-Save_Images_In_8Directions"), QStringLiteral("-e")});
    EXPECT_EQ(ended.exitCode, 0) << ended.errors.toStdString();
    EXPECT_EQ(ImageCount(), 8) << "the quit waited for the images";
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    TandrelTest::SaveScreenshot(
        QImage(Images() + QStringLiteral("/_0.png")), QStringLiteral("BatchRun_AvatarChange_0"));
}

TEST_F(BatchRun, AnImageThatCannotBeWrittenWritesFailedAndExitsNonZero)
{
    // No suffix names no image format.
    const QString image = m_State.path() + QStringLiteral("/out");
    WriteStaleStatus(Status(), "Failed");
    const Ended ended = RunProgram(Config(), m_Token,
        {QStringLiteral("-Load_Cloth"), SampleSkirt(), QStringLiteral("-Save_Image"), image, QStringLiteral("-e")});
    EXPECT_EQ(ended.exitCode, Tandrel::kFailedBatchExitCode) << ended.errors.toStdString();
    EXPECT_EQ(StatusWord(), QByteArray("Failed"));
    EXPECT_FALSE(QFileInfo::exists(image));
}

// The README's command as a script runs it: no printed boxes asked for, the
// avatar editor left to show at start, and once no graphic options either;
// each run ends by itself with its status and exit code, and what a box
// would have said is on standard error.
TEST_F(BatchRun, TheReadmeBatchEndsByItselfWithItsStatusWhateverTheStartWouldShow)
{
    const QString settings = Config() + QStringLiteral("/Tandrel Keldar 2/");
    WriteSettings(settings + QStringLiteral("AvatarEditor.conf"), {{QStringLiteral("dialogOpenCheckBox"), false}});
    const QString missing = m_State.path() + QStringLiteral("/NoSuchSkirt.zpac");
    struct Case {
        const char* name;
        QString garment;
        bool graphicOptionsAsked;
        int exitCode;
        const char* status;
        int images;
        QByteArray said;
    };
    const Case cases[] = {
        {"the sample skirt, the avatar editor shown at start", SampleSkirt(), false, 0, "completed", 8, {}},
        {"a garment that is not there", missing, false, Tandrel::kFailedBatchExitCode, "Failed", 8,
            ("Message: File not found - " + missing).toLocal8Bit()},
        {"the graphic options not yet chosen", SampleSkirt(), true, 0, "completed", 8, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.graphicOptionsAsked) {
            ASSERT_TRUE(QFile::remove(settings + QStringLiteral("Graphic Option.conf")));
        }
        QDir(Images()).removeRecursively();
        WriteStaleStatus(Status(), c.status);
        const Ended ended = RunProgram(Config(), m_Token, BatchOptions(c.garment), false);
        EXPECT_EQ(ended.exitCode, c.exitCode) << ended.errors.toStdString();
        EXPECT_EQ(StatusWord(), QByteArray(c.status));
        EXPECT_EQ(ImageCount(), c.images);
        if (!c.said.isEmpty()) {
            EXPECT_TRUE(ended.errors.contains(c.said)) << ended.errors.toStdString();
        }
    }
}

// A later start whose running copy does not take its line: a copy that
// holds the lock but whose socket is gone, and one too busy to answer.
TEST_F(BatchRun, AHandOverTheRunningCopyDoesNotTakeSaysSoWritesFailedAndEndsNonZero)
{
    QString lockPath;
    QString socketPath;
    {
        const Tandrel::SingleInstancePeer probe(
            QLatin1String(Tandrel::kSingleInstanceId), m_State.path() + QStringLiteral("/tandrel-keldar-2"));
        lockPath = probe.LockPath();
        socketPath = probe.SocketPath();
    }
    QLockFile running(lockPath);
    ASSERT_TRUE(running.tryLock(0));
    struct Case {
        const char* name;
        bool listens;
    };
    for (const Case& c : {Case {"no socket", false}, Case {"a socket nobody answers", true}}) {
        SCOPED_TRACE(c.name);
        // Connections wait in its backlog, never read.
        QLocalServer busy;
        if (c.listens) {
            ASSERT_TRUE(busy.listen(socketPath));
        }
        WriteStaleStatus(Status(), "Failed");
        const Ended ended = RunProgram(Config(), m_Token, BatchOptions(SampleSkirt()));
        EXPECT_EQ(ended.exitCode, Tandrel::kFailedBatchExitCode) << ended.errors.toStdString();
        EXPECT_EQ(StatusWord(), QByteArray("Failed"));
        EXPECT_TRUE(ended.errors.contains("The running program did not take the command line."))
            << ended.errors.toStdString();
        EXPECT_EQ(ImageCount(), 0);
    }
}

TEST_F(BatchRun, ACommandLineTheGateRefusesSaysWhyWritesFailedAndEndsNonZero)
{
    const QString garment = SampleSkirt();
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
        WriteStaleStatus(c.status, "Failed");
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

// TMPDIR naming a folder that is not there, as a script may pass it: the
// batch takes /tmp, where it removes what ended copies left, and a folder
// named like an ended copy's in the folder it was started from stays.
TEST_F(BatchRun, ATemporaryFolderThatIsNotThereLeavesTheFolderTheBatchStartsFromAlone)
{
    // No process ever has this id (Linux's largest pid_max).
    const QString endedCopy = QStringLiteral("trevik3d-4194304");
    m_StartFolder = m_State.path() + QStringLiteral("/start");
    const QString note = m_StartFolder + QLatin1Char('/') + endedCopy + QStringLiteral("/note.txt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(note).path()));
    QFile written(note);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write("a person's note") == 15);
    written.close();
    QTemporaryDir inTmp(QStringLiteral("/tmp/") + endedCopy + QStringLiteral("-XXXXXX"));
    ASSERT_TRUE(inTmp.isValid());
    const QString missing = m_State.path() + QStringLiteral("/no-such-folder");
    m_ExtraEnvironment = {{QStringLiteral("TMPDIR"), missing}};
    WriteStaleStatus(Status(), "completed");

    RunBatch(SampleSkirt());
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_EQ(ImageCount(), 8);
    QFile kept(note);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "a person's note")
        << "the start removed a folder of the folder it was started from";
    EXPECT_FALSE(QFileInfo::exists(inTmp.path())) << "the start looked for ended copies' folders in /tmp";
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// TMPDIR naming a folder that is not there and no XDG_RUNTIME_DIR, as a
// bare session may have them: Qt's runtime folder, where the start meets a
// running copy, is made in /tmp as this copy's own folder is, and nothing
// is made at the filesystem's root. The run has that folder to itself,
// whatever other copy runs on the machine.
TEST_F(BatchRun, ATemporaryFolderThatIsNotThereGivesQtsRuntimeFolderInTmp)
{
    const QStringList runtimeFilter {QStringLiteral("runtime-*")};
    const QStringList atRoot = QDir(QStringLiteral("/")).entryList(runtimeFilter, QDir::AllEntries | QDir::Hidden);
    m_ExtraEnvironment = {{QStringLiteral("TMPDIR"), m_State.path() + QStringLiteral("/no-such-folder")},
        {QStringLiteral("XDG_RUNTIME_DIR"), QString()}};
    WriteStaleStatus(Status(), "completed");
    // The private folder's place, made here as Qt would make it.
    const QString shared = QLatin1String(kDefaultRuntimeFolder);
    const bool made = !QFileInfo::exists(shared) && QDir().mkpath(shared);
    if (made) {
        ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0700), 0);
    }
    m_OwnDefaultRuntimeFolder = true;

    const QByteArray errors = RunBatch(SampleSkirt());
    if (made)
        QDir().rmdir(shared);
    EXPECT_EQ(StatusWord(), QByteArray("completed"));
    EXPECT_EQ(ImageCount(), 8);
    // Qt says where it takes its runtime folder.
    EXPECT_TRUE(errors.contains("XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("defaulting to '/runtime-")) << errors.toStdString();
    EXPECT_EQ(QDir(QStringLiteral("/")).entryList(runtimeFilter, QDir::AllEntries | QDir::Hidden), atRoot);
}

} // namespace
