// One picture file decoded once and shared by every texture that shows it:
// the file's absolute path and modification time, the picture's size, depth
// and resolution, and the graphics texture built from it. Owned by the scene
// root's image library; the reference count counts the textures using it.
//
// Decoding needs no graphics context, so an image read while none is current
// (a file loaded headless) still counts as loaded and keeps its path; its
// pixels wait in memory until the first Upload with a current context.
// Whatever its depth and sample type, a picture is held in one of three
// texture layouts (8-bit grey, 24-bit colour, 32-bit colour with alpha), so
// that every view draws it in its own colours.
#pragma once

#include "Ingredient/Scene/Element.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

struct FIBITMAP;

namespace Tandrel {

class Image : public Element {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() override;

    // Decodes the picture file and converts its pixels to their texture
    // layout. On failure the image stays not loaded and the reason goes to
    // the log.
    bool Load(const QString& path);
    // Whether the file's content is a picture format the loader reads.
    static bool IsImageFile(const QString& path);
    // Decoded: the pixels are in memory or already on the graphics card.
    bool IsLoaded() const { return m_Loaded; }
    // Builds the graphics texture with its mipmaps when it does not exist
    // yet; needs a current context. True when the texture exists.
    bool Upload();
    // Graphics texture name; -1 until uploaded.
    int GetTextureId() const { return m_TextureId; }
    // Deletes the graphics texture and the decoded pixels; followed by Load
    // or by destruction.
    void Release();
    // Level 0 of the graphics texture as a PNG file at the path, whatever
    // its extension. False when there is no texture data to save.
    bool SaveTexture(const QString& path);

    const QString& GetPath() const { return m_Path; }
    const QDateTime& GetModificationTime() const { return m_ModificationTime; }
    // Points the image at another copy of its file: the path and that
    // file's current modification time.
    void SetFilePath(const QString& path);
    // What texture records name the image by: its path, or while a package
    // that stores its file under another name is written (SetRecordName),
    // that member name, so that the package opens with this picture.
    const QString& GetRecordPath() const { return m_RecordName.isEmpty() ? m_Path : m_RecordName; }
    // Empty returns the records to the path.
    void SetRecordName(const QString& name) { m_RecordName = name; }

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // The depth of the file's pixels as decoded (1 to 128).
    uint32_t GetBitsPerPixel() const { return m_BitsPerPixel; }
    // The texture carries the picture's alpha: a picture with an alpha
    // channel or a transparent colour.
    bool HasAlpha() const { return m_TextureBitsPerPixel == 32; }
    // Dots per inch.
    uint32_t GetResolutionX() const { return m_ResolutionX; }
    uint32_t GetResolutionY() const { return m_ResolutionY; }

private:
    void FreePixels();

    QString m_Path; // absolute
    QString m_RecordName; // bare; set only while a package is written
    QDateTime m_ModificationTime;
    uint32_t m_Width = 0; // as decoded, before any power-of-two rescaling
    uint32_t m_Height = 0;
    uint32_t m_BitsPerPixel = 0; // as decoded
    uint32_t m_TextureBitsPerPixel = 0; // 8 (grey), 24 or 32; 0 when not loaded
    uint32_t m_ResolutionX = 0;
    uint32_t m_ResolutionY = 0;
    int m_TextureId = -1;
    bool m_Loaded = false;
    // Rows in the texture layout, bottom row first, until uploaded.
    FIBITMAP* m_Pixels = nullptr;
};

} // namespace Tandrel
