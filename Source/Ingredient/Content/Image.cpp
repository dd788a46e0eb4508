#include "Common/TDGL.h"

#include "Ingredient/Content/Image.h"

#include "Common/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>

#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tandrel {

namespace {

constexpr double kInchesPerMetre = 39.37;

struct PixelLayout {
    GLint components;
    GLenum format;
};

// Upload layout of a texture depth; components 0 when there is no texture.
PixelLayout LayoutForDepth(uint32_t bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 32:
        return {4, GL_BGRA_EXT};
    case 24:
        return {3, GL_BGR_EXT};
    case 8:
        return {1, GL_LUMINANCE};
    default:
        return {0, 0};
    }
}

// One sample of 0 (black, transparent) to 1 (full) as a byte; values
// outside are clamped and not-a-number is 0.
template <class Sample> BYTE UnitSampleByte(Sample sample)
{
    if (!(sample > 0))
        return 0;
    if (sample >= 1)
        return 255;
    return static_cast<BYTE>(std::lround(sample * 255));
}

// Floating-point pixels of one (grey), three (RGB) or four (RGBA) samples
// as 8-bit grey, 24-bit or 32-bit rows.
template <class Sample> FIBITMAP* FromUnitSamples(FIBITMAP* source, unsigned channels)
{
    const unsigned width = FreeImage_GetWidth(source);
    const unsigned height = FreeImage_GetHeight(source);
    const int bits = channels == 1 ? 8 : static_cast<int>(8 * channels);
    FIBITMAP* target = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), bits);
    if (!target)
        return nullptr;
    constexpr unsigned kColourOrder[] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
    for (unsigned y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const Sample*>(FreeImage_GetScanLine(source, static_cast<int>(y)));
        BYTE* out = FreeImage_GetScanLine(target, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x) {
            if (channels == 1) {
                out[x] = UnitSampleByte(in[x]);
                continue;
            }
            for (unsigned c = 0; c < channels; ++c)
                out[channels * x + kColourOrder[c]] = UnitSampleByte(in[channels * x + c]);
        }
    }
    return target;
}

// The decoded picture in its texture layout: 24-bit and 32-bit colour and
// opaque 8-bit grey rows as they are (the bitmap itself); palettes, other
// bitmap depths and wider samples converted, to 32 bits where the picture
// has alpha or a transparent colour. 32-bit rows of a file that declares
// no alpha (opaque) go to 24 bits, their fourth bytes being padding.
// Floating-point samples run from 0 to 1; whole-number and complex samples
// are scaled over the picture's range to grey. Null when the conversion
// fails.
FIBITMAP* TexturePixels(FIBITMAP* decoded, bool opaque)
{
    switch (FreeImage_GetImageType(decoded)) {
    case FIT_BITMAP: {
        const unsigned bits = FreeImage_GetBPP(decoded);
        const bool transparent = FreeImage_IsTransparent(decoded);
        if (bits == 32 && opaque)
            return FreeImage_ConvertTo24Bits(decoded);
        if (bits == 24 || bits == 32
            || (bits == 8 && !transparent && FreeImage_GetColorType(decoded) == FIC_MINISBLACK))
            return decoded;
        return transparent ? FreeImage_ConvertTo32Bits(decoded) : FreeImage_ConvertTo24Bits(decoded);
    }
    case FIT_UINT16:
        return FreeImage_ConvertTo8Bits(decoded);
    case FIT_RGB16:
        return FreeImage_ConvertTo24Bits(decoded);
    case FIT_RGBA16:
        return FreeImage_ConvertTo32Bits(decoded);
    case FIT_FLOAT:
        return FromUnitSamples<float>(decoded, 1);
    case FIT_DOUBLE:
        return FromUnitSamples<double>(decoded, 1);
    case FIT_RGBF:
        return FromUnitSamples<float>(decoded, 3);
    case FIT_RGBAF:
        return FromUnitSamples<float>(decoded, 4);
    default:
        return FreeImage_ConvertToStandardType(decoded, TRUE);
    }
}

bool HasCurrentContext()
{
    return QOpenGLContext::currentContext() != nullptr;
}

// A picture's declared size is checked before the decoder sees the file: a
// side of 8192 pixels at most, and no more pixels than the file's bytes can
// describe, so that a damaged or hostile header cannot ask for gigabytes.
constexpr std::uint64_t kMaxPictureSide = 8192;
// Pixels one byte of the file may stand for: deflate packs at most 1032
// bytes into one and a 1-bit picture has 8 pixels a byte; a plain JPEG
// needs at least one byte for an 8 x 8 block, taken with a margin.
constexpr std::uint64_t kMaxPngPixelsPerByte = 1032 * 8;
constexpr std::uint64_t kMaxJpegPixelsPerByte = 1024;
constexpr std::uint64_t kMaxTiffPixelsPerByte = 1032 * 8;
// Uncompressed BMP and TARGA store every pixel; their run-length forms
// pack at most 255 pixels into two bytes.
constexpr std::uint64_t kMaxRunLengthPixelsPerByte = 128;

struct PictureHeader {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t pixelsPerByte = 0;
    // The header declares no alpha, whatever the depth of its pixels.
    bool opaque = false;
};

std::uint32_t BigEndian(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(b[at + i]);
    return value;
}

std::uint32_t LittleEndian(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(b[at + i]);
    return value;
}

// The IHDR chunk follows the 8-byte signature.
bool ReadPngHeader(const QByteArray& b, PictureHeader& h)
{
    if (b.size() < 24 || b.mid(12, 4) != "IHDR")
        return false;
    h = {BigEndian(b, 16, 4), BigEndian(b, 20, 4), kMaxPngPixelsPerByte};
    return true;
}

// The first start-of-frame marker names the size.
bool ReadJpegHeader(const QByteArray& b, PictureHeader& h)
{
    qsizetype at = 2;
    while (at + 9 <= b.size()) {
        if (static_cast<std::uint8_t>(b[at]) != 0xFF)
            return false;
        const std::uint8_t marker = static_cast<std::uint8_t>(b[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            h = {BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2), kMaxJpegPixelsPerByte};
            return true;
        }
        at += 2 + BigEndian(b, at + 2, 2);
    }
    return false;
}

// The BMP compressions and header sizes that bear on its size and alpha.
constexpr std::uint32_t kBmpRunLength8 = 1;
constexpr std::uint32_t kBmpRunLength4 = 2;
constexpr std::uint32_t kBmpAlphaBitFields = 6;
constexpr std::uint32_t kBmpCoreHeaderSize = 12;
// The version 3 header is the first to end with an alpha mask.
constexpr std::uint32_t kBmpV3HeaderSize = 56;
constexpr qsizetype kBmpAlphaMaskAt = 14 + 52;

// A BMP's pixels have alpha only where the header gives them an alpha mask
// (a version 3 header or later, or the four masks of BI_ALPHABITFIELDS
// after the 40-byte one); otherwise the fourth byte of a 32-bit pixel is
// padding, which most programs write as 0.
bool BmpDeclaresAlpha(const QByteArray& b, std::uint32_t infoSize, std::uint32_t compression)
{
    const bool hasAlphaMask = infoSize >= kBmpV3HeaderSize || compression == kBmpAlphaBitFields;
    return hasAlphaMask && b.size() >= kBmpAlphaMaskAt + 4 && LittleEndian(b, kBmpAlphaMaskAt, 4) != 0;
}

bool ReadBmpHeader(const QByteArray& b, PictureHeader& h)
{
    if (b.size() < 26)
        return false;
    const std::uint32_t infoSize = LittleEndian(b, 14, 4);
    if (infoSize == kBmpCoreHeaderSize) {
        h = {LittleEndian(b, 18, 2), LittleEndian(b, 20, 2), 8, true};
        return true;
    }
    if (b.size() < 34)
        return false;
    // Signed: a negative height stores the rows top down.
    const auto width = static_cast<std::int64_t>(static_cast<std::int32_t>(LittleEndian(b, 18, 4)));
    const auto height = static_cast<std::int64_t>(static_cast<std::int32_t>(LittleEndian(b, 22, 4)));
    const std::uint32_t compression = LittleEndian(b, 30, 4);
    // Uncompressed rows hold at least one bit a pixel.
    const bool runLength = compression == kBmpRunLength8 || compression == kBmpRunLength4;
    const std::uint64_t perByte = runLength ? kMaxRunLengthPixelsPerByte : 8;
    h = {static_cast<std::uint64_t>(std::abs(width)), static_cast<std::uint64_t>(std::abs(height)), perByte,
        !BmpDeclaresAlpha(b, infoSize, compression)};
    return true;
}

bool ReadTargaHeader(const QByteArray& b, PictureHeader& h)
{
    if (b.size() < 18)
        return false;
    const std::uint8_t type = static_cast<std::uint8_t>(b[2]);
    h = {LittleEndian(b, 12, 2), LittleEndian(b, 14, 2), type >= 9 ? kMaxRunLengthPixelsPerByte : 1};
    return true;
}

// count bytes of the file from at: out of the bytes already read when they
// hold them, else read there; fewer when the file ends first.
QByteArray FileBytes(QFile& file, const QByteArray& head, qint64 at, qint64 count)
{
    if (at + count <= head.size())
        return head.mid(at, count);
    return file.seek(at) ? file.read(count) : QByteArray();
}

// The first directory's ImageWidth (256) and ImageLength (257) entries,
// read wherever the directory lies: libtiff writes it after the pixels, so
// a large picture's directory lies past the bytes read first. Its entry
// count is 16 bits, so the directory read is at most 768 KiB.
bool ReadTiffHeader(QFile& file, const QByteArray& head, PictureHeader& h)
{
    if (head.size() < 8)
        return false;
    const bool little = head[0] == 'I';
    const auto read = [little](const QByteArray& b, qsizetype at, int bytes) {
        return little ? LittleEndian(b, at, bytes) : BigEndian(b, at, bytes);
    };
    const qint64 directory = read(head, 4, 4);
    const QByteArray count = FileBytes(file, head, directory, 2);
    if (count.size() < 2)
        return false;
    constexpr qint64 kEntryBytes = 12;
    const qint64 entries = read(count, 0, 2);
    const QByteArray table = FileBytes(file, head, directory + 2, kEntryBytes * entries);
    if (table.size() < kEntryBytes * entries)
        return false;
    h.pixelsPerByte = kMaxTiffPixelsPerByte;
    for (qint64 entry = 0; entry < table.size(); entry += kEntryBytes) {
        const std::uint32_t tag = read(table, entry, 2);
        const std::uint32_t type = read(table, entry + 2, 2);
        const std::uint32_t value = type == 3 ? read(table, entry + 8, 2) : read(table, entry + 8, 4);
        if (tag == 256)
            h.width = value;
        else if (tag == 257)
            h.height = value;
    }
    return h.width > 0 && h.height > 0;
}

// The decoders this program hands pictures to (PNG, JPEG, BMP, TARGA and
// TIFF); every other kind is refused as unsupported.
bool ReadPictureHeader(FREE_IMAGE_FORMAT format, QFile& file, const QByteArray& b, PictureHeader& h)
{
    switch (format) {
    case FIF_PNG:
        return ReadPngHeader(b, h);
    case FIF_JPEG:
        return ReadJpegHeader(b, h);
    case FIF_BMP:
        return ReadBmpHeader(b, h);
    case FIF_TARGA:
        return ReadTargaHeader(b, h);
    case FIF_TIFF:
        return ReadTiffHeader(file, b, h);
    default:
        return false;
    }
}

// Enough of the file to hold every header above but a TIFF's directory (a
// JPEG's frame marker may follow large metadata blocks).
constexpr qint64 kHeaderBytes = 1 << 20;

// The kind of picture by its first bytes; TARGA has no signature and is
// asked of its decoder. Asking FreeImage for the type of any file would try
// every decoder it has, the camera-raw one included, which is slow and not
// needed: every other kind is refused anyway.
FREE_IMAGE_FORMAT PictureFormat(const QByteArray& b, const QByteArray& encodedPath)
{
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return FIF_PNG;
    if (b.startsWith("\xff\xd8\xff"))
        return FIF_JPEG;
    if (b.startsWith("BM"))
        return FIF_BMP;
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4)))
        return FIF_TIFF;
    if (FreeImage_Validate(FIF_TARGA, encodedPath.constData()))
        return FIF_TARGA;
    return FIF_UNKNOWN;
}

// The picture's kind when it is one this program decodes and its header
// (h) asks for a size the file can describe; FIF_UNKNOWN otherwise.
FREE_IMAGE_FORMAT CheckedPictureFormat(const QString& path, const QByteArray& encodedPath, PictureHeader& h)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FIF_UNKNOWN;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(file.size());
    const QByteArray header = file.read(kHeaderBytes);
    const FREE_IMAGE_FORMAT format = PictureFormat(header, encodedPath);
    if (format == FIF_UNKNOWN || !ReadPictureHeader(format, file, header, h))
        return FIF_UNKNOWN;
    const bool fits = h.width > 0 && h.height > 0 && h.width <= kMaxPictureSide && h.height <= kMaxPictureSide
        && h.width * h.height <= fileSize * h.pixelsPerByte;
    return fits ? format : FIF_UNKNOWN;
}

} // namespace

Image::~Image()
{
    Release();
}

bool Image::Load(const QString& path)
{
    // A texture of an earlier load is not left behind on the card.
    Release();
    m_Width = 0;
    m_Height = 0;
    m_BitsPerPixel = 0;
    m_TextureBitsPerPixel = 0;

    const QFileInfo info(path);
    if (!info.exists()) {
        g_Logger.Print("Invalid Image File Path");
        return false;
    }
    m_Path = info.absoluteFilePath();
    m_ModificationTime = info.lastModified();

    const QByteArray encodedPath = QFile::encodeName(m_Path);
    PictureHeader header;
    const FREE_IMAGE_FORMAT format = CheckedPictureFormat(m_Path, encodedPath, header);
    if (format == FIF_UNKNOWN) {
        g_Logger.Print("Unsupported Image File Type (%s)\n", encodedPath.constData());
        return false;
    }
    FIBITMAP* bitmap = FreeImage_Load(format, encodedPath.constData(), 0);
    FIBITMAP* pixels = bitmap ? TexturePixels(bitmap, header.opaque) : nullptr;
    if (!pixels) {
        if (bitmap)
            FreeImage_Unload(bitmap);
        g_Logger.Print("Image Loading Error!!\n");
        return false;
    }
    m_Width = FreeImage_GetWidth(bitmap);
    m_Height = FreeImage_GetHeight(bitmap);
    m_BitsPerPixel = FreeImage_GetBPP(bitmap);
    m_ResolutionX = static_cast<uint32_t>(FreeImage_GetDotsPerMeterX(bitmap) / kInchesPerMetre);
    m_ResolutionY = static_cast<uint32_t>(FreeImage_GetDotsPerMeterY(bitmap) / kInchesPerMetre);
    if (pixels != bitmap)
        FreeImage_Unload(bitmap);
    m_TextureBitsPerPixel = FreeImage_GetBPP(pixels);
    m_Pixels = pixels;
    m_Loaded = true;
    return true;
}

bool Image::IsImageFile(const QString& path)
{
    return FreeImage_GetFileType(QFile::encodeName(path).constData(), 0) != FIF_UNKNOWN;
}

bool Image::Upload()
{
    if (m_TextureId >= 0)
        return true;
    if (!m_Loaded || !m_Pixels || !HasCurrentContext())
        return false;

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const PixelLayout layout = LayoutForDepth(m_TextureBitsPerPixel);
    if (layout.components > 0) {
        // The decoder pads rows to 4 bytes; GLU builds its smaller levels
        // unpadded but uploads them with the alignment in force, reading past
        // them unless that alignment is 1. So the rows go up unpadded.
        const std::size_t rowBytes = std::size_t(m_Width) * (m_TextureBitsPerPixel / 8);
        std::vector<BYTE> rows(rowBytes * m_Height);
        for (uint32_t y = 0; y < m_Height; ++y)
            std::memcpy(&rows[y * rowBytes], FreeImage_GetScanLine(m_Pixels, static_cast<int>(y)), rowBytes);
        GLint previousAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gluBuild2DMipmaps(GL_TEXTURE_2D, layout.components, static_cast<GLint>(m_Width), static_cast<GLint>(m_Height),
            layout.format, GL_UNSIGNED_BYTE, rows.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    }
    m_TextureId = static_cast<int>(name);
    FreePixels();
    return true;
}

void Image::Release()
{
    // Without a current context there is nothing this thread may delete; the
    // texture goes with its context.
    if (m_TextureId >= 0 && HasCurrentContext()) {
        const GLuint name = static_cast<GLuint>(m_TextureId);
        glBindTexture(GL_TEXTURE_2D, name);
        glDeleteTextures(1, &name);
        glFinish();
    }
    m_TextureId = -1;
    m_Loaded = false;
    FreePixels();
}

bool Image::SaveTexture(const QString& path)
{
    const PixelLayout layout = LayoutForDepth(m_TextureBitsPerPixel);
    if (layout.components == 0 || !Upload())
        return false;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_TextureId));
    // Level 0 may be larger than the picture (power-of-two rescaling).
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    if (width <= 0 || height <= 0 || alignment <= 0)
        return false;
    const int bytesPerPixel = static_cast<int>(m_TextureBitsPerPixel / 8);
    const int pitch = (width * bytesPerPixel + alignment - 1) / alignment * alignment;
    std::vector<BYTE> rows(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    glGetTexImage(GL_TEXTURE_2D, 0, layout.format, GL_UNSIGNED_BYTE, rows.data());

    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(
        rows.data(), width, height, pitch, m_TextureBitsPerPixel, 0xFF0000, 0x00FF00, 0x0000FF, FALSE);
    if (!bitmap)
        return false;
    const bool saved = FreeImage_Save(FIF_PNG, bitmap, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(bitmap);
    return saved;
}

void Image::SetFilePath(const QString& path)
{
    const QFileInfo info(path);
    m_Path = info.absoluteFilePath();
    m_ModificationTime = info.lastModified();
}

void Image::FreePixels()
{
    if (m_Pixels)
        FreeImage_Unload(m_Pixels);
    m_Pixels = nullptr;
}

} // namespace Tandrel
