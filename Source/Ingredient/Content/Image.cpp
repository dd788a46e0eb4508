#include "Common/TDGL.h"

#include "Ingredient/Content/Image.h"

#include "Common/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>

#include <FreeImage.h>

#include <cstring>
#include <vector>

namespace Tandrel {

namespace {

constexpr double kInchesPerMetre = 39.37;

struct PixelLayout {
    GLint components;
    GLenum format;
};

// Upload layout for a bit depth; components 0 for depths that get no data.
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

bool HasCurrentContext()
{
    return QOpenGLContext::currentContext() != nullptr;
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

    const QFileInfo info(path);
    if (!info.exists()) {
        g_Logger.Print("Invalid Image File Path");
        return false;
    }
    m_Path = info.absoluteFilePath();
    m_ModificationTime = info.lastModified();

    const QByteArray encodedPath = QFile::encodeName(m_Path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(encodedPath.constData(), 0);
    if (format == FIF_UNKNOWN) {
        g_Logger.Print("Unsupported Image File Type (%s)\n", encodedPath.constData());
        return false;
    }
    FIBITMAP* bitmap = FreeImage_Load(format, encodedPath.constData(), 0);
    if (!bitmap) {
        g_Logger.Print("Image Loading Error!!\n");
        return false;
    }
    m_Width = FreeImage_GetWidth(bitmap);
    m_Height = FreeImage_GetHeight(bitmap);
    m_BitsPerPixel = FreeImage_GetBPP(bitmap);
    m_ResolutionX = static_cast<uint32_t>(FreeImage_GetDotsPerMeterX(bitmap) / kInchesPerMetre);
    m_ResolutionY = static_cast<uint32_t>(FreeImage_GetDotsPerMeterY(bitmap) / kInchesPerMetre);
    m_Pixels = bitmap;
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
    const PixelLayout layout = LayoutForDepth(m_BitsPerPixel);
    if (layout.components > 0) {
        // The decoder pads rows to 4 bytes; GLU builds its smaller levels
        // unpadded but uploads them with the alignment in force, reading past
        // them unless that alignment is 1. So the rows go up unpadded.
        const std::size_t rowBytes = std::size_t(m_Width) * (m_BitsPerPixel / 8);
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
    const PixelLayout layout = LayoutForDepth(m_BitsPerPixel);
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
    const int bytesPerPixel = static_cast<int>(m_BitsPerPixel / 8);
    const int pitch = (width * bytesPerPixel + alignment - 1) / alignment * alignment;
    std::vector<BYTE> rows(static_cast<size_t>(pitch) * static_cast<size_t>(height));
    glGetTexImage(GL_TEXTURE_2D, 0, layout.format, GL_UNSIGNED_BYTE, rows.data());

    FIBITMAP* bitmap = FreeImage_ConvertFromRawBits(
        rows.data(), width, height, pitch, m_BitsPerPixel, 0xFF0000, 0x00FF00, 0x0000FF, FALSE);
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
