#include "Common/ZipArchive.h"

#include "Common/AtomicSave.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tandrel {

namespace {

// Entry names of the program's own archives are bare file names, far
// shorter than this; a longer name would arrive cut short and is refused.
constexpr uLong kNameBufferSize = 260;
constexpr int kUnzipBlockSize = 1024;
constexpr size_t kZipBlockSize = 4086;
constexpr int kDefaultMemoryLevel = 8;
constexpr qint64 kCompareBlockSize = 1 << 16;

enum class EntryResult { Unpacked, Failed, Stop };

// The entry's header with its name, cut to the buffer; info.size_filename
// tells whether the name fitted.
bool ReadEntryHeader(unzFile zip, unz_file_info& info, char (&name)[kNameBufferSize])
{
    std::memset(name, 0, sizeof name);
    // One byte is kept back so the name always ends in a terminator.
    return unzGetCurrentFileInfo(zip, &info, name, kNameBufferSize - 1, nullptr, 0, nullptr, 0) == UNZ_OK;
}

// What ends a folder in a stored name, whichever packer wrote it.
constexpr QStringView kEntrySeparators = u"/\\";

// The last component of the stored name; empty when that is no file name
// (a folder entry, "." or "..").
QString BareEntryName(const char* storedName)
{
    const QString name = DecodeStoredText(storedName, static_cast<qsizetype>(std::strlen(storedName)));
    qsizetype cut = -1;
    for (const QChar separator : kEntrySeparators)
        cut = std::max(cut, name.lastIndexOf(separator));
    const QString bare = name.mid(cut + 1);
    if (bare == QLatin1String(".") || bare == QLatin1String(".."))
        return QString();
    return bare;
}

QString UnpackedFileName(QString name)
{
    // Only the final suffix, so that "a.pac.pac" cannot become "a.tmp.tmp".
    if (name.endsWith(QLatin1String(".pac"))) {
        name.chop(4);
        name += QLatin1String(".tmp");
    }
    return name;
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first, second;
    return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Created or truncated for writing, but never through a link.
FILE* CreateUnpackedFile(const QString& target)
{
    const int descriptor
        = open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    FILE* file = fdopen(descriptor, "wb");
    if (!file)
        close(descriptor);
    return file;
}

void SetModificationTime(int descriptor, const tm_unz& date)
{
    const QDateTime time(QDate(static_cast<int>(date.tm_year), static_cast<int>(date.tm_mon) + 1,
                             static_cast<int>(date.tm_mday)),
        QTime(static_cast<int>(date.tm_hour), static_cast<int>(date.tm_min), static_cast<int>(date.tm_sec)));
    if (!time.isValid())
        return;
    struct timespec times[2];
    times[0].tv_sec = time.toSecsSinceEpoch();
    times[0].tv_nsec = 0;
    times[1] = times[0];
    futimens(descriptor, times);
}

bool CopyCurrentEntry(unzFile zip, FILE* target)
{
    char buffer[kUnzipBlockSize] = {};
    for (;;) {
        const int count = unzReadCurrentFile(zip, buffer, kUnzipBlockSize);
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        if (std::fwrite(buffer, 1, static_cast<size_t>(count), target) != static_cast<size_t>(count))
            return false;
    }
}

EntryResult UnpackCurrentEntry(unzFile zip, const unz_file_info& info, const char* storedName, const QString& archive,
    const QString& folder, QStringList& unpacked)
{
    const QString name = info.size_filename <= kNameBufferSize - 1 ? BareEntryName(storedName) : QString();
    if (name.isEmpty())
        return EntryResult::Failed;
    const QString target = folder + UnpackedFileName(name);
    // Unpacking beside the archive must not truncate the archive itself.
    if (IsSameFile(target, archive))
        return EntryResult::Failed;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return EntryResult::Stop;
    FILE* file = CreateUnpackedFile(target);
    if (!file) {
        unzCloseCurrentFile(zip);
        return EntryResult::Stop;
    }
    bool ok = CopyCurrentEntry(zip, file);
    unpacked.append(target);
    // The entry's date becomes the file's, so that unpacking the same
    // archive again gives a file that compares unchanged.
    ok = std::fflush(file) == 0 && ok;
    SetModificationTime(fileno(file), info.tmu_date);
    if (std::fclose(file) != 0)
        ok = false;
    // A checksum that does not match the data shows only here.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    return ok ? EntryResult::Unpacked : EntryResult::Failed;
}

// The latest date an entry may carry, from SOURCE_DATE_EPOCH; invalid when
// the variable is not set to a number.
QDateTime LatestEntryDate()
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok && epoch >= 0 ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime();
}

zip_fileinfo EntryDate(const QDateTime& modified)
{
    zip_fileinfo info = {};
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date.tm_year = static_cast<uInt>(std::max(date.year(), 0));
    info.tmz_date.tm_mon = static_cast<uInt>(std::max(date.month() - 1, 0));
    info.tmz_date.tm_mday = static_cast<uInt>(std::max(date.day(), 0));
    info.tmz_date.tm_hour = static_cast<uInt>(std::max(time.hour(), 0));
    info.tmz_date.tm_min = static_cast<uInt>(std::max(time.minute(), 0));
    info.tmz_date.tm_sec = static_cast<uInt>(std::max(time.second(), 0));
    return info;
}

// A folder opens like a file here but cannot be read; it is left out as a
// file that cannot be opened.
FILE* OpenFileToPack(const QString& path)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    struct stat status;
    if (file && (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// False when either file cannot be read.
bool HaveSameBytes(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray block = a.read(kCompareBlockSize);
        if (block.isEmpty() || block != b.read(kCompareBlockSize))
            return false;
    }
    return true;
}

// Where a name's last suffix begins: at its last dot, also a first one
// (".obj" is all suffix); at its end when it has none.
qsizetype SuffixStart(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? dot : name.size();
}

// "look.png" numbered 2 is "look-2.png", ".obj" is "-2.obj"; a name without
// a suffix takes the number at its end.
QString NumberedName(const QString& name, int number)
{
    const qsizetype cut = SuffixStart(name);
    return name.left(cut) + QLatin1Char('-') + QString::number(number) + name.mid(cut);
}

bool CopyIntoEntry(FILE* source, zipFile zip)
{
    char buffer[kZipBlockSize] = {};
    for (;;) {
        const size_t count = std::fread(buffer, 1, kZipBlockSize, source);
        if (std::ferror(source))
            return false;
        if (count > 0 && zipWriteInFileInZip(zip, buffer, static_cast<unsigned>(count)) < 0)
            return false;
        if (count < kZipBlockSize)
            return true;
    }
}

} // namespace

bool IsZipArchive(const QString& path, bool& empty)
{
    empty = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    // An archive of no entries is its end record alone.
    empty = head == QByteArray("PK\x05\x06", 4);
    return head.startsWith("PK");
}

bool UnzipArchive(const QString& archive, QStringList& unpacked, bool toTempFolder)
{
    QString folder;
    GetDirectoryPath(archive, folder);
    return UnzipArchiveInto(archive, toTempFolder ? GetTempFolderPath() : folder, unpacked);
}

bool UnzipArchiveInto(const QString& archive, const QString& folder, QStringList& unpacked)
{
    unpacked.clear();
    unzFile zip = unzOpen(QFile::encodeName(archive).constData());
    if (!zip)
        return false;
    if (unzGoToFirstFile(zip) != UNZ_OK) {
        unzClose(zip);
        return false;
    }

    unz_file_info info;
    char name[kNameBufferSize];
    bool result = ReadEntryHeader(zip, info, name);
    for (bool more = result; more;) {
        const EntryResult entry = UnpackCurrentEntry(zip, info, name, archive, folder, unpacked);
        if (entry != EntryResult::Unpacked)
            result = false;
        if (entry == EntryResult::Stop)
            break;
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        more = next == UNZ_OK && ReadEntryHeader(zip, info, name);
        if (!more)
            result = false;
    }
    unzClose(zip);
    return result;
}

QString ArchiveCompanionName(const QString& name, const QString& companion)
{
    const QString own = QFileInfo(companion).fileName();
    return name.left(SuffixStart(name)) + own.mid(SuffixStart(own));
}

QString UnderscoredName(QString name, QStringView characters)
{
    for (const QChar character : characters)
        name.replace(character, QLatin1Char('_'));
    return name;
}

QStringList ArchiveMemberNames(const QStringList& files, const QStringList& wanted, const QStringList& companions)
{
    const auto folded = [](const QString& name) { return name.toCaseFolded(); };
    QStringList asked;
    asked.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString name = wanted.value(i);
        asked.append(UnderscoredName(name.isEmpty() ? QFileInfo(files[i]).fileName() : name, kEntrySeparators));
    }
    // Each file's companion where it is listed after it (-1: nowhere); a
    // listed companion is named with its file.
    std::vector<qsizetype> companionAt(static_cast<size_t>(files.size()), -1);
    std::vector<bool> isCompanion(static_cast<size_t>(files.size()), false);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString companion = companions.value(i);
        for (qsizetype j = i + 1; j < files.size() && !companion.isEmpty(); ++j) {
            if (files[j] == companion && !isCompanion[static_cast<size_t>(j)]) {
                companionAt[static_cast<size_t>(i)] = j;
                isCompanion[static_cast<size_t>(j)] = true;
                break;
            }
        }
    }
    // No numbered name is one a listed file asks for, or the companion of
    // one would take beside it, so that a file whose name no other file asks
    // for keeps it.
    QSet<QString> taken;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!isCompanion[static_cast<size_t>(i)])
            taken.insert(folded(asked[i]));
        if (!companions.value(i).isEmpty())
            taken.insert(folded(ArchiveCompanionName(asked[i], companions[i])));
    }
    struct NamedFile {
        QString path;
        QString companion;
        QString name;
    };
    // Stored the same: the same bytes, beside companions stored the same
    // (both of one suffix, and both listed with the same bytes or neither).
    const auto storedAlike = [&files](const NamedFile& held, const QString& path, const QString& companion) {
        if (held.companion.isEmpty() != companion.isEmpty() || !HaveSameBytes(held.path, path))
            return false;
        if (companion.isEmpty())
            return true;
        const auto suffix = [](const QString& file) {
            const QString name = QFileInfo(file).fileName();
            return name.mid(SuffixStart(name)).toCaseFolded();
        };
        const bool listed = files.contains(companion);
        return suffix(held.companion) == suffix(companion) && files.contains(held.companion) == listed
            && (!listed || HaveSameBytes(held.companion, companion));
    };
    // By folded name asked for, the files asking for it so far; the folded
    // names companions take.
    std::map<QString, std::vector<NamedFile>> holders;
    QSet<QString> companionNames;
    QStringList names(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (isCompanion[static_cast<size_t>(i)])
            continue;
        const QString& file = files[i];
        const QString companion = companions.value(i);
        std::vector<NamedFile>& sameName = holders[folded(asked[i])];
        const auto same = std::find_if(sameName.begin(), sameName.end(),
            [&](const NamedFile& held) { return storedAlike(held, file, companion); });
        const auto firstToAsk = [&] {
            if (!sameName.empty() || companionNames.contains(folded(asked[i])))
                return false;
            if (companion.isEmpty())
                return true;
            const QString beside = folded(ArchiveCompanionName(asked[i], companion));
            return !companionNames.contains(beside) && holders[beside].empty();
        };
        QString name = same != sameName.end() ? same->name : firstToAsk() ? asked[i] : QString();
        for (int number = 2; name.isEmpty(); ++number) {
            const QString candidate = NumberedName(asked[i], number);
            const QString beside = companion.isEmpty() ? QString() : ArchiveCompanionName(candidate, companion);
            if (!taken.contains(folded(candidate)) && (beside.isEmpty() || !taken.contains(folded(beside)))) {
                taken.insert(folded(candidate));
                if (!beside.isEmpty())
                    taken.insert(folded(beside));
                name = candidate;
            }
        }
        sameName.push_back({file, companion, name});
        names[i] = name;
        if (!companion.isEmpty()) {
            const QString companionName = ArchiveCompanionName(name, companion);
            companionNames.insert(folded(companionName));
            if (const qsizetype at = companionAt[static_cast<size_t>(i)]; at >= 0)
                names[at] = companionName;
        }
    }
    return names;
}

bool ZipFiles(const QString& archive, const QStringList& files, const QStringList& required, QString* missing,
    QStringList* leftOut, const QStringList& names)
{
    // A member the archive cannot do without is looked for before anything
    // is written.
    for (const QString& member : required) {
        FILE* source = files.contains(member) ? OpenFileToPack(member) : nullptr;
        if (!source) {
            if (missing)
                *missing = member;
            return false;
        }
        std::fclose(source);
    }
    const QDateTime latest = LatestEntryDate();
    QList<QDateTime> modified;
    modified.reserve(files.size());
    for (const QString& path : files) {
        const QDateTime date = QFileInfo(path).lastModified();
        modified.append(latest.isValid() && !(date < latest) ? latest : date);
    }

    zipFile zip = zipOpen2(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE, nullptr, nullptr);
    if (!zip)
        return false;
    bool ok = true;
    // By member name, the file stored under it.
    std::map<QString, QString> stored;
    for (qsizetype i = 0; i < files.size() && ok; ++i) {
        const QString name = names.value(i, QFileInfo(files[i]).fileName());
        FILE* source = OpenFileToPack(files[i]);
        if (!source && required.contains(files[i])) {
            if (missing)
                *missing = files[i];
            ok = false;
            break;
        }
        if (!source) {
            if (leftOut)
                leftOut->append(files[i]);
            continue;
        }
        // A named file whose name is stored already shares that member, and
        // only with the same bytes: otherwise it would be lost.
        if (const auto held = stored.find(name); !names.isEmpty() && held != stored.end()) {
            std::fclose(source);
            ok = HaveSameBytes(held->second, files[i]);
            continue;
        }
        const zip_fileinfo date = EntryDate(modified[i]);
        stored.emplace(name, files[i]);
        if (zipOpenNewFileInZip3(zip, EncodeStoredText(name).constData(), &date, nullptr, 0, nullptr, 0, nullptr,
                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY, nullptr, 0)
            != ZIP_OK) {
            std::fclose(source);
            zipClose(zip, nullptr);
            return false;
        }
        ok = CopyIntoEntry(source, zip);
        if (zipCloseFileInZip(zip) != ZIP_OK)
            ok = false;
        std::fclose(source);
    }
    // The central directory is written here; a failure leaves no archive
    // that could be read.
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    return ok;
}

bool ZipFilesInPlace(const QString& archive, const QStringList& files, const QStringList& required, QString* missing,
    QStringList* leftOut, const QStringList& names)
{
    QStringList packed;
    QStringList packedNames;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (IsSameFile(files[i], archive))
            continue;
        packed.append(files[i]);
        if (i < names.size())
            packedNames.append(names[i]);
    }
    QByteArray partial;
    FILE* placeholder = OpenAtomicSave(archive, partial, false);
    if (!placeholder)
        return false;
    // The archive is written under the placeholder's name; the placeholder
    // itself takes no bytes and only carries the rename.
    QStringList left;
    const bool ok = ZipFiles(QFile::decodeName(partial), packed, required, missing, &left, packedNames);
    // Only what the archive now standing lacks.
    if (ok && leftOut)
        leftOut->append(left);
    return FinishAtomicSave(placeholder, partial, archive, ok);
}

QString SaveFailureText(const QString& failure, const QString& missing)
{
    if (missing.isEmpty())
        return failure;
    return failure + QLatin1Char('\n') + QCoreApplication::translate("ZipArchive", "This file is missing - ") + missing;
}

QString WriteFailureText(const QString& failure, const QString& unwritten)
{
    return failure + QLatin1Char('\n') + QCoreApplication::translate("ZipArchive", "This file could not be written - ")
        + unwritten;
}

void ReportSaveFailure(MemberSaveReport* member, const QString& text, int type)
{
    if (member)
        member->failure = text;
    else
        ShowMessageBox(text, type);
}

void ReportLeftOut(MemberSaveReport* member, const QStringList& leftOut)
{
    if (member) {
        member->leftOut.append(leftOut);
        return;
    }
    if (leftOut.isEmpty())
        return;
    ShowMessage(QCoreApplication::translate("ZipArchive", "Saved without these files, which could not be read:")
        + QLatin1Char('\n') + leftOut.join(QLatin1Char('\n')));
}

} // namespace Tandrel
