/*
 * Checks how TDFileInfo splits a path, how its stored state is compared with the file on disk, and
 * how its name is looked up in a list.
 */
#include "Common/TDFileInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(TDFileInfo, SetFileTakesNameFolderSuffixSizeAndTime)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/shirt.v2.pac");
    WriteFile(path, "12345");
    TDFileInfo info;
    info.SetFile(path);
    EXPECT_EQ(info.FilePath(), path);
    EXPECT_EQ(info.FileName(), QStringLiteral("shirt.v2.pac"));
    EXPECT_EQ(info.Folder(), dir.path());
    // The name has two dots; just the part after the last one is the suffix.
    EXPECT_EQ(info.Suffix(), QStringLiteral("pac"));
    EXPECT_EQ(info.Size(), 5);
    EXPECT_TRUE(info.LastModified().isValid());

    const TDFileInfo copy(info);
    EXPECT_TRUE(IsSameFileState(copy, QFileInfo(path)));
    // One byte longer than before, so the change shows in the size even if both writes get the
    // same time stamp.
    WriteFile(path, "123456");
    EXPECT_FALSE(IsSameFileState(copy, QFileInfo(path)));
    EXPECT_FALSE(IsSameFileState(copy, QFileInfo(dir.path() + QStringLiteral("/missing.pac"))));
    EXPECT_FALSE(IsSameFileState(TDFileInfo(), QFileInfo(path)));
}

TEST(TDFileInfo, IndexInFileListMatchesFileNamesExactly)
{
    TDFileInfo info;
    info.SetFile(QStringLiteral("/data/avatar/Body.obj"));
    const QStringList list
        = {QStringLiteral("/x/body.obj"), QStringLiteral("C:/other/Body.obj"), QStringLiteral("Body.obj")};
    // Entry 0 differs in case. Entries 1 and 2 both match, since folders are ignored, and the
    // first match wins.
    EXPECT_EQ(info.IndexInFileList(list), 1);
    // No match gives the size of the list, here 1 and below 0, so an index must be compared with
    // the size before use.
    EXPECT_EQ(info.IndexInFileList({QStringLiteral("a.obj")}), 1);
    EXPECT_EQ(info.IndexInFileList({}), 0);
}
