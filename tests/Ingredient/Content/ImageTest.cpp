#include "Common/TDGL.h"

#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"

#include "Support/GLTestFixture.h"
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

// Decoding must not depend on a graphics context: tests here run without one.
class ImageHeadless : public ::testing::Test {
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

TEST_F(ImageHeadless, LoadsSizeDepthAndResolutionWithoutContext)
{
    const QString path = PathOf("cloth.png");
    ASSERT_TRUE(WritePng(path, 300, 200, 24));
    Image image;
    ASSERT_TRUE(image.Load(path));
    EXPECT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetWidth(), 300u);
    EXPECT_EQ(image.GetHeight(), 200u);
    EXPECT_EQ(image.GetBitsPerPixel(), 24u);
    EXPECT_EQ(image.GetResolutionX(), 72u);
    EXPECT_EQ(image.GetResolutionY(), 72u);
    EXPECT_EQ(image.GetPath(), QFileInfo(path).absoluteFilePath());
    // Nothing to upload to yet: the pixels wait for a context.
    EXPECT_EQ(image.GetTextureId(), -1);
    EXPECT_FALSE(image.Upload());
    EXPECT_TRUE(image.IsLoaded());
}

TEST_F(ImageHeadless, FilesThatAreNoPictureAreNotLoaded)
{
    ASSERT_TRUE(WriteTextFile(PathOf("notes.png"), "not a picture at all"));
    Image image;
    EXPECT_FALSE(image.Load(PathOf("notes.png")));
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_FALSE(image.Load(PathOf("missing.png")));

    EXPECT_EQ(m_Library.FindOrLoad(PathOf("notes.png")), -1);
    EXPECT_EQ(m_Library.FindOrLoad(PathOf("missing.png")), -1);
    EXPECT_EQ(m_Library.Count(), 0);
}

namespace {

class ImageGL : public TandrelTest::GLTestFixture {
protected:
    QTemporaryDir m_Folder;
};

struct DepthCase {
    int bitsPerPixel;
    int width;
    int height;
};

} // namespace

TEST_F(ImageGL, UploadsOnFirstUseAndSavesLevelZero)
{
    const DepthCase cases[] = {{24, 4, 4}, {32, 8, 2}, {8, 4, 4}, {24, 3, 5}};
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        const QString path
            = m_Folder.filePath(QString("in%1x%2_%3.png").arg(c.width).arg(c.height).arg(c.bitsPerPixel));
        ASSERT_TRUE(WritePng(path, c.width, c.height, c.bitsPerPixel));
        Image image;
        ASSERT_TRUE(image.Load(path));
        ASSERT_TRUE(image.Upload());
        EXPECT_GE(image.GetTextureId(), 0);
        EXPECT_EQ(image.GetWidth(), static_cast<uint32_t>(c.width));

        const QString saved = m_Folder.filePath(QString("out%1.jpg").arg(c.bitsPerPixel));
        ASSERT_TRUE(image.SaveTexture(saved));
        EXPECT_EQ(FreeImage_GetFileType(QFile::encodeName(saved).constData(), 0), FIF_PNG);
        Image back;
        ASSERT_TRUE(back.Load(saved));
        EXPECT_EQ(back.GetBitsPerPixel(), static_cast<uint32_t>(c.bitsPerPixel));
        // Sides that are not powers of two were scaled up to the next ones.
        const uint32_t expectedWidth = c.width == 3 ? 4 : c.width;
        EXPECT_EQ(back.GetWidth(), expectedWidth);

        image.Release();
        EXPECT_EQ(image.GetTextureId(), -1);
        EXPECT_FALSE(image.IsLoaded());
    }
}
