/*
 * Keeps a random token in a per-user file and returns its text, or an empty string when the file
 * fails a check. ReadOrCreateAccessToken looks at the path first: if nothing is there, NewToken
 * supplies a token and WriteUserOnlyFile stores it, while an existing entry must pass the owner,
 * mode and text checks. The token is returned only once it is stored, so a caller never holds one
 * that the file lacks. Nothing is cached, and each call looks at the file again.
 */
#include "Shell/AccessToken.h"

#include "ApplicationIdentity.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tandrel {

namespace {

constexpr mode_t kUserOnly = 0600;

void Report(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

QString NewToken()
{
    // 32 / 8 gives four 32-bit words, so 16 bytes, and toHex writes each byte as two lowercase
    // digits: the form IsAccessTokenText accepts.
    std::array<quint32, kAccessTokenLength / 8> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

bool WriteAll(int descriptor, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // One write may take only part of the bytes, so the next round goes on from the offset
        // reached.
        const ssize_t n = ::write(descriptor, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Beside the target under a unique name, user-only from its creation, then
// renamed over the target.
bool WriteUserOnlyFile(const QString& path, const QByteArray& bytes)
{
    // mkstemp fills in the six X in place, so this array then holds the real name for rename and
    // unlink.
    QByteArray temporary = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    // The fsync comes before the rename, so the target name is not given to content still waiting
    // to reach the disk.
    const bool ok = fchmod(descriptor, kUserOnly) == 0 && WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    ::close(descriptor);
    if (!ok || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace

QString AccessTokenPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + g_ProductName + QStringLiteral("/AccessToken");
}

bool IsAccessTokenText(const QString& text)
{
    if (text.size() != kAccessTokenLength)
        return false;
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !letter)
            return false;
    }
    return true;
}

QString ReadOrCreateAccessToken(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    // lstat does not follow a symbolic link, so a link at the path fails the regular-file test
    // below.
    if (lstat(native.constData(), &status) != 0) {
        if (errno != ENOENT) {
            Report("The access token file cannot be read; command-line starts are refused.");
            return QString();
        }
        const QString token = NewToken();
        QDir().mkpath(QFileInfo(path).path());
        if (!WriteUserOnlyFile(path, token.toLatin1())) {
            Report("The access token file could not be written; command-line starts are refused.");
            return QString();
        }
        return token;
    }
    // 077 masks the group and other bits: 0640 leaves 040 and is refused, 0600 leaves 0.
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 077) != 0) {
        Report("The access token file must be a file of yours that only you can read (mode 0600); "
               "command-line starts are refused.");
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Report("The access token file cannot be read; command-line starts are refused.");
        return QString();
    }
    // The two extra bytes leave room for a line ending, which trimmed removes; a 33rd digit stays
    // and fails the length check.
    const QString text = QString::fromLatin1(file.read(kAccessTokenLength + 2)).trimmed();
    if (!IsAccessTokenText(text)) {
        Report("The access token file does not hold 32 lowercase hexadecimal digits; command-line starts are "
               "refused.");
        return QString();
    }
    return text;
}

} // namespace Tandrel
