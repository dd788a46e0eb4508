// Picture files made inside the tests of images, textures and materials.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QString>

#include <FreeImage.h>

namespace TandrelTest {

// A width x height picture of two vertical bands, the left half of the
// first colour and the right half of the second. 1, 4 or 8 bits a pixel
// give a palette picture (its other entries no grey ramp, so that it is
// read as a palette), 24 bits an RGB one. The caller unloads it.
inline FIBITMAP* TwoColourPicture(int width, int height, int bitsPerPixel, RGBQUAD left, RGBQUAD right)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    if (!bitmap)
        return nullptr;
    const bool palette = bitsPerPixel <= 8;
    if (palette) {
        RGBQUAD* colours = FreeImage_GetPalette(bitmap);
        for (unsigned i = 0; i < FreeImage_GetColorsUsed(bitmap); ++i)
            colours[i] = {static_cast<BYTE>(i), 128, static_cast<BYTE>(255 - i), 0};
        colours[0] = left;
        colours[1] = right;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool isLeft = x < width / 2;
            BYTE index = isLeft ? 0 : 1;
            RGBQUAD colour = isLeft ? left : right;
            if (palette)
                FreeImage_SetPixelIndex(bitmap, x, y, &index);
            else
                FreeImage_SetPixelColor(bitmap, x, y, &colour);
        }
    }
    return bitmap;
}

// The two-colour picture saved in the format with FreeImage's save flags.
inline bool SaveTwoColourPicture(const QString& path, FREE_IMAGE_FORMAT format, int flags, int width, int height,
    int bitsPerPixel, RGBQUAD left, RGBQUAD right, unsigned dotsPerMetre)
{
    FIBITMAP* bitmap = TwoColourPicture(width, height, bitsPerPixel, left, right);
    if (!bitmap)
        return false;
    FreeImage_SetDotsPerMeterX(bitmap, dotsPerMetre);
    FreeImage_SetDotsPerMeterY(bitmap, dotsPerMetre);
    const bool saved = FreeImage_Save(format, bitmap, QFile::encodeName(path).constData(), flags);
    FreeImage_Unload(bitmap);
    return saved;
}

// The two-colour picture saved as PNG.
inline bool WriteTwoColourPng(const QString& path, int width, int height, int bitsPerPixel, RGBQUAD left, RGBQUAD right,
    unsigned dotsPerMetre = 2835)
{
    return SaveTwoColourPicture(path, FIF_PNG, 0, width, height, bitsPerPixel, left, right, dotsPerMetre);
}

// The two-colour picture as an uncompressed 24-bit TIFF, written as libtiff
// writes one: its directory after the pixels.
inline bool WriteTwoColourTiff(
    const QString& path, int width, int height, RGBQUAD left, RGBQUAD right, unsigned dotsPerMetre = 2835)
{
    return SaveTwoColourPicture(path, FIF_TIFF, TIFF_NONE, width, height, 24, left, right, dotsPerMetre);
}

// Where a little-endian TIFF's first directory lies; 0 for another file.
inline quint32 TiffDirectoryOffset(const QString& path)
{
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
    if (head.size() < 8 || !head.startsWith(QByteArray("II*\0", 4)))
        return 0;
    quint32 offset = 0;
    for (int i = 7; i >= 4; --i)
        offset = (offset << 8) | static_cast<quint8>(head[i]);
    return offset;
}

// The two-colour picture as a 32-bit BMP as most programs write one: the
// 40-byte header and BI_RGB, which declare no alpha, the fourth byte of
// each pixel (padding) as given.
inline bool WriteTwoColourBmp32(
    const QString& path, int width, int height, RGBQUAD left, RGBQUAD right, BYTE padding, unsigned dotsPerMetre = 2835)
{
    left.rgbReserved = padding;
    right.rgbReserved = padding;
    return SaveTwoColourPicture(path, FIF_BMP, 0, width, height, 32, left, right, dotsPerMetre);
}

// A width x height picture of one colour (grey for 8 bits) saved as PNG.
inline bool WritePng(const QString& path, int width, int height, int bitsPerPixel, unsigned dotsPerMetre = 2835)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    if (!bitmap)
        return false;
    const int bytesPerPixel = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width * bytesPerPixel; ++x)
            row[x] = static_cast<BYTE>(200 - 40 * (x % bytesPerPixel));
    }
    FreeImage_SetDotsPerMeterX(bitmap, dotsPerMetre);
    FreeImage_SetDotsPerMeterY(bitmap, dotsPerMetre);
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bitmap);
    return saved;
}

inline bool WriteTextFile(const QString& path, const char* text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) >= 0;
}

// Moves the file's modification time on, as another program saving it would.
inline bool TouchLater(const QString& path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QFileInfo(path).lastModified().addSecs(seconds), QFileDevice::FileModificationTime);
}

// Leaves no context current, as on a headless load.
inline void DropCurrentContext()
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->doneCurrent();
}

} // namespace TandrelTest
