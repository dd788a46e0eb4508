/*
 * Checks packing, the choice of member names and unpacking of ZIP archives on real files in a
 * temporary folder. ZipFiles and ZipFilesInPlace write archives, ArchiveMemberNames gives files
 * from different folders the names to store them under, and UnzipArchive and UnzipArchiveInto
 * bring them back. To test against something other than the code itself, MakeArchive and
 * ListArchive use minizip directly. The fixture keeps the target folder inside the temporary one,
 * so a file that lands outside the target is still found and is removed with the rest.
 */
#include "Common/ZipArchive.h"

#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Tandrel;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

using TandrelTest::FileBytes;
using TandrelTest::MessageBoxes;
using TandrelTest::MessageTexts;
using TandrelTest::WriteFileBytes;

// An archive holding exactly the given names, as another packer could
// write it.
void MakeArchive(const QString& path, const Entries& entries, int method = Z_DEFLATED)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    // The names go in as given, with no folder stripped, so a test can store "../evil.txt" or an
    // empty name.
    for (const auto& [name, content] : entries) {
        zip_fileinfo info = {};
        ASSERT_EQ(zipOpenNewFileInZip(
                      zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, Z_DEFAULT_COMPRESSION),
            ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

struct StoredEntry {
    std::string name;
    tm_unz date;
};

std::vector<StoredEntry> ListArchive(const QString& path)
{
    std::vector<StoredEntry> entries;
    // An archive that cannot be opened gives the same empty list as one without entries; a test
    // for an empty archive has to look at the file as well.
    unzFile zip = unzOpen(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info info;
        char name[260] = {};
        // One byte less than the buffer is offered, so a name that fills it still ends in the zero
        // set above.
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        entries.push_back({name, info.tmu_date});
    }
    unzClose(zip);
    return entries;
}

// The files and links directly in the folder, sorted.
QStringList FolderEntries(const QString& folder)
{
    // QDir::System is included so that links whose target does not exist are listed too.
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QStringLiteral("target")));
        // Ends in a slash, so tests join names with + and can compare the result with the unpacked
        // paths as they are.
        m_Target = m_Dir.filePath(QStringLiteral("target")) + QLatin1Char('/');
    }
    QString Path(const char* name) const { return m_Dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_Dir;
    QString m_Target;
};

} // namespace

TEST_F(ZipArchiveTest, SeveralFilesPackAndUnpackUnderTheirBareNames)
{
    // 10000 bytes in which each of the 256 byte values occurs, since 31 is odd. Stopping at a zero
    // byte or translating line ends would show up.
    std::string large;
    for (int i = 0; i < 10000; ++i)
        large.push_back(static_cast<char>(i * 31));
    const Entries files = {{"large.bin", large}, {"empty.txt", ""}, {"small.pos", "pose"}};
    QStringList paths;
    for (const auto& [name, content] : files) {
        paths.append(Path(name.c_str()));
        WriteFileBytes(paths.last(), content);
    }
    // The archive is in the target folder and the sources are not. UnzipArchive writes beside the
    // archive, so the files compared below are unpacked copies, not the originals.
    const QString archive = m_Target + QStringLiteral("pack.zpac");
    ASSERT_TRUE(ZipFiles(archive, paths));

    const std::vector<StoredEntry> stored = ListArchive(archive);
    ASSERT_EQ(stored.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(stored[i].name, files[i].first);
        const QDateTime modified = QFileInfo(paths[static_cast<qsizetype>(i)]).lastModified();
        EXPECT_EQ(stored[i].date.tm_year, static_cast<uInt>(modified.date().year()));
        // minizip counts months from 0 and Qt from 1. Seconds are not compared, because ZIP keeps
        // them in steps of two.
        EXPECT_EQ(stored[i].date.tm_mon, static_cast<uInt>(modified.date().month() - 1));
        EXPECT_EQ(stored[i].date.tm_mday, static_cast<uInt>(modified.date().day()));
        EXPECT_EQ(stored[i].date.tm_min, static_cast<uInt>(modified.time().minute()));
    }

    QStringList unpacked;
    ASSERT_TRUE(UnzipArchive(archive, unpacked, false));
    ASSERT_EQ(unpacked.size(), static_cast<qsizetype>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        const QString expected = m_Target + QString::fromStdString(files[i].first);
        EXPECT_EQ(unpacked[static_cast<qsizetype>(i)], expected);
        EXPECT_EQ(FileBytes(expected), files[i].second);
    }
}

TEST_F(ZipArchiveTest, FilesThatCannotBeOpenedAreLeftOutAndNamed)
{
    WriteFileBytes(Path("a.txt"), "a");
    WriteFileBytes(Path("c.txt"), "c");
    const QString archive = Path("pack.zip");
    // Two of the four cannot be packed: one does not exist and m_Target is a folder. ZipFiles
    // still succeeds with the other two.
    const QStringList listed {Path("a.txt"), Path("missing.txt"), m_Target, Path("c.txt")};
    ASSERT_TRUE(ZipFiles(archive, listed));
    std::vector<StoredEntry> stored = ListArchive(archive);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "a.txt");
    EXPECT_EQ(stored[1].name, "c.txt");

    // The packer says which it left out, in list order; in place, only
    // once the archive stands.
    QStringList leftOut;
    // Just "a.txt" is required, so the two unreadable files are reported and do not stop the
    // archive.
    ASSERT_TRUE(ZipFilesInPlace(archive, listed, {Path("a.txt")}, nullptr, &leftOut));
    EXPECT_EQ(leftOut, (QStringList {Path("missing.txt"), m_Target}));
    EXPECT_EQ(ListArchive(archive).size(), 2u);
    leftOut.clear();
    // "b.txt" is required but is not in the list, so the call fails, and the list of left-out
    // files stays empty although two could not be read.
    EXPECT_FALSE(ZipFilesInPlace(archive, listed, {Path("b.txt")}, nullptr, &leftOut));
    EXPECT_TRUE(leftOut.isEmpty());

    MessageBoxes().Clear();
    ReportLeftOut(nullptr, {Path("missing.txt"), m_Target});
    // One message names all the files, one per line.
    EXPECT_EQ(MessageTexts(),
        std::vector<QString> {QStringLiteral("Saved without these files, which could not be read:\n")
            + Path("missing.txt") + QLatin1Char('\n') + m_Target});
    ReportLeftOut(nullptr, {});
    // The count stays at 1, from the call before.
    EXPECT_EQ(MessageTexts().size(), 1u) << "nothing left out, nothing said";
}

TEST_F(ZipArchiveTest, AMissingRequiredMemberFailsNamingItAndTheOldArchiveStays)
{
    WriteFileBytes(Path("a.txt"), "a");
    WriteFileBytes(Path("b.txt"), "b");
    const QString archive = Path("pack.zip");
    ASSERT_TRUE(ZipFilesInPlace(archive, {Path("a.txt"), Path("b.txt")}, {Path("a.txt"), Path("b.txt")}));
    // The bytes of the standing archive, to show below that each failed call left it as it was.
    const std::string before = FileBytes(archive);
    // Missing, a folder, and required but not listed.
    for (const QString& member : {Path("missing.txt"), m_Target, Path("b.txt")}) {
        SCOPED_TRACE(member.toStdString());
        // In the third round "b.txt" is on disk but the list has "c.txt" in its place: a required
        // file must be listed, not just exist. In the other rounds the required file is listed but
        // cannot be read.
        const QStringList listed {Path("a.txt"), member == Path("b.txt") ? Path("c.txt") : member};
        QString missing;
        EXPECT_FALSE(ZipFilesInPlace(archive, listed, {Path("a.txt"), member}, &missing));
        EXPECT_EQ(missing, member);
        EXPECT_EQ(FileBytes(archive), before);
    }
    // The three are "a.txt", "b.txt" and the archive; a temporary file left by a failed call would
    // be a fourth.
    EXPECT_EQ(QDir(m_Dir.path()).entryList(QDir::Files).size(), 3) << "no partial file is left";
    EXPECT_EQ(SaveFailureText(QStringLiteral("Failed."), Path("missing.txt")),
        QStringLiteral("Failed.\nThis file is missing - ") + Path("missing.txt"));
    EXPECT_EQ(SaveFailureText(QStringLiteral("Failed."), QString()), QStringLiteral("Failed."));
}

// A table of lists and the member names they must get. The first file of a name keeps it, a file
// with other bytes gets a number before its last suffix, and one with the same bytes shares the
// name so that it is stored once. Names that differ in case alone count as the same, so members
// stay apart on file systems that ignore case.
TEST_F(ZipArchiveTest, FilesOfOneNameFromDifferentFoldersTakeNamesOfTheirOwnAndIdenticalOnesShareOne)
{
    // A listed file: where it is and its bytes (none: no file there), the
    // name it asks for (none: its bare name) and where its companion is
    // (none: it has none), listed or not.
    struct Listed {
        // Relative to a folder made for the case.
        const char* path;
        const char* bytes;
        const char* wanted = nullptr;
        // The companion is a second file that belongs to this one, such as the .mtl beside an
        // .obj, and takes part in deciding whether two files are alike.
        const char* companion = nullptr;
    };
    struct Case {
        const char* what;
        std::vector<Listed> files;
        // One name per listed file, in the same order. Two equal names mean that both files share
        // one member.
        QStringList names;
    };
    // Numbers start at 2 and pass over names held by other files, even later ones: with
    // c/look-2.png in the list, b/look.png becomes look-3.png. In the case of companions alike,
    // b/chair.obj has the bytes of a/chair.obj, but its .mtl is blue and not red, so it becomes
    // chair-2.obj. The one in c matches b in both files and shares chair-2.obj, and the one in d
    // has no companion, so it gets chair-3.obj.
    const Case cases[] = {
        {"names no other file has are kept", {{"a/look.png", "A"}, {"b/cloth.png", "B"}}, {"look.png", "cloth.png"}},
        {"another picture of a name is numbered", {{"a/look.png", "A"}, {"b/look.png", "B"}},
            {"look.png", "look-2.png"}},
        {"the same bytes share a name", {{"a/look.png", "A"}, {"b/look.png", "A"}}, {"look.png", "look.png"}},
        {"a third of other bytes, a fourth like the second",
            {{"a/look.png", "A"}, {"b/look.png", "B"}, {"c/look.png", "C"}, {"d/look.png", "B"}},
            {"look.png", "look-2.png", "look-3.png", "look-2.png"}},
        {"no number that a listed file has of its own",
            {{"a/look.png", "A"}, {"b/look.png", "B"}, {"c/look-2.png", "C"}},
            {"look.png", "look-3.png", "look-2.png"}},
        {"names that differ in case only are one name",
            {{"a/Look.png", "A"}, {"b/look.png", "B"}, {"c/LOOK-2.png", "C"}},
            {"Look.png", "look-3.png", "LOOK-2.png"}},
        {"the number goes before the last suffix",
            {{"a/look.tar.gz", "A"}, {"b/look.tar.gz", "B"}, {"a/README", "A"}, {"b/README", "B"}},
            {"look.tar.gz", "look.tar-2.gz", "README", "README-2"}},
        {"a name whose only dot is its first is all suffix", {{"a/.obj", "A"}, {"b/.obj", "B"}, {"c/.obj", "C"}},
            {".obj", "-2.obj", "-3.obj"}},
        {"a file that cannot be read shares no name",
            {{"a/look.png", nullptr}, {"b/look.png", "B"}, {"c/look.png", nullptr}},
            {"look.png", "look-2.png", "look-3.png"}},
        {"a name asked for is kept, and numbered when taken",
            {{"a/look.tmp", "A", "look-tmp"}, {"b/look-tmp", "B"}, {"c/look.tmp", "A", "look-tmp"}},
            {"look-tmp", "look-tmp-2", "look-tmp"}},
        {"the same bytes share a name only beside companions alike",
            {{"a/chair.obj", "X", nullptr, "a/chair.mtl"}, {"a/chair.mtl", "red"},
                {"b/chair.obj", "X", nullptr, "b/chair.mtl"}, {"b/chair.mtl", "blue"},
                {"c/chair.obj", "X", nullptr, "c/chair.mtl"}, {"c/chair.mtl", "blue"}, {"d/chair.obj", "X"}},
            {"chair.obj", "chair.mtl", "chair-2.obj", "chair-2.mtl", "chair-2.obj", "chair-2.mtl", "chair-3.obj"}},
        // A companion that is not listed keeps its name from every other
        // file; one that is takes its file's name with its own suffix,
        // whatever it has of its own.
        {"a companion goes with its file's name, listed or not",
            {{"a/chair.obj", "X", nullptr, "a/chair.mtl"}, {"b/chair.obj", "Y", nullptr, "b/chair.mtl"},
                {"b/chair.mtl", "red"}, {"c/chair.obj", "Z", nullptr, "c/chair.mtl"}, {"c/chair.mtl", "red"},
                {"d/chair.obj", "X", nullptr, "d/chair.mtl"}, {"e/seat.obj", "S", "chair, red.obj", "e/seat.mtl"},
                {"e/seat.mtl", "blue"}},
            {"chair.obj", "chair-2.obj", "chair-2.mtl", "chair-3.obj", "chair-3.mtl", "chair.obj", "chair, red.obj",
                "chair, red.mtl"}},
        // Unpacking takes '/' and '\\' for the end of a folder.
        {"a folder's end in a name becomes \"_\"",
            {{"a/x\\b.png", "A"}, {"a/b.png", "B"}, {"b/x_b.png", "C"}, {"a/x\\..", "D"}, {"a/x\\", "E"},
                {"c/p.png", "F", "q/r\\s.png"}},
            {"x_b.png", "b.png", "x_b-2.png", "x_..", "x_", "q_r_s.png"}},
        {"no other file takes a companion's name",
            {{"a/chair.mtl", "M"}, {"b/chair.obj", "X", nullptr, "b/chair.mtl"}, {"b/chair.mtl", "N"},
                {"c/seat.obj", "S", nullptr, "c/seat.mtl"}, {"c/seat.mtl", "O"}, {"d/seat.mtl", "O"}},
            {"chair.mtl", "chair-2.obj", "chair-2.mtl", "seat.obj", "seat.mtl", "seat-2.mtl"}},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that a file meant to be missing is not found from an earlier
        // one.
        const QDir root(m_Dir.filePath(QStringLiteral("case-%1").arg(++folder)));
        QStringList files;
        QStringList wanted;
        for (const Listed& listed : c.files) {
            files.append(root.filePath(QLatin1String(listed.path)));
            // Without a wanted name this appends an empty string, which asks for the file's bare
            // name.
            wanted.append(QLatin1String(listed.wanted));
            // The folder is made even for a file without bytes; it is the file that must be
            // missing, not its folder.
            ASSERT_TRUE(root.mkpath(QFileInfo(files.last()).path()));
            if (listed.bytes != nullptr)
                WriteFileBytes(files.last(), listed.bytes);
        }
        // Parallel to files, with an empty string for a file without a companion. The path is
        // added even if the companion is not itself listed.
        QStringList companions;
        for (const Listed& listed : c.files)
            companions.append(listed.companion == nullptr ? QString() : root.filePath(QLatin1String(listed.companion)));
        // Traced for the backslash case: "x\b.png" becomes "x_b.png", so the real "x_b.png"
        // further down has to become "x_b-2.png". In a wanted name both kinds of slash are
        // replaced, and "q/r\s.png" becomes "q_r_s.png".
        EXPECT_EQ(ArchiveMemberNames(files, wanted, companions), c.names);
    }
}

// Files whose names hold a backslash, which unpacking takes for the end of
// a folder, one beside a file named as the part after it and two that
// leave no name after it: each unpacks whole under its member name.
TEST_F(ZipArchiveTest, FilesNamedWithABackslashUnpackUnderTheirMemberNames)
{
    const QStringList files {Path("x\\b.png"), Path("b.png"), Path("x\\.."), Path("x\\")};
    for (const QString& file : files)
        WriteFileBytes(file, QFileInfo(file).fileName().toStdString().c_str());
    const QStringList names = ArchiveMemberNames(files);
    EXPECT_EQ(names, (QStringList {"x_b.png", "b.png", "x_..", "x_"}));
    const QString archive = Path("pack.zpac");
    // The names go in as a list parallel to the files; no file is required here.
    ASSERT_TRUE(ZipFilesInPlace(archive, files, {}, nullptr, nullptr, names));
    QStringList unpacked;
    ASSERT_TRUE(UnzipArchiveInto(archive, m_Target, unpacked));
    ASSERT_EQ(unpacked.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A member stored as "x\b.png" would come out as "b.png" and collide with the real one;
        // the underscore avoids that.
        EXPECT_EQ(unpacked[i], m_Target + names[i]);
        EXPECT_EQ(FileBytes(unpacked[i]), QFileInfo(files[i]).fileName().toStdString());
    }
}

TEST_F(ZipArchiveTest, FilesUnderTheirMemberNamesUnpackApartAndOneNameIsStoredOnce)
{
    ASSERT_TRUE(QDir(m_Dir.path()).mkpath(QStringLiteral("a")) && QDir(m_Dir.path()).mkpath(QStringLiteral("b"))
        && QDir(m_Dir.path()).mkpath(QStringLiteral("c")));
    WriteFileBytes(Path("a/look.png"), "first picture");
    WriteFileBytes(Path("b/look.png"), "second picture");
    WriteFileBytes(Path("c/look.png"), "first picture");
    const QStringList files {Path("a/look.png"), Path("b/look.png"), Path("c/look.png")};
    // The files in a and c have the same bytes, so the names are look.png, look-2.png and
    // look.png.
    const QStringList names = ArchiveMemberNames(files);
    const QString archive = Path("pack.zpac");
    QStringList leftOut;
    ASSERT_TRUE(ZipFilesInPlace(archive, files, {}, nullptr, &leftOut, names));
    // The third file is not left out: its bytes are in the archive under the name it shares with
    // the first.
    EXPECT_TRUE(leftOut.isEmpty());
    const std::vector<StoredEntry> stored = ListArchive(archive);
    // Three files but two members, since the shared name is written once.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "look.png");
    EXPECT_EQ(stored[1].name, "look-2.png");
    QStringList unpacked;
    ASSERT_TRUE(UnzipArchiveInto(archive, m_Target, unpacked));
    EXPECT_EQ(unpacked, (QStringList {m_Target + QStringLiteral("look.png"), m_Target + QStringLiteral("look-2.png")}));
    EXPECT_EQ(FileBytes(unpacked.value(0)), "first picture");
    EXPECT_EQ(FileBytes(unpacked.value(1)), "second picture");

    // Of the files listed under one name, the first that can be read is
    // the member; the one that cannot is named as left out.
    leftOut.clear();
    ASSERT_TRUE(ZipFilesInPlace(archive, {Path("gone.png"), Path("b/look.png")}, {}, nullptr, &leftOut,
        {QStringLiteral("look.png"), QStringLiteral("look.png")}));
    EXPECT_EQ(leftOut, QStringList {Path("gone.png")});
    ASSERT_EQ(ListArchive(archive).size(), 1u);
    ASSERT_TRUE(UnzipArchiveInto(archive, m_Target, unpacked));
    // The earlier unpacking left "first picture" under this path, so this also shows that an
    // existing plain file is replaced.
    EXPECT_EQ(FileBytes(m_Target + QStringLiteral("look.png")), "second picture");

    // Files of other bytes listed under one name would lose one of them:
    // the archive fails and the one standing stays.
    const std::string before = FileBytes(archive);
    leftOut.clear();
    EXPECT_FALSE(ZipFilesInPlace(archive, {Path("a/look.png"), Path("b/look.png")}, {}, nullptr, &leftOut,
        {QStringLiteral("look.png"), QStringLiteral("look.png")}));
    // Nothing is reported, since both files could be read; the failure comes from their different
    // bytes.
    EXPECT_TRUE(leftOut.isEmpty());
    EXPECT_EQ(FileBytes(archive), before);
}

TEST_F(ZipArchiveTest, EmptyListGivesAnEmptyArchive)
{
    const QString archive = Path("empty.zip");
    ASSERT_TRUE(ZipFiles(archive, {}));
    // A ZIP file without members still has its closing record, which starts with these two
    // letters, so the file is not empty.
    EXPECT_EQ(FileBytes(archive).substr(0, 2), "PK");
    EXPECT_TRUE(ListArchive(archive).empty());
    QStringList unpacked;
    // Unpacking reports failure if there is nothing to unpack, even though the archive itself is
    // valid.
    EXPECT_FALSE(UnzipArchive(archive, unpacked, false));
    EXPECT_TRUE(unpacked.isEmpty());
}

TEST_F(ZipArchiveTest, CraftedEntryNamesStayInsideTheTargetFolder)
{
    // With the names used as they stand, these sub-folders would let
    // "sub/../../x" and "a/b.txt" resolve.
    ASSERT_TRUE(QDir(m_Target).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(m_Target).mkpath(QStringLiteral("a")));
    // If the machine already has such a file, finding it afterwards proves nothing, so the check
    // at the end is skipped.
    const bool absExisted = QFileInfo::exists(QStringLiteral("/abs.txt"));
    const QString archive = m_Target + QStringLiteral("crafted.zip");
    // The contents count from 1 in entry order, which lets the loop below match each unpacked file
    // to its entry.
    MakeArchive(archive, {{"../evil.txt", "1"}, {"/abs.txt", "2"}, {"sub/../../x", "3"}, {"a/b.txt", "4"}});

    QStringList unpacked;
    EXPECT_TRUE(UnzipArchive(archive, unpacked, false));
    // What is left of each name is the part after the last slash.
    const QStringList names = {"evil.txt", "abs.txt", "x", "b.txt"};
    ASSERT_EQ(unpacked.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(unpacked[i], m_Target + names[i]);
        EXPECT_EQ(FileBytes(unpacked[i]), std::to_string(i + 1));
    }
    // "../evil.txt" would have landed here, beside the target folder.
    EXPECT_EQ(FolderEntries(m_Dir.path()), QStringList({"target"}));
    EXPECT_TRUE(FolderEntries(m_Target + QStringLiteral("sub")).isEmpty());
    // Were the folder part of "a/b.txt" kept, the file would be in here instead of in the target.
    EXPECT_TRUE(FolderEntries(m_Target + QStringLiteral("a")).isEmpty());
    if (!absExisted) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs.txt")));
    }
}

TEST_F(ZipArchiveTest, EntriesWithoutAFileNameAreSkipped)
{
    // A name longer than the name buffer would arrive cut to "dir/.../d".
    std::string longName;
    while (longName.size() < 300)
        longName += "dir/";
    longName += "long.txt";
    // After the last separator these leave nothing, "." or "..", none of which can name a file.
    // "b\.." shows that a backslash separates as well. The last one is refused for its length of
    // 308 characters.
    const std::string names[] = {"", "folder/", "..", ".", "a/..", "b\\..", longName};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const QString archive = m_Target + QStringLiteral("bad.zip");
        // The bad entry comes first, so finding "ok.txt" shows that unpacking went on after it.
        MakeArchive(archive, {{name, "bad"}, {"ok.txt", "ok"}});
        QStringList unpacked;
        // The result is false although "ok.txt" was unpacked: callers must not take false to mean
        // that no file was written.
        EXPECT_FALSE(UnzipArchive(archive, unpacked, false));
        EXPECT_EQ(unpacked, QStringList({m_Target + QStringLiteral("ok.txt")}));
        EXPECT_EQ(FolderEntries(m_Target), QStringList({"bad.zip", "ok.txt"}));
        EXPECT_EQ(FolderEntries(m_Dir.path()), QStringList({"target"}));
        // Removed so that the next round cannot pass on a file left by this one.
        QFile::remove(m_Target + QStringLiteral("ok.txt"));
    }
}

TEST_F(ZipArchiveTest, ExistingLinkIsNeverWrittenThrough)
{
    const QString victim = Path("victim.txt");
    WriteFileBytes(victim, "keep");
    // The link lies in the target under the name of the entry and points to a file outside it.
    ASSERT_TRUE(QFile::link(victim, m_Target + QStringLiteral("link.txt")));
    const QString archive = m_Target + QStringLiteral("links.zip");
    MakeArchive(archive, {{"link.txt", "overwritten"}});

    QStringList unpacked;
    EXPECT_FALSE(UnzipArchive(archive, unpacked, false));
    EXPECT_EQ(FileBytes(victim), "keep");
    // The link is neither followed nor replaced by a plain file.
    EXPECT_TRUE(QFileInfo(m_Target + QStringLiteral("link.txt")).isSymLink());
}

TEST_F(ZipArchiveTest, ArchiveIsNeverUnpackedOverItself)
{
    const QString archive = m_Target + QStringLiteral("self.zip");
    // The entry has the file name of the archive, and UnzipArchive writes into the archive's
    // folder, so the two paths are the same.
    MakeArchive(archive, {{"self.zip", "overwritten"}});
    const std::string before = FileBytes(archive);
    QStringList unpacked;
    EXPECT_FALSE(UnzipArchive(archive, unpacked, false));
    EXPECT_EQ(FileBytes(archive), before);
}

TEST_F(ZipArchiveTest, GarmentEntriesAreRenamedInTheFileNameOnly)
{
    // The folder's own ".pac" must stay as it is.
    const QString folder = m_Dir.filePath(QStringLiteral("old.pac")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString archive = folder + QStringLiteral("g.zpac");
    MakeArchive(archive, {{"g.pac", "1"}, {"h.PAC.pac", "2"}, {"k.PAC", "3"}, {"m.pos", "4"}});
    QStringList unpacked;
    EXPECT_TRUE(UnzipArchive(archive, unpacked, false));
    // A last suffix of ".pac" becomes ".tmp". The match depends on case, so "k.PAC" stays, and
    // "h.PAC.pac" loses just its last part.
    const QStringList names = {"g.tmp", "h.PAC.tmp", "k.PAC", "m.pos"};
    ASSERT_EQ(unpacked.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The folder is named "old.pac"; replacing the suffix in the whole path would have sent
        // the files to "old.tmp".
        EXPECT_EQ(unpacked[i], folder + names[i]);
        EXPECT_EQ(FileBytes(unpacked[i]), std::to_string(i + 1));
    }
}

TEST_F(ZipArchiveTest, EntryWhoseDataDoesNotMatchItsChecksumFails)
{
    const QString archive = m_Target + QStringLiteral("crc.zip");
    // Method 0 stores the bytes uncompressed, so the text can be found in the archive and changed
    // there.
    MakeArchive(archive, {{"data.txt", "hello world"}}, 0);
    std::string bytes = FileBytes(archive);
    const size_t at = bytes.find("hello world");
    ASSERT_NE(at, std::string::npos);
    // One letter is replaced by another, so sizes and offsets still fit and the stored checksum is
    // the one thing that no longer does.
    bytes[at] = 'j';
    WriteFileBytes(archive, bytes);

    QStringList unpacked;
    EXPECT_FALSE(UnzipArchive(archive, unpacked, false));
}

TEST_F(ZipArchiveTest, SourceThatFailsToReadGivesFalse)
{
    // A regular file that opens but cannot be read.
    const QString archive = Path("unreadable.zip");
    // On Linux this file opens, but a read from its start fails because address 0 is not mapped. A
    // file that cannot be opened is left out and the call succeeds; one that fails after opening
    // makes the whole call fail, as its member would be incomplete.
    EXPECT_FALSE(ZipFiles(archive, {QStringLiteral("/proc/self/mem")}));
}
