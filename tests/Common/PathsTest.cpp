/*
 * Exercises path handling on real files, folders and environment variables. The temporary folder
 * is state of the whole process: the first GetTempFolderPath() settles where it lies, later calls
 * keep to that place, and RemoveTempFolder() ends the session so that the next call chooses anew.
 * Tests that change TMPDIR therefore end the running session first, and put the variable back when
 * they are done. Touch() lays out the files, EndedProcessIds() supplies ids for folders left by
 * finished copies, and IsPrivate() reads the folder's mode.
 */
#include "Common/Paths.h"

#include "Common/TDFileInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tandrel;

namespace {

// Makes the parent folders as well, and empties a file that already exists. A failed ASSERT leaves
// just this helper, so the calling test carries on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QString ExpectedTempFolder()
{
    // Reads the system folder at the time of the call, so it follows a changed TMPDIR, unlike the
    // path under test.
    return QDir::tempPath() + QStringLiteral("/trevik3d-") + QString::number(getpid());
}

// The ids of processes that ran and have ended.
std::vector<qint64> EndedProcessIds(int count)
{
    std::vector<qint64> ids;
    for (int i = 0; i < count; ++i) {
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        EXPECT_TRUE(sleeper.waitForStarted());
        // Has to be read while the process runs, as QProcess gives 0 after its end.
        ids.push_back(sleeper.processId());
        sleeper.kill();
        // Waiting also reaps the child; a killed child that was not waited for would still hold
        // its id.
        EXPECT_TRUE(sleeper.waitForFinished());
    }
    return ids;
}

mode_t FolderMode(const QString& path)
{
    struct stat status;
    // lstat does not follow links, so a link to a private folder is seen as a link and IsPrivate()
    // refuses it. A path that cannot be read gives 0, which is no folder either.
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode;
}

bool IsPrivate(const QString& folder)
{
    const mode_t mode = FolderMode(folder);
    // The mask drops the file type bits; what is left must be exactly 0700, with no access for
    // group or others.
    return S_ISDIR(mode) && (mode & 0777) == 0700;
}

// The running test program is a file sure to exist in the application's folder.
QString AppFileName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

TEST(Paths, FileAndFolderParts)
{
    QString out;
    GetFileName(QStringLiteral("/x/y/a.pac"), out);
    EXPECT_EQ(out, QStringLiteral("a.pac"));
    // A bare name gives "./" and not an empty string, so a file name can be appended to the result
    // in either case.
    GetDirectoryPath(QStringLiteral("a.pac"), out);
    EXPECT_EQ(out, QStringLiteral("./"));
    GetDirectoryPath(QStringLiteral("/x/y/a.pac"), out);
    EXPECT_EQ(out, QStringLiteral("/x/y/"));
    EXPECT_TRUE(GetApplicationDirPath().endsWith(QLatin1Char('/')));
    EXPECT_EQ(ReplaceSuffix(QStringLiteral("/x/shirt.pac"), QStringLiteral("zpac")), QStringLiteral("/x/shirt.zpac"));
    EXPECT_EQ(ReplaceSuffix(QStringLiteral("/x/pac.pac"), QStringLiteral("obj")), QStringLiteral("/x/pac.obj"));
    // Just the part after the last dot of the file name changes; the same suffix in the folder
    // name or earlier in the name stays.
    EXPECT_EQ(
        ReplaceSuffix(QStringLiteral("/x.pac/a.pac.pac"), QStringLiteral("tmp")), QStringLiteral("/x.pac/a.pac.tmp"));
}

TEST(Paths, TempFolderIsPrivateAndMadeAfresh)
{
    const QString folder = ExpectedTempFolder();
    EXPECT_EQ(GetTempFolderPath(), folder + QLatin1Char('/'));
    EXPECT_TRUE(IsPrivate(folder));

    // Opened to others: whatever was put inside is dropped.
    Touch(folder + QStringLiteral("/planted"));
    // chmod is not subject to the umask, so the folder really is open to others here.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // The folder is checked on each of these calls, not just the first: one open to others is
    // replaced by an empty one, and a missing one is made again under the same name.
    EXPECT_EQ(GetTempFolderPath(), folder + QLatin1Char('/'));
    EXPECT_TRUE(IsPrivate(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/planted")));

    // Removed: made again.
    ASSERT_TRUE(RemoveFolder(folder));
    EXPECT_EQ(GetTempFolderPath(), folder + QLatin1Char('/'));
    EXPECT_TRUE(IsPrivate(folder));

    QString tempPath;
    MakeTempFileName(QStringLiteral("/x/shirt.pac"), tempPath);
    EXPECT_EQ(tempPath, folder + QStringLiteral("/shirt.pac.tmp"));
    MakeTempCopyPath(QStringLiteral("/x/shirt.pac"), tempPath);
    EXPECT_EQ(tempPath, folder + QStringLiteral("/shirt.pac"));
}

TEST(Paths, TempFolderNameTakenByAFileFallsBackToAPrivateFolder)
{
    const QString folder = ExpectedTempFolder();
    // The name must be free before a plain file can take it.
    QDir(folder).removeRecursively();
    Touch(folder);
    const QString fallback = GetTempFolderPath();
    EXPECT_NE(fallback, folder + QLatin1Char('/'));
    EXPECT_TRUE(fallback.startsWith(folder + QLatin1Char('-')));
    // chopped(1) takes off the closing slash, as lstat would follow a link if the path ended in
    // one.
    EXPECT_TRUE(IsPrivate(fallback.chopped(1)));
    // A second call returns the same fallback rather than making another folder.
    EXPECT_EQ(GetTempFolderPath(), fallback);
    QFile::remove(folder);
    // With the file gone, the usual name is taken up again, which leaves the fallback for the test
    // to remove.
    EXPECT_EQ(GetTempFolderPath(), folder + QLatin1Char('/'));
    RemoveFolder(fallback);
}

TEST(Paths, EachCopyHasAFolderOfItsOwnAndAStartRemovesOnlyThoseOfCopiesThatEnded)
{
    // A session in a system temporary folder of the test's own, after the
    // close of any before it.
    RemoveTempFolder();
    QTemporaryDir system;
    // A variable that is not set gives a null array, a set but empty one does not; the restore at
    // the end depends on that difference.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(system.path()));
    const QString own = GetTempFolderPath();
    EXPECT_EQ(own, system.path() + QStringLiteral("/trevik3d-") + QString::number(getpid()) + QLatin1Char('/'));
    Touch(own + QStringLiteral("unpacked/woman_west.dae"));

    // One id each for a plain folder, a folder with a fallback's suffix, a file and a link, in
    // that order.
    const std::vector<qint64> ended = EndedProcessIds(4);
    const auto folder = [&system](const QString& name) { return system.path() + QLatin1Char('/') + name; };
    const auto copyFolder = [](qint64 id) { return QStringLiteral("trevik3d-") + QString::number(id); };
    QTemporaryDir outside;
    Touch(outside.path() + QStringLiteral("/kept.txt"));
    // The link leads to a folder outside the temporary one; if the cleanup followed it, kept.txt
    // would be lost.
    ASSERT_TRUE(QFile::link(outside.path(), folder(copyFolder(ended[3]))));
    Touch(folder(copyFolder(ended[2])));
    // The parent process is still running, so the folder with its id must stay. The last two names
    // carry no process id and belong to no copy.
    const struct {
        QString name;
        bool removed;
    } cases[] = {
        {copyFolder(ended[0]), true},
        {copyFolder(ended[1]) + QStringLiteral("-Ab12Cd"), true},
        {copyFolder(getppid()), false},
        {QStringLiteral("trevik3d-notes"), false},
        {QStringLiteral("trevik3d"), false},
    };
    for (const auto& c : cases)
        Touch(folder(c.name) + QStringLiteral("/sub/file.txt"));

    // Run while this copy's own folder is in use, so that it is among the candidates and has to be
    // passed over.
    RemoveEndedCopiesTempFolders();
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(folder(c.name)), !c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(folder(copyFolder(ended[2]))).isFile()) << "a file is no copy's folder";
    EXPECT_TRUE(QFileInfo(folder(copyFolder(ended[3]))).isSymLink()) << "a link is no copy's folder";
    EXPECT_TRUE(QFileInfo::exists(outside.path() + QStringLiteral("/kept.txt")));
    EXPECT_TRUE(QFileInfo::exists(own + QStringLiteral("unpacked/woman_west.dae"))) << "this copy runs";

    // Its close removes this copy's folder whole, and only it.
    RemoveTempFolder();
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(folder(copyFolder(getppid()))));
    // Without this, later tests would look for a temporary folder inside one that is deleted when
    // this test returns.
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

TEST(Paths, ASystemTemporaryFolderThatIsNoFolderFallsBackToTmpAndNothingElseIsLookedIn)
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QString oldCurrent = QDir::currentPath();
    QTemporaryDir here;
    ASSERT_TRUE(here.isValid());
    Touch(here.filePath(QStringLiteral("a file")));
    const std::vector<qint64> ended = EndedProcessIds(2);
    // An ended copy's folder where the start is made from, and one in the
    // fallback, which a start removes.
    const QString beside = here.filePath(QStringLiteral("trevik3d-%1/note.txt").arg(ended[0]));
    // Both cases end in /tmp, whatever the broken TMPDIR names.
    const QString own = QStringLiteral("/tmp/trevik3d-") + QString::number(getpid()) + QLatin1Char('/');
    const QString cases[] = {here.filePath(QStringLiteral("missing")), here.filePath(QStringLiteral("a file"))};
    for (const QString& system : cases) {
        SCOPED_TRACE(system.toStdString());
        // A session that starts with it.
        RemoveTempFolder();
        qputenv("TMPDIR", QFile::encodeName(system));
        // The current folder holds an ended copy's folder, so a cleanup that listed a relative or
        // empty path would delete it and be caught.
        ASSERT_TRUE(QDir::setCurrent(here.path()));
        Touch(beside);
        // The X's are replaced by random letters, which gives a name of the same form as a
        // fallback folder.
        QTemporaryDir endedCopy(QStringLiteral("/tmp/trevik3d-%1-XXXXXX").arg(ended[1]));
        ASSERT_TRUE(endedCopy.isValid());
        // The cleanup is expected to delete this folder, so the object must not try to; the
        // removal further down covers a failed run.
        endedCopy.setAutoRemove(false);

        EXPECT_EQ(GetTempFolderPath().toStdString(), own.toStdString());
        EXPECT_TRUE(IsPrivate(own.chopped(1)));
        RemoveEndedCopiesTempFolders();
        EXPECT_TRUE(QFileInfo::exists(beside)) << "nothing outside the temporary folder is removed";
        EXPECT_FALSE(QFileInfo::exists(endedCopy.path()));
        // The text names the folder settled on, without its closing slash and even though it could
        // be made here.
        EXPECT_EQ(
            TempFolderUnmadeText(), QStringLiteral("The temporary folder %1 cannot be made.").arg(own.chopped(1)));
        RemoveTempFolder();
        EXPECT_FALSE(QFileInfo::exists(own));
        QDir(endedCopy.path()).removeRecursively();
        ASSERT_TRUE(QDir::setCurrent(oldCurrent));
    }
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

// A TMPDIR that appears or changes during a session: this copy's folder
// stays where its first use made it, with its files counted as temporary
// and removed at the close; the session after the close takes the TMPDIR
// it then finds.
TEST(Paths, TheSystemTemporaryFolderIsFixedAtItsFirstUseUntilTheClose)
{
    const QByteArray oldTemp = qgetenv("TMPDIR");
    QTemporaryDir first;
    QTemporaryDir later;
    ASSERT_TRUE(first.isValid() && later.isValid());
    // Lies in the first folder but is not made yet; the second case makes it during its session.
    const QString missing = first.filePath(QStringLiteral("missing"));
    const QString id = QStringLiteral("/trevik3d-") + QString::number(getpid());
    // atFirstUse sets the environment before the session's first call, during changes it
    // afterwards, and system is where the folder must lie in spite of the change.
    const struct {
        const char* name;
        std::function<void()> atFirstUse;
        std::function<void()> during;
        QString system;
    } cases[] = {
        {"TMPDIR unset, then set", [] { qunsetenv("TMPDIR"); },
            [&later] { qputenv("TMPDIR", QFile::encodeName(later.path())); }, QStringLiteral("/tmp")},
        {"TMPDIR naming a folder that is made later", [&] { qputenv("TMPDIR", QFile::encodeName(missing)); },
            [&] { ASSERT_TRUE(QDir().mkpath(missing)); }, QStringLiteral("/tmp")},
        {"TMPDIR set to another folder", [&first] { qputenv("TMPDIR", QFile::encodeName(first.path())); },
            [&later] { qputenv("TMPDIR", QFile::encodeName(later.path())); }, first.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTempFolder();
        c.atFirstUse();
        const QString own = GetTempFolderPath();
        ASSERT_EQ(own.toStdString(), (c.system + id + QLatin1Char('/')).toStdString());
        const QString file = own + QStringLiteral("open-1/look.png");
        Touch(file);

        c.during();
        // This is where a fresh look at TMPDIR would put the folder. If it equalled own, the case
        // would change nothing and prove nothing, so the test stops there.
        const QString moved = QDir::tempPath() + id + QLatin1Char('/');
        ASSERT_NE(moved, own);
        EXPECT_EQ(GetTempFolderPath().toStdString(), own.toStdString());
        EXPECT_TRUE(IsInTempFolder(file));
        EXPECT_EQ(TempFolderUnmadeText().toStdString(),
            QStringLiteral("The temporary folder %1 cannot be made.").arg(own.chopped(1)).toStdString());
        // The new place is not merely unused: no folder is made there at all.
        EXPECT_FALSE(QFileInfo::exists(moved));

        // The close removes the folder with its files; the next session
        // takes the TMPDIR it finds.
        RemoveTempFolder();
        EXPECT_FALSE(QFileInfo::exists(own));
        EXPECT_EQ(GetTempFolderPath().toStdString(), moved.toStdString());
        RemoveTempFolder();
        QDir(missing).removeRecursively();
    }
    if (oldTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTemp);
}

TEST(Paths, RemoveFolderFailsWhileSubFoldersRemain)
{
    QTemporaryDir dir;
    const QString flat = dir.path() + QStringLiteral("/flat");
    Touch(flat + QStringLiteral("/a.txt"));
    Touch(flat + QStringLiteral("/b.txt"));
    EXPECT_TRUE(RemoveFolder(flat));
    EXPECT_FALSE(QFileInfo::exists(flat));

    const QString nested = dir.path() + QStringLiteral("/nested");
    Touch(nested + QStringLiteral("/sub/c.txt"));
    Touch(nested + QStringLiteral("/d.txt"));
    // Files directly inside are deleted before the folder itself, which cannot go while sub is
    // there. A false result therefore does not mean that nothing was removed: d.txt is gone.
    EXPECT_FALSE(RemoveFolder(nested));
    EXPECT_FALSE(QFileInfo::exists(nested + QStringLiteral("/d.txt")));
}

TEST(Paths, FindFileInAppDirDropsLeadingFolders)
{
    const QString found = GetApplicationDirPath() + AppFileName();
    // Both kinds of slash count as separators, so paths saved on Windows are cut down to the file
    // name too.
    const QString paths[] = {
        QStringLiteral("C:/Program Files/Other/") + AppFileName(),
        QStringLiteral("C:\\Program Files\\Other\\") + AppFileName(),
        QStringLiteral("/opt/other/") + AppFileName(),
    };
    for (const QString& given : paths) {
        QString path = given;
        EXPECT_TRUE(FindFileInAppDir(path)) << given.toStdString();
        // Compared in canonical form, as the same file can be spelt in more than one way.
        EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(found).canonicalFilePath());
    }
    QString missing = QStringLiteral("C:/Other/missing.avt");
    // The path is rewritten even when nothing is found, so a caller that needs the original has to
    // keep a copy.
    EXPECT_FALSE(FindFileInAppDir(missing));
    EXPECT_EQ(missing, GetApplicationDirPath() + QStringLiteral("missing.avt"));
}

TEST(Paths, FindMissingFileCandidates)
{
    QTemporaryDir dir;
    const QString search = dir.path() + QStringLiteral("/search/");
    Touch(search + QStringLiteral("beside.png"));
    Touch(search + QStringLiteral("tex/inner.png"));
    Touch(GetTempFolderPath() + QStringLiteral("intemp.png"));
    const QString existing = dir.path() + QStringLiteral("/existing.png");
    Touch(existing);

    struct Case {
        QString given;
        QString expected;
    };
    // Quotes are taken off when the file is found, but a path that is not found stays exactly as
    // given, quotes included. The bare name is tried in the search folder, and also with its last
    // folder, so D:/proj/tex/inner.png is found as tex/inner.png. The double slash in those
    // results comes from joining to a search folder that already ends in one. The temporary folder
    // is searched without being listed.
    const Case cases[] = {
        {QLatin1Char('"') + existing + QLatin1Char('"'), existing},
        {QStringLiteral("D:/proj/beside.png"), search + QStringLiteral("beside.png")},
        {QStringLiteral("D:/proj/tex/inner.png"), search + QStringLiteral("/tex/inner.png")},
        {QStringLiteral("D:\\proj\\tex\\inner.png"), search + QStringLiteral("/tex/inner.png")},
        {QStringLiteral("D:/proj/intemp.png"), GetTempFolderPath() + QStringLiteral("intemp.png")},
        {QStringLiteral("\"D:/proj/none.png\""), QStringLiteral("\"D:/proj/none.png\"")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        QString path = c.given;
        FindMissingFile(path, {search});
        EXPECT_EQ(path, c.expected) << c.given.toStdString();
    }
    QString path = QStringLiteral("D:/proj/beside.png");
    // With no folder to search, the path stays as it was; the same path is found once a folder is
    // given.
    ResolveFilePath(path);
    EXPECT_EQ(path, QStringLiteral("D:/proj/beside.png"));
    ResolveFilePathIn(path, search);
    EXPECT_EQ(path, search + QStringLiteral("beside.png"));
}

// A file names a picture by where it was saved: that path is opened (a
// relative one against the naming file's folder), else the bare name beside
// the file, for a file moved with its pictures; only regular files answer.
TEST(Paths, FindStoredFileOpensTheSavedPathElseTheNameBesideTheFile)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/model/");
    const QString deep = base + QStringLiteral("maps/diffuse/skin.png");
    const QString up = dir.path() + QStringLiteral("/pics/cloth.png");
    const QString beside = base + QStringLiteral("moved.png");
    Touch(deep);
    Touch(up);
    Touch(beside);
    // Folders named like a picture stand both at the saved path and beside the file, so neither
    // step may accept one.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("folder.png")));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/elsewhere/folder.png")));

    struct Case {
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {deep, deep},
        {QStringLiteral("maps/diffuse/skin.png"), deep},
        {QStringLiteral("maps\\diffuse\\skin.png"), deep},
        {QStringLiteral("./maps/diffuse/skin.png"), deep},
        {QStringLiteral("../pics/cloth.png"), up},
        {QStringLiteral("..\\pics\\cloth.png"), up},
        {base + QStringLiteral("../pics/cloth.png"), up},
        // Saved elsewhere, moved beside the file.
        {QStringLiteral("/gone/moved.png"), beside},
        {QStringLiteral("C:\\Users\\someone\\moved.png"), beside},
        // A folder, a device or nothing at all is no picture.
        {dir.path() + QStringLiteral("/elsewhere/folder.png"), QString()},
        {QStringLiteral("/dev/null"), QString()},
        {QStringLiteral("/gone/none.png"), QString()},
        {QStringLiteral(".."), QString()},
        {QString(), QString()},
    };
    // base serves twice: relative paths are resolved against it, and the list holds the folders
    // searched for the bare name.
    for (const Case& c : cases)
        EXPECT_EQ(FindStoredFile(c.stored, base, {base}), c.expected) << c.stored.toStdString();
}

TEST(Paths, GarmentFileOutsideTemp)
{
    struct Case {
        QString path;
        bool outside;
    };
    // The suffixes pac, zpac and pacx count in either case, and obj does not. A bare name without
    // a folder is not taken as outside.
    const Case cases[] = {
        {GetTempFolderPath() + QStringLiteral("a.pac"), false},
        {QStringLiteral("a.pac"), false},
        {QStringLiteral("C:/work/a.PAC"), true},
        {QStringLiteral("/home/u/a.zpac"), true},
        {QStringLiteral("/home/u/a.Pacx"), true},
        {QStringLiteral("/home/u/a.obj"), false},
        // File names are case-sensitive: another folder.
        {GetTempFolderPath().toUpper() + QStringLiteral("a.pac"), true},
    };
    for (const Case& c : cases) {
        TDFileInfo info;
        info.SetFile(c.path);
        EXPECT_EQ(IsGarmentFileOutsideTemp(info), c.outside) << c.path.toStdString();
    }
}
