#include "Common/TDGL.h"

#include "Ingredient/Content/Texture.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <locale.h>

namespace Tandrel {

namespace {

constexpr unsigned kFirstBinaryVersion = 50;
constexpr float kPi = 3.1415927f;

ImageLibrary* g_ImageLibrary = nullptr;

} // namespace

Texture::Texture(const QString& imagePath, const QString& folder)
{
    AttachImage(imagePath, folder);
}

Texture::Texture(const QString& imagePath, const QString& folder, int kind, const QString& coordinateSetName)
{
    AttachImage(imagePath, folder);
    m_Kind = kind;
    m_CoordinateSetName = coordinateSetName;
}

Texture::Texture(FILE* file, const QString& folder, unsigned version, bool* wholeRecord)
{
    const bool whole = Read(file, folder, version);
    if (wholeRecord)
        *wholeRecord = whole;
}

Texture::Texture(const Texture& other)
    : Element()
    , m_Kind(other.m_Kind)
    , m_WrapS(other.m_WrapS)
    , m_WrapT(other.m_WrapT)
    , m_MinFilter(other.m_MinFilter)
    , m_MagFilter(other.m_MagFilter)
    , m_BorderColor(other.m_BorderColor)
    , m_Offset(other.m_Offset)
    , m_Scale(other.m_Scale)
    , m_Rotation(other.m_Rotation)
    , m_Image(other.m_Image)
{
    TD_CHECK(m_Image);
    if (m_Image)
        m_Image->AddReference();
}

Texture::~Texture()
{
    if (m_Image)
        m_Image->ReleaseReference();
}

void Texture::SetImageLibrary(ImageLibrary* library)
{
    g_ImageLibrary = library;
}

ImageLibrary* Texture::GetImageLibrary()
{
    return g_ImageLibrary;
}

bool Texture::AttachImage(const QString& path, const QString& folder)
{
    QString resolved = path;
    ResolveFilePathIn(resolved, folder);
    AttachImageFile(resolved);
    return m_Image != nullptr;
}

void Texture::AttachImageFile(const QString& path)
{
    if (m_Image) {
        m_Image->ReleaseReference();
        m_Image = nullptr;
    }
    if (!g_ImageLibrary || path.isEmpty())
        return;
    const int index = g_ImageLibrary->FindOrLoad(path);
    if (index < 0)
        return;
    m_Image = (*g_ImageLibrary)[static_cast<std::size_t>(index)];
    m_Image->AddReference();
}

bool Texture::HasLoadedImage() const
{
    return m_Image && m_Image->IsLoaded();
}

QString Texture::GetImagePath() const
{
    return m_Image ? m_Image->GetPath() : QString();
}

void Texture::SetPlacement(const vec2& offset, float rotation, const vec2& scale)
{
    m_Offset = offset;
    m_Rotation = rotation;
    m_Scale = scale;
}

mat3 Texture::GetTextureMatrix() const
{
    const float angle = m_Rotation * kPi / 180.0f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float su = m_Scale.x;
    const float sv = m_Scale.y;
    mat3 m = mat3::Identity();
    m(0, 0) = c * su;
    m(0, 1) = -s * sv;
    m(0, 2) = m_Offset.x - 0.5f * c * su + 0.5f * s * sv + 0.5f;
    m(1, 0) = s * su;
    m(1, 1) = c * sv;
    m(1, 2) = m_Offset.y - 0.5f * s * su - 0.5f * c * sv + 0.5f;
    return m;
}

void Texture::Bind()
{
    static_assert(kRepeat == GL_REPEAT && kLinearMipmapLinear == GL_LINEAR_MIPMAP_LINEAR && kLinear == GL_LINEAR);
    if (!m_Image || !m_Image->Upload()) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Image->GetTextureId()));
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, &m_BorderColor.x);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, m_WrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, m_WrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_MinFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m_MagFilter);
}

void Texture::BindToUnit(int unit, cwc::glShader* shader)
{
    const bool fixedPipelineShowsKind = m_Kind == TextureKindPattern || m_Kind == TextureKindDiffuse
        || m_Kind == TextureKindAmbient || m_Kind == TextureKindTransparent;
    if (!shader && !fixedPipelineShowsKind)
        return;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    Bind();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Texture::WriteBinary(FILE* file) const
{
    WriteString(file, m_Image ? m_Image->GetRecordPath() : QString());
    WriteInt32(file, m_Kind);
    WriteInt32(file, m_WrapS);
    WriteInt32(file, m_WrapT);
    WriteInt32(file, m_MinFilter);
    WriteInt32(file, m_MagFilter);
    for (int i = 0; i < 4; ++i)
        WriteFloat(file, m_BorderColor[i]);
    WriteFloat(file, m_Offset.x);
    WriteFloat(file, m_Offset.y);
    WriteFloat(file, m_Scale.x);
    WriteFloat(file, m_Scale.y);
    WriteFloat(file, m_Rotation);
}

bool Texture::Read(FILE* file, const QString& folder, unsigned version)
{
    QString storedPath;
    bool whole = false;
    if (version >= kFirstBinaryVersion) {
        whole = ReadString(file, storedPath) && ReadBinary(file);
    } else {
        ReadQuotedString(file, storedPath);
        whole = ReadText(file);
    }
    AttachImageFile(FindNamedFile(storedPath, {folder}));
    return whole;
}

bool Texture::ReadBinary(FILE* file)
{
    int32_t kind = 0;
    int32_t wrapS = 0;
    int32_t wrapT = 0;
    int32_t minFilter = 0;
    int32_t magFilter = 0;
    vec4 border;
    vec2 offset;
    vec2 scale;
    float rotation = 0;
    const bool whole = ReadInt32(file, kind) && ReadInt32(file, wrapS) && ReadInt32(file, wrapT)
        && ReadInt32(file, minFilter) && ReadInt32(file, magFilter) && ReadFloat(file, border.x)
        && ReadFloat(file, border.y) && ReadFloat(file, border.z) && ReadFloat(file, border.w)
        && ReadFloat(file, offset.x) && ReadFloat(file, offset.y) && ReadFloat(file, scale.x)
        && ReadFloat(file, scale.y) && ReadFloat(file, rotation);
    if (!whole)
        return false;
    m_Kind = kind;
    m_WrapS = wrapS;
    m_WrapT = wrapT;
    m_MinFilter = minFilter;
    m_MagFilter = magFilter;
    m_BorderColor = border;
    SetPlacement(offset, rotation, scale);
    return true;
}

bool Texture::ReadText(FILE* file)
{
    const CNumericLocaleScope cLocale;
    int kind = 0;
    int wrapS = 0;
    int wrapT = 0;
    int minFilter = 0;
    int magFilter = 0;
    vec4 border;
    vec2 offset;
    vec2 scale;
    float rotation = 0;
    const int fields = std::fscanf(file, "%d %d %d %d %d %f %f %f %f %f %f %f %f %f\n", &kind, &wrapS, &wrapT,
        &minFilter, &magFilter, &border.x, &border.y, &border.z, &border.w, &offset.x, &offset.y, &scale.x, &scale.y,
        &rotation);
    if (fields != 14)
        return false;
    m_Kind = kind;
    m_WrapS = wrapS;
    m_WrapT = wrapT;
    m_MinFilter = minFilter;
    m_MagFilter = magFilter;
    m_BorderColor = border;
    SetPlacement(offset, rotation, scale);
    return true;
}

void Texture::WriteMtl(FILE* file, bool addBumpMaps, const MtlMapNames* names) const
{
    const auto nameOf = [names](const QString& path) {
        if (names) {
            const auto found = names->find(path);
            if (found != names->end())
                return EncodeStoredText(found->second);
        }
        return EncodeStoredText(path);
    };
    const QByteArray path = nameOf(GetImagePath());
    const char* text = path.constData();
    const auto writeBump = [&] {
        const QString bump = GetBumpMapPath();
        if (addBumpMaps && !bump.isEmpty())
            std::fprintf(file, "bump %s\n", nameOf(bump).constData());
    };
    switch (m_Kind) {
    case TextureKindPattern:
        std::fprintf(file, "map_Ka %s\n", text);
        std::fprintf(file, "map_Kd %s\n", text);
        writeBump();
        break;
    case TextureKindDiffuse:
        std::fprintf(file, "map_Kd %s\n", text);
        writeBump();
        break;
    case TextureKindAmbient:
        std::fprintf(file, "map_Ka %s\n", text);
        break;
    case TextureKindSpecular:
        std::fprintf(file, "map_Ks %s\n", text);
        break;
    case TextureKindTransparent:
        std::fprintf(file, "map_d %s\n", text);
        break;
    default:
        break;
    }
}

QString Texture::GetBumpMapPath() const
{
    const QList<QByteArray> pieces = EncodeStoredText(GetImagePath()).split('.');
    if (pieces.size() < 2)
        return QString();
    const QString candidate = DecodeStoredText(pieces[0] + "_bump." + pieces[1]);
    return QFileInfo::exists(candidate) ? candidate : QString();
}

} // namespace Tandrel
