#include "Common/AtomicSave.h"

#include <QFile>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Tandrel {

FILE* OpenAtomicSave(const QString& path, QByteArray& partial, bool textMode)
{
    const QByteArray target = QFile::encodeName(path);
    partial = target + ".XXXXXX";
    const int descriptor = mkstemp(partial.data());
    if (descriptor < 0)
        return nullptr;
    struct stat old;
    fchmod(descriptor, stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    FILE* file = fdopen(descriptor, textMode ? "w" : "wb");
    if (!file) {
        close(descriptor);
        unlink(partial.constData());
    }
    return file;
}

bool FinishAtomicSave(FILE* file, const QByteArray& partial, const QString& path, bool ok)
{
    ok = std::fflush(file) == 0 && !std::ferror(file) && ok;
    // On disk before the rename: a crash after it must not leave an empty
    // file where the old one was.
    ok = ok && fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(partial.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        unlink(partial.constData());
    return ok;
}

} // namespace Tandrel
