// <library_materials> with their profile_COMMON effects, textures and the
// binding of materials to the meshes of a render shape.
#include "Common/TDGL.h"

#include "Common/Collada/ColladaLoader.h"

#include "Common/Collada/ColladaDom.h"
#include "Common/Logger.h"
#include "Common/Paths.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>

using namespace Tandrel;
using namespace Tandrel::ColladaDom;

namespace {

using ColorChannel = domCommon_color_or_texture_type;
using FloatChannel = domCommon_float_or_param_type;

// Passed to the colour and shininess setters of Material, so front and back sides get the same
// values.
constexpr int kFaces = GL_FRONT_AND_BACK;
// Single-precision bounds of the RGB_ZERO transparency test.
constexpr float kFullyTransparent = 0.9999f;
// In RGB_ZERO mode 0 stands for opaque and 1 for fully transparent. Red, green and blue must all
// lie below this bound, or all above the other one, to count as an extreme.
constexpr float kOpaque = 0.0001f;
// Luminance weights of the constant blend colour.
constexpr float kLuminanceRed = 0.212671f;
// The three weights add up to 1, so a grey keeps its value: 0.5, 0.5, 0.5 gives a luminance of
// 0.5.
constexpr float kLuminanceGreen = 0.71516f;
constexpr float kLuminanceBlue = 0.072169f;
// Compared as exact text, so a profile spelled in another case does not match.
constexpr const char* kMaxProfile = "MAX3D";
constexpr const char* kMaxAmount = "amount";

// Starts from opaque black, so a list shorter than four values keeps the defaults for the rest:
// 0.2 0.4 0.6 gives (0.2, 0.4, 0.6, 1).
vec4 Color4(const domFx_color_common& values)
{
    vec4 color {0.0f, 0.0f, 0.0f, 1.0f};
    // The cap of four keeps the write inside the vector. Indexing from x relies on the four
    // components lying next to each other in memory, in the order x, y, z, w.
    for (size_t i = 0; i < std::min<size_t>(4, values.getCount()); ++i)
        (&color.x)[i] = static_cast<float>(values[i]);
    return color;
}

int WrapMode(domFx_sampler_wrap_common wrap)
{
    switch (wrap) {
    case FX_SAMPLER_WRAP_COMMON_NONE:
    case FX_SAMPLER_WRAP_COMMON_WRAP:
        return GL_REPEAT;
    case FX_SAMPLER_WRAP_COMMON_MIRROR:
        return GL_MIRRORED_REPEAT;
    case FX_SAMPLER_WRAP_COMMON_BORDER:
        return GL_CLAMP_TO_BORDER;
    // Takes CLAMP and any value without a case above.
    default:
        return GL_CLAMP;
    }
}

// The mipmap values as their graphics constants; the rest by the caller.
int MipmapFilter(domFx_sampler_filter_common filter, int otherwise)
{
    switch (filter) {
    case FX_SAMPLER_FILTER_COMMON_NEAREST:
        return GL_NEAREST;
    case FX_SAMPLER_FILTER_COMMON_LINEAR:
        return GL_LINEAR;
    case FX_SAMPLER_FILTER_COMMON_NEAREST_MIPMAP_NEAREST:
        return GL_NEAREST_MIPMAP_NEAREST;
    case FX_SAMPLER_FILTER_COMMON_LINEAR_MIPMAP_NEAREST:
        return GL_LINEAR_MIPMAP_NEAREST;
    case FX_SAMPLER_FILTER_COMMON_NEAREST_MIPMAP_LINEAR:
        return GL_NEAREST_MIPMAP_LINEAR;
    case FX_SAMPLER_FILTER_COMMON_LINEAR_MIPMAP_LINEAR:
        return GL_LINEAR_MIPMAP_LINEAR;
    // Reached for NONE and for values without a case. MinFilter catches NONE beforehand, MagFilter
    // lets it come here.
    default:
        return otherwise;
    }
}

// NONE becomes OpenGL's own initial minification filter, while a value unknown to MipmapFilter
// becomes plain linear, which needs no mipmaps.
int MinFilter(domFx_sampler_filter_common filter)
{
    if (filter == FX_SAMPLER_FILTER_COMMON_NONE)
        return GL_NEAREST_MIPMAP_LINEAR;
    return MipmapFilter(filter, GL_LINEAR);
}

int MagFilter(domFx_sampler_filter_common filter)
{
    return MipmapFilter(filter, GL_LINEAR);
}

// Each sampler child is optional, and one that is absent leaves the texture's own setting alone.
// The sampler itself must not be null; CreateTexture checks that before the call.
void ApplySampler(const domFx_sampler2D_common* sampler, Texture* texture)
{
    if (sampler->getWrap_s())
        texture->SetWrapS(WrapMode(sampler->getWrap_s()->getValue()));
    if (sampler->getWrap_t())
        texture->SetWrapT(WrapMode(sampler->getWrap_t()->getValue()));
    if (sampler->getMinfilter())
        texture->SetMinFilter(MinFilter(sampler->getMinfilter()->getValue()));
    if (sampler->getMagfilter())
        texture->SetMagFilter(MagFilter(sampler->getMagfilter()->getValue()));
    if (sampler->getBorder_color())
        texture->SetBorderColor(Color4(sampler->getBorder_color()->getValue()));
}

// The sampler or surface a parameter element holds, whichever of the two
// parameter kinds (of the common profile or of the effect) it is.
template <typename Value> Value* ParamValue(daeElement* element, Value* (*fromBasic)(domFx_basic_type_common*),
    Value* (*fromCommon)(domCommon_newparam_type*))
{
    if (auto* common = daeSafeCast<domCommon_newparam_type>(element))
        return fromCommon(common);
    // The effect's kind of parameter holds its value one level deeper, in a basic type that may be
    // absent, hence the extra null test.
    if (auto* effectParam = daeSafeCast<domFx_newparam_common>(element)) {
        domFx_basic_type_common* basic = effectParam->getFx_basic_type_common();
        return basic ? fromBasic(basic) : nullptr;
    }
    // Null covers both an element that is no parameter and a parameter holding another type.
    // CreateTexture reports the two alike, as a wrong newparam type.
    return nullptr;
}

// The template argument is spelled out because a lambda converts to a function pointer parameter
// only when Value need not be deduced from it. The written return types make the lambdas match the
// raw pointer signature.
domFx_sampler2D_common* ParamSampler(daeElement* element)
{
    return ParamValue<domFx_sampler2D_common>(
        element, [](domFx_basic_type_common* basic) -> domFx_sampler2D_common* { return basic->getSampler2D(); },
        [](domCommon_newparam_type* common) -> domFx_sampler2D_common* { return common->getSampler2D(); });
}

// Serves the second hop of CreateTexture, from the sampler's source name to the surface that names
// the image.
domFx_surface_common* ParamSurface(daeElement* element)
{
    return ParamValue<domFx_surface_common>(
        element, [](domFx_basic_type_common* basic) -> domFx_surface_common* { return basic->getSurface(); },
        [](domCommon_newparam_type* common) -> domFx_surface_common* { return common->getSurface(); });
}

// The amount a 3ds Max exporter writes beside a texture, if any.
bool MaxTextureAmount(const ColorChannel::domTexture* texture, float& amount)
{
    // The amount is written only when true is returned, so the caller's default survives a texture
    // without this extra data.
    domExtra* extra = texture->getExtra();
    if (!extra)
        return false;
    const domTechnique_Array& techniques = extra->getTechnique_array();
    for (size_t t = 0; t < techniques.getCount(); ++t) {
        if (Text(techniques[t]->getProfile()) != QLatin1String(kMaxProfile))
            continue;
        // Children are compared by element name because a technique of a vendor profile may hold
        // arbitrary elements, which have no typed getters.
        const daeElementRefArray& children = techniques[t]->getContents();
        for (size_t c = 0; c < children.getCount(); ++c) {
            if (Text(children[c]->getElementName()) != QLatin1String(kMaxAmount))
                continue;
            std::string value;
            children[c]->getCharData(value);
            // The first matching element decides and later ones are not looked at. Blanks and line
            // breaks around the number are dropped before it is parsed.
            amount = QString::fromStdString(value).trimmed().toFloat();
            return true;
        }
    }
    return false;
}

// Shared by PathOfReference and PicturePath, so both ways of reading a reference report a foreign
// scheme alike.
constexpr const char* kNotAFileLine = "Only images with a \"file\" scheme URI are supported in this version\n";

// Each "%" and two hex digits as the byte they name, the bytes read as
// UTF-8; a "%" not followed by two hex digits stays as it is. Escapes that
// give a NUL or bytes that are no UTF-8 name no file by them: the text then
// stays as written.
QString DecodePercents(const QString& text)
{
    // Works on bytes, not characters, since one character may be spread over several escapes:
    // "%C3%A9" gives the bytes C3 A9, which together are the single letter é.
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    // The cast is needed because isxdigit is undefined for negative values, and bytes above 7F are
    // negative where char is signed.
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The length test requires both digits to be there, so "50%" and "a%4" keep their percent
        // sign.
        if (bytes[i] == '%' && i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
            decoded.append(static_cast<char>(QByteArray(bytes.constData() + i + 1, 2).toInt(nullptr, 16)));
            // Steps over the digits, and the loop's own increment over the percent sign. Decoded
            // output is not scanned again, so "%2541" becomes "%41" and not "A".
            i += 2;
        } else {
            decoded.append(bytes[i]);
        }
    }
    // Stateless makes a sequence cut off at the end count as an error. Otherwise the decoder would
    // hold it back for a next call, and a lone "%C3" would go unnoticed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing the result as a QString is what runs the conversion, so it has to come before
    // hasError is asked.
    const QString name = utf8.decode(decoded);
    return utf8.hasError() || decoded.contains('\0') ? text : name;
}

// A picture reference as the document's text has it, decoded once and read
// as a path with backslashes taken as separators; a relative one is
// resolved against the document's folder, and a drive path ("C:/" or
// "C:\") is kept as written (its name is looked up beside the document).
// A file URI whose host is empty or "localhost" names a path of this
// machine; what follows any other "file://" is read as a path, as tools
// put it before relative and drive paths. Empty for none or a scheme other
// than "file".
QString PathOfReference(QString reference, const QString& folder)
{
    // Done first so that the patterns below need to know one separator only: "C:\maps\a.png"
    // becomes "C:/maps/a.png" and matches the drive pattern.
    reference.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Two letters at least: "C:" is a drive.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    if (const QRegularExpressionMatch match = scheme.match(reference); match.hasMatch()) {
        if (match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
            g_Logger.Print(kNotAFileLine);
            return QString();
        }
        reference.remove(0, match.capturedLength());
        // "file:///x" and "file://localhost/x" name /x.
        static const QRegularExpression localHost(
            QStringLiteral("^//(localhost)?(?=/|$)"), QRegularExpression::CaseInsensitiveOption);
        // The lookahead leaves the slash after the host in place, so the rest stays absolute:
        // "///maps/a.png" becomes "/maps/a.png". With "//maps/a.png" the host pattern fails, the
        // next branch drops the two slashes, and "maps/a.png" is read as relative.
        if (const QRegularExpressionMatch host = localHost.match(reference); host.hasMatch())
            reference.remove(0, host.capturedLength());
        else if (reference.startsWith(QLatin1String("//")))
            reference.remove(0, 2);
    }
    // Decoding waits until scheme and host are gone, so an escaped colon cannot be taken for the
    // end of a scheme: "ab%3Ac.png" is the file name "ab:c.png".
    reference = DecodePercents(reference);
    if (reference.isEmpty()) {
        g_Logger.Print("Could not locate image for texture\n");
        return QString();
    }
    // Tested by hand because QDir takes "C:/maps" for a relative path on systems without drives
    // and would append it to the folder.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    // cleanPath also folds the dots: "../maps/b.png" in "/scenes/a" gives "/scenes/maps/b.png".
    return QDir::cleanPath(drive.match(reference).hasMatch() ? reference : QDir(folder).filePath(reference));
}

} // namespace

Material* ColladaLoader::CreateMaterial(domMaterial* element)
{
    // Kept in a member because the parameter lookups, several calls further down, search this
    // instance for values that override the effect's own. It has to be set before
    // ReadProfileCommon runs.
    m_CurrentInstanceEffect = element->getInstance_effect();
    auto* effect = m_CurrentInstanceEffect ? ResolveAs<domEffect>(m_CurrentInstanceEffect->getUrl()) : nullptr;
    if (!effect) {
        g_Logger.Print(" Failed to locate effect\n ");
        // Nothing has been allocated or entered in the map yet, so BindMaterial later passes over
        // instances of this material.
        return nullptr;
    }
    auto* material = new Material();
    material->SetName(Text(element->getName()));
    // The first profile_COMMON wins. Reading a second one would overwrite the colours and add its
    // textures to those of the first.
    bool haveCommon = false;
    const domFx_profile_abstract_Array& profiles = effect->getFx_profile_abstract_array();
    for (size_t i = 0; i < profiles.getCount(); ++i) {
        auto* common = daeSafeCast<domProfile_COMMON>(profiles[i]);
        if (!common) {
            g_Logger.Print(" Unsupported effect profile\n ");
        } else if (haveCommon) {
            g_Logger.Print("Effect already has a profile_COMMON. Skipping this one\n");
        } else {
            haveCommon = true;
            // FindParam searches below this effect, so it must be set before the profile is read.
            m_CurrentEffect = effect;
            ReadProfileCommon(common, material);
        }
    }
    // Comes after the loop because the diffuse map it works from is set while the profile is read.
    material->AddAmbientMapFromDiffuse();
    // BindMaterial finds materials by their document element through this map, so materials have
    // to be created before shapes are bound.
    m_MaterialMap[element] = material;
    g_Library.AddMaterial(material);
    return material;
}

namespace {

// The channels the shading models share; Constant has only emission and
// Lambert no specular colour or shininess.
struct ShadingChannels {
    // A null pointer means that the shading model lacks the channel or that the document leaves it
    // out. The pointers refer to elements of the loaded document, and nothing is owned here.
    ColorChannel* emission = nullptr;
    ColorChannel* ambient = nullptr;
    ColorChannel* diffuse = nullptr;
    ColorChannel* specular = nullptr;
    FloatChannel* shininess = nullptr;
    domCommon_transparent_type* transparent = nullptr;
    FloatChannel* transparency = nullptr;
    // Has meaning only together with shininess. Phong passes true and Blinn false, and Material
    // receives the flag along with the value.
    bool shininessIsExponent = true;
};

// A template because each shading model is a type of its own with getters of the same names.
// LitChannels builds on this function and SpecularChannels on LitChannels, so each adds just what
// its models have beyond the simpler ones.
template <typename Technique> ShadingChannels CommonChannels(Technique* technique)
{
    ShadingChannels channels;
    channels.emission = technique->getEmission();
    channels.transparent = technique->getTransparent();
    channels.transparency = technique->getTransparency();
    return channels;
}

template <typename Technique> ShadingChannels LitChannels(Technique* technique)
{
    ShadingChannels channels = CommonChannels(technique);
    channels.ambient = technique->getAmbient();
    channels.diffuse = technique->getDiffuse();
    return channels;
}

// The caller states how shininess is to be read, as the value alone does not tell a Blinn number
// from a Phong one.
template <typename Technique> ShadingChannels SpecularChannels(Technique* technique, bool isExponent)
{
    ShadingChannels channels = LitChannels(technique);
    channels.specular = technique->getSpecular();
    channels.shininess = technique->getShininess();
    channels.shininessIsExponent = isExponent;
    return channels;
}

} // namespace

void ColladaLoader::ReadProfileCommon(domProfile_COMMON* profile, Material* material)
{
    domProfile_COMMON::domTechnique* technique = profile->getTechnique();
    if (!technique)
        return;
    // The first model present, in the order below, fills the channels. Without any of the four the
    // material keeps the state it was constructed with, and transparency is not read either.
    ShadingChannels channels;
    if (auto* blinn = technique->getBlinn().cast())
        channels = SpecularChannels(blinn, false);
    else if (auto* phong = technique->getPhong().cast())
        channels = SpecularChannels(phong, true);
    else if (auto* lambert = technique->getLambert().cast())
        channels = LitChannels(lambert);
    else if (auto* constant = technique->getConstant().cast())
        channels = CommonChannels(constant);
    else
        return;

    if (channels.emission)
        ReadColorChannel(channels.emission, TextureKindEmission, material);
    if (channels.ambient)
        ReadColorChannel(channels.ambient, TextureKindAmbient, material);
    if (channels.diffuse)
        ReadColorChannel(channels.diffuse, TextureKindDiffuse, material);
    if (channels.specular)
        ReadColorChannel(channels.specular, TextureKindSpecular, material);
    if (channels.shininess && channels.shininess->getFloat()) {
        const auto value = static_cast<float>(channels.shininess->getFloat()->getValue());
        material->SetShininessForFace(kFaces, value, channels.shininessIsExponent);
    }
    // Both pointers may be null here; ReadTransparency then returns without touching the material.
    ReadTransparency(channels.transparent, channels.transparency, material);
}

// A literal colour is preferred, then a parameter reference, then a texture. One of them is
// applied per call.
void ColladaLoader::ReadColorChannel(ColorChannel* channel, int kind, Material* material)
{
    auto setColor = [kind, material](const vec4& color) {
        switch (kind) {
        case TextureKindEmission:
            material->SetEmissionForFace(kFaces, color);
            break;
        case TextureKindAmbient:
            material->SetAmbientForFace(kFaces, color);
            break;
        case TextureKindDiffuse:
            material->SetDiffuseForFace(kFaces, color);
            break;
        // Specular lands here: it is the one remaining kind that ReadProfileCommon passes.
        default:
            material->SetSpecularForFace(kFaces, color);
            break;
        }
    };
    if (channel->getColor()) {
        setColor(Color4(channel->getColor()->getValue()));
    } else if (channel->getParam()) {
        // Left unset on purpose of no default: the lookup fills it only when it succeeds, and only
        // then is it used. An unresolved reference leaves the material's colour as it was.
        vec4 color;
        if (FindFloat4Param(Text(channel->getParam()->getRef()).toStdString(), color))
            setColor(color);
    } else if (channel->getTexture()) {
        Texture* texture = CreateTexture(channel, kind);
        // An emission map is made and listed but drawn by nobody.
        if (texture && kind != TextureKindEmission) {
            material->SetTexture(texture);
            // A textured channel has no colour of its own, so white is set, or the exporter's
            // amount in all four components: 0.5 gives (0.5, 0.5, 0.5, 0.5). If the texture could
            // not be made, the colour stays unchanged.
            float amount = 1.0f;
            if (MaxTextureAmount(channel->getTexture(), amount))
                setColor(vec4 {amount, amount, amount, amount});
            else
                setColor(vec4 {1.0f, 1.0f, 1.0f, 1.0f});
        }
    } else if (kind == TextureKindEmission) {
        g_Logger.Print("Currently no support for <texture> in Emission channel\n");
    } else if (kind == TextureKindAmbient) {
        g_Logger.Print(" Unsupported parameter in Ambient channel\n");
    }
}

void ColladaLoader::ReadTransparency(
    domCommon_transparent_type* transparent, FloatChannel* transparency, Material* material)
{
    if (!transparent && !transparency)
        return;
    // Without a transparent element this is false, so a lone transparency value is handled by the
    // alpha branch.
    const bool rgbZero = transparent && transparent->getOpaque() == FX_OPAQUE_ENUM_RGB_ZERO;
    // A texture takes precedence and the transparency number is not consulted. If the texture
    // cannot be made, the material's transparency settings stay untouched.
    if (transparent && transparent->getTexture()) {
        Texture* texture = CreateTexture(transparent, TextureKindTransparent);
        if (!texture)
            return;
        material->AddTexture(texture);
        if (rgbZero)
            material->SetTransparency(TransparencyColorTransparency, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                vec4 {1.0f, 1.0f, 1.0f, 1.0f});
        else
            material->SetTransparency(
                TransparencyAlphaOpacity, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, vec4 {0.0f, 0.0f, 0.0f, 1.0f});
        return;
    }

    // Alpha 1 is the neutral factor: with no usable colour, the alpha branch below yields t itself
    // as opacity.
    vec4 color {0.0f, 0.0f, 0.0f, 1.0f};
    if (transparent && transparent->getColor()) {
        color = Color4(transparent->getColor()->getValue());
    } else if (transparent && transparent->getParam()) {
        if (!FindFloat4Param(Text(transparent->getParam()->getRef()).toStdString(), color))
            color = vec4 {0.0f, 0.0f, 0.0f, 1.0f};
    }
    float t = 1.0f;
    // Keeps the default of 1 out of the inversion below. Turned into 0, it would make a material
    // without a transparency value invisible. A value from the document is inverted: 0.25 becomes
    // 0.75.
    bool fromDocument = false;
    if (transparency && transparency->getFloat()) {
        t = static_cast<float>(transparency->getFloat()->getValue());
        fromDocument = true;
    } else if (transparency && transparency->getParam()) {
        fromDocument = FindFloatParam(Text(transparency->getParam()->getRef()).toStdString(), t);
        if (!fromDocument)
            t = 1.0f;
    }
    // That tool writes opacity where the format means transparency.
    if (m_IsSketchUp == 1 && fromDocument)
        t = 1.0f - t;

    // Here alpha means opacity and the colour's red, green and blue are not used: t 0.5 with alpha
    // 0.8 gives an opacity of 0.4.
    if (!rgbZero) {
        material->SetTransparency(
            TransparencyAlphaOpacity, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, vec4 {0.0f, 0.0f, 0.0f, t * color.w});
        return;
    }
    // In this mode each product is the share of the background let through in that channel, so 0
    // is opaque, the reverse of the alpha branch.
    const vec3 rgb {t * color.x, t * color.y, t * color.z};
    // The two extremes need no blending per channel and are expressed as plain opacity 0 or 1. A
    // pure red (1, 0, 0) meets neither test, since each needs all three channels, and goes to the
    // last branch.
    if (rgb.x > kFullyTransparent && rgb.y > kFullyTransparent && rgb.z > kFullyTransparent) {
        material->SetTransparency(
            TransparencyAlphaOpacity, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, vec4 {0.0f, 0.0f, 0.0f, 0.0f});
    } else if (rgb.x < kOpaque && rgb.y < kOpaque && rgb.z < kOpaque) {
        material->SetTransparency(
            TransparencyAlphaOpacity, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, vec4 {0.0f, 0.0f, 0.0f, 1.0f});
    } else {
        // With t 1 and colour (0.2, 0.5, 0.3) the luminance is about 0.422. The blend factors
        // weight the background by the constant colour and the surface by one minus it, so 20
        // percent of the background's red shows through.
        const float luminance = kLuminanceRed * rgb.x + kLuminanceGreen * rgb.y + kLuminanceBlue * rgb.z;
        material->SetTransparency(TransparencyColorTransparency, GL_ONE_MINUS_CONSTANT_COLOR, GL_CONSTANT_COLOR,
            vec4 {rgb.x, rgb.y, rgb.z, luminance});
    }
}

// The leading "./" makes the name relative to the current effect, so equal names in other effects
// do not interfere. It depends on CreateMaterial having set m_CurrentEffect.
daeElement* ColladaLoader::FindParam(const std::string& ref)
{
    return ResolveSid(m_CurrentEffect, "./" + ref);
}

// The parameter must be declared in the effect, even when the instance overrides it. The output is
// written only on success.
bool ColladaLoader::FindFloat4Param(const std::string& ref, vec4& values)
{
    daeElement* found = FindParam(ref);
    if (!found)
        return false;
    // Overrides of the instance are tried before the effect's default: a declared 0 0 0 1 with a
    // setparam of 1 0 0 1 gives red.
    if (m_CurrentInstanceEffect) {
        const domInstance_effect::domSetparam_Array& setparams = m_CurrentInstanceEffect->getSetparam_array();
        for (size_t i = 0; i < setparams.getCount(); ++i) {
            domFx_basic_type_common* value = setparams[i]->getFx_basic_type_common();
            // An entry of the right name but another type is passed over, so the search can still
            // end at the declared default.
            if (Text(setparams[i]->getRef()).toStdString() == ref && value && value->getFloat4()) {
                values = Color4(value->getFloat4()->getValue());
                return true;
            }
        }
    }
    if (auto* common = daeSafeCast<domCommon_newparam_type>(found); common && common->getFloat4()) {
        values = Color4(common->getFloat4()->getValue());
        return true;
    }
    if (auto* effectParam = daeSafeCast<domFx_newparam_common>(found)) {
        domFx_basic_type_common* value = effectParam->getFx_basic_type_common();
        if (value && value->getFloat4()) {
            values = Color4(value->getFloat4()->getValue());
            return true;
        }
    }
    // The parameter exists but holds no four-component value.
    return false;
}

// Searches in the same order as FindFloat4Param, for single floats: a declared 0.3 with a setparam
// of 0.8 gives 0.8. ReadTransparency uses the returned flag to tell a document value from its own
// default.
bool ColladaLoader::FindFloatParam(const std::string& ref, float& result)
{
    daeElement* found = FindParam(ref);
    if (!found)
        return false;
    if (m_CurrentInstanceEffect) {
        const domInstance_effect::domSetparam_Array& setparams = m_CurrentInstanceEffect->getSetparam_array();
        for (size_t i = 0; i < setparams.getCount(); ++i) {
            domFx_basic_type_common* value = setparams[i]->getFx_basic_type_common();
            if (Text(setparams[i]->getRef()).toStdString() == ref && value && value->getFloat()) {
                result = static_cast<float>(value->getFloat()->getValue());
                return true;
            }
        }
    }
    if (auto* common = daeSafeCast<domCommon_newparam_type>(found); common && common->getFloat()) {
        result = static_cast<float>(common->getFloat()->getValue());
        return true;
    }
    if (auto* effectParam = daeSafeCast<domFx_newparam_common>(found)) {
        domFx_basic_type_common* value = effectParam->getFx_basic_type_common();
        if (value && value->getFloat()) {
            result = static_cast<float>(value->getFloat()->getValue());
            return true;
        }
    }
    return false;
}

// Follows the name in the texture element to a sampler, from there to a surface, and on to the
// image. Null is returned when a link is broken or the picture does not load, and the callers then
// carry on without the texture. The channel must hold a texture element.
Texture* ColladaLoader::CreateTexture(domCommon_color_or_texture_type_complexType* channel, int kind)
{
    g_Logger.Print("Create Texture \n");
    ColorChannel::domTexture* element = channel->getTexture();
    const std::string name = Text(element->getTexture()).toStdString();
    domImage* image = nullptr;
    domFx_sampler2D_common* sampler = nullptr;
    if (daeElement* found = FindParam(name)) {
        sampler = ParamSampler(found);
        if (!sampler) {
            g_Logger.Print("Wrong newparam type. Expected sampler2D\n");
            return nullptr;
        }
        const std::string surfaceName =
            sampler->getSource() ? Text(sampler->getSource()->getValue()).toStdString() : std::string();
        daeElement* surfaceParam = FindParam(surfaceName);
        if (!surfaceParam) {
            g_Logger.Print("Could not locate newparam for source\n");
            return nullptr;
        }
        domFx_surface_common* surface = ParamSurface(surfaceParam);
        if (!surface) {
            g_Logger.Print("Wrong newparam type. Expected surface\n");
            return nullptr;
        }
        domFx_surface_init_common* init = surface->getFx_surface_init_common();
        // The first init_from decides. A surface without one leaves the image null, which is
        // reported further down.
        if (init && init->getInit_from_array().getCount() > 0)
            image = daeSafeCast<domImage>(Resolve(init->getInit_from_array()[0]->getValue()));
    } else {
        g_Logger.Print("Could not locate newparam for texture sampler2D\n");
        daeDocument* document = element->getDocument();
        // Fallback for documents that put an image id where a sampler name belongs; the search is
        // limited to the document holding the element. The sampler stays null on this route, so
        // the texture keeps its own wrap and filter settings.
        daeElement* direct = nullptr;
        if (document)
            m_DAE->getDatabase()->getElement(&direct, 0, name.c_str(), COLLADA_TYPE_IMAGE, document->getDocumentURI()->getURI());
        image = daeSafeCast<domImage>(direct);
        if (image)
            g_Logger.Print("Direct image link found. Data is incorrect but will continue to load texture\n");
    }
    if (!image || !image->getInit_from()) {
        g_Logger.Print("Could not locate image for texture\n");
        return nullptr;
    }
    // The picture is opened where the document says (a relative reference
    // is resolved against the document), else found by its name beside the
    // document, for a document moved with its pictures.
    const QString stored = PicturePath(image);
    // PicturePath has already logged the reason.
    if (stored.isEmpty())
        return nullptr;
    const QString path = FindStoredFile(stored, m_FolderPath, NamedPictureFolders(m_FolderPath));
    // The contains test lists a picture once, however many materials ask for it.
    if (path.isEmpty() && !stored.isEmpty() && !m_MissingPictures.contains(stored))
        m_MissingPictures.append(stored);
    auto* texture = new Texture(path, m_FolderPath, kind, Text(element->getTexcoord()));
    if (!texture->HasLoadedImage()) {
        g_Logger.Print("Error: texture creation\n");
        delete texture;
        // Runs after the delete, so that an image held by nothing but the failed texture no longer
        // counts as referenced.
        g_Library.GetImages().DeleteUnreferenced();
        return nullptr;
    }
    if (sampler)
        ApplySampler(sampler, texture);
    // Registered last, so a texture that failed to load does not reach the library.
    g_Library.AddTexture(texture);
    g_Logger.Print("Texture Creation OK (%s)\n", path.toLocal8Bit().constData());
    return texture;
}

QString ColladaLoader::PicturePath(domImage* image) const
{
    // The document's own text names the picture: the library keeps nothing
    // of a reference that is no URI (one with backslashes, say), reads a
    // drive path with forward slashes as a scheme, and decodes on its own.
    const auto reference = m_ImageReferences.constFind(Text(image->getId()));
    // The text recorded for the image's id goes first. The URI route below serves images that have
    // no entry there.
    if (reference != m_ImageReferences.cend())
        return PathOfReference(*reference, m_FolderPath);
    const daeURI& uri = image->getInit_from()->getValue();
    // Looks at the text as written, because resolving an empty reference against the document
    // yields the document's own address, which is not empty.
    if (uri.originalStr().empty()) {
        g_Logger.Print("Could not locate image for texture\n");
        return QString();
    }
    if (uri.scheme() != "file") {
        g_Logger.Print(kNotAFileLine);
        return QString();
    }
    const std::string native = cdom::uriToNativePath(uri.str(), cdom::getSystemType());
    return QDir::cleanPath(QString::fromLocal8Bit(native.c_str()));
}

// Links the materials made by CreateMaterial to the meshes of one shape. Instances that cannot be
// resolved are skipped one by one, so the others are still bound.
void ColladaLoader::BindMaterial(domBind_material* binding, MatShape* matShape)
{
    domBind_material::domTechnique_common* technique = binding->getTechnique_common();
    if (!technique) {
        g_Logger.Print("No COMMON technique for bind_material\n");
        return;
    }
    Shape* shape = matShape->GetShape();
    const domInstance_material_Array& instances = technique->getInstance_material_array();
    for (size_t i = 0; i < instances.getCount(); ++i) {
        domInstance_material* instance = instances[i];
        auto* element = ResolveAs<domMaterial>(instance->getTarget());
        if (!element) {
            g_Logger.Print(" Failed to locate material\n ");
            continue;
        }
        const auto found = m_MaterialMap.find(element);
        // The element exists but no material was made from it, for instance because its effect was
        // not found. Its meshes keep what they had.
        if (found == m_MaterialMap.end())
            continue;
        Material* material = found->second;
        const QString symbol = Text(instance->getSymbol());
        const domInstance_material::domBind_vertex_input_Array& inputs = instance->getBind_vertex_input_array();
        // Index j names the same piece in both lists, so their order must agree, and the shorter
        // one ends the loop. There is no break after a match, as several meshes may share a
        // symbol.
        for (size_t j = 0; j < shape->Meshes().Size() && j < matShape->Meshes().Size(); ++j) {
            IndexedMesh* mesh = shape->Meshes()[j];
            if (mesh->GetMaterialSymbol() != symbol)
                continue;
            MatMesh* matMesh = matShape->Meshes()[j];
            matMesh->SetMaterial(material);
            // One unit is appended per texture, in the order of the material's list, so position n
            // among the units belongs to texture n.
            for (Texture* texture : material->GetTextures()) {
                // The first coordinate set serves when no binding matches or the bound set is not
                // in the mesh.
                uint32_t unit = 0;
                for (size_t k = 0; k < inputs.getCount(); ++k) {
                    if (Text(inputs[k]->getInput_semantic()) != QLatin1String("TEXCOORD")
                        || Text(inputs[k]->getSemantic()) != texture->GetCoordinateSetName())
                        continue;
                    // Translates the document's set number into a position in the mesh: with sets
                    // numbered 1 and 3, an input_set of 3 gives unit 1.
                    for (size_t set = 0; set < mesh->GetTexCoordSetCount(); ++set) {
                        if (static_cast<unsigned long long>(mesh->GetTexCoordSetNumber(set))
                            == inputs[k]->getInput_set()) {
                            unit = static_cast<uint32_t>(set);
                            break;
                        }
                    }
                    // The first binding that matches the texture's coordinate name settles the
                    // unit, whether or not its set was found.
                    break;
                }
                matMesh->AppendTextureUnit(unit);
            }
        }
    }
}
