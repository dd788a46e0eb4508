#include "Common/TDGL.h"

#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"

#include "Ingredient/Content/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <FreeImage.h>
#include <gtest/gtest.h>

using namespace Tandrel;
using TandrelTest::TouchLater;
using TandrelTest::WritePng;
using TandrelTest::WriteTextFile;

namespace {

// Images decode without a graphics context: these tests run without one.
class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::DropCurrentContext();
        ASSERT_TRUE(m_Folder.isValid());
    }
    QString PathOf(const QString& name) const { return m_Folder.filePath(name); }

    QTemporaryDir m_Folder;
    ImageLibrary m_Library;
};

} // namespace

TEST_F(ImageLibraryTest, FindOrLoadSharesOneImagePerExactPath)
{
    ASSERT_TRUE(WritePng(PathOf("cloth.png"), 4, 4, 24));
    ASSERT_TRUE(WritePng(PathOf("Cloth.png"), 8, 8, 24));
    const int first = m_Library.FindOrLoad(PathOf("cloth.png"));
    ASSERT_EQ(first, 0);
    EXPECT_EQ(m_Library.FindOrLoad(QDir(m_Folder.path()).filePath("./cloth.png")), first);
    // Two names that differ in case are two files.
    const int other = m_Library.FindOrLoad(PathOf("Cloth.png"));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(m_Library[1]->GetWidth(), 8u);
    EXPECT_EQ(m_Library.FindOrLoad(PathOf("CLOTH.png")), -1);
    EXPECT_EQ(m_Library.Count(), 2);
}

TEST_F(ImageLibraryTest, ChangedFileIsAppendedByFindButReloadedInPlace)
{
    const QString path = PathOf("cloth.png");
    ASSERT_TRUE(WritePng(path, 4, 4, 24));
    ASSERT_EQ(m_Library.FindOrLoad(path), 0);
    ASSERT_TRUE(WritePng(path, 16, 8, 32));
    ASSERT_TRUE(TouchLater(path, 5));

    EXPECT_EQ(m_Library.FindOrLoad(path), 1);
    EXPECT_EQ(m_Library[0]->GetWidth(), 4u);

    Image* first = m_Library[0];
    m_Library.ReloadChanged();
    EXPECT_EQ(m_Library[0], first);
    EXPECT_EQ(first->GetWidth(), 16u);
    EXPECT_EQ(first->GetBitsPerPixel(), 32u);
    EXPECT_EQ(first->GetModificationTime(), QFileInfo(path).lastModified());
    // Once reloaded it is the image of the file again.
    EXPECT_EQ(m_Library.FindOrLoad(path), 0);
}

TEST_F(ImageLibraryTest, ReloadLeavesImagesOfVanishedFiles)
{
    const QString path = PathOf("cloth.png");
    ASSERT_TRUE(WritePng(path, 4, 4, 24));
    ASSERT_EQ(m_Library.FindOrLoad(path), 0);
    ASSERT_TRUE(QFile::remove(path));
    m_Library.ReloadChanged();
    EXPECT_TRUE(m_Library[0]->IsLoaded());
    EXPECT_EQ(m_Library[0]->GetPath(), QFileInfo(path).absoluteFilePath());
}

TEST_F(ImageLibraryTest, CopyImageFilesRepointsOnlyCopiesAndNeverOverwrites)
{
    const QString source = PathOf("src/cloth.png");
    ASSERT_TRUE(QDir().mkpath(PathOf("src")));
    ASSERT_TRUE(WritePng(source, 4, 4, 24));
    ASSERT_TRUE(WritePng(PathOf("src/gone.png"), 4, 4, 24));
    const int copied = m_Library.FindOrLoad(source);
    const int gone = m_Library.FindOrLoad(PathOf("src/gone.png"));
    ASSERT_TRUE(QFile::remove(PathOf("src/gone.png")));

    // The target already holds another file of that name.
    const QString target = PathOf("out/deeper");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(WriteTextFile(target + "/cloth.png", "kept"));
    ASSERT_TRUE(ImageLibrary::CopyImageFilesTo(target, {m_Library[copied], m_Library[gone]}));

    const QString copyPath = QDir(target).absoluteFilePath("cloth_1.png");
    EXPECT_EQ(m_Library[copied]->GetPath(), copyPath);
    EXPECT_EQ(m_Library[copied]->GetModificationTime(), QFileInfo(copyPath).lastModified());
    QFile kept(target + "/cloth.png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_EQ(m_Library[gone]->GetPath(), QFileInfo(PathOf("src/gone.png")).absoluteFilePath());

    // Saving again into the same folder copies nothing more.
    ASSERT_TRUE(ImageLibrary::CopyImageFilesTo(target, {m_Library[copied]}));
    EXPECT_EQ(m_Library[copied]->GetPath(), copyPath);
    EXPECT_FALSE(QFileInfo::exists(target + "/cloth_1_1.png"));
    EXPECT_FALSE(QFileInfo::exists(target + "/cloth_2.png"));

    ASSERT_TRUE(ImageLibrary::CopyImageFilesTo(PathOf("new/folder"), {m_Library[copied]}));
    EXPECT_TRUE(QFileInfo::exists(PathOf("new/folder/cloth_1.png")));
}

TEST_F(ImageLibraryTest, CopyFailureKeepsThePath)
{
    const QString source = PathOf("cloth.png");
    ASSERT_TRUE(WritePng(source, 4, 4, 24));
    Image image;
    ASSERT_TRUE(image.Load(source));
    // A file where the folder should be.
    ASSERT_TRUE(WriteTextFile(PathOf("blocked"), "x"));
    EXPECT_FALSE(ImageLibrary::CopyImageFilesTo(PathOf("blocked/sub"), {&image}));
    EXPECT_EQ(image.GetPath(), QFileInfo(source).absoluteFilePath());
}
