#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"

#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/resource.h>

using namespace Tandrel;
using TandrelTest::FileBytes;
using TandrelTest::WriteFileBytes;

namespace {

class LibraryPanFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }
    QString PathOf(const char* name) const { return QDir(m_Folder.path()).absoluteFilePath(QLatin1String(name)); }

    static Pan* AddPan(const char* name, float radiusX)
    {
        Pan* pan = new Pan;
        pan->SetName(QLatin1String(name));
        pan->SetRadiusX(radiusX);
        g_Library.AddPan(pan);
        return pan;
    }
    static Arrangement* AddArrangement(const char* name, float x)
    {
        Arrangement* arrangement = new Arrangement;
        arrangement->SetName(QLatin1String(name));
        arrangement->SetBoardName(QStringLiteral("Board"));
        arrangement->SetPositionX(x);
        g_Library.AddArrangement(arrangement);
        return arrangement;
    }

    QTemporaryDir m_Folder;
};

std::string Gunzip(const QString& path)
{
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return {};
    std::string text;
    char buffer[4096];
    for (int n = gzread(file, buffer, sizeof buffer); n > 0; n = gzread(file, buffer, sizeof buffer))
        text.append(buffer, static_cast<size_t>(n));
    gzclose(file);
    return text;
}

int32_t Int32At(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

bool TempTwinExists(const QString& path)
{
    QString temp;
    MakeTempFileName(path, temp);
    return QFile::exists(temp);
}

std::string ZeroMatrixText()
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += (i % 5 == 0) ? "1.000000 " : "0.000000 ";
    return text;
}

} // namespace

TEST_F(LibraryPanFilesTest, PanFileIsGzipOfTheHeaderCountAndRecordsAndReadsBack)
{
    AddPan("Torso", 60.5f);
    AddPan("Arm", 30.0f);
    const QString path = PathOf("set.pan");
    ASSERT_TRUE(g_Library.WritePanFile(path));

    const std::string bytes = FileBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8B);
    const std::string text = Gunzip(path);
    EXPECT_EQ(text.rfind("Tandril Pan File Format 2|^^|2|^^|\"Torso\" \"\" \"\" 1.000000 ", 0), 0u) << text;
    EXPECT_NE(text.find("0 1000.000000 60.500000 50.000000 1.000000|^^|\"Arm\""), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "|^^|");
    EXPECT_FALSE(TempTwinExists(path));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePan).FilePath(), path);

    g_Library.GetPans().Clear();
    AddPan("Old", 10.0f);
    ASSERT_TRUE(g_Library.ReadPanFile(path));
    ASSERT_EQ(g_Library.GetPans().Count(), 2);
    EXPECT_EQ(g_Library.GetPans()[0]->GetName(), QStringLiteral("Torso"));
    EXPECT_EQ(g_Library.GetPans()[0]->GetRadiusX(), 60.5f);
    EXPECT_EQ(g_Library.GetPans()[1]->GetName(), QStringLiteral("Arm"));
    EXPECT_TRUE(g_Library.ArePansVisible());
    EXPECT_FALSE(TempTwinExists(path));
}

TEST_F(LibraryPanFilesTest, PlainAndVersionOnePanFilesRead)
{
    const std::string record = "\"P\" \"\" \"\" " + ZeroMatrixText() + ZeroMatrixText() + "0 800.0 70.0 40.0 1.0";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"v1.pan", "Tandril Pan File Format 1\n1\n" + record + "\n"},
        {"v2.pan", "Tandril Pan File Format 2|^^|1|^^|" + record + "|^^|"},
        {"v7.pan", "Tandril Pan File Format 7|^^|2|^^|" + record + "|^^|" + record + "|^^|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(PathOf(c.name), c.text);
        ASSERT_TRUE(g_Library.ReadPanFile(PathOf(c.name)));
        ASSERT_GE(g_Library.GetPans().Count(), 1);
        const Pan* pan = g_Library.GetPans()[0];
        EXPECT_EQ(pan->GetName(), QStringLiteral("P"));
        EXPECT_EQ(pan->GetHeight(), 800.0f);
        EXPECT_EQ(pan->GetRadiusX(), 70.0f);
        EXPECT_EQ(pan->GetRadiusZ(), 40.0f);
        // Read into a scene without pans: the new ones stay hidden.
        EXPECT_FALSE(g_Library.ArePansVisible());
        g_Library.GetPans().Clear();
    }
}

TEST_F(LibraryPanFilesTest, BrokenPanFilesLeaveThePansUntouched)
{
    const std::string record = "\"P\" \"\" \"\" " + ZeroMatrixText() + ZeroMatrixText() + "0 800.0 70.0 40.0 1.0|^^|";
    const char* const cases[] = {
        "",
        "Not a pan file",
        "Tandril Pan File Format 2|^^|",
        "Tandril Pan File Format 2|^^|x|^^|",
        "Tandril Pan File Format 2 1|^^|",
        "Tandril Pan File Format 2|^^|-1|^^|",
        "Tandril Pan File Format 2|^^|2000000000|^^|",
    };
    Pan* old = AddPan("Old", 10.0f);
    const QString fileRecord = g_Library.GetFileRecord(SceneFilePan).FilePath();
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        WriteFileBytes(PathOf("bad.pan"), text + record);
        EXPECT_FALSE(g_Library.ReadPanFile(PathOf("bad.pan")));
        ASSERT_EQ(g_Library.GetPans().Count(), 1);
        EXPECT_EQ(g_Library.GetPans()[0], old);
    }
    // A second record cut short.
    WriteFileBytes(PathOf("bad.pan"), "Tandril Pan File Format 2|^^|2|^^|" + record + "\"Q\" \"\" \"\" 1.0 2.0");
    EXPECT_FALSE(g_Library.ReadPanFile(PathOf("bad.pan")));
    EXPECT_EQ(g_Library.GetPans().Count(), 1);
    EXPECT_FALSE(g_Library.ReadPanFile(PathOf("missing.pan")));
    EXPECT_EQ(g_Library.GetPans().Count(), 1);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePan).FilePath(), fileRecord);
}

TEST_F(LibraryPanFilesTest, ArrangementFileStartsWithVersionAndCountAndReplacesThePoints)
{
    AddArrangement("Front", 0.25f);
    AddArrangement("Back", 0.75f);
    const QString path = PathOf("set.arr");
    ASSERT_TRUE(g_Library.WriteArrangementFile(path));
    const std::string content = Gunzip(path);
    ASSERT_GE(content.size(), 8u);
    EXPECT_EQ(Int32At(content, 0), 75);
    EXPECT_EQ(Int32At(content, 4), 2);
    // Two records of a five-byte name and a five-byte board name, or a four
    // and a five.
    EXPECT_EQ(content.size(), 8u + (28 + 2 + 5 + 5) + (28 + 2 + 4 + 5));
    EXPECT_FALSE(TempTwinExists(path));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileArrangement).FilePath(), path);

    // The same content stored plain reads as well.
    const QString plain = PathOf("plain.arr");
    WriteFileBytes(plain, content);
    for (const QString& file : {path, plain}) {
        g_Library.GetArrangements().Clear();
        AddArrangement("Old", 0.0f);
        ASSERT_TRUE(g_Library.ReadArrangementFile(file));
        ASSERT_EQ(g_Library.GetArrangements().Count(), 2);
        EXPECT_EQ(g_Library.GetArrangements()[0]->GetName(), QStringLiteral("Front"));
        EXPECT_EQ(g_Library.GetArrangements()[1]->GetPositionX(), 0.75f);
        EXPECT_TRUE(g_Library.AreArrangementsShown());
    }
}

TEST_F(LibraryPanFilesTest, BrokenArrangementFilesLeaveThePointsUntouched)
{
    AddArrangement("Front", 0.25f);
    ASSERT_TRUE(g_Library.WriteArrangementFile(PathOf("good.arr")));
    const std::string good = Gunzip(PathOf("good.arr"));
    std::string huge = good;
    const int32_t count = 100000000;
    std::memcpy(huge.data() + 4, &count, sizeof count);
    const std::string cases[] = {"", std::string("\x4b\0\0", 3), good.substr(0, good.size() - 1), huge};
    Arrangement* old = g_Library.GetArrangements()[0];
    for (const std::string& bytes : cases) {
        WriteFileBytes(PathOf("bad.arr"), bytes);
        EXPECT_FALSE(g_Library.ReadArrangementFile(PathOf("bad.arr")));
        ASSERT_EQ(g_Library.GetArrangements().Count(), 1);
        EXPECT_EQ(g_Library.GetArrangements()[0], old);
    }
}

// A write that fails part way (here the file-size limit) must neither
// truncate the old file nor leave a partial one beside it.
TEST_F(LibraryPanFilesTest, FailingWriteLeavesTheOldFileUntouched)
{
    for (int i = 0; i < 40; ++i)
        AddPan("Board with a long name to make the file large", 50.0f + static_cast<float>(i));
    for (int i = 0; i < 400; ++i)
        AddArrangement("Point with a long name to make the file large", 0.5f);
    const QString pans = PathOf("old.pan");
    const QString points = PathOf("old.arr");
    WriteFileBytes(pans, "old pans");
    WriteFileBytes(points, "old points");
    const QString panRecord = g_Library.GetFileRecord(SceneFilePan).FilePath();
    const QString pointRecord = g_Library.GetFileRecord(SceneFileArrangement).FilePath();

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2048;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool panWritten = g_Library.WritePanFile(pans);
    const bool pointsWritten = g_Library.WriteArrangementFile(points);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(panWritten);
    EXPECT_FALSE(pointsWritten);
    EXPECT_EQ(FileBytes(pans), "old pans");
    EXPECT_EQ(FileBytes(points), "old points");
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(TempTwinExists(pans));
    EXPECT_FALSE(TempTwinExists(points));
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePan).FilePath(), panRecord);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileArrangement).FilePath(), pointRecord);
}

TEST_F(LibraryPanFilesTest, PanFileNumbersUseADotWhateverTheLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    AddPan("Torso", 12.5f);
    const bool written = g_Library.WritePanFile(PathOf("de.pan"));
    const bool readBack = g_Library.ReadPanFile(PathOf("de.pan"));
    std::setlocale(LC_ALL, saved.c_str());
    std::setlocale(LC_NUMERIC, "C");

    EXPECT_TRUE(written);
    EXPECT_NE(Gunzip(PathOf("de.pan")).find("12.500000"), std::string::npos);
    ASSERT_TRUE(readBack);
    ASSERT_EQ(g_Library.GetPans().Count(), 1);
    EXPECT_EQ(g_Library.GetPans()[0]->GetRadiusX(), 12.5f);
}
