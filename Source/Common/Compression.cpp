#include "Common/Compression.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/ZipArchive.h"

#include <QFile>
#include <QObject>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tandrel {

namespace {

constexpr int kGzipBlockSize = 16384;
constexpr int kGzipMagic0 = 0x1F;
constexpr int kGzipMagic1 = 0x8B;

FILE* OpenForReading(const QString& path, bool textMode)
{
    return std::fopen(QFile::encodeName(path).constData(), textMode ? "rt" : "rb");
}

// The first two bytes of the file; EOF for each one that is missing.
void ReadMagic(FILE* file, int& first, int& second)
{
    first = std::fgetc(file);
    second = first == EOF ? EOF : std::fgetc(file);
}

// The gzip stream at path decompressed into a fresh tempPath, at its start;
// null, with tempPath gone, when that fails.
FILE* DecompressIntoTemp(const QString& path, const QString& tempPath, bool textMode)
{
    gzFile source = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!source)
        return nullptr;
    FILE* temp = CreateTempFile(tempPath, textMode);
    if (!temp) {
        gzclose(source);
        return nullptr;
    }
    // The seek flushes, so a write that fails late still fails here.
    const bool ok = GunzipToFile(source, temp) && std::fseek(temp, 0, SEEK_SET) == 0 && !std::ferror(temp);
    gzclose(source);
    if (!ok) {
        std::fclose(temp);
        QFile::remove(tempPath);
        return nullptr;
    }
    return temp;
}

} // namespace

bool CompressIntoPlace(FILE* content, const QString& path)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray partial = target + ".XXXXXX";
    const int descriptor = mkstemp(partial.data());
    if (descriptor < 0)
        return false;
    struct stat old;
    fchmod(descriptor, stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    gzFile destination = gzdopen(descriptor, "wb");
    if (!destination) {
        close(descriptor);
        unlink(partial.constData());
        return false;
    }
    bool ok = GzipCopyFromFile(content, destination);
    // gzclose writes the last block and the trailer, and closes the
    // descriptor.
    ok = gzclose(destination) == Z_OK && ok;
    ok = ok && std::rename(partial.constData(), target.constData()) == 0;
    if (!ok)
        unlink(partial.constData());
    return ok;
}


FILE* CreateTempFile(const QString& tempPath, bool textMode)
{
    const QByteArray native = QFile::encodeName(tempPath);
    // unlink removes a planted link itself, never what it points at.
    if (unlink(native.constData()) != 0 && errno != ENOENT)
        return nullptr;
    const int descriptor = open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    FILE* file = fdopen(descriptor, textMode ? "w+" : "w+b");
    if (!file) {
        close(descriptor);
        unlink(native.constData());
    }
    return file;
}

bool GzipCopyFromFile(FILE* source, gzFile destination)
{
    char buffer[kGzipBlockSize] = {};
    for (;;) {
        const size_t count = std::fread(buffer, 1, sizeof buffer, source);
        if (std::ferror(source))
            return false;
        if (count == 0)
            return true;
        if (gzwrite(destination, buffer, static_cast<unsigned>(count)) != static_cast<int>(count))
            return false;
    }
}

bool GunzipToFile(gzFile source, FILE* destination)
{
    char buffer[kGzipBlockSize] = {};
    for (;;) {
        const int count = gzread(source, buffer, sizeof buffer);
        if (count < 0)
            return false;
        if (count == 0) {
            // A stream cut short also ends with 0; only the error state
            // tells it from a complete one.
            int error = Z_OK;
            gzerror(source, &error);
            return error == Z_OK;
        }
        if (std::fwrite(buffer, 1, static_cast<size_t>(count), destination) != static_cast<size_t>(count))
            return false;
    }
}

FILE* OpenPossiblyGzippedFile(const QString& path, const QString& tempPath, bool& wasGzipped, bool textMode)
{
    FILE* file = OpenForReading(path, textMode);
    if (!file)
        return nullptr;
    int first, second;
    ReadMagic(file, first, second);
    wasGzipped = false;
    if (first == kGzipMagic0 && second == kGzipMagic1) {
        wasGzipped = true;
        std::fclose(file);
        file = DecompressIntoTemp(path, tempPath, textMode);
        if (!file)
            return nullptr;
    }
    std::rewind(file);
    return file;
}

FILE* OpenGarmentFile(const QString& path, const QString& tempPath, int& kind, QStringList& unpacked, bool textMode,
    const QString& unpackFolder)
{
    FILE* file = OpenForReading(path, textMode);
    if (!file)
        return nullptr;
    int first, second;
    ReadMagic(file, first, second);
    kind = GarmentFilePlain;
    if (first == kGzipMagic0 && second == kGzipMagic1) {
        kind = GarmentFileGzip;
        std::fclose(file);
        file = DecompressIntoTemp(path, tempPath, textMode);
        if (!file)
            return nullptr;
    } else if (first == 'P' && second == 'K') {
        kind = GarmentFileZip;
        if (!UnzipArchiveInto(path, unpackFolder.isEmpty() ? GetTempFolderPath() : unpackFolder, unpacked)) {
            std::fclose(file);
            ShowMessage(QObject::tr("Failed to load ZPac file"));
            return nullptr;
        }
    }
    std::rewind(file);
    return file;
}

} // namespace Tandrel
