// A picture file decoded for a texture (Image::Load).
#include "FuzzTarget.h"

#include "Ingredient/Content/Image.h"

#include <FreeImage.h>

#include <QFile>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("picture"));
    Tandrel::Image image;
    image.Load(path);
}

// How the palette of a picture of 8 bits or fewer a pixel is made.
enum class Palette {
    Grey, // FreeImage's own grey ramp
    Colours, // colours, as an image tool writes a few-colour picture
    TransparentColour, // colours, the first one transparent
};

// A picture of the given depth in the format, as FreeImage writes it with
// its save flags.
std::string Picture(
    FREE_IMAGE_FORMAT format, int bitsPerPixel, int width, int height, Palette palette = Palette::Grey, int flags = 0)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bitsPerPixel);
    if (bitmap == nullptr)
        return {};
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, y);
        for (unsigned x = 0; x < FreeImage_GetLine(bitmap); ++x)
            row[x] = static_cast<BYTE>(37 * x + 11 * y);
    }
    if (palette != Palette::Grey) {
        RGBQUAD* colours = FreeImage_GetPalette(bitmap);
        for (unsigned i = 0; i < FreeImage_GetColorsUsed(bitmap); ++i)
            colours[i]
                = {static_cast<BYTE>(200 - 50 * (i % 4)), static_cast<BYTE>(60 * (i % 3)), static_cast<BYTE>(i), 0};
    }
    if (palette == Palette::TransparentColour) {
        BYTE alphas[] = {0, 255, 128};
        FreeImage_SetTransparencyTable(bitmap, alphas, 3);
    }
    FreeImage_SetDotsPerMeterX(bitmap, 2835);
    FreeImage_SetDotsPerMeterY(bitmap, 2835);
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("picture");
    const bool saved = FreeImage_Save(format, bitmap, QFile::encodeName(path).constData(), flags);
    FreeImage_Unload(bitmap);
    return saved ? TandrelFuzz::FileBytes(path) : std::string();
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    seeds.Add("rgb.png", Picture(FIF_PNG, 24, 16, 8));
    seeds.Add("rgba.png", Picture(FIF_PNG, 32, 5, 7));
    seeds.Add("grey.png", Picture(FIF_PNG, 8, 9, 3));
    seeds.Add("two-colour.png", Picture(FIF_PNG, 1, 13, 5, Palette::Colours));
    seeds.Add("palette-transparent.png", Picture(FIF_PNG, 8, 6, 6, Palette::TransparentColour));
    seeds.Add("palette.bmp", Picture(FIF_BMP, 4, 7, 3, Palette::Colours));
    seeds.Add("rgb.jpg", Picture(FIF_JPEG, 24, 16, 16));
    seeds.Add("rgb.bmp", Picture(FIF_BMP, 24, 6, 4));
    seeds.Add("rgba.tga", Picture(FIF_TARGA, 32, 4, 6));
    // BI_RGB, the fourth byte of each pixel padding.
    seeds.Add("rgb-32-bit.bmp", Picture(FIF_BMP, 32, 5, 3));
    // Uncompressed, the directory after the pixels: in the second at 1 MiB
    // and more, past the bytes read first.
    seeds.Add("rgb-directory-last.tif", Picture(FIF_TIFF, 24, 6, 5, Palette::Grey, TIFF_NONE));
    seeds.Add("rgb-directory-past-one-mebibyte.tif", Picture(FIF_TIFF, 24, 592, 592, Palette::Grey, TIFF_NONE));
}

} // namespace

TANDREL_FUZZ_TARGET(image, Run, Seeds)
