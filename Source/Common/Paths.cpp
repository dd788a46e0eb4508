#include "Common/Paths.h"

#include "Common/StringIO.h"
#include "Common/TDFileInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace Tandrel {

namespace {

const char* const kTempFolderName = "trevik3d";
constexpr mode_t kPrivateMode = 0700;
// The program's textures, under its folder.
constexpr const char* kTextureFolder = "Model/Texture/";

// The system's temporary folder this copy's folder lies in, fixed at its
// first use (empty until then) until the folder is removed: a TMPDIR that
// changes meanwhile never moves the folder away from the files in it.
QString g_SystemTempFolder;
// Made by mkdtemp when the usual name is held by another user.
QString g_FallbackTempFolder;
// The folder's first use in this process empties what a finished copy that
// had the same process id left in it.
bool g_TempFolderUsed = false;

// Paths stored by another system may use backslashes.
QString ToForwardSlashes(const QString& path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// A folder of this user, not a link; mode receives its permission bits.
bool IsOwnFolder(const QString& path, mode_t* mode = nullptr)
{
    struct stat status;
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != geteuid())
        return false;
    if (mode != nullptr)
        *mode = status.st_mode & 0777;
    return true;
}

bool IsPrivateFolder(const QString& path)
{
    mode_t mode = 0;
    return IsOwnFolder(path, &mode) && mode == kPrivateMode;
}

bool MakePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    return mkdir(native.constData(), kPrivateMode) == 0 && chmod(native.constData(), kPrivateMode) == 0;
}

// The system's temporary folder, or "/tmp" when the one named (TMPDIR) is
// not a folder: QDir::tempPath() is then empty or a file, and the names
// made from it would lie at the filesystem's root or in the current folder.
// Fixed at its first use.
QString SystemTempFolder()
{
    if (g_SystemTempFolder.isEmpty()) {
        const QString system = QDir::tempPath();
        g_SystemTempFolder = !system.isEmpty() && QFileInfo(system).isDir() ? system : QStringLiteral("/tmp");
    }
    return g_SystemTempFolder;
}

// The system's temporary folder + "trevik3d-" + a process id: each running
// copy has a folder of its own, which no other copy's close removes.
QString TempFolderOf(qint64 processId)
{
    return SystemTempFolder() + QLatin1Char('/') + QLatin1String(kTempFolderName) + QLatin1Char('-')
        + QString::number(processId);
}

// This copy's folder. A folder of ours that others could write into may
// hold planted links, so it is made again.
QString PrivateTempFolder()
{
    const QString path = TempFolderOf(getpid());
    if (!g_TempFolderUsed) {
        g_TempFolderUsed = true;
        if (IsOwnFolder(path))
            QDir(path).removeRecursively();
    }
    if (EnsurePrivateFolder(path))
        return path;

    if (!g_FallbackTempFolder.isEmpty() && IsPrivateFolder(g_FallbackTempFolder))
        return g_FallbackTempFolder;
    QByteArray pattern = QFile::encodeName(path + QStringLiteral("-XXXXXX"));
    if (mkdtemp(pattern.data())) {
        g_FallbackTempFolder = QFile::decodeName(pattern);
        return g_FallbackTempFolder;
    }
    return path;
}

// Whether no process of that id runs (one of another user still counts as
// running).
bool HasEnded(qint64 processId)
{
    return processId > 0 && processId <= std::numeric_limits<pid_t>::max()
        && kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

bool Exists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

bool EnsurePrivateFolder(const QString& path)
{
    struct stat status;
    const QByteArray native = QFile::encodeName(path);
    if (lstat(native.constData(), &status) != 0) {
        if (errno == ENOENT)
            MakePrivateFolder(path);
    } else if (S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 0777) != kPrivateMode) {
        QDir(path).removeRecursively();
        MakePrivateFolder(path);
    }
    return IsPrivateFolder(path);
}

void GetFileName(const QString& path, QString& fileName)
{
    fileName = QFileInfo(path).fileName();
}

void GetDirectoryPath(const QString& path, QString& folder)
{
    folder = QFileInfo(path).dir().path() + QLatin1Char('/');
}

QString GetApplicationDirPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString GetTempFolderPath()
{
    return PrivateTempFolder() + QLatin1Char('/');
}

void SetTempFolderVariable()
{
    const QString folder = SystemTempFolder();
    if (folder != QDir::tempPath())
        qputenv("TMPDIR", QFile::encodeName(folder));
}

void RemoveTempFolder()
{
    for (const QString& folder : {TempFolderOf(getpid()), g_FallbackTempFolder}) {
        if (!folder.isEmpty() && IsOwnFolder(folder))
            QDir(folder).removeRecursively();
    }
    // Gone with its files: a later use fixes the system's folder anew.
    g_SystemTempFolder.clear();
    g_FallbackTempFolder.clear();
}

void RemoveEndedCopiesTempFolders()
{
    // "trevik3d-<id>", or the fallback "trevik3d-<id>-XXXXXX".
    static const QRegularExpression name(
        QStringLiteral("^%1-([0-9]{1,10})(-[^/]*)?$").arg(QLatin1String(kTempFolderName)));
    const QString system = SystemTempFolder();
    if (!QFileInfo(system).isDir())
        return;
    const QDir temp(system);
    for (const QString& entry : temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = name.match(entry);
        const QString folder = temp.filePath(entry);
        if (match.hasMatch() && HasEnded(match.captured(1).toLongLong()) && IsOwnFolder(folder))
            QDir(folder).removeRecursively();
    }
}

QString TempFolderUnmadeText()
{
    return QCoreApplication::translate("Paths", "The temporary folder %1 cannot be made.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(GetTempFolderPath())));
}

QString ReplaceSuffix(const QString& path, const QString& newSuffix)
{
    const QFileInfo info(path);
    QString fileName = info.fileName();
    const QString oldSuffix = info.suffix();
    // Only the final suffix: the same letters earlier in the name stay.
    if (!oldSuffix.isEmpty()) {
        fileName.chop(oldSuffix.size());
        fileName += newSuffix;
    }
    return info.path() + QLatin1Char('/') + fileName;
}

void MakeTempFileName(const QString& path, QString& tempPath)
{
    tempPath = GetTempFolderPath() + QFileInfo(path).fileName() + QStringLiteral(".tmp");
}

void MakeTempCopyPath(const QString& path, QString& tempPath)
{
    tempPath = GetTempFolderPath() + QFileInfo(path).fileName();
}

bool RemoveFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        dir.remove(entry);
    return QDir().rmdir(folder);
}

bool FindFileInAppDir(QString& path)
{
    if (Exists(path))
        return true;
    QString remaining = ToForwardSlashes(path);
    const QStringList components = remaining.split(QLatin1Char('/'));
    const QString appFolder = GetApplicationDirPath();
    for (const QString& component : components) {
        // An empty component (the root of an absolute path) would take every
        // separator out.
        if (component.isEmpty())
            continue;
        remaining.remove(component + QLatin1Char('/'));
        path = appFolder + remaining;
        if (Exists(path))
            return true;
    }
    return false;
}

void FindMissingFile(QString& path, const QStringList& searchFolders)
{
    const QString unquoted = StripQuotes(path);
    if (Exists(unquoted)) {
        path = unquoted;
        return;
    }
    const QString given = ToForwardSlashes(unquoted);
    if (Exists(given)) {
        path = given;
        return;
    }
    const QString name = QFileInfo(given).fileName();
    // Without a name every folder candidate would be the folder itself.
    if (name.isEmpty())
        return;
    const QString absoluteFolder = QFileInfo(given).absolutePath();
    const qsizetype lastSeparator = absoluteFolder.lastIndexOf(QLatin1Char('/'));
    for (const QString& folder : searchFolders) {
        const QString searchFolder = ToForwardSlashes(StripQuotes(folder));
        QString candidate = searchFolder + name;
        if (Exists(candidate)) {
            path = candidate;
            return;
        }
        if (lastSeparator < 0)
            continue;
        candidate = searchFolder + absoluteFolder.mid(lastSeparator) + QLatin1Char('/') + name;
        if (Exists(candidate)) {
            path = candidate;
            return;
        }
    }
    const QString candidate = GetTempFolderPath() + name;
    if (Exists(candidate))
        path = candidate;
}

QString FindNamedFile(const QString& stored, const QStringList& folders)
{
    const QString path = QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const auto plain = [](const QString& part) {
        return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..");
    };
    if (!plain(name) || folders.isEmpty())
        return QString();
    const QString parent = slash > 0 ? path.left(slash).section(QLatin1Char('/'), -1) : QString();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (const QString beside = dir.filePath(name); QFileInfo::exists(beside))
            return beside;
        if (!plain(parent))
            continue;
        if (const QString copied = dir.filePath(parent + QLatin1Char('/') + name); QFileInfo::exists(copied))
            return copied;
    }
    return QDir(folders.front()).filePath(name);
}

QStringList NamedPictureFolders(const QString& folder)
{
    return {QDir(folder).path() + QLatin1Char('/'), GetApplicationDirPath() + QLatin1String(kTextureFolder)};
}

QString FindStoredFile(const QString& stored, const QString& base, const QStringList& folders)
{
    const QString path = ToForwardSlashes(stored);
    if (path.isEmpty())
        return QString();
    if (const QString saved = QDir::cleanPath(QDir(base).filePath(path)); QFileInfo(saved).isFile())
        return saved;
    const QString named = FindNamedFile(path, folders);
    return !named.isEmpty() && QFileInfo(named).isFile() ? named : QString();
}

QString NamedFilesNotFoundMessage(const QString& file, const QStringList& stored)
{
    return QCoreApplication::translate("Paths",
               "%1 names files that were found neither where it says nor beside it; the rest of it was loaded:")
               .arg(QFileInfo(file).fileName())
        + QLatin1Char('\n') + stored.join(QLatin1Char('\n'));
}

void ResolveFilePath(QString& path)
{
    FindMissingFile(path, {});
}

void ResolveFilePathIn(QString& path, const QString& folder)
{
    FindMissingFile(path, {folder});
}

bool IsGarmentFileOutsideTemp(TDFileInfo info)
{
    const QString& suffix = info.Suffix();
    const bool isGarment = suffix.compare(QLatin1String("zpac"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("pac"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("pacx"), Qt::CaseInsensitive) == 0;
    if (!isGarment)
        return false;
    const QString folder = info.Folder() + QLatin1Char('/');
    return !IsInTempFolder(info.FilePath()) && folder != QLatin1String("./");
}

bool IsInTempFolder(const QString& path)
{
    const QString temp = QDir::cleanPath(QFileInfo(GetTempFolderPath()).absoluteFilePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(temp);
}

bool IsBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace Tandrel
