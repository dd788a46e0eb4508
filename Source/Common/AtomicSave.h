// Writing a file in place of another without ever leaving it half written:
// the content goes to a new file beside the target (in its folder, so that
// the rename stays on one file system), which replaces the target only when
// every write and the close succeeded. Otherwise the partial file is
// removed and the old target stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace Tandrel {

// A new file beside path (exclusive, with the target's permissions or
// 0644), its name in partial; null when it cannot be made.
FILE* OpenAtomicSave(const QString& path, QByteArray& partial, bool textMode);
// Flushes the file to disk, closes it and, when ok and the flush and close
// succeeded, renames it over path; otherwise removes it. True when path
// now holds the new content.
bool FinishAtomicSave(FILE* file, const QByteArray& partial, const QString& path, bool ok);

// write(FILE*) returns whether all its writes succeeded.
template <typename Write> bool SaveAtomically(const QString& path, bool textMode, Write write)
{
    QByteArray partial;
    FILE* file = OpenAtomicSave(path, partial, textMode);
    if (!file)
        return false;
    const bool ok = write(file);
    return FinishAtomicSave(file, partial, path, ok);
}

} // namespace Tandrel
