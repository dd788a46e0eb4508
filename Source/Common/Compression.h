// The gzip side of the stored files: block copies between plain and gzip
// streams, the opener that reads a file plain or gzip-compressed, and the
// garment opener that also recognises zip packages. Every writer of a
// compressed format writes its content to a temporary twin
// (MakeTempFileName, made with CreateTempFile), then compresses the twin
// into place; every reader opens with OpenPossiblyGzippedFile, so that plain
// files of older versions read as well. The caller owns and closes every
// returned FILE* and deletes the twin when the file was decompressed.
#pragma once

#include "Common/Paths.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <zlib.h>

#include <cstdio>

namespace Tandrel {

// The kinds OpenGarmentFile tells apart; there is no kind 1.
enum GarmentFileKind { GarmentFilePlain = 0, GarmentFileGzip = 2, GarmentFileZip = 3 };

// Creates the file afresh for reading and writing (mode 0600), never
// through a link: a leftover of the same name (in the private temporary
// folder, so our own) is removed first, and the creation is exclusive, so a
// file that appears in between makes it fail. Null on failure.
FILE* CreateTempFile(const QString& tempPath, bool textMode);

// Compresses the rest of source into destination; true when all of it was
// read and accepted. The caller closes destination and must check gzclose,
// which flushes the last block.
bool GzipCopyFromFile(FILE* source, gzFile destination);
// Decompresses the whole stream into destination; false when the stream is
// corrupt or ends early, or when a write fails.
bool GunzipToFile(gzFile source, FILE* destination);

// Compresses the rest of content into path through a file beside it that is
// renamed into place only when every write and the close succeeded.
bool CompressIntoPlace(FILE* content, const QString& path);
// Writes the content with write into the temporary twin of path, then
// compresses the twin into place. The twin is always removed.
template <typename Write> bool WriteCompressed(const QString& path, bool textMode, Write write)
{
    QString tempPath;
    MakeTempFileName(path, tempPath);
    FILE* twin = CreateTempFile(tempPath, textMode);
    if (!twin)
        return false;
    // The flush in fseek makes a late write failure show here.
    bool ok = write(twin) && std::fseek(twin, 0, SEEK_SET) == 0 && !std::ferror(twin);
    ok = ok && CompressIntoPlace(twin, path);
    std::fclose(twin);
    QFile::remove(tempPath);
    return ok;
}

// Opens path; when it starts with the gzip magic, decompresses it into a
// fresh tempPath and returns that instead (wasGzipped true). The returned
// file is at its start. Null when nothing could be opened or decompressed;
// a failed decompression leaves no temporary file.
FILE* OpenPossiblyGzippedFile(const QString& path, const QString& tempPath, bool& wasGzipped, bool textMode);

// Like OpenPossiblyGzippedFile, and a zip package ("PK") is unpacked into
// unpackFolder, by default the temporary folder (unpacked lists the files),
// and the archive itself is returned at its start. kind is a
// GarmentFileKind. A package that cannot be unpacked is reported to the
// user and gives null.
FILE* OpenGarmentFile(const QString& path, const QString& tempPath, int& kind, QStringList& unpacked, bool textMode,
    const QString& unpackFolder = QString());

} // namespace Tandrel
