// Picture files made inside the tests of images, textures and materials.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QString>

#include <FreeImage.h>

namespace TandrelTest {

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
