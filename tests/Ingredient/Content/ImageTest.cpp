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

#include <array>
#include <utility>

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

// A picture of the format as FreeImage writes it.
bool WritePicture(const QString& path, FREE_IMAGE_FORMAT format, int width, int height, int bitsPerPixel)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    if (!bitmap)
        return false;
    const bool saved = FreeImage_Save(format, bitmap, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bitmap);
    return saved;
}

// The file with the bytes at offset replaced.
void Patch(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST_F(ImageHeadless, PicturesAreCheckedBeforeTheyAreDecoded)
{
    // Only the formats textures use are decoded, and a header may not ask
    // for more than 8192 pixels a side or for more pixels than its file
    // can hold: a 77-byte PBM crashed the decoder, an 89-byte one asked
    // for gigabytes.
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT format;
        qint64 offset; // -1: written as it is
        QByteArray patch;
        bool loads;
    };
    const Case cases[] = {
        {"png", FIF_PNG, -1, {}, true},
        {"jpeg", FIF_JPEG, -1, {}, true},
        {"bmp", FIF_BMP, -1, {}, true},
        {"targa", FIF_TARGA, -1, {}, true},
        {"tiff", FIF_TIFF, -1, {}, true},
        {"portable bitmap", FIF_PBMRAW, -1, {}, false},
        {"portable pixmap", FIF_PPMRAW, -1, {}, false},
        {"png of 60000 x 60000", FIF_PNG, 16, QByteArray("\x00\x00\xea\x60\x00\x00\xea\x60", 8), false},
        {"png of 8000 x 8000 in a few bytes", FIF_PNG, 16, QByteArray("\x00\x00\x1f\x40\x00\x00\x1f\x40", 8), false},
        {"bmp of 4096 x 4096 in a few bytes", FIF_BMP, 18, QByteArray("\x00\x10\x00\x00\x00\x10\x00\x00", 8), false},
        {"bmp of -2147483648 wide", FIF_BMP, 18, QByteArray("\x00\x00\x00\x80", 4), false},
        {"bmp stored top down (height -16)", FIF_BMP, 22, QByteArray("\xf0\xff\xff\xff", 4), true},
        {"targa of 0 x 16", FIF_TARGA, 12, QByteArray("\x00\x00", 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QStringLiteral("picture"));
        QFile::remove(path);
        ASSERT_TRUE(WritePicture(path, c.format, 16, 16, c.format == FIF_PBMRAW ? 1 : 24));
        if (c.offset >= 0)
            Patch(path, c.offset, c.patch);
        Image image;
        EXPECT_EQ(image.Load(path), c.loads);
        EXPECT_EQ(image.IsLoaded(), c.loads);
        if (c.loads) {
            EXPECT_EQ(image.GetWidth(), 16u);
            EXPECT_EQ(image.GetHeight(), 16u);
        }
    }
}

namespace {

// Where the entry of the tag lies in a little-endian TIFF's directory; 0
// when it has none.
qint64 TiffEntry(const QString& path, quint32 directory, quint16 tag)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(directory))
        return 0;
    const QByteArray count = file.read(2);
    const int entries = count.size() == 2 ? static_cast<quint8>(count[0]) | static_cast<quint8>(count[1]) << 8 : 0;
    for (int i = 0; i < entries; ++i) {
        const QByteArray entry = file.read(12);
        if (entry.size() == 12 && (static_cast<quint8>(entry[0]) | static_cast<quint8>(entry[1]) << 8) == tag)
            return directory + 2 + 12 * i;
    }
    return 0;
}

} // namespace

// A TIFF's directory is read where it lies, and what it asks for is checked
// as any header: libtiff writes the directory after the pixels, past the
// first MiB of a picture of 592 x 592 pixels or more.
TEST_F(ImageHeadless, TiffsAreReadWhereverTheirDirectoryLies)
{
    struct Case {
        const char* name;
        int side;
        // Bytes written over the directory's (from its start) or over the
        // value of its ImageWidth entry; empty: as written.
        QByteArray directory;
        QByteArray widthValue;
        bool loads;
    };
    const Case cases[] = {
        {"16 x 16", 16, {}, {}, true},
        {"591 x 591", 591, {}, {}, true},
        {"592 x 592", 592, {}, {}, true},
        {"1024 x 1024", 1024, {}, {}, true},
        {"1024 x 1024 of 60000 pixels wide", 1024, {}, QByteArray("\x60\xea", 2), false},
        {"1024 x 1024 of more entries than its file holds", 1024, QByteArray("\xff\xff", 2), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(QStringLiteral("picture.tif"));
        QFile::remove(path);
        ASSERT_TRUE(TandrelTest::WriteTwoColourTiff(path, c.side, c.side, {0, 0, 255, 0}, {255, 0, 0, 0}));
        const quint32 directory = TandrelTest::TiffDirectoryOffset(path);
        ASSERT_GT(directory, static_cast<quint32>(3 * c.side * c.side));
        if (!c.directory.isEmpty())
            Patch(path, directory, c.directory);
        if (!c.widthValue.isEmpty()) {
            const qint64 width = TiffEntry(path, directory, 256);
            ASSERT_GT(width, 0);
            Patch(path, width + 8, c.widthValue);
        }
        Image image;
        EXPECT_EQ(image.Load(path), c.loads);
        if (c.loads) {
            EXPECT_EQ(image.GetWidth(), static_cast<uint32_t>(c.side));
            EXPECT_EQ(image.GetHeight(), static_cast<uint32_t>(c.side));
        }
    }
    // A directory past the file's end.
    const QString path = PathOf(QStringLiteral("picture.tif"));
    Patch(path, 4, QByteArray("\x00\x00\x00\x7f", 4));
    Image image;
    EXPECT_FALSE(image.Load(path));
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

namespace {

using Rgba = std::array<int, 4>;

// A 2 x 2 picture whose left column is one colour and right column another,
// of every kind of pixels the decoders hand back for the formats read.
struct PixelCase {
    const char* name;
    FREE_IMAGE_FORMAT format;
    FIBITMAP* (*make)();
    uint32_t decodedBits;
    bool alpha;
    Rgba left; // as drawn
    Rgba right;
};

template <class Pixel> FIBITMAP* TwoColumns(FIBITMAP* bitmap, Pixel left, Pixel right)
{
    for (int y = 0; y < 2; ++y) {
        auto* row = reinterpret_cast<Pixel*>(FreeImage_GetScanLine(bitmap, y));
        row[0] = left;
        row[1] = right;
    }
    return bitmap;
}

FIBITMAP* RedAndBlue(int bitsPerPixel)
{
    return TandrelTest::TwoColourPicture(2, 2, bitsPerPixel, {30, 30, 200, 0}, {220, 40, 20, 0});
}

const PixelCase kPixelCases[] = {
    {"1-bit palette", FIF_PNG, [] { return RedAndBlue(1); }, 1, false, {200, 30, 30, 255}, {20, 40, 220, 255}},
    {"4-bit palette", FIF_PNG, [] { return RedAndBlue(4); }, 4, false, {200, 30, 30, 255}, {20, 40, 220, 255}},
    {"8-bit palette", FIF_PNG, [] { return RedAndBlue(8); }, 8, false, {200, 30, 30, 255}, {20, 40, 220, 255}},
    {"8-bit palette with a transparent colour", FIF_PNG,
        [] {
            FIBITMAP* bitmap = RedAndBlue(8);
            BYTE alphas[] = {255, 0};
            FreeImage_SetTransparencyTable(bitmap, alphas, 2);
            return bitmap;
        },
        8, true, {200, 30, 30, 255}, {20, 40, 220, 0}},
    {"8-bit grey", FIF_PNG, [] { return TwoColumns<BYTE>(FreeImage_Allocate(2, 2, 8), 64, 200); }, 8, false,
        {64, 64, 64, 255}, {200, 200, 200, 255}},
    {"16-bit 565", FIF_BMP,
        [] {
            return TwoColumns<WORD>(
                FreeImage_Allocate(2, 2, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK), 0xF800,
                0x001F);
        },
        16, false, {255, 0, 0, 255}, {0, 0, 255, 255}},
    {"16-bit 555", FIF_BMP,
        [] {
            return TwoColumns<WORD>(
                FreeImage_Allocate(2, 2, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK), 0x03E0,
                0x7C00);
        },
        16, false, {0, 255, 0, 255}, {255, 0, 0, 255}},
    {"16-bit grey", FIF_PNG, [] { return TwoColumns<WORD>(FreeImage_AllocateT(FIT_UINT16, 2, 2), 0x8000, 0xFFFF); }, 16,
        false, {128, 128, 128, 255}, {255, 255, 255, 255}},
    {"24-bit", FIF_PNG, [] { return RedAndBlue(24); }, 24, false, {200, 30, 30, 255}, {20, 40, 220, 255}},
    {"32-bit", FIF_PNG,
        [] {
            return TwoColumns<RGBQUAD>(FreeImage_Allocate(2, 2, 32), {30, 30, 200, 255}, {220, 40, 20, 64});
        },
        32, true, {200, 30, 30, 255}, {20, 40, 220, 64}},
    {"48-bit", FIF_PNG,
        [] {
            return TwoColumns<FIRGB16>(FreeImage_AllocateT(FIT_RGB16, 2, 2), {0xFFFF, 0x8000, 0}, {0, 0, 0xFFFF});
        },
        48, false, {255, 128, 0, 255}, {0, 0, 255, 255}},
    {"64-bit", FIF_PNG,
        [] {
            return TwoColumns<FIRGBA16>(
                FreeImage_AllocateT(FIT_RGBA16, 2, 2), {0, 0, 0xFFFF, 0x8000}, {0xFFFF, 0, 0, 0xFFFF});
        },
        64, true, {0, 0, 255, 128}, {255, 0, 0, 255}},
    {"32-bit float grey", FIF_TIFF, [] { return TwoColumns<float>(FreeImage_AllocateT(FIT_FLOAT, 2, 2), 0.5f, 2.0f); },
        32, false, {128, 128, 128, 255}, {255, 255, 255, 255}},
    {"96-bit float", FIF_TIFF,
        [] {
            return TwoColumns<FIRGBF>(FreeImage_AllocateT(FIT_RGBF, 2, 2), {1, 0.5f, 0}, {0, 0, 1});
        },
        96, false, {255, 128, 0, 255}, {0, 0, 255, 255}},
    {"128-bit float", FIF_TIFF,
        [] {
            return TwoColumns<FIRGBAF>(FreeImage_AllocateT(FIT_RGBAF, 2, 2), {0, 0, 1, 0.5f}, {1, 0, 0, 1});
        },
        128, true, {0, 0, 255, 128}, {255, 0, 0, 255}},
};

class ImageDrawn : public TandrelTest::GLTestFixture {
protected:
    // The image's texture drawn over the whole frame, texel for texel; the
    // RGBA of its left and right column.
    std::pair<Rgba, Rgba> Drawn(Image& image)
    {
        EXPECT_TRUE(image.Upload());
        BeginFrame();
        glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(image.GetTextureId()));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);
        const float side = kFramebufferSize;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(side, 0);
        glTexCoord2f(1, 1);
        glVertex2f(side, side);
        glTexCoord2f(0, 1);
        glVertex2f(0, side);
        glEnd();
        glPopAttrib();
        return {ReadPixel(kFramebufferSize / 4, kFramebufferSize / 4),
            ReadPixel(3 * kFramebufferSize / 4, kFramebufferSize / 4)};
    }

    // The picture file loads with the depth and alpha expected and is drawn
    // in the left and right colour of the case; its texture saved as a
    // picture opens with the same colours.
    void ExpectDrawnAndSavedSo(const QString& path, const PixelCase& c)
    {
        Image image;
        ASSERT_TRUE(image.Load(path));
        EXPECT_EQ(image.GetBitsPerPixel(), c.decodedBits);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        const auto [left, right] = Drawn(image);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);

        const QString saved = path + QStringLiteral(" saved.png");
        ASSERT_TRUE(image.SaveTexture(saved));
        Image back;
        ASSERT_TRUE(back.Load(saved));
        EXPECT_EQ(back.HasAlpha(), c.alpha);
        const auto [savedLeft, savedRight] = Drawn(back);
        EXPECT_EQ(savedLeft, c.left);
        EXPECT_EQ(savedRight, c.right);
    }

    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(ImageDrawn, EveryKindOfPixelsIsDrawnInItsOwnColoursAndSavedSo)
{
    for (const PixelCase& c : kPixelCases) {
        SCOPED_TRACE(c.name);
        const QString path = m_Folder.filePath(QString::fromLatin1(c.name));
        FIBITMAP* bitmap = c.make();
        ASSERT_NE(bitmap, nullptr);
        const bool written = FreeImage_Save(c.format, bitmap, QFile::encodeName(path).constData(), 0);
        FreeImage_Unload(bitmap);
        ASSERT_TRUE(written);
        ExpectDrawnAndSavedSo(path, c);
    }
}

namespace {

constexpr RGBQUAD kBlueAsStored {30, 30, 200, 0};
constexpr RGBQUAD kRedAsStored {220, 40, 20, 0};
constexpr Rgba kRedDrawn {200, 30, 30, 255};
constexpr Rgba kBlueDrawn {20, 40, 220, 255};
constexpr qint64 kMebibyte = 1 << 20;
constexpr int kLargeSide = 1024;

// The 32-bit BMP as most programs write it (BI_RGB, no alpha declared),
// its padding bytes as given; checked to be that form.
bool WritePaddedBmp(const QString& path, BYTE padding)
{
    if (!TandrelTest::WriteTwoColourBmp32(path, 2, 2, kBlueAsStored, kRedAsStored, padding))
        return false;
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(34) : QByteArray();
    return head.size() == 34 && head[14] == 40 && head[28] == 32 && head.mid(30, 4) == QByteArray(4, '\0');
}

// The same with BI_BITFIELDS: its three colour masks after the 40-byte
// header, which has none for alpha.
bool WriteBitFieldsBmp(const QString& path)
{
    if (!WritePaddedBmp(path, 0))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    constexpr char kMasks[] = "\x00\x00\xff\x00"
                              "\x00\xff\x00\x00"
                              "\xff\x00\x00\x00";
    bytes.insert(54, QByteArray(kMasks, 12));
    bytes[30] = 3; // BI_BITFIELDS
    bytes[10] = static_cast<char>(bytes[10] + 12); // the pixels' offset
    bytes[2] = static_cast<char>(bytes[2] + 12); // the file's size
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

// A TIFF over 1 MiB as libtiff writes it, its directory after the pixels,
// and 32-bit BMPs whose header declares no alpha, the fourth bytes of
// their pixels 0 or 255: each drawn opaque in its colours.
TEST_F(ImageDrawn, LargeTiffsAndBmpsWithoutAlphaAreDrawnInTheirOwnColoursAndSavedSo)
{
    struct FileCase {
        PixelCase drawn;
        bool (*write)(const QString& path);
    };
    const FileCase cases[] = {
        {{"1024 x 1024 TIFF, its directory after the pixels", FIF_TIFF, nullptr, 24, false, kRedDrawn, kBlueDrawn},
            [](const QString& path) {
                return TandrelTest::WriteTwoColourTiff(path, kLargeSide, kLargeSide, kBlueAsStored, kRedAsStored)
                    && TandrelTest::TiffDirectoryOffset(path) > kMebibyte;
            }},
        {{"32-bit BMP, BI_RGB, padding 0", FIF_BMP, nullptr, 32, false, kRedDrawn, kBlueDrawn},
            [](const QString& path) { return WritePaddedBmp(path, 0); }},
        {{"32-bit BMP, BI_RGB, padding 255", FIF_BMP, nullptr, 32, false, kRedDrawn, kBlueDrawn},
            [](const QString& path) { return WritePaddedBmp(path, 255); }},
        {{"32-bit BMP, BI_BITFIELDS without an alpha mask", FIF_BMP, nullptr, 32, false, kRedDrawn, kBlueDrawn},
            WriteBitFieldsBmp},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.drawn.name);
        const QString path = m_Folder.filePath(QString::fromLatin1(c.drawn.name));
        ASSERT_TRUE(c.write(path));
        ExpectDrawnAndSavedSo(path, c.drawn);
    }
}
