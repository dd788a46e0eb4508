#include "PatternEditor/Shapes/TextureShape.h"

#include "Common/Paths.h"
#include "Ingredient/Content/Texture.h"

#include <utility>

namespace Tandrel {

namespace {

TextureShapeLibraryHooks& Hooks()
{
    static TextureShapeLibraryHooks hooks;
    return hooks;
}

} // namespace

const char* const TextureShape::DEFAULT_TEXTURE_PATH = "Model/Texture/체크/jrsy28_1.jpg";

TextureShape::TextureShape(const std::vector<vec2>& positions, Shape2D* parent, PatternEditor* editor, bool closed)
{
    BuildPolygon(positions, parent, editor, closed, false);
    SetType(ELEMENT_TYPE);
    LoadDefaultTexture();
}

TextureShape::TextureShape(const TextureShape& source, bool mirror, const vec2& offset)
    : Shape2D()
{
    SetType(ELEMENT_TYPE);
    CopyFrom(source, mirror, offset, nullptr);
    SetType(ELEMENT_TYPE);
}

TextureShape::~TextureShape()
{
    if (!m_Texture)
        return;
    if (m_OwnsTexture) {
        m_Texture->ReleaseReference();
        if (m_Texture->GetReferenceCount() == 0)
            delete m_Texture;
    } else if (Hooks().releaseTexture) {
        Hooks().releaseTexture(m_Texture);
    } else {
        m_Texture->ReleaseReference();
    }
}

void TextureShape::SetLibraryHooks(TextureShapeLibraryHooks hooks)
{
    Hooks() = std::move(hooks);
}

const TextureShapeLibraryHooks& TextureShape::GetLibraryHooks()
{
    return Hooks();
}

void TextureShape::LoadDefaultTexture()
{
    const QString path = GetApplicationDirPath() + QString::fromUtf8(DEFAULT_TEXTURE_PATH);
    if (Hooks().loadTexture) {
        m_Texture = Hooks().loadTexture(path, QString());
    } else {
        auto* texture = new Texture(path, QString());
        if (texture->HasLoadedImage()) {
            m_Texture = texture;
            m_OwnsTexture = true;
        } else {
            delete texture;
        }
    }
    if (m_Texture)
        m_Texture->AddReference();
}

} // namespace Tandrel
