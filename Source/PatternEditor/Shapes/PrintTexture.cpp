#include "PatternEditor/Shapes/PrintTexture.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/PrintTexMatMesh.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>

namespace Tandrel {

namespace {

constexpr int FIRST_SCALING_TRANSFORM = 2;
constexpr int LAST_SCALING_TRANSFORM = 10;
constexpr int QUAD_CORNERS = 4;

} // namespace

PrintTexture::PrintTexture()
{
    Init();
}

PrintTexture::PrintTexture(const PrintTexture& source, bool mirror, const vec2& offset)
{
    CopyFrom(source, mirror, offset, nullptr);
    Init();
}

PrintTexture::PrintTexture(PatternEditor* editor, Pattern* pattern, float width, float height, float x, float y)
{
    BuildPolygon({{x, y - height}, {x + width, y - height}, {x + width, y}, {x, y}}, pattern, editor, true, false);
    Init();
    m_ClipMatrix = pattern->GetWorldMatrix() * GetLocalMatrix();
}

PrintTexture::PrintTexture(const PrintTexture& source, const vec2& axisA, const vec2& axisB, Shape2D* parent)
{
    BuildMirroredCopy(source, axisA, axisB, parent);
    Init();
    m_ClipMatrix = parent->GetWorldMatrix() * GetLocalMatrix();
    if (source.m_Material != nullptr && m_Material != nullptr) {
        *m_Material = *source.m_Material;
        UpdateTextureCoordinates();
    }
}

PrintTexture::~PrintTexture() = default;

void PrintTexture::Init()
{
    SetType(ElementTypePrintTexture);
    SetName(QStringLiteral("PrintTexture"));
    m_HidePoints = true;
    m_RenderMesh = nullptr;
    FreeMeshArrays();
    m_MeshVertexCount = 0;
    m_TriangleCount = 0;
    m_ConstrainProportions = true;
    m_ClipMatrix = mat3::Identity();
    m_OverlayPoints.clear();
    m_VertexRecords.clear();
}

void PrintTexture::Transform(int kind, const float* amounts, int option, const vec2& pivot)
{
    Shape2D::Transform(kind, amounts, option, pivot);
    if (GetTexture() != nullptr && kind >= FIRST_SCALING_TRANSFORM && kind <= LAST_SCALING_TRANSFORM)
        ScaleTextureBy({amounts[0], amounts[1]});
}

void PrintTexture::ScaleTextureBy(const vec2& factors)
{
    if (Texture* texture = GetTexture()) {
        const vec2 scale = texture->GetScale();
        texture->SetScale({scale.x * factors.x, scale.y * factors.y});
    }
}

void PrintTexture::UpdateTextureCoordinates()
{
    delete[] m_TextureCoordinates;
    m_TextureCoordinates = new vec2[m_MeshVertexCount] {};
    if (GetTexture() == nullptr)
        return;
    const mat3 toTexture = GetTextureMatrix();
    const std::size_t overlay = std::min<std::size_t>(m_MeshVertexCount, m_OverlayPoints.size());
    for (std::size_t i = 0; i < overlay; ++i)
        m_TextureCoordinates[i] = LineGeometry::Transform(toTexture, m_OverlayPoints[i]);
    const mat3 world = GetWorldMatrix();
    const std::size_t corners = std::min<std::size_t>(QUAD_CORNERS, m_PointList.Size());
    for (std::size_t k = 0; k < corners; ++k) {
        const vec2 corner = LineGeometry::Transform(world, m_PointList[k]->GetPosition());
        m_CornerTextureCoordinates[k] = LineGeometry::Transform(toTexture, corner);
    }
}

void PrintTexture::SetTexture(Texture* texture, int)
{
    if (texture == nullptr)
        return;
    AssignTexture(texture);
    texture->SetRotation(-GetWorldAngle());
    UpdateBoundingBox(true);
    const BoundingRectangle& box = m_BoundingRect;
    const vec2 scale {box.m_MaxX - box.m_MinX, box.m_MaxY - box.m_MinY};
    texture->SetScale(scale);
    const vec2 centre {(box.m_MinX + box.m_MaxX) * 0.5f, (box.m_MinY + box.m_MaxY) * 0.5f};
    texture->SetOffset(LineGeometry::Transform(GetInverseWorldMatrix(), centre - scale * 0.5f));
    UpdateTextureCoordinates();
    UploadTextureCoordinates();
}

MatMesh* PrintTexture::GetMatMesh() const
{
    auto* pattern = dynamic_cast<Pattern*>(GetParent());
    if (pattern == nullptr || !pattern->IsInClothController())
        return nullptr;
    const PatternClothHooks& hooks = Pattern::ClothHooks();
    const int index = hooks.patternIndex ? hooks.patternIndex(pattern->GetClothController(), pattern) : -1;
    TD_CHECK(index >= 0);
    MatMesh* patternMesh = pattern->GetMatMesh();
    if (patternMesh == nullptr || m_RenderMesh == nullptr)
        return nullptr;
    return patternMesh->PrintTextureMeshes().Contains(m_RenderMesh) ? m_RenderMesh : nullptr;
}

void PrintTexture::UploadTextureCoordinates()
{
    if (MatMesh* mesh = GetMatMesh())
        mesh->SetUVSets(3 * m_TriangleCount, m_TextureCoordinates, m_TriangleIndices);
}

bool PrintTexture::VertexRecordsFit(std::uint32_t patternVertexCount) const
{
    return std::all_of(m_VertexRecords.begin(), m_VertexRecords.end(), [&](const PrintTextureVertex& record) {
        return record.m_NormalVertex < patternVertexCount && record.m_A < patternVertexCount
            && record.m_B < patternVertexCount && record.m_C < patternVertexCount;
    });
}

} // namespace Tandrel
