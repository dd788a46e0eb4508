/*
 * Keeps a surface's colours, shininess, blending and texture list, and carries them between stored
 * files, OpenGL and MTL text. The constructors here, copying aside, start from SetDefaults, so
 * fields that a record does not supply hold defaults. Read chooses the binary or the text header
 * by version, and the texture count found there drives ReadTextures. The list holds a reference
 * for each of its entries: replacing or removing a texture passes that reference to a library hook
 * when one is set, while clearing and destruction release it directly. Apply sends the current
 * values to OpenGL and has to run before the geometry is drawn.
 */
#include "Common/TDGL.h"

#include "Ingredient/Content/Material.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/StringIO.h"
#include "GuiBase/TextureModes.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Texture.h"

#include <algorithm>
#include <cstdio>
#include <locale.h>
#include <set>

namespace Tandrel {

namespace {

constexpr float kDefaultBase = 209.0f / 255.0f;
constexpr float kDefaultAmbientIntensity = 216.0f / 255.0f;
constexpr float kDefaultDiffuseIntensity = 233.0f / 255.0f;
constexpr float kDefaultShininess = 5.0f;
// The exponent is kept off zero at the low end; 128 is the largest value OpenGL accepts for
// GL_SHININESS.
constexpr float kMinShininess = 1.0f;
constexpr float kMaxShininess = 128.0f;

// Read takes records from this version on as binary and older ones as text.
constexpr unsigned kFirstBinaryVersion = 50;
// Base colour, intensities and a reserved float from this version on.
constexpr unsigned kFirstVersionWithBaseColor = 74;
// Text records up to these versions are upgraded as they are read.
constexpr unsigned kLastVersionWithAlphaInBlendColor = 42;
constexpr unsigned kLastVersionWithDarkDefaultDiffuse = 45;

// Smallest stored texture: an empty path (4 bytes) and 56 bytes of fields.
constexpr int64_t kMinBinaryTextureBytes = 60;
// Smallest text texture: two quotes and 14 one-digit numbers apart.
constexpr int64_t kMinTextTextureBytes = 29;

// Limits the mode list that ApplyTextures hands to the shader.
constexpr int kMaxShaderTextures = 8;
// Digit 0 of the shaders' mode code: a unit without a mode of its own.
constexpr int kNoShaderMode = 9;

// Both hooks are shared by all materials and stay null until SetTextureHooks is called; the two
// helpers below handle the null case.
Material::TextureHook g_AddToLibrary = nullptr;
Material::TextureHook g_ReleaseFromLibrary = nullptr;

int ShaderModeOfKind(int kind)
{
    switch (kind) {
    case TextureKindPattern:
        return 0;
    case TextureKindAmbient:
        return 1;
    case TextureKindDiffuse:
        return 2;
    case TextureKindSpecular:
        return 3;
    case TextureKindTransparent:
        return 4;
    default:
        return kNoShaderMode;
    }
}

// Compares exactly, without a tolerance, so colours that differ by a rounding step count as
// different.
bool SameColor(const vec4& a, const vec4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Keeps the fourth component. For the front diffuse colour that component is the material's alpha,
// which a plain colour change must not disturb.
vec4 WithRgb(const vec4& color, float r, float g, float b)
{
    return {r, g, b, color.w};
}

float ClampUnit(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// Zero and negative values become 1, values above 128 become 128, and the rest pass unchanged,
// including fractions such as 0.3.
float ClampExponent(float x)
{
    if (x <= 0.0f)
        return kMinShininess;
    return std::min(x, kMaxShininess);
}

// GL_FRONT_AND_BACK passes this test and the next one, which is how the setters for a face write
// both sides with two plain checks.
bool IsFrontFace(int face)
{
    return face == GL_FRONT || face == GL_FRONT_AND_BACK;
}

bool IsBackFace(int face)
{
    return face == GL_BACK || face == GL_FRONT_AND_BACK;
}

// Treats the modes as one unbroken range between these two names, so a new mode must lie between
// them to be accepted from a file.
bool IsKnownTransparencyMode(int mode)
{
    return mode >= TransparencyAlphaOpacity && mode <= TransparencyColorOpacity;
}

// Stops at the first value that fails and leaves the later components as they were. The order must
// match WriteColor.
bool ReadColor(FILE* file, vec4& color)
{
    return ReadFloat(file, color.x) && ReadFloat(file, color.y) && ReadFloat(file, color.z) && ReadFloat(file, color.w);
}

void WriteColor(FILE* file, const vec4& color)
{
    WriteFloat(file, color.x);
    WriteFloat(file, color.y);
    WriteFloat(file, color.z);
    WriteFloat(file, color.w);
}

bool ScanFloats(FILE* file, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (std::fscanf(file, "%f", &values[i]) != 1)
            return false;
    }
    return true;
}

void ReportUnknownTransparencyMode(int mode)
{
    ShowMessage(
        QStringLiteral("A material in the file has the unknown transparency mode %1; the file is damaged.").arg(mode));
}

void AddToLibrary(Texture* texture)
{
    if (g_AddToLibrary)
        g_AddToLibrary(texture);
}

// The caller gives up the reference its list held: the hook receives the texture with it, and
// without a hook it is released here.
void ReleaseFromLibrary(Texture* texture)
{
    if (g_ReleaseFromLibrary)
        g_ReleaseFromLibrary(texture);
    else
        texture->ReleaseReference();
}

} // namespace

Material::Material()
{
    SetDefaults();
}

Material::Material(Texture* texture)
{
    SetDefaults();
    AddTexture(texture);
}

// The object exists even when the record was cut short, so a caller that needs to know must pass
// wholeRecord; null is accepted.
Material::Material(FILE* file, const QString& folder, unsigned version, bool* wholeRecord)
{
    SetDefaults();
    const bool whole = Read(file, folder, version);
    if (wholeRecord)
        *wholeRecord = whole;
}

// Shares the source's textures instead of duplicating them, unlike assignment. The export
// representative is copied as it stands, so the copy of a material that represents itself points
// to the source.
Material::Material(const Material& other)
    : Element(other)
    , m_DisplayMode(other.m_DisplayMode)
    , m_BaseColor(other.m_BaseColor)
    , m_FrontAmbient(other.m_FrontAmbient)
    , m_BackAmbient(other.m_BackAmbient)
    , m_AmbientIntensity(other.m_AmbientIntensity)
    , m_FrontDiffuse(other.m_FrontDiffuse)
    , m_BackDiffuse(other.m_BackDiffuse)
    , m_DiffuseIntensity(other.m_DiffuseIntensity)
    , m_FrontSpecular(other.m_FrontSpecular)
    , m_BackSpecular(other.m_BackSpecular)
    , m_FrontEmission(other.m_FrontEmission)
    , m_BackEmission(other.m_BackEmission)
    , m_FrontShininess(other.m_FrontShininess)
    , m_BackShininess(other.m_BackShininess)
    , m_BlendSource(other.m_BlendSource)
    , m_BlendDestination(other.m_BlendDestination)
    , m_TransparencyColor(other.m_TransparencyColor)
    , m_TransparencyMode(other.m_TransparencyMode)
    , m_ExportRepresentative(other.m_ExportRepresentative)
    , m_AlphaSet(other.m_AlphaSet)
    , m_Textures(other.m_Textures)
{
    // The copied pointers need references of their own, because each material releases its whole
    // list when it is destroyed.
    for (Texture* texture : m_Textures)
        texture->AddReference();
}

// Gives this material its own duplicates of the textures, so a later change to one of them leaves
// the source alone. The display mode, the export representative and the alpha flag keep their
// present values.
Material& Material::operator=(const Material& other)
{
    // Without this check, releasing the textures below would empty the very list that is about to
    // be copied.
    if (this == &other)
        return *this;
    // Only the name of the element: the id and the reference count belong to
    // this object and its holders.
    SetName(other.GetName());
    m_BaseColor = other.m_BaseColor;
    m_FrontAmbient = other.m_FrontAmbient;
    m_BackAmbient = other.m_BackAmbient;
    m_AmbientIntensity = other.m_AmbientIntensity;
    m_FrontDiffuse = other.m_FrontDiffuse;
    m_BackDiffuse = other.m_BackDiffuse;
    m_DiffuseIntensity = other.m_DiffuseIntensity;
    m_FrontSpecular = other.m_FrontSpecular;
    m_BackSpecular = other.m_BackSpecular;
    m_FrontEmission = other.m_FrontEmission;
    m_BackEmission = other.m_BackEmission;
    m_FrontShininess = other.m_FrontShininess;
    m_BackShininess = other.m_BackShininess;
    m_BlendSource = other.m_BlendSource;
    m_BlendDestination = other.m_BlendDestination;
    m_TransparencyColor = other.m_TransparencyColor;
    m_TransparencyMode = other.m_TransparencyMode;

    ReleaseTextureReferences();
    for (Texture* source : other.m_Textures) {
        Texture* copy = new Texture(*source);
        // A duplicate without a picture is dropped before anything refers to it, so the new list
        // can be shorter than the source's.
        if (!copy->HasLoadedImage()) {
            delete copy;
            continue;
        }
        AddToLibrary(copy);
        copy->AddReference();
        m_Textures.push_back(copy);
    }
    return *this;
}

Material::~Material()
{
    ReleaseTextureReferences();
}

// The hooks apply to every material from then on; passing null returns to plain reference
// counting.
void Material::SetTextureHooks(TextureHook addToLibrary, TextureHook releaseFromLibrary)
{
    g_AddToLibrary = addToLibrary;
    g_ReleaseFromLibrary = releaseFromLibrary;
}

// Resets the values and the name but leaves the texture list alone.
void Material::SetDefaults()
{
    m_DisplayMode = MaterialDisplayNormal;
    m_BaseColor = {kDefaultBase, kDefaultBase, kDefaultBase};
    m_AmbientIntensity = kDefaultAmbientIntensity;
    m_DiffuseIntensity = kDefaultDiffuseIntensity;
    // The colours follow from base and intensity: 0.820 * 0.847 gives an ambient of about 0.694,
    // and 0.820 * 0.914 a diffuse of about 0.749.
    const float ambient = kDefaultBase * kDefaultAmbientIntensity;
    const float diffuse = kDefaultBase * kDefaultDiffuseIntensity;
    m_FrontAmbient = {ambient, ambient, ambient, 1.0f};
    m_BackAmbient = m_FrontAmbient;
    m_FrontDiffuse = {diffuse, diffuse, diffuse, 1.0f};
    m_BackDiffuse = m_FrontDiffuse;
    m_FrontSpecular = {0, 0, 0, 1};
    m_BackSpecular = m_FrontSpecular;
    m_FrontEmission = {0, 0, 0, 1};
    m_BackEmission = m_FrontEmission;
    m_FrontShininess = kDefaultShininess;
    m_BackShininess = kDefaultShininess;
    m_BlendSource = GL_SRC_ALPHA;
    m_BlendDestination = GL_ONE_MINUS_SRC_ALPHA;
    m_TransparencyColor = {0, 0, 0, 1};
    m_TransparencyMode = TransparencyAlphaOpacity;
    // A material stands for itself in exports until another one is set.
    m_ExportRepresentative = this;
    m_AlphaSet = false;
    SetName(QStringLiteral("Material%1").arg(GetId()));
}

// Derives the front ambient and diffuse colours as base times intensity: a base of 0.5 with an
// intensity of 0.8 gives 0.4. The back colours and both alphas stay as they are.
void Material::SetBaseColor(const vec3& rgb)
{
    m_BaseColor = rgb;
    // Values read from a file were not clamped on reading, so this is done before they are used as
    // factors.
    m_AmbientIntensity = ClampUnit(m_AmbientIntensity);
    m_DiffuseIntensity = ClampUnit(m_DiffuseIntensity);
    m_FrontAmbient
        = WithRgb(m_FrontAmbient, rgb.x * m_AmbientIntensity, rgb.y * m_AmbientIntensity, rgb.z * m_AmbientIntensity);
    m_FrontDiffuse
        = WithRgb(m_FrontDiffuse, rgb.x * m_DiffuseIntensity, rgb.y * m_DiffuseIntensity, rgb.z * m_DiffuseIntensity);
}

// Derives the front ambient colour again from the stored base colour, which replaces a colour set
// through SetAmbient.
void Material::SetAmbientIntensity(float intensity)
{
    m_AmbientIntensity = ClampUnit(intensity);
    m_FrontAmbient = WithRgb(m_FrontAmbient, m_BaseColor.x * m_AmbientIntensity, m_BaseColor.y * m_AmbientIntensity,
        m_BaseColor.z * m_AmbientIntensity);
}

void Material::SetDiffuseIntensity(float intensity)
{
    m_DiffuseIntensity = ClampUnit(intensity);
    m_FrontDiffuse = WithRgb(m_FrontDiffuse, m_BaseColor.x * m_DiffuseIntensity, m_BaseColor.y * m_DiffuseIntensity,
        m_BaseColor.z * m_DiffuseIntensity);
}

// Sets the colour directly and does not touch the base colour or the intensity, so a later
// SetBaseColor or SetAmbientIntensity overwrites the front side.
void Material::SetAmbient(const vec4& rgba)
{
    m_FrontAmbient = rgba;
    m_BackAmbient = rgba;
}

// The alpha in rgba is ignored here, since the front diffuse alpha is the material's opacity;
// SetAlpha and SetTransparency change it.
void Material::SetDiffuse(const vec4& rgba)
{
    m_FrontDiffuse = WithRgb(m_FrontDiffuse, rgba.x, rgba.y, rgba.z);
    m_BackDiffuse = WithRgb(m_BackDiffuse, rgba.x, rgba.y, rgba.z);
}

void Material::SetSpecular(const vec4& rgba)
{
    m_FrontSpecular = rgba;
    m_BackSpecular = rgba;
}

void Material::SetEmission(const vec4& rgba)
{
    m_FrontEmission = rgba;
    m_BackEmission = rgba;
}

void Material::SetShininess(float exponent)
{
    m_FrontShininess = ClampExponent(exponent);
    m_BackShininess = m_FrontShininess;
}

void Material::SetAmbientForFace(int face, const vec4& rgba)
{
    if (IsFrontFace(face))
        m_FrontAmbient = rgba;
    if (IsBackFace(face))
        m_BackAmbient = rgba;
}

void Material::SetDiffuseForFace(int face, const vec4& rgba)
{
    if (IsFrontFace(face))
        m_FrontDiffuse = WithRgb(m_FrontDiffuse, rgba.x, rgba.y, rgba.z);
    if (IsBackFace(face))
        m_BackDiffuse = WithRgb(m_BackDiffuse, rgba.x, rgba.y, rgba.z);
}

void Material::SetSpecularForFace(int face, const vec4& rgba)
{
    if (IsFrontFace(face))
        m_FrontSpecular = rgba;
    if (IsBackFace(face))
        m_BackSpecular = rgba;
}

void Material::SetEmissionForFace(int face, const vec4& rgba)
{
    if (IsFrontFace(face))
        m_FrontEmission = rgba;
    if (IsBackFace(face))
        m_BackEmission = rgba;
}

// Takes either an exponent or a value from 0 to 1 that runs the other way, where 0 is the
// shiniest. A value of 0.25 gives 0.75 * 128 = 96, and a value of 1 gives 0, which is raised to 1.
void Material::SetShininessForFace(int face, float value, bool isExponent)
{
    float exponent = 0.0f;
    if (isExponent) {
        exponent = ClampExponent(value);
    } else {
        exponent = (1.0f - ClampUnit(value)) * kMaxShininess;
        if (exponent <= 0.0f)
            exponent = kMinShininess;
    }
    if (IsFrontFace(face))
        m_FrontShininess = exponent;
    if (IsBackFace(face))
        m_BackShininess = exponent;
}

// Also records that the alpha was set explicitly, a flag that SetDefaults clears.
void Material::SetAlpha(float alpha)
{
    m_FrontDiffuse.w = alpha;
    m_AlphaSet = true;
}

// Leaves the fourth component of the transparency colour alone.
void Material::SetBlendColor(const vec3& rgb)
{
    m_TransparencyColor = WithRgb(m_TransparencyColor, rgb.x, rgb.y, rgb.z);
}

// The mode decides where rgba goes: the two alpha modes take its fourth component into the front
// diffuse colour and drop the rest, while the other modes store it whole as the transparency
// colour.
void Material::SetTransparency(int mode, int sourceFactor, int destinationFactor, const vec4& rgba)
{
    m_TransparencyMode = mode;
    m_BlendSource = sourceFactor;
    m_BlendDestination = destinationFactor;
    if (mode == TransparencyAlphaOpacity || mode == TransparencyAlphaTransparency) {
        m_FrontDiffuse.w = rgba.w;
        m_AlphaSet = true;
    } else {
        m_TransparencyColor = rgba;
    }
}

// Returns the first match in list order, or null. The caller gets no reference of its own.
Texture* Material::FindTexture(int kind) const
{
    for (Texture* texture : m_Textures) {
        if (texture->GetKind() == kind)
            return texture;
    }
    return nullptr;
}

// Appends without looking at the kind, so the list can hold two textures of one kind; SetTexture
// is the method that replaces. Null is ignored.
void Material::AddTexture(Texture* texture)
{
    if (!texture)
        return;
    texture->AddReference();
    m_Textures.push_back(texture);
}

// Puts the new texture in the place of the first one of its kind, which keeps its texture unit,
// because ApplyTextures numbers the units by place in the list.
void Material::SetTexture(Texture* texture)
{
    if (!texture)
        return;
    for (Texture*& listed : m_Textures) {
        // A texture that is already listed must not gain a second reference, since the list would
        // release just one for this entry.
        if (listed == texture)
            return;
        if (listed->GetKind() == texture->GetKind()) {
            // The new reference is taken and the list updated before the old texture goes to the
            // hook, so a hook that looks at this material finds it complete.
            texture->AddReference();
            Texture* replaced = listed;
            listed = texture;
            ReleaseFromLibrary(replaced);
            return;
        }
    }
    AddTexture(texture);
}

void Material::ClearTextures()
{
    ReleaseTextureReferences();
}

// Releases the references directly and does not call the library hook, unlike the two removing
// methods below.
void Material::ReleaseTextureReferences()
{
    for (Texture* texture : m_Textures)
        texture->ReleaseReference();
    m_Textures.clear();
}

// The list is rebuilt, in its old order, before the first release, so a hook never sees a texture
// that is on its way out still listed here.
void Material::RemoveTexturesOfKind(int kind)
{
    std::vector<Texture*> removed;
    std::vector<Texture*> kept;
    for (Texture* texture : m_Textures)
        (texture->GetKind() == kind ? removed : kept).push_back(texture);
    m_Textures = std::move(kept);
    for (Texture* texture : removed)
        ReleaseFromLibrary(texture);
}

void Material::RemoveAllTextures()
{
    std::vector<Texture*> removed;
    // Emptying the list first gives the hook the same view as in RemoveTexturesOfKind.
    removed.swap(m_Textures);
    for (Texture* texture : removed)
        ReleaseFromLibrary(texture);
}

// Does nothing when an ambient texture is present or a diffuse one is missing, so calling it twice
// adds one map.
void Material::AddAmbientMapFromDiffuse()
{
    if (FindTexture(TextureKindAmbient))
        return;
    const Texture* diffuse = FindTexture(TextureKindDiffuse);
    if (!diffuse)
        return;
    // A second texture object is needed because the kind belongs to the texture: changing it on
    // the shared one would take away the diffuse map.
    Texture* ambient = new Texture(*diffuse);
    ambient->SetKind(TextureKindAmbient);
    AddToLibrary(ambient);
    AddTexture(ambient);
}

// Turns a pure black front colour white where its channel has a texture. A colour with any
// component other than zero stays as set, and alpha is kept.
void Material::WhitenTexturedChannels()
{
    const auto isBlack = [](const vec4& c) { return c.x == 0.0f && c.y == 0.0f && c.z == 0.0f; };
    for (const Texture* texture : m_Textures) {
        switch (texture->GetKind()) {
        case TextureKindAmbient:
            if (isBlack(m_FrontAmbient))
                m_FrontAmbient = WithRgb(m_FrontAmbient, 1, 1, 1);
            break;
        case TextureKindDiffuse:
            if (isBlack(m_FrontDiffuse))
                m_FrontDiffuse = WithRgb(m_FrontDiffuse, 1, 1, 1);
            break;
        case TextureKindSpecular:
            if (isBlack(m_FrontSpecular))
                m_FrontSpecular = WithRgb(m_FrontSpecular, 1, 1, 1);
            break;
        default:
            break;
        }
    }
}

// The first reason found decides: the inactive display mode, which Apply draws with an alpha of
// 0.4, then a picture with an alpha channel, and then the values of the transparency mode.
bool Material::IsTransparent() const
{
    if (m_DisplayMode == MaterialDisplayInactive)
        return true;
    for (const Texture* texture : m_Textures) {
        if (texture->GetImage() && texture->GetImage()->HasAlpha())
            return true;
    }
    const vec4& c = m_TransparencyColor;
    switch (m_TransparencyMode) {
    case TransparencyAlphaOpacity:
        // The margin of 0.01 absorbs rounding: an alpha of 0.995 counts as opaque and 0.98 as
        // transparent.
        return GetAlpha() <= 0.99f;
    case TransparencyColorTransparency:
        return c.x >= 0.01f || c.y >= 0.01f || c.z >= 0.01f;
    case TransparencyAlphaTransparency:
        // In this mode alpha measures transparency, so 0 is opaque and the comparison turns round.
        return GetAlpha() >= 0.01f;
    case TransparencyColorOpacity:
        return c.x <= 0.99f || c.y <= 0.99f || c.z <= 0.99f;
    default:
        TD_CHECK(false);
        return false;
    }
}

// Needs the exact end value, with no margin; the two colour modes never count as fully
// transparent.
bool Material::IsFullyTransparent() const
{
    return (m_TransparencyMode == TransparencyAlphaOpacity && GetAlpha() == 0.0f)
        || (m_TransparencyMode == TransparencyAlphaTransparency && GetAlpha() == 1.0f);
}

// Compares values exactly, and textures by place, picture pointer and kind. The same textures in
// another order make the materials different. Name, id and display mode take no part.
bool Material::IsSameAs(const Material& other) const
{
    const bool sameValues = SameColor(m_FrontAmbient, other.m_FrontAmbient)
        && m_AmbientIntensity == other.m_AmbientIntensity && SameColor(m_BackAmbient, other.m_BackAmbient)
        && SameColor(m_FrontDiffuse, other.m_FrontDiffuse) && m_DiffuseIntensity == other.m_DiffuseIntensity
        && SameColor(m_BackDiffuse, other.m_BackDiffuse) && SameColor(m_FrontSpecular, other.m_FrontSpecular)
        && SameColor(m_BackSpecular, other.m_BackSpecular) && SameColor(m_FrontEmission, other.m_FrontEmission)
        && SameColor(m_BackEmission, other.m_BackEmission) && m_FrontShininess == other.m_FrontShininess
        && m_BackShininess == other.m_BackShininess && m_BlendSource == other.m_BlendSource
        && m_BlendDestination == other.m_BlendDestination && SameColor(m_TransparencyColor, other.m_TransparencyColor)
        && m_TransparencyMode == other.m_TransparencyMode && m_Textures.size() == other.m_Textures.size();
    if (!sameValues)
        return false;
    for (std::size_t i = 0; i < m_Textures.size(); ++i) {
        if (m_Textures[i]->GetImage() != other.m_Textures[i]->GetImage()
            || m_Textures[i]->GetKind() != other.m_Textures[i]->GetKind())
            return false;
    }
    return true;
}

// Sends the material to OpenGL in one of two ways: fixed colours without textures for the inactive
// and frozen modes, or the stored values. Shader may be null, which selects the fixed pipeline.
void Material::Apply(bool useTextures, cwc::glShader* shader)
{
    if (m_DisplayMode == MaterialDisplayInactive || m_DisplayMode == MaterialDisplayFrozen) {
        const bool frozen = m_DisplayMode == MaterialDisplayFrozen;
        const vec4 inactive {0.0f, 0.0f, 0.4f, 0.4f};
        const vec4 ambient = frozen ? vec4 {0.58f, 0.59f, 0.91f, 1.0f} : inactive;
        const vec4 diffuse = frozen ? vec4 {0.64f, 0.73f, 0.81f, 1.0f} : inactive;
        const vec4 none {0.0f, 0.0f, 0.0f, 0.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &ambient.x);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &diffuse.x);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &none.x);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &none.x);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, frozen ? 0.0f : 10.0f);
        if (shader) {
            SetShaderFlag(shader, frozen);
            // A count of zero tells the shader that no texture unit is in use; otherwise the modes
            // of the material drawn before would remain.
            EncodeTextureModes(shader, 0, nullptr);
        }
        glDisable(GL_TEXTURE_2D);
        return;
    }
    // Any other display mode leaves the OpenGL state as it was.
    if (m_DisplayMode != MaterialDisplayNormal && m_DisplayMode != MaterialDisplayUnpickable)
        return;

    // Sets the blend factors but does not switch blending on; that is left to the caller. The
    // factors of an opaque material are not sent.
    if (IsTransparent()) {
        glBlendFunc(static_cast<GLenum>(m_BlendSource), static_cast<GLenum>(m_BlendDestination));
        if (shader)
            SetShaderFlag(shader, m_TransparencyMode != TransparencyAlphaOpacity);
    }
    // The front values are used for both faces; the back values are stored and compared but not
    // sent here.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m_FrontAmbient.x);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m_FrontDiffuse.x);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m_FrontSpecular.x);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m_FrontEmission.x);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_FrontShininess);
    if (useTextures) {
        ApplyTextures(shader);
        return;
    }
    if (shader)
        EncodeTextureModes(shader, 0, nullptr);
    glDisable(GL_TEXTURE_2D);
}

// Binds each texture to the unit of its place in the list. With a shader, the kinds go along as
// mode digits in the same order: a diffuse and then a specular texture give the modes 2 and 3 with
// a count of 2.
void Material::ApplyTextures(cwc::glShader* shader)
{
    if (shader) {
        int modes[kMaxShaderTextures] = {};
        int count = 0;
        for (std::size_t i = 0; i < m_Textures.size(); ++i) {
            m_Textures[i]->BindToUnit(static_cast<int>(i), shader);
            if (count == kMaxShaderTextures)
                break;
            modes[count++] = ShaderModeOfKind(m_Textures[i]->GetKind());
        }
        EncodeTextureModes(shader, count, modes);
        return;
    }
    if (m_Textures.empty()) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    // The fixed pipeline would multiply a picture into itself: an image used
    // again later in the list is bound only on its last unit.
    for (std::size_t i = 0; i < m_Textures.size(); ++i) {
        // For a list with pictures A, B, A, unit 0 is disabled, unit 1 gets B and unit 2 gets A.
        const Image* image = m_Textures[i]->GetImage();
        const bool usedLater = std::any_of(m_Textures.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_Textures.end(),
            [image](const Texture* later) { return later->GetImage() == image; });
        if (usedLater) {
            // glDisable acts on the active unit, so the unit has to be selected first.
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
            glDisable(GL_TEXTURE_2D);
        } else {
            m_Textures[i]->BindToUnit(static_cast<int>(i), nullptr);
        }
    }
}

// The order of these writes is the file format, and ReadBinary must consume the same fields in the
// same order. Name and display mode are not part of the record.
void Material::WriteBinary(FILE* file) const
{
    WriteColor(file, m_FrontAmbient);
    WriteColor(file, m_BackAmbient);
    WriteColor(file, m_FrontDiffuse);
    WriteColor(file, m_BackDiffuse);
    WriteColor(file, m_FrontSpecular);
    WriteColor(file, m_BackSpecular);
    WriteColor(file, m_FrontEmission);
    WriteColor(file, m_BackEmission);
    WriteFloat(file, m_FrontShininess);
    WriteFloat(file, m_BackShininess);
    WriteInt32(file, m_BlendSource);
    WriteInt32(file, m_BlendDestination);
    WriteColor(file, m_TransparencyColor);
    WriteInt32(file, m_TransparencyMode);
    WriteFloat(file, m_BaseColor.x);
    WriteFloat(file, m_BaseColor.y);
    WriteFloat(file, m_BaseColor.z);
    WriteFloat(file, m_AmbientIntensity);
    WriteFloat(file, m_DiffuseIntensity);
    WriteFloat(file, 0.0f); // reserved
    // The count must come directly before the textures, because ReadTextures relies on it to know
    // where the record ends.
    WriteInt32(file, static_cast<int32_t>(m_Textures.size()));
    for (const Texture* texture : m_Textures)
        texture->WriteBinary(file);
}

bool Material::Read(FILE* file, const QString& folder, unsigned version)
{
    uint32_t textureCount = 0;
    const bool header = version >= kFirstBinaryVersion ? ReadBinary(file, version, textureCount)
                                                       : ReadText(file, version, textureCount);
    // A header that fails stops here, so no texture is read from a position that is no longer
    // known.
    return header && ReadTextures(file, folder, version, textureCount);
}

// Reads straight into the fields, so a failure midway leaves the material partly overwritten. The
// mode goes through a local first, and an unknown one never reaches the material.
bool Material::ReadBinary(FILE* file, unsigned version, uint32_t& textureCount)
{
    int32_t mode = 0;
    const bool fields = ReadColor(file, m_FrontAmbient) && ReadColor(file, m_BackAmbient)
        && ReadColor(file, m_FrontDiffuse) && ReadColor(file, m_BackDiffuse) && ReadColor(file, m_FrontSpecular)
        && ReadColor(file, m_BackSpecular) && ReadColor(file, m_FrontEmission) && ReadColor(file, m_BackEmission)
        && ReadFloat(file, m_FrontShininess) && ReadFloat(file, m_BackShininess) && ReadInt32(file, m_BlendSource)
        && ReadInt32(file, m_BlendDestination) && ReadColor(file, m_TransparencyColor) && ReadInt32(file, mode);
    if (!fields)
        return false;
    if (!IsKnownTransparencyMode(mode)) {
        ReportUnknownTransparencyMode(mode);
        return false;
    }
    m_TransparencyMode = mode;
    // Records of versions 50 to 73 lack these values, so the base colour and intensities stay as
    // they were before the call, which are the defaults for a new material.
    if (version >= kFirstVersionWithBaseColor) {
        float reserved = 0.0f;
        const bool baseColor = ReadFloat(file, m_BaseColor.x) && ReadFloat(file, m_BaseColor.y)
            && ReadFloat(file, m_BaseColor.z) && ReadFloat(file, m_AmbientIntensity)
            && ReadFloat(file, m_DiffuseIntensity) && ReadFloat(file, reserved);
        if (!baseColor)
            return false;
    }
    // Tests the count against the smallest possible record before any texture is created, so a
    // damaged count fails early instead of driving a long loop.
    return ReadUInt32(file, textureCount) && HasBytesFor(file, textureCount, kMinBinaryTextureBytes);
}

// Parses the values into locals and assigns them once the mode is known to be valid, so a failure
// before that point leaves the material unchanged.
bool Material::ReadText(FILE* file, unsigned version, uint32_t& textureCount)
{
    const CNumericLocaleScope cLocale;
    // fscanf returns 0 whether or not the literal matches. The %n is reached after a full match,
    // so a value still at -1 means that the heading was not there.
    int matched = -1;
    std::fscanf(file, "Material:%n", &matched);
    if (matched < 0)
        return false;
    vec4 colors[8]; // front and back ambient, diffuse, specular, emission
    float shininess[2];
    int blend[2];
    vec4 transparencyColor;
    int mode = 0;
    // Reads the eight colours in one go as 8 * 4 = 32 floats, which depends on vec4 being four
    // floats without padding.
    if (!ScanFloats(file, &colors[0].x, 32) || !ScanFloats(file, shininess, 2)
        || std::fscanf(file, "%d %d", &blend[0], &blend[1]) != 2 || !ScanFloats(file, &transparencyColor.x, 4)
        || std::fscanf(file, "%d", &mode) != 1)
        return false;
    std::fscanf(file, " ");
    if (!IsKnownTransparencyMode(mode)) {
        ReportUnknownTransparencyMode(mode);
        return false;
    }

    m_FrontAmbient = colors[0];
    m_BackAmbient = colors[1];
    m_FrontDiffuse = colors[2];
    m_BackDiffuse = colors[3];
    m_FrontSpecular = colors[4];
    m_BackSpecular = colors[5];
    m_FrontEmission = colors[6];
    m_BackEmission = colors[7];
    m_FrontShininess = shininess[0];
    m_BackShininess = shininess[1];
    m_BlendSource = blend[0];
    m_BlendDestination = blend[1];
    m_TransparencyColor = transparencyColor;
    m_TransparencyMode = mode;
    // Moves the alpha of these records to where GetAlpha and the drawing expect it: a blend colour
    // with a fourth component of 0.3 becomes a front diffuse alpha of 0.3, and the component
    // itself becomes 1.
    if (version <= kLastVersionWithAlphaInBlendColor) {
        m_FrontDiffuse.w = m_TransparencyColor.w;
        m_TransparencyColor.w = 1.0f;
        m_BlendSource = GL_SRC_ALPHA;
        m_BlendDestination = GL_ONE_MINUS_SRC_ALPHA;
    }
    // Both colours must match the old default exactly; a material that was edited even slightly
    // keeps its diffuse colour.
    if (version <= kLastVersionWithDarkDefaultDiffuse) {
        const vec4& a = m_FrontAmbient;
        const vec4& d = m_FrontDiffuse;
        if (a.x == 0.4f && a.y == 0.4f && a.z == 0.4f && d.x == 0.65f && d.y == 0.65f && d.z == 0.65f)
            m_FrontDiffuse = WithRgb(m_FrontDiffuse, 0.85f, 0.85f, 0.85f);
    }

    int count = 0;
    if (std::fscanf(file, "TextureCount: %d", &count) != 1)
        return false;
    std::fscanf(file, " ");
    // A negative count is taken as no textures, as the plain conversion would turn it into a huge
    // unsigned number.
    textureCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    return HasBytesFor(file, textureCount, kMinTextTextureBytes);
}

// Fails at the first incomplete record, since the start of the next one is then unknown. Textures
// added before that point stay in the list.
bool Material::ReadTextures(FILE* file, const QString& folder, unsigned version, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        bool whole = false;
        Texture* texture = new Texture(file, folder, version, &whole);
        if (!whole) {
            delete texture;
            return false;
        }
        // A texture whose picture is gone is dropped; the rest are kept.
        if (!texture->HasLoadedImage()) {
            // The record itself was read whole, so the file already stands at the next texture and
            // the loop can go on.
            delete texture;
            continue;
        }
        AddToLibrary(texture);
        AddTexture(texture);
    }
    return true;
}

// Writes the front values, as MTL describes a single side. Names may be null; otherwise it maps
// picture paths to the names to write in their place.
void Material::WriteMtl(
    FILE* file, bool addSpecularMaps, bool addOpacityMaps, bool addBumpMaps, const MtlMapNames* names) const
{
    const CNumericLocaleScope cLocale;
    std::fprintf(file, "newmtl %s\n", EncodeStoredText(GetName()).constData());
    std::fprintf(file, "Ka %f %f %f\n", m_FrontAmbient.x, m_FrontAmbient.y, m_FrontAmbient.z);
    std::fprintf(file, "Kd %f %f %f\n", m_FrontDiffuse.x, m_FrontDiffuse.y, m_FrontDiffuse.z);
    std::fprintf(file, "Ks %f %f %f\n", m_FrontSpecular.x, m_FrontSpecular.y, m_FrontSpecular.z);
    std::fprintf(file, "Ns %f\n", m_FrontShininess);
    std::fprintf(file, "illum 2\n");
    // MTL's "d" means opacity, with 1 as opaque, which matches this mode alone; for the others the
    // line is left out.
    if (m_TransparencyMode == TransparencyAlphaOpacity)
        std::fprintf(file, "d %f\n", GetAlpha());
    for (const Texture* texture : m_Textures)
        texture->WriteMtl(file, addBumpMaps, names);
    if (!addSpecularMaps && !addOpacityMaps)
        return;

    // Extra maps from the other textures' pictures, none repeating a map
    // already written.
    std::set<QString> specularPaths;
    std::set<QString> opacityPaths;
    // Candidates are gathered from the whole list first and taken out in a second pass, because
    // the texture that already provides a map may come after another one that uses the same
    // picture. The sets also merge repeated paths.
    for (const Texture* texture : m_Textures) {
        if (addSpecularMaps)
            specularPaths.insert(texture->GetImagePath());
        if (addOpacityMaps && texture->GetImage() && texture->GetImage()->HasAlpha())
            opacityPaths.insert(texture->GetImagePath());
    }
    for (const Texture* texture : m_Textures) {
        if (texture->GetKind() == TextureKindSpecular)
            specularPaths.erase(texture->GetImagePath());
        if (texture->GetKind() == TextureKindTransparent)
            opacityPaths.erase(texture->GetImagePath());
    }
    // A path without an entry in names is written as it is. The empty iterator is never compared,
    // since names is tested first.
    const auto nameOf = [names](const QString& path) {
        const auto found = names ? names->find(path) : MtlMapNames::const_iterator();
        return EncodeStoredText(names && found != names->end() ? found->second : path);
    };
    for (const QString& path : specularPaths)
        std::fprintf(file, "map_Ks %s\n", nameOf(path).constData());
    for (const QString& path : opacityPaths)
        std::fprintf(file, "map_d %s\n", nameOf(path).constData());
}

} // namespace Tandrel
