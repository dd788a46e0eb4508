/*
 * Checks the round trip of compressed files and the way the openers choose by leading bytes.
 * Content goes into a temporary twin, is gzipped into the target and is read back as a plain
 * stream, which for gzip input comes from a twin unpacked again. Plain files are read directly,
 * and zip packages are unpacked into the temp folder. An opened twin or unpacked file is left to
 * the caller, so the tests close the stream and then remove it. Message boxes are recorded in
 * state shared by the tests, which the fixture clears first.
 */
#include "Common/Compression.h"

#include "Common/Paths.h"
#include "Common/ZipArchive.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace Tandrel;

namespace {

using TandrelTest::FileBytes;
using TandrelTest::WriteFileBytes;

// The rest of the stream.
std::string StreamBytes(FILE* file)
{
    std::string bytes;
    // c is an int so that the byte 0xFF, which BinaryContent() produces, is not mistaken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

// Every byte value, more than two copy blocks long.
std::string BinaryContent()
{
    std::string bytes;
    // 7 is odd, so each run of 256 bytes holds every value once. i / 256 shifts each run by one:
    // byte 0 is 0 and byte 256 is 1, so a block repeated or misplaced in copying shows.
    for (int i = 0; i < 40000; ++i)
        bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    return bytes;
}

// Writes the content the way every compressed format does: into the
// temporary twin, then compressed into place.
void WriteCompressed(const QString& target, const std::string& content, bool textMode)
{
    QString twin;
    MakeTempFileName(target, twin);
    FILE* temp = CreateTempFile(twin, textMode);
    // A failed ASSERT returns from this helper only; the calling test goes on and fails at its own
    // checks.
    ASSERT_NE(temp, nullptr);
    ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), temp), content.size());
    // The stream stands at its end after the write, and C requires a reposition between writing
    // and reading the same stream.
    std::rewind(temp);
    gzFile destination = gzopen(QFile::encodeName(target).constData(), "wb");
    ASSERT_NE(destination, nullptr);
    EXPECT_TRUE(GzipCopyFromFile(temp, destination));
    // gzclose writes the last compressed data and the gzip trailer, so the target is complete only
    // once it returns Z_OK.
    EXPECT_EQ(gzclose(destination), Z_OK);
    std::fclose(temp);
    // Removed here so that a twin found later can only come from the opener under test.
    QFile::remove(twin);
}

class CompressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        // The recorder outlives a single test; without this, messages from an earlier one would
        // upset the checks for none or exactly one.
        TandrelTest::MessageBoxes().Clear();
    }
    QString Path(const char* name) const { return m_Dir.filePath(QLatin1String(name)); }
    static QString TwinOf(const QString& path)
    {
        QString twin;
        MakeTempFileName(path, twin);
        return twin;
    }

    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(CompressionTest, CompressedFileReadsBackThroughItsTwin)
{
    const struct {
        bool textMode;
        std::string content;
    } cases[] = {
        {true, "Tandril Pan File Format 2|^^|1|^^|\"board\" 1.5 2.5|^^|\n"},
        {false, BinaryContent()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.textMode ? "text" : "binary");
        const QString target = Path("file.arr");
        const QString twin = TwinOf(target);
        WriteCompressed(target, c.content, c.textMode);
        EXPECT_FALSE(QFileInfo::exists(twin));
        // The two gzip magic bytes show that the target really was compressed, not just copied.
        EXPECT_EQ(FileBytes(target).substr(0, 2), std::string("\x1F\x8B"));

        // Starts as the opposite of the expected result, so the check also proves that the opener
        // sets it.
        bool wasGzipped = false;
        FILE* file = OpenPossiblyGzippedFile(target, twin, wasGzipped, c.textMode);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(wasGzipped);
        EXPECT_EQ(StreamBytes(file), c.content);
        std::fclose(file);
        // Succeeds only if the opener made the twin. Removing it also clears the way for the next
        // case, which uses the same names.
        EXPECT_TRUE(QFile::remove(twin));
    }
}

TEST_F(CompressionTest, PlainFileIsReadAsItIs)
{
    // Too short for a magic, a gzip-like first byte alone, and plain text.
    const std::string contents[] = {"", "x", "\x1F", std::string("\x1F\x8A rest"), "Tandril Pan File Format 1\n"};
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        const QString path = Path("plain.pan");
        const QString twin = TwinOf(path);
        WriteFileBytes(path, content);

        bool wasGzipped = true;
        FILE* file = OpenPossiblyGzippedFile(path, twin, wasGzipped, true);
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(wasGzipped);
        EXPECT_EQ(StreamBytes(file), content);
        std::fclose(file);

        int kind = -1;
        QStringList unpacked;
        file = OpenGarmentFile(path, twin, kind, unpacked, false);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(kind, GarmentFilePlain);
        EXPECT_EQ(StreamBytes(file), content);
        std::fclose(file);
        // Neither opener needs a twin for plain content, so none may exist after both calls.
        EXPECT_FALSE(QFileInfo::exists(twin));
    }
}

TEST_F(CompressionTest, BrokenGzipGivesNullAndLeavesNoTwin)
{
    const QString good = Path("good.pac");
    WriteCompressed(good, BinaryContent(), false);
    const std::string whole = FileBytes(good);
    std::string badChecksum = whole;
    // A gzip file ends with a four-byte CRC and a four-byte length. The sixth byte from the end
    // lies in the CRC, so the data unpacks in full and only the final check can fail.
    badChecksum[badChecksum.size() - 6] ^= 0x55;
    // The three cases fail at different stages: at the first compressed data, midway, and at the
    // trailer. The header needs its explicit length of 10, since it holds zero bytes that would
    // end a C string after three.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage after the header", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "not deflate data"},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"bad checksum", badChecksum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path("broken.pac");
        const QString twin = TwinOf(path);
        WriteFileBytes(path, c.bytes);

        bool wasGzipped = false;
        EXPECT_EQ(OpenPossiblyGzippedFile(path, twin, wasGzipped, false), nullptr);
        // Output already unpacked before the error must be gone too, not just the stream.
        EXPECT_FALSE(QFileInfo::exists(twin));
        int kind = -1;
        QStringList unpacked;
        EXPECT_EQ(OpenGarmentFile(path, twin, kind, unpacked, false), nullptr);
        // The kind is reported even though opening failed, as it follows from the leading bytes.
        EXPECT_EQ(kind, GarmentFileGzip);
        EXPECT_FALSE(QFileInfo::exists(twin));
    }
}

TEST_F(CompressionTest, TwinReplacesALeftoverLinkAndStaysPrivate)
{
    const QString victim = Path("victim.txt");
    WriteFileBytes(victim, "keep");
    const QString twin = TwinOf(Path("file.pan"));
    // QFile::link does not overwrite, so an existing file of that name has to go first.
    QFile::remove(twin);
    ASSERT_TRUE(QFile::link(victim, twin));

    FILE* file = CreateTempFile(twin, true);
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);

    EXPECT_EQ(FileBytes(victim), "keep");
    struct stat status;
    // lstat looks at the entry itself; stat would follow a link and report the victim as a regular
    // file.
    ASSERT_EQ(lstat(QFile::encodeName(twin).constData(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(FileBytes(twin), "new");
    QFile::remove(twin);
}

TEST_F(CompressionTest, GarmentPackageIsUnpackedIntoTheTempFolder)
{
    const QString garment = Path("a.pac");
    const QString pose = Path("a.pos");
    WriteFileBytes(garment, "garment");
    WriteFileBytes(pose, "pose");
    const QString package = Path("a.zpac");
    ASSERT_TRUE(ZipFiles(package, {garment, pose}));

    int kind = -1;
    QStringList unpacked;
    FILE* file = OpenGarmentFile(package, TwinOf(package), kind, unpacked, false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(kind, GarmentFileZip);
    // For a package the returned stream is the archive itself, not the garment; the contents are
    // reached through the unpacked paths.
    EXPECT_EQ(StreamBytes(file).substr(0, 2), "PK");
    std::fclose(file);
    const QString temp = GetTempFolderPath();
    // The garment comes first and is renamed to a.tmp, while the pose keeps its name. The folder
    // path already ends in a separator, as the names are simply appended.
    EXPECT_EQ(unpacked, QStringList({temp + QStringLiteral("a.tmp"), temp + QStringLiteral("a.pos")}));
    EXPECT_EQ(FileBytes(temp + QStringLiteral("a.tmp")), "garment");
    EXPECT_EQ(FileBytes(garment), "garment");
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    // These files lie outside the fixture's own folder, which is deleted with its contents, so
    // they are removed by hand.
    for (const QString& path : unpacked)
        QFile::remove(path);
}

TEST_F(CompressionTest, BrokenPackageIsReported)
{
    const QString package = Path("broken.zpac");
    // The leading "PK" is enough to be taken for a zip package, so the failure comes from
    // unpacking and not from recognition.
    WriteFileBytes(package, "PK but no archive");
    int kind = -1;
    QStringList unpacked;
    EXPECT_EQ(OpenGarmentFile(package, TwinOf(package), kind, unpacked, false), nullptr);
    EXPECT_EQ(kind, GarmentFileZip);
    // Exactly one message is expected; stopping on another count also keeps front() from being
    // called on an empty list.
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().front().text, QStringLiteral("Failed to load ZPac file"));
}
