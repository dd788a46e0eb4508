// One texture map of a material: its role (kind), the sampling state used
// when it is bound, the placement of the picture in texture space and a
// counted reference to the shared image that holds the pixels. The scene
// root's texture list owns every texture; materials count themselves in its
// reference count.
#pragma once

#include "Ingredient/Scene/Element.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <map>

namespace cwc {
class glShader;
}

namespace Tandrel {

class Image;
class ImageLibrary;

// The names an MTL file gives its pictures, by the picture's own path; a
// path not listed is written as it is.
using MtlMapNames = std::map<QString, QString>;

// Roles of a texture; kinds 4 and 5 have none and are only stored.
enum TextureKind {
    TextureKindPattern = 0, // the fabric picture placed on a pattern or 2D shape
    TextureKindDiffuse = 1,
    TextureKindAmbient = 2,
    TextureKindSpecular = 3,
    TextureKindTransparent = 6, // opacity map
    TextureKindEmission = 8, // made by the scene importer, never drawn
};

class Texture : public Element {
public:
    // The constructors resolve the path against the folder and find or load
    // the image; a texture whose image did not load has none
    // (HasLoadedImage), and its owner deletes it.
    Texture(const QString& imagePath, const QString& folder);
    // As the scene importer makes them.
    Texture(const QString& imagePath, const QString& folder, int kind, const QString& coordinateSetName);
    // Reads a record (Read); wholeRecord, when given, tells whether the
    // record was complete.
    Texture(FILE* file, const QString& folder, unsigned version, bool* wholeRecord = nullptr);
    // A new element sharing the source's image, with its kind, sampling and
    // placement; the source must have an image.
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    // The image library every texture loads its pictures through; the scene
    // root installs its own at start-up. Without one no image is found.
    static void SetImageLibrary(ImageLibrary* library);
    static ImageLibrary* GetImageLibrary();

    // Resolves the path against the folder (a missing file is looked for
    // there) and takes a reference on its image; false, without an image,
    // when the file cannot be found or loaded.
    bool AttachImage(const QString& path, const QString& folder);
    Image* GetImage() const { return m_Image; }
    // An image whose picture was decoded, whether or not it is on the
    // graphics card yet.
    bool HasLoadedImage() const;
    // The image's absolute path; empty without an image.
    QString GetImagePath() const;

    int GetKind() const { return m_Kind; }
    void SetKind(int kind) { m_Kind = kind; }
    int GetWrapS() const { return m_WrapS; }
    int GetWrapT() const { return m_WrapT; }
    int GetMinFilter() const { return m_MinFilter; }
    int GetMagFilter() const { return m_MagFilter; }
    const vec4& GetBorderColor() const { return m_BorderColor; }
    // Sampling state as the scene importer reads it (graphics enums).
    void SetWrapS(int mode) { m_WrapS = mode; }
    void SetWrapT(int mode) { m_WrapT = mode; }
    void SetMinFilter(int filter) { m_MinFilter = filter; }
    void SetMagFilter(int filter) { m_MagFilter = filter; }
    void SetBorderColor(const vec4& rgba) { m_BorderColor = rgba; }
    const QString& GetCoordinateSetName() const { return m_CoordinateSetName; }

    // Placement in texture space: offset, rotation in degrees about the
    // centre (0.5, 0.5), scale.
    void SetPlacement(const vec2& offset, float rotation, const vec2& scale);
    const vec2& GetOffset() const { return m_Offset; }
    void SetOffset(const vec2& offset) { m_Offset = offset; }
    const vec2& GetScale() const { return m_Scale; }
    void SetScale(const vec2& scale) { m_Scale = scale; }
    float GetRotation() const { return m_Rotation; }
    void SetRotation(float degrees) { m_Rotation = degrees; }
    // Maps (u, v, 1) to offset + centre + R(rotation) diag(scale) ((u, v) - centre).
    mat3 GetTextureMatrix() const;

    // Binds the image's texture (uploading it on first use) with this
    // texture's sampling state to the active unit; without an image 2D
    // texturing is switched off instead.
    void Bind();
    // Selects the unit, binds and modulates. Without a shader only the kinds
    // the fixed pipeline can show (0, 1, 2, 6) are bound; for the others
    // nothing at all is done.
    void BindToUnit(int unit, cwc::glShader* shader);

    // The image is named by its record path (Image::GetRecordPath).
    void WriteBinary(FILE* file) const;
    // The binary record from version 50, the text record before it. The
    // stored image name is looked up in the folder only (see Read in the
    // source). False when the record was cut short or damaged.
    bool Read(FILE* file, const QString& folder, unsigned version);
    // The map lines of the MTL entry for this texture's kind, with the
    // pictures named as names says when given.
    void WriteMtl(FILE* file, bool addBumpMaps, const MtlMapNames* names = nullptr) const;
    // The bump map beside the picture ("name_bump.ext" of "name.ext") when
    // that file exists, else empty. The path is split at its dots as a
    // whole, so a dot in a folder name picks a candidate that is usually
    // missing; a path without a dot has no bump map.
    QString GetBumpMapPath() const;

private:
    void AttachImageFile(const QString& path);
    bool ReadBinary(FILE* file);
    bool ReadText(FILE* file);

    // The graphics library's values, as stored in the records.
    static constexpr int kRepeat = 10497; // GL_REPEAT
    static constexpr int kLinearMipmapLinear = 9987; // GL_LINEAR_MIPMAP_LINEAR
    static constexpr int kLinear = 9729; // GL_LINEAR

    int m_Kind = TextureKindPattern;
    int m_WrapS = kRepeat;
    int m_WrapT = kRepeat;
    int m_MinFilter = kLinearMipmapLinear;
    int m_MagFilter = kLinear;
    vec4 m_BorderColor {0, 0, 0, 0};
    vec2 m_Offset {0, 0};
    vec2 m_Scale {1, 1};
    float m_Rotation = 0; // degrees
    QString m_CoordinateSetName; // from the scene importer; neither copied nor stored
    Image* m_Image = nullptr; // counted
};

} // namespace Tandrel
