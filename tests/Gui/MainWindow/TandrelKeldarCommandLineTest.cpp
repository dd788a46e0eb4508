// The command line as the main window runs it: the token test, the options
// that load, quit or wait, the batch images (size, alpha, names, camera)
// and their status file, a later start's message through the event loop
// and the message kept for the deferred start-up.
#include "BuiltWindow.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Gui/Shell/KeyboardEdit.h"
#include "Gui/Shell/QuitCatcher.h"
#include "Ingredient/Content/Camera.h"
#include "Shell/AccessToken.h"
#include "Support/Screenshots.h"
#include "Support/TimerTicks.h"
#include "Views/GraphicsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using TandrelTest::BuiltWindow;
using TandrelTest::MessageBoxes;
using TandrelTest::QuitCatcher;

// Width, height and colour type from a PNG's header chunk.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int colourType = -1;
};

PngHeader ReadPngHeader(const QString& path)
{
    QFile file(path);
    PngHeader header;
    if (!file.open(QIODevice::ReadOnly))
        return header;
    const QByteArray bytes = file.read(26);
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return header;
    const auto word = [&](int at) {
        return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
            | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
    };
    header.width = word(16);
    header.height = word(20);
    header.colourType = quint8(bytes[25]);
    return header;
}

constexpr int kPngRgba = 6;

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteText(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class CommandLineWindow : public BuiltWindow {
protected:
    void SetUp() override
    {
        BuiltWindow::SetUp();
        m_Token = Tandrel::ReadOrCreateAccessToken();
        ASSERT_TRUE(Tandrel::IsAccessTokenText(m_Token));
        m_Status = m_Folder.path() + QStringLiteral("/status/workingstatus.txt");
        Tandrel::SettingsArea path("Path");
        path.setValue(QStringLiteral("batchStatusFile"), m_Status);
    }

    // The window shown with its start-up scene: camera, lights and the
    // start-up project beside the program, woman_west in the sample skirt
    // (the view timer does not run until a test starts it).
    void ShowWithStartupScene()
    {
        Window().resize(1000, 700);
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        Window().LoadStartupProject();
        // What the view timer's first tick does at a start is done: a timer
        // started later must not open the project again.
        Tandrel::g_StartupPending = false;
        ASSERT_TRUE(MessageBoxes().Messages().empty()) << MessageBoxes().Messages().front().text.toStdString();
        ASSERT_FALSE(Editor().GetPatternList().IsEmpty());
    }
    // The view timer as start-up creates it: its ticks drive what follows.
    void StartViewTimer() { Scene()->CreateTimer(); }
    // A shape of the avatar's main skin, every vertex moved up by rise mm:
    // what "-Morph_Avatar" morphs the avatar to.
    QString WriteMorphShape(const char* name, float rise) const
    {
        const Tandrel::SkinController* skin = Tandrel::g_Library.GetAvatar().GetMainSkinController();
        EXPECT_NE(skin, nullptr);
        QString text;
        if (skin != nullptr) {
            for (const vec3& p : skin->m_Positions)
                text += QStringLiteral("v %1 %2 %3\n").arg(p.x).arg(p.y + rise).arg(p.z);
            for (std::size_t i = 0; i + 2 < skin->m_Indices.size(); i += 3)
                text += QStringLiteral("f %1 %2 %3\n")
                            .arg(skin->m_Indices[i] + 1)
                            .arg(skin->m_Indices[i + 1] + 1)
                            .arg(skin->m_Indices[i + 2] + 1);
        }
        const QString path = Path(name);
        WriteText(path, text.toLatin1().constData());
        return path;
    }

    // The program path, the token and the options, each followed by "^".
    QString Message(const QStringList& options, const QString& token = QString()) const
    {
        QString message = QStringLiteral("prog^") + (token.isNull() ? m_Token : token) + QLatin1Char('^');
        for (const QString& option : options)
            message += option + QLatin1Char('^');
        return message;
    }

    QString Path(const char* name) const { return m_Folder.path() + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir m_Folder;
    QString m_Token;
    QString m_Status;
};

TEST_F(CommandLineWindow, TheImageSizeSetsThePixelsOfTheImageClampedToOneAtLeastWithAlpha)
{
    ShowWithStartupScene();
    struct Case {
        const char* size;
        quint32 width;
        quint32 height;
    };
    const Case cases[] = {
        {nullptr, 600, 800},
        {"1024 768", 1024, 768},
        {"320", 320, 1},
        {"0 -5", 1, 1},
        {"abc 240", 1, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size != nullptr ? c.size : "default");
        const QString image = Path("one.png");
        QStringList options {QStringLiteral("-Save_Image"), image};
        if (c.size != nullptr)
            options << QStringLiteral("-Save_Image_Size") << QLatin1String(c.size);
        Window().AppMessage(Message(options));
        const PngHeader header = ReadPngHeader(image);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.colourType, kPngRgba);
        EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
    }
    EXPECT_EQ(Window().GetView3DWidget()->size(), Window().GetView3DWidget()->GetGraphicsView()->viewport()->size())
        << "the widget goes back to its size in the view";
}

TEST_F(CommandLineWindow, EightDirectionsWriteEightImagesNamedByAngleInANewFolder)
{
    ShowWithStartupScene();
    const QString folder = Path("batch/new");
    Window().AppMessage(Message({QStringLiteral("-Save_Image"), folder, QStringLiteral("-Save_Images_In_8Directions"),
        QStringLiteral("-Set_Camera"), QStringLiteral("500 100")}));
    QStringList expected;
    for (int angle = 0; angle < 360; angle += 45)
        expected << QStringLiteral("_%1.png").arg(angle);
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), sorted);
    for (const QString& name : expected) {
        const PngHeader header = ReadPngHeader(folder + QLatin1Char('/') + name);
        EXPECT_EQ(header.width, 600u) << name.toStdString();
        EXPECT_EQ(header.height, 800u) << name.toStdString();
    }
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
    EXPECT_TRUE(MessageBoxes().Messages().empty());
    // The camera stays where the last image (315 degrees) put it: on the
    // circle of the distance offset, at the height offset.
    const vec3 eye = Scene()->GetCamera()->GetEyePosition();
    EXPECT_NEAR(eye.y, 820.0f, 0.01f);
    EXPECT_NEAR(std::hypot(eye.x, eye.z), 2500.0f, 0.05f);
    EXPECT_FALSE(Scene()->GetImageSaveRequest().pending);
    TandrelTest::SaveScreenshot(
        QImage(folder + QStringLiteral("/_90.png")), QStringLiteral("CommandLine_BatchImage_90"));
}

TEST_F(CommandLineWindow, TheCameraOffsetsMoveTheEyeAndAMissingSecondNumberReadsZero)
{
    ShowWithStartupScene();
    struct Case {
        const char* camera;
        vec3 eye;
    };
    const Case cases[] = {
        {"500 100", vec3(0.0f, 820.0f, 2500.0f)},
        {"500", vec3(0.0f, 920.0f, 2500.0f)},
        {"x -80", vec3(0.0f, 1000.0f, 3000.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        Window().AppMessage(
            Message({QStringLiteral("-Set_Camera"), QLatin1String(c.camera), QStringLiteral("-Save_Image"),
                Path("camera.png"), QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")}));
        const vec3 eye = Scene()->GetCamera()->GetEyePosition();
        EXPECT_NEAR(eye.x, c.eye.x, 0.01f);
        EXPECT_NEAR(eye.y, c.eye.y, 0.01f);
        EXPECT_NEAR(eye.z, c.eye.z, 0.01f);
    }
}

TEST_F(CommandLineWindow, TheStatusWordIsCompletedOnlyWhenEveryImageWasWritten)
{
    ShowWithStartupScene();
    // A target that cannot be written: its folder is a file.
    WriteText(Path("plain"), "x");
    struct Case {
        QString image;
        const char* status;
    };
    const Case cases[] = {
        {Path("good.png"), "completed"},
        {Path("plain/under-a-file.png"), "Failed"},
        {Path("no-writer.unknownformat"), "Failed"},
        {Path("again.png"), "completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.toStdString());
        // Whatever stood there before must not count for this batch.
        QFile::remove(m_Status);
        if (!c.image.contains(QLatin1String("plain/")))
            WriteText(c.image, "stale");
        Window().AppMessage(Message(
            {QStringLiteral("-Save_Image"), c.image, QStringLiteral("-Save_Image_Size"), QStringLiteral("32 32")}));
        EXPECT_EQ(ReadText(m_Status), QLatin1String(c.status));
        EXPECT_EQ(QFileInfo::exists(c.image), QLatin1String(c.status) == QLatin1String("completed"));
    }
    EXPECT_TRUE(MessageBoxes().Messages().empty()) << "a failed image shows no message";
}

TEST_F(CommandLineWindow, AMessageWithoutTheTokenIsDroppedWithoutAWord)
{
    ShowWithStartupScene();
    const std::size_t patterns = Editor().GetPatternList().Size();
    ASSERT_GT(patterns, 0u);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_Status).path()));
    WriteText(m_Status, "completed");
    TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
    ASSERT_TRUE(Window().IsModified());
    const QStringList options {
        QStringLiteral("-clear"), QStringLiteral("-Save_Image"), Path("never.png"), QStringLiteral("-e")};
    QString wrongToken = m_Token;
    wrongToken[0] = m_Token[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    QuitCatcher quits;
    for (const QString& message : {Message(options, wrongToken), Message(options, QStringLiteral("")),
             Message(options, m_Token.toUpper()), QStringLiteral("prog^"), QString()}) {
        SCOPED_TRACE(message.toStdString());
        Window().AppMessage(message);
        EXPECT_FALSE(QFileInfo::exists(Path("never.png")));
        EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
        EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
        EXPECT_TRUE(MessageBoxes().Messages().empty());
    }
    EXPECT_EQ(quits.Count(), 0);
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(CommandLineWindow, OpenLoadsAGarmentByItsEndingInAnyCaseAndElseOnlyStartsANewDocument)
{
    ShowWithStartupScene();
    const QString garment = Path("skirt.PAC");
    ASSERT_TRUE(Window().SavePacFile(garment, false));
    MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);

    Window().AppMessage(Message({QStringLiteral("-o"), QStringLiteral("shape.obj")}));
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
    EXPECT_EQ(Window().GetTitleText(), QString()) << "a garment without file names nothing";

    Window().AppMessage(Message({QStringLiteral("-o"), garment}));
    EXPECT_EQ(Editor().GetPatternList().Size(), 2u);
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("skirt.PAC"));
    EXPECT_NE(Tandrel::g_Library.GetClothController(), nullptr);

    Window().AppMessage(Message({QStringLiteral("-o"), QStringLiteral("shape.obj")}));
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
    EXPECT_EQ(Window().GetTitleText(), QString()) << "a garment without file names nothing";

    // A value is examined as an option too: "-Load_Cloth" is the path of
    // "-o" (nothing loads) and then an option of its own.
    Window().AppMessage(Message({QStringLiteral("-o"), QStringLiteral("-Load_Cloth"), garment}));
    EXPECT_EQ(Editor().GetPatternList().Size(), 2u);
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("skirt.PAC"));
}

TEST_F(CommandLineWindow, OpenImportsPartnerPatternsAndLoadsPacxDocumentsAndSaysWhenOneDoesNotRead)
{
    ShowWithStartupScene();
    MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    for (const char* file : {"editor-loading/two-panels.amx", "editor-loading/skirt.pacx"}) {
        SCOPED_TRACE(file);
        Window().AppMessage(Message(
            {QStringLiteral("-Load_Cloth"), TandrelTest::DataFolder() + QLatin1Char('/') + QLatin1String(file)}));
        EXPECT_FALSE(Editor().GetPatternList().IsEmpty());
    }
    MessageBoxes().Clear();
    Window().AppMessage(Message({QStringLiteral("-o"), Path("missing.PACX")}));
    const std::vector<QString> texts = TandrelTest::MessageTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Failed to load PacX file")), texts.end());
    EXPECT_TRUE(Editor().GetPatternList().IsEmpty()) << "a new document, then nothing read";
}

// A morph (true) or a pose (false); each line in a window of its own, since
// a line whose images wait is under way until they are written.
class MorphOrPose : public CommandLineWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(MorphOrPose, MakesTheImagesWaitForTheViewTimer)
{
    ShowWithStartupScene();
    const QStringList wait = GetParam()
        ? QStringList {QStringLiteral("-Morph_Avatar"), WriteMorphShape("shape.obj", 20.0f),
              QStringLiteral("-Morph_Frame_Count"), QStringLiteral("0")}
        : QStringList {QStringLiteral("-Load_Pose"), Path("pose.pos")};
    const QString image = Path("later.png");
    Window().AppMessage(Message(QStringList(wait) << QStringLiteral("-Save_Image") << image
                                                  << QStringLiteral("-Save_Image_Size") << QStringLiteral("320 200")));
    EXPECT_FALSE(QFileInfo::exists(image));
    EXPECT_FALSE(QFileInfo::exists(m_Status));
    const Tandrel::ImageSaveRequest& job = Scene()->GetImageSaveRequest();
    EXPECT_TRUE(job.pending);
    EXPECT_EQ(job.path, image);
    EXPECT_EQ(job.width, 320);
    EXPECT_EQ(job.height, 200);
}

INSTANTIATE_TEST_SUITE_P(CommandLineWindow, MorphOrPose, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Morph" : "Pose"); });

// Ticks of the view timer that show what the later ticks of a batch do.
constexpr int kLaterTicks = 20;

// Polls the running view timer until the status word is written; on every
// poll an image may exist only once nothing the batch waits for is left.
struct BatchWatch {
    int polls = 0;
    int imagesTooEarly = 0;
};

BatchWatch WaitForStatusWord(const QString& status, const QString& images, const std::function<bool()>& waiting)
{
    BatchWatch watch;
    QDeadlineTimer deadline(300000);
    while (!QFileInfo::exists(status) && !deadline.hasExpired()) {
        const bool early = waiting();
        const bool anImage = !QDir(images).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty();
        if (early && anImage)
            ++watch.imagesTooEarly;
        ++watch.polls;
        QTest::qWait(5);
    }
    return watch;
}

TEST_F(CommandLineWindow, AMorphBatchSavesNoImageBeforeTheMorphsEndAndOneSetAfter)
{
    ShowWithStartupScene();
    StartViewTimer();
    constexpr float kRise = 30.0f;
    const QString shape = WriteMorphShape("taller.obj", kRise);
    const Tandrel::SkinController* skin = Tandrel::g_Library.GetAvatar().GetMainSkinController();
    ASSERT_NE(skin, nullptr);
    const float riseBefore = skin->m_Positions.front().y;
    const QString folder = Path("morphed");
    Window().AppMessage(Message({QStringLiteral("-Morph_Avatar"), shape, QStringLiteral("-Morph_Frame_Count"),
        QStringLiteral("6"), QStringLiteral("-Save_Image"), folder, QStringLiteral("-Save_Images_In_8Directions"),
        QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")}));
    const Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    ASSERT_EQ(motion.GetInstanceCount(), 1u) << "the morph";
    const BatchWatch watch = WaitForStatusWord(
        m_Status, folder, [&motion] { return motion.GetCurrentTime() < motion.GetEndTime(); });
    EXPECT_GT(watch.polls, 1) << "the images waited for the timer";
    EXPECT_EQ(watch.imagesTooEarly, 0);
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
    EXPECT_NEAR(skin->m_Positions.front().y - riseBefore, kRise, 0.5f) << "the images show the morphed avatar";

    // One set: the job is done and later ticks write nothing more.
    EXPECT_FALSE(Scene()->GetImageSaveRequest().pending);
    const QStringList images = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_EQ(images.size(), 8);
    const QDateTime written = QFileInfo(folder + QStringLiteral("/_0.png")).lastModified();
    QFile::remove(m_Status);
    ASSERT_TRUE(TandrelTest::TimerTicks(Scene()->GetTimer()).Wait(kLaterTicks));
    EXPECT_FALSE(QFileInfo::exists(m_Status));
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/_0.png")).lastModified(), written);
}

// The avatar's 25 measurements one centimetre larger, rounded to tenths
// (target), and as the digits of "-Load_Avatar_Size".
QString LargerSizeDigits(std::vector<float>& target)
{
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    EXPECT_TRUE(avatar.HasSizePresets());
    avatar.CollectMeasurements(3);
    target = avatar.GetCollectedMeasurements();
    EXPECT_EQ(target.size(), 25u);
    QString sizes;
    for (float& value : target) {
        value = std::round((value + 1.0f) * 10.0f) / 10.0f;
        sizes += QStringLiteral("%1").arg(static_cast<int>(std::lround(value * 10.0f)), 4, 10, QLatin1Char('0'));
    }
    return sizes;
}

TEST_F(CommandLineWindow, ASizeBatchSavesItsImageOnceTheAvatarHasItsNewSize)
{
    ShowWithStartupScene();
    StartViewTimer();
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    std::vector<float> target;
    const QString sizes = LargerSizeDigits(target);
    ASSERT_EQ(target.size(), 25u);
    const QString image = Path("sized/one.png");
    Window().AppMessage(Message({QStringLiteral("-Load_Avatar_Size"), sizes, QStringLiteral("-Morph_Frame_Count"),
        QStringLiteral("4"), QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"),
        QStringLiteral("64 64")}));
    ASSERT_TRUE(avatar.IsSizeMorphActive());
    EXPECT_FALSE(QFileInfo::exists(image));
    const BatchWatch watch
        = WaitForStatusWord(m_Status, Path("sized"), [&avatar] { return avatar.IsSizeMorphActive(); });
    EXPECT_EQ(watch.imagesTooEarly, 0);
    EXPECT_FALSE(avatar.IsSizeMorphActive()) << "the view timer stepped the size change to its end";
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
    EXPECT_TRUE(QFileInfo::exists(image));
    avatar.CollectMeasurements(3);
    const std::vector<float>& reached = avatar.GetCollectedMeasurements();
    ASSERT_EQ(reached.size(), target.size());
    // The measurements move towards the target by the steps' fractions.
    int moved = 0;
    for (std::size_t i = 0; i < target.size(); ++i)
        moved += std::fabs(reached[i] - target[i]) < 0.6f ? 1 : 0;
    EXPECT_GT(moved, 0);
}

// A size change without images is the line's work too: a line that comes
// meanwhile waits for its end.
TEST_F(CommandLineWindow, ALineWaitsForTheSizeChangeOfTheLineBeforeItEvenWithoutImages)
{
    ShowWithStartupScene();
    StartViewTimer();
    const Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    std::vector<float> target;
    const QString sizes = LargerSizeDigits(target);
    const QString image = Path("after-size.png");
    Window().AppMessage(
        Message({QStringLiteral("-Load_Avatar_Size"), sizes, QStringLiteral("-Morph_Frame_Count"), QStringLiteral("4")}));
    ASSERT_TRUE(avatar.IsSizeMorphActive());
    Window().AppMessage(
        Message({QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")}));
    EXPECT_FALSE(QFileInfo::exists(image)) << "the second line waits";
    bool sizingWhenWritten = true;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (!QFileInfo::exists(image))
                return false;
            sizingWhenWritten = avatar.IsSizeMorphActive();
            return true;
        },
        120000));
    EXPECT_FALSE(sizingWhenWritten) << "the image shows the new size";
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
}

TEST_F(CommandLineWindow, WithoutAGarmentAMorphOrASizeBatchStillReachesItsEndAndSavesItsImage)
{
    ShowWithStartupScene();
    StartViewTimer();
    MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    const Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    const Tandrel::SkinController* skin = avatar.GetMainSkinController();
    ASSERT_NE(skin, nullptr);
    constexpr float kRise = 30.0f;
    const float heightBefore = skin->m_Positions.front().y;
    const QString shape = WriteMorphShape("taller.obj", kRise);
    std::vector<float> target;
    const QString sizes = LargerSizeDigits(target);
    struct Case {
        const char* name;
        QStringList change;
    };
    const Case cases[] = {
        {"morph", {QStringLiteral("-Morph_Avatar"), shape}},
        {"size", {QStringLiteral("-Load_Avatar_Size"), sizes}},
    };
    // A new document first, and one in every line: the avatar stays, the
    // garment goes.
    Window().AppMessage(Message({QStringLiteral("-clear")}));
    ASSERT_TRUE(TandrelTest::TimerTicks(Scene()->GetTimer()).Wait(kLaterTicks));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_Status);
        const QString image = Path("bare.png");
        QFile::remove(image);
        // A new document: the avatar stays, the garment goes.
        Window().AppMessage(Message(QStringList {QStringLiteral("-clear")} + c.change
            + QStringList {QStringLiteral("-Morph_Frame_Count"), QStringLiteral("3"), QStringLiteral("-Save_Image"),
                image, QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")}));
        ASSERT_EQ(Tandrel::g_Library.GetClothController(), nullptr);
        EXPECT_TRUE(Scene()->GetImageSaveRequest().pending) << "the image waits for the change";
        EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(m_Status); }, 30000));
        EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
        EXPECT_TRUE(QFileInfo::exists(image));
        EXPECT_FALSE(avatar.IsSizeMorphActive());
        EXPECT_FALSE(Scene()->GetImageSaveRequest().pending);
        if (c.change.front() == QLatin1String("-Morph_Avatar")) {
            EXPECT_NEAR(skin->m_Positions.front().y - heightBefore, kRise, 0.5f) << "the image shows the morph's end";
        }
    }
}

TEST_F(CommandLineWindow, AnImageJobWaitingOnAGarmentAtRestStillRuns)
{
    ShowWithStartupScene();
    StartViewTimer();
    TandrelTest::TimerTicks ticks(Scene()->GetTimer());
    ASSERT_TRUE(ticks.Wait(1));
    // The user stopped the simulation; then a script's line arrives whose
    // pose makes its image wait for the view timer.
    if (Window().action_SimStop->isChecked())
        Window().action_SimStop->trigger();
    ASSERT_FALSE(Scene()->IsSimulating());
    ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
    const QString image = Path("at-rest.png");
    Window().AppMessage(Message({QStringLiteral("-Load_Pose"), Path("pose.pos"), QStringLiteral("-Save_Image"), image,
        QStringLiteral("-Save_Image_Size"), QStringLiteral("64 64")}));
    EXPECT_TRUE(Scene()->GetImageSaveRequest().pending);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(m_Status); }, 120000))
        << "the job ran with the cloth at rest";
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
    EXPECT_TRUE(QFileInfo::exists(image));
    EXPECT_FALSE(Scene()->IsSimulating()) << "the cloth stayed at rest";
}

TEST_F(CommandLineWindow, QuitWaitsForTheImagesTheLineStoredAndLeavesTheStatusWordWithoutImages)
{
    ShowWithStartupScene();
    StartViewTimer();
    MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    std::vector<float> target;
    const QString sizes = LargerSizeDigits(target);
    const QString image = Path("before-quit.png");
    QuitCatcher quits;
    Window().AppMessage(Message({QStringLiteral("-Load_Avatar_Size"), sizes, QStringLiteral("-Morph_Frame_Count"),
        QStringLiteral("4"), QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"),
        QStringLiteral("64 64"), QStringLiteral("-e")}));
    EXPECT_EQ(quits.Count(), 0) << "the images are still to come";
    EXPECT_TRUE(QTest::qWaitFor([&quits] { return quits.Count() > 0; }, 120000));
    EXPECT_TRUE(QFileInfo::exists(image)) << "written before the quit";
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
    EXPECT_FALSE(Window().QuitAfterFailedBatch());

    // A line without images: the quit writes the word of its loads.
    struct Case {
        QStringList options;
        const char* status;
    };
    const Case cases[] = {
        {{QStringLiteral("-e")}, "completed"},
        {{QStringLiteral("-Load_Cloth"), Path("missing.zpac"), QStringLiteral("-e")}, "Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        WriteText(m_Status, "stale");
        const int before = quits.Count();
        Window().AppMessage(Message(c.options));
        EXPECT_EQ(quits.Count(), before + 1);
        EXPECT_EQ(ReadText(m_Status), QLatin1String(c.status));
        EXPECT_EQ(Window().QuitAfterFailedBatch(), QLatin1String(c.status) == QLatin1String("Failed"));
    }
}

TEST_F(CommandLineWindow, ABatchWhoseLoadFailsSaysWhyAndWritesFailed)
{
    ShowWithStartupScene();
    WriteText(Path("damaged.zpac"), "not a garment package");
    WriteText(Path("tiny.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    WriteText(Path("damaged.pacx"), "<not a garment");
    WriteText(Path("damaged.tco"), "tco");
    ASSERT_TRUE(QDir().mkpath(Path("folder.zpac")));
    struct Case {
        const char* name;
        QStringList options;
        const char* message; // the start of what the run says
    };
    // The start-up garment is there to save until the first open.
    const Case cases[] = {
        {"save where a folder stands", {QStringLiteral("-s"), Path("folder.zpac")}, "Failed to save"},
        {"missing garment", {QStringLiteral("-Load_Cloth"), Path("missing.zpac")}, "File not found - "},
        {"damaged garment", {QStringLiteral("-Load_Cloth"), Path("damaged.zpac")}, "Failed to load"},
        {"missing avatar", {QStringLiteral("-Load_Avatar"), Path("missing.avt")}, "File not found - "},
        {"missing morph", {QStringLiteral("-Morph_Avatar"), Path("missing.obj")}, "File not found - "},
        {"morph of another body", {QStringLiteral("-Morph_Avatar"), Path("tiny.obj")}, "Not compatible"},
        {"missing mesh to open", {QStringLiteral("-o"), Path("missing.obj")}, "File not found - "},
        {"mesh to open", {QStringLiteral("-o"), Path("tiny.obj")}, "This kind of file cannot be loaded"},
        {"missing XML garment", {QStringLiteral("-r"), Path("missing.pacx")}, "File not found - "},
        {"damaged XML garment", {QStringLiteral("-r"), Path("damaged.pacx")}, "Failed to load PacX File"},
        {"missing textile coordination", {QStringLiteral("-Load_Textile_Coordination"), Path("missing.tco")},
            "File not found - "},
        {"damaged textile coordination", {QStringLiteral("-Load_Textile_Coordination"), Path("damaged.tco")},
            "The textile coordination file is damaged"},
    };
    MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxes().Clear();
        const QString image = Path("failed.png");
        Window().AppMessage(Message(QStringList(c.options) << QStringLiteral("-Save_Image") << image
                                                          << QStringLiteral("-Save_Image_Size")
                                                          << QStringLiteral("32 32")));
        EXPECT_EQ(ReadText(m_Status), QStringLiteral("Failed"));
        const std::vector<QString> texts = TandrelTest::MessageTexts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
            [&c](const QString& text) { return text.startsWith(QLatin1String(c.message)); }))
            << (texts.empty() ? std::string("no message") : texts.front().toStdString());
        EXPECT_FALSE(Scene()->GetImageSaveRequest().pending) << "nothing left to wait for";
    }
    EXPECT_TRUE(QFileInfo(Path("folder.zpac")).isDir()) << "the folder stays as it was";
    // The next batch that loads what it asks for completes again.
    Window().AppMessage(Message({QStringLiteral("-Save_Image"), Path("fine.png")}));
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
}

TEST_F(CommandLineWindow, QuitAsksToSaveAndCancelKeepsTheProgramRunning)
{
    ShowWithStartupScene();
    const QString temporary = Tandrel::GetTempFolderPath();
    WriteText(temporary + QStringLiteral("leftover.tmp"), "x");
    TandrelTest::MovePatternsOneStepRight(*Window().GetView2DWidget()->GetScene());
    ASSERT_TRUE(Window().IsModified());
    const QString question = QStringLiteral("File not saved. Do you want to save?");
    // The application's quit closes the windows; the folder is looked at
    // as the quit arrives.
    bool folderAtQuit = false;
    QuitCatcher quits([&] {
        folderAtQuit = QDir(temporary).exists();
        QApplication::closeAllWindows();
    });

    MessageBoxes().SetAnswer(Tandrel::MessageBoxCancel);
    Window().AppMessage(Message({QStringLiteral("-e")}));
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString>({question,
            QStringLiteral("The command line stopped at \"-e\": the save question was cancelled, so the unsaved "
                           "changes are kept.")}));
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("Failed"));
    EXPECT_EQ(quits.Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(temporary + QStringLiteral("leftover.tmp")));
    EXPECT_TRUE(Window().isVisible());

    // No quits with that answer: the close asks nothing more, and the
    // working folder goes once the window has closed.
    MessageBoxes().Clear();
    MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    Window().AppMessage(Message({QStringLiteral("-e")}));
    EXPECT_EQ(quits.Count(), 1);
    EXPECT_TRUE(folderAtQuit);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString>({question})) << "asked once";
    EXPECT_FALSE(QDir(temporary).exists());
}

TEST_F(CommandLineWindow, TheStartupProjectPathIsStoredOnlyWhenGiven)
{
    Tandrel::SettingsArea("Path").remove(QStringLiteral("projectFilePath"));
    Window().SetProjectFilePath(QString());
    EXPECT_FALSE(Tandrel::SettingsArea("Path").contains(QStringLiteral("projectFilePath")));
    EXPECT_TRUE(MessageBoxes().Messages().empty());
    Window().SetProjectFilePath(QStringLiteral("/projects/start.ZPrj"));
    EXPECT_EQ(Tandrel::SettingsArea("Path").value(QStringLiteral("projectFilePath")).toString(),
        QStringLiteral("/projects/start.ZPrj"));
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString>({QStringLiteral("You must restart this program for the change to take effect.")}));
}

// Stands in for the application object's signal of a later start's message.
class MessageSource : public QObject {
    Q_OBJECT

signals:
    void MessageReceived(const QString& message);
};

// A window built with a command line and a message source.
class MessagedWindow : public CommandLineWindow {
protected:
    void Rebuild(const QString& commandLine)
    {
        m_Window.reset();
        m_Window = std::make_unique<TandrelKeldar>(&m_Source, nullptr, nullptr, Qt::WindowFlags(), commandLine);
    }
    MessageSource m_Source;
};

TEST_F(MessagedWindow, ALaterStartsMessageArrivesThroughTheEventLoop)
{
    Rebuild(QString());
    ShowWithStartupScene();
    const QString image = Path("queued.png");
    emit m_Source.MessageReceived(Message({QStringLiteral("-Save_Image"), image}));
    EXPECT_FALSE(QFileInfo::exists(image)) << "never inside the sender's call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(image); }, 30000));
    EXPECT_EQ(ReadText(m_Status), QStringLiteral("completed"));
}

TEST_F(MessagedWindow, TheStartsOwnCommandLineRunsAfterTheStartupProject)
{
    const QString image = Path("at-start.png");
    Rebuild(
        Message({QStringLiteral("-Save_Image"), image, QStringLiteral("-Save_Image_Size"), QStringLiteral("48 40")}));
    EXPECT_FALSE(QFileInfo::exists(image));
    ShowWithStartupScene();
    const PngHeader header = ReadPngHeader(image);
    EXPECT_EQ(header.width, 48u);
    EXPECT_EQ(header.height, 40u);
}

} // namespace

#include "TandrelKeldarCommandLineTest.moc"
