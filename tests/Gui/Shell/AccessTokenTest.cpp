// The access token file: made once with a random user-only token, read back,
// refused when others can read it or when it holds no token.
#include "Shell/AccessToken.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Tandrel::IsAccessTokenText;
using Tandrel::ReadOrCreateAccessToken;

mode_t ModeOf(const QString& path)
{
    struct stat status;
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    // st_mode also carries the file type: a regular file's 0100600 masked with 0777 gives 0600.
    return status.st_mode & 0777;
}

// The mode is set after writing, so it is exact whatever the umask or an earlier call left.
// Opening with WriteOnly empties the file, so one path can serve several cases.
void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

TEST(AccessToken, FirstReadWritesARandomUserOnlyTokenThatLaterReadsReturn)
{
    QTemporaryDir folder;
    // The folder "sub" does not exist yet, so the first read has to make it as well.
    const QString path = folder.path() + QStringLiteral("/sub/AccessToken");
    const QString token = ReadOrCreateAccessToken(path);
    EXPECT_TRUE(IsAccessTokenText(token)) << token.toStdString();
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ReadOrCreateAccessToken(path), token);

    QTemporaryDir other;
    // A second folder must get another token, which a fixed text would not pass.
    EXPECT_NE(ReadOrCreateAccessToken(other.path() + QStringLiteral("/AccessToken")), token);
}

TEST(AccessToken, AFileOthersCanReadOrThatHoldsNoTokenIsRefused)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/AccessToken");
    // The same bytes are written with 0644 and 0600, so the mode alone decides. The closing
    // newline is not part of the token returned.
    const QByteArray good = "0123456789abcdef0123456789abcdef\n";
    WriteFile(path, good, 0644);
    EXPECT_EQ(ReadOrCreateAccessToken(path), QString());
    WriteFile(path, good, 0600);
    EXPECT_EQ(ReadOrCreateAccessToken(path), QStringLiteral("0123456789abcdef0123456789abcdef"));
    WriteFile(path, "0123456789ABCDEF0123456789ABCDEF", 0600);
    EXPECT_EQ(ReadOrCreateAccessToken(path), QString());
    WriteFile(path, "short", 0600);
    EXPECT_EQ(ReadOrCreateAccessToken(path), QString());
}

// The refused texts each miss by little: 31 digits, 33 digits, a "g" among 32 characters, one
// capital "A"; the last is a null string.
TEST(AccessToken, TheTextIs32LowercaseHexadecimalDigits)
{
    EXPECT_TRUE(IsAccessTokenText(QStringLiteral("0123456789abcdef0123456789abcdef")));
    EXPECT_FALSE(IsAccessTokenText(QStringLiteral("0123456789abcdef0123456789abcde")));
    EXPECT_FALSE(IsAccessTokenText(QStringLiteral("0123456789abcdef0123456789abcdefa")));
    EXPECT_FALSE(IsAccessTokenText(QStringLiteral("0123456789abcdeg0123456789abcdef")));
    EXPECT_FALSE(IsAccessTokenText(QStringLiteral("0123456789Abcdef0123456789abcdef")));
    EXPECT_FALSE(IsAccessTokenText(QString()));
}

} // namespace
