#include "PatternEditor/Shapes/TextureShape2D.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

constexpr float PI = 3.1415927f;
constexpr float RADIANS_PER_DEGREE = PI / 180.0f;

TextureShapeHooks& Hooks()
{
    static TextureShapeHooks hooks;
    return hooks;
}

vec2 MapPoint(const mat3& m, const vec2& p)
{
    return LineGeometry::Transform(m, p);
}

// Column-major T(t) R(degrees) S(s).
mat3 PlacementMatrix(const vec2& t, float degrees, const vec2& s)
{
    const float c = std::cos(degrees * RADIANS_PER_DEGREE);
    const float n = std::sin(degrees * RADIANS_PER_DEGREE);
    return mat3 {{c * s.x, n * s.x, 0, -n * s.y, c * s.y, 0, t.x, t.y, 1}};
}

// 1 / v, with 0 for a zero scale component: that axis of the texture
// collapses instead of filling the coordinates with infinities.
float SafeReciprocal(float v)
{
    return v == 0.0f ? 0.0f : 1.0f / v;
}

} // namespace

TextureShape2D::TextureShape2D()
{
    if (Hooks().createMaterial)
        m_Material = Hooks().createMaterial();
    if (!m_Material) {
        m_Material = new Material();
        m_OwnsMaterial = true;
    }
    m_Material->AddReference();
}

TextureShape2D::~TextureShape2D()
{
    Release();
}

void TextureShape2D::SetHooks(TextureShapeHooks hooks)
{
    Hooks() = std::move(hooks);
}

const TextureShapeHooks& TextureShape2D::GetHooks()
{
    return Hooks();
}

void TextureShape2D::Release()
{
    if (m_Material) {
        TD_CHECK(m_Material->GetReferenceCount() > 0);
        m_Material->ReleaseReference();
        if (m_OwnsMaterial && m_Material->GetReferenceCount() == 0)
            delete m_Material;
        m_Material = nullptr;
    }
    FreeMeshArrays();
}

void TextureShape2D::FreeMeshArrays()
{
    delete[] m_ParticlePositions;
    delete[] m_TextureCoordinates;
    delete[] m_TriangleIndices;
    m_ParticlePositions = nullptr;
    m_TextureCoordinates = nullptr;
    m_TriangleIndices = nullptr;
}

void TextureShape2D::SetMeshArrays(std::uint32_t vertexCount, std::uint32_t triangleCount,
    std::uint32_t* triangleIndices, vec3* positions, vec2* textureCoordinates)
{
    FreeMeshArrays();
    m_MeshVertexCount = vertexCount;
    m_TriangleCount = triangleCount;
    m_TriangleIndices = triangleIndices;
    m_ParticlePositions = positions;
    m_TextureCoordinates = textureCoordinates;
}

Texture* TextureShape2D::GetTexture() const
{
    return m_Material ? m_Material->FindTexture(TextureKindPattern) : nullptr;
}

vec2 TextureShape2D::GetTextureScale() const
{
    const Texture* texture = GetTexture();
    return texture ? texture->GetScale() : vec2 {1.0f, 1.0f};
}

float TextureShape2D::GetTexturePositionX() const
{
    const Texture* texture = GetTexture();
    return texture ? texture->GetOffset().x : 0.0f;
}

float TextureShape2D::GetTexturePositionY() const
{
    const Texture* texture = GetTexture();
    return texture ? texture->GetOffset().y : 0.0f;
}

float TextureShape2D::GetTextureAngle() const
{
    const Texture* texture = GetTexture();
    return texture ? texture->GetRotation() : 0.0f;
}

void TextureShape2D::PlacementChanged()
{
    UpdateTextureCoordinates();
    UploadTextureCoordinates();
}

void TextureShape2D::SetTextureScale(const vec2& scale)
{
    if (Texture* texture = GetTexture()) {
        texture->SetScale(scale);
        PlacementChanged();
    }
}

void TextureShape2D::SetTextureScaleX(float x)
{
    if (Texture* texture = GetTexture()) {
        texture->SetScale({x, texture->GetScale().y});
        PlacementChanged();
    }
}

void TextureShape2D::SetTextureScaleY(float y)
{
    if (Texture* texture = GetTexture()) {
        texture->SetScale({texture->GetScale().x, y});
        PlacementChanged();
    }
}

void TextureShape2D::SetTexturePositionX(float x)
{
    if (Texture* texture = GetTexture()) {
        texture->SetOffset({x, texture->GetOffset().y});
        PlacementChanged();
    }
}

void TextureShape2D::SetTexturePositionY(float y)
{
    if (Texture* texture = GetTexture()) {
        texture->SetOffset({texture->GetOffset().x, y});
        PlacementChanged();
    }
}

void TextureShape2D::SetTextureAngle(float degrees)
{
    if (Texture* texture = GetTexture()) {
        texture->SetRotation(degrees);
        PlacementChanged();
    }
}

void TextureShape2D::MoveTexture(const vec2& worldDelta)
{
    Texture* texture = GetTexture();
    if (!texture)
        return;
    const vec2 world = MapPoint(GetWorldMatrix(), texture->GetOffset()) + worldDelta;
    texture->SetOffset(MapPoint(GetInverseWorldMatrix(), world));
    UpdateTextureCoordinates();
}

void TextureShape2D::OffsetTexture(const vec2& shapeDelta)
{
    Texture* texture = GetTexture();
    if (!texture)
        return;
    texture->SetOffset(texture->GetOffset() + shapeDelta);
    UpdateTextureCoordinates();
}

void TextureShape2D::RotateTexture(float degrees, const vec2& worldPivot)
{
    Texture* texture = GetTexture();
    if (!texture)
        return;
    texture->SetRotation(texture->GetRotation() + degrees);
    const vec2 q = MapPoint(GetWorldMatrix(), texture->GetOffset()) - worldPivot;
    const float c = std::cos(degrees * RADIANS_PER_DEGREE);
    const float s = std::sin(degrees * RADIANS_PER_DEGREE);
    const vec2 rotated {worldPivot.x + q.x * c - q.y * s, worldPivot.y + q.y * c + q.x * s};
    texture->SetOffset(MapPoint(GetInverseWorldMatrix(), rotated));
    UpdateTextureCoordinates();
}

void TextureShape2D::ScaleTexture(const vec2& scaleDelta, const vec2& worldPivot)
{
    Texture* texture = GetTexture();
    if (!texture)
        return;
    const vec2 old = texture->GetScale();
    const vec2 scaled = old + scaleDelta;
    // The factors scaled / old are undefined at a zero scale, and a zero
    // result would collapse the texture for good.
    if (old.x == 0.0f || old.y == 0.0f || scaled.x == 0.0f || scaled.y == 0.0f)
        return;
    texture->SetScale(scaled);
    const float b = GetWorldAngle() + texture->GetRotation();
    const mat3 toPivot = PlacementMatrix(worldPivot, b, {1, 1});
    const mat3 fromPivot = PlacementMatrix({0, 0}, -b, {1, 1}) * PlacementMatrix(-1.0f * worldPivot, 0, {1, 1});
    const mat3 m = toPivot * PlacementMatrix({0, 0}, 0, {scaled.x / old.x, scaled.y / old.y}) * fromPivot;
    const vec2 world = MapPoint(m, MapPoint(GetWorldMatrix(), texture->GetOffset()));
    texture->SetOffset(MapPoint(GetInverseWorldMatrix(), world));
    UpdateTextureCoordinates();
}

void TextureShape2D::AssignTexture(Texture* texture)
{
    MatMesh* mesh = GetLinkedObject();
    if (!texture) {
        if (mesh) {
            if (Hooks().clearMeshTextures)
                Hooks().clearMeshTextures(mesh);
        } else if (m_Material) {
            m_Material->ClearTextures();
        }
        return;
    }
    if (mesh) {
        if (Hooks().setMeshTexture)
            Hooks().setMeshTexture(mesh, texture);
    } else if (m_Material) {
        m_Material->SetTexture(texture);
    }
    UpdateTextureCoordinates();
    UploadTextureCoordinates();
}

void TextureShape2D::RemoveTexture()
{
    if (MatMesh* mesh = GetLinkedObject()) {
        if (Hooks().removeAllMeshTextures)
            Hooks().removeAllMeshTextures(mesh);
    } else if (m_Material) {
        m_Material->RemoveAllTextures();
    }
}

mat3 TextureShape2D::GetTextureMatrix() const
{
    const Texture* texture = GetTexture();
    TD_CHECK(texture);
    const mat3 world = GetWorldMatrix();
    vec2 xAxis {world[0], world[1]};
    Normalize2D(xAxis);
    float b = AngleDegrees(xAxis.x, xAxis.y);
    if (b < 0.0f)
        b += 360.0f;
    b += texture->GetRotation();
    const vec2 t = MapPoint(world, texture->GetOffset());
    const vec2 s = texture->GetScale();
    // (T R S)^-1 = S^-1 R^-1 T^-1, written out so that a zero scale
    // component gives a collapsed axis rather than a division by zero.
    const float c = std::cos(b * RADIANS_PER_DEGREE);
    const float n = std::sin(b * RADIANS_PER_DEGREE);
    const float ix = SafeReciprocal(s.x);
    const float iy = SafeReciprocal(s.y);
    mat3 inverse;
    inverse(0, 0) = c * ix;
    inverse(0, 1) = n * ix;
    inverse(0, 2) = -(c * t.x + n * t.y) * ix;
    inverse(1, 0) = -n * iy;
    inverse(1, 1) = c * iy;
    inverse(1, 2) = (n * t.x - c * t.y) * iy;
    inverse(2, 0) = 0.0f;
    inverse(2, 1) = 0.0f;
    inverse(2, 2) = 1.0f;
    return inverse;
}

void TextureShape2D::ResetTexturePosition()
{
    Texture* texture = GetTexture();
    if (!texture)
        return;
    UpdateBoundingBox(true);
    const vec2 minimum {m_BoundingRect.m_MinX, m_BoundingRect.m_MinY};
    texture->SetOffset(MapPoint(GetInverseWorldMatrix(), minimum + texture->GetOffset()));
}

void TextureShape2D::CompensateTextureAngle()
{
    if (Texture* texture = GetTexture())
        texture->SetRotation(texture->GetRotation() - GetWorldAngle());
}

bool TextureShape2D::HasSelectedTexture() const
{
    if (IsSelected() && GetTexture())
        return true;
    for (const Transformer* child : m_Children) {
        if (child->GetType() != ElementType2DPattern && child->GetType() != ElementTypePrintTexture)
            continue;
        const auto* shape = dynamic_cast<const TextureShape2D*>(child);
        if (shape && shape->GetTexture() && shape->IsSelected())
            return true;
    }
    return false;
}

void TextureShape2D::CollectSelectedSiblings(std::vector<TextureShape2D*>& shapes) const
{
    const Transformer* parent = GetParent();
    if (!parent)
        return;
    shapes.clear();
    for (Transformer* child : parent->GetChildren()) {
        auto* shape = dynamic_cast<TextureShape2D*>(child);
        if (shape && shape->IsSelected())
            shapes.push_back(shape);
    }
}

} // namespace Tandrel
