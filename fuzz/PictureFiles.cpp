/*
 * Draws a small PNG into the scratch folder on the first request and hands out its folder, or a
 * texture made from it, so StartProgram must have run.
 */
#include "PictureFiles.h"

#include "FuzzTarget.h"

#include "Ingredient/Content/Texture.h"

#include <QDir>
#include <QFile>

#include <FreeImage.h>

namespace TandrelFuzz {

namespace {

constexpr int PictureSide = 8;

QString MakePictureFolder()
{
    const QString folder = ScratchFolder() + QStringLiteral("pictures/");
    QDir().mkpath(folder);
    FIBITMAP* bitmap = FreeImage_Allocate(PictureSide, PictureSide, 24);
    for (int y = 0; y < PictureSide; ++y) {
        // The row has 8 pixels of 3 bytes, so x runs from 0 to 23. Values wrap at 256: x = 23, y =
        // 7 gives 716, stored as 204.
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (unsigned x = 0; x < FreeImage_GetLine(bitmap); ++x)
            row[x] = static_cast<BYTE>(29 * x + 7 * y);
    }
    FreeImage_Save(FIF_PNG, bitmap, QFile::encodeName(folder + QStringLiteral("seed.png")).constData(), 0);
    FreeImage_Unload(bitmap);
    return folder;
}

} // namespace

QString PictureFolder()
{
    static const QString folder = MakePictureFolder();
    return folder;
}

std::unique_ptr<Tandrel::Texture> PictureTexture()
{
    return std::make_unique<Tandrel::Texture>(PictureFolder() + QStringLiteral("seed.png"), PictureFolder());
}

} // namespace TandrelFuzz
