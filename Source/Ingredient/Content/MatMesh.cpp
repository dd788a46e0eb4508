#include "Common/TDGL.h"

#include "Ingredient/Content/MatMesh.h"

#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/GLHelpers.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/PrintTexMatMesh.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Patterns/Pattern.h"

namespace Tandrel {

namespace {

// Qt::ControlModifier and Qt::ShiftModifier.
constexpr int kControlOrShift = 0x04000000 | 0x02000000;

vec3 CornerPosition(const IndexedMesh& mesh, uint32_t corner)
{
    const float* p = mesh.GetPositionData() + 3 * mesh.GetPositionIndices()[corner];
    return vec3 {p[0], p[1], p[2]};
}

} // namespace

int MatMesh::s_KeyboardModifiers = 0;

MatMesh::MatMesh(MatShape* owner, IndexedMesh* mesh, Material* material)
    : m_Owner(owner)
    , m_Mesh(mesh)
{
    SetTypeAndName(ElementTypeMatMesh, "Mesh");
    SetMaterial(material);
}

MatMesh::~MatMesh()
{
    if (m_Material)
        m_Material->ReleaseReference();
}

void MatMesh::SetMaterial(Material* material)
{
    if (m_Material)
        m_Material->ReleaseReference();
    m_Material = material ? material : g_Library.GetDefaultMaterial();
    TD_CHECK(m_Material);
    m_Material->AddReference();
}

ClothController* MatMesh::GetClothController() const
{
    if (!m_Mesh || !m_Mesh->GetOwner())
        return nullptr;
    return dynamic_cast<ClothController*>(m_Mesh->GetOwner()->GetOwnerController());
}

void MatMesh::Select()
{
    SetSelectedFlag(true);
    if (ClothController* cloth = GetClothController()) {
        Pattern* pattern = cloth->GetPatternOfMatMesh(this);
        if (pattern && !pattern->IsSelected())
            pattern->Select();
    }
}

void MatMesh::Deselect()
{
    SetSelectedFlag(false);
    if (ClothController* cloth = GetClothController()) {
        Pattern* pattern = cloth->GetPatternOfMatMesh(this);
        if (pattern && pattern->IsSelected())
            pattern->DeselectAll();
    }
}

// The drags of the 3D view reach the cloth through its pattern meshes; a
// mesh of any other owner does not move.
void MatMesh::Translate(const vec3& offset)
{
    if (ClothController* cloth = GetClothController())
        cloth->MovePickedVertex(offset);
}

void MatMesh::MovePickedVertex(const vec3& displacement)
{
    if (ClothController* cloth = GetClothController())
        cloth->TranslatePickedPin(displacement);
}

void MatMesh::Rotate(const vec3& axis, float angle, const vec3& pivot)
{
    if (ClothController* cloth = GetClothController())
        cloth->RotatePatterns(axis, angle, cloth->IsActive(), pivot);
}

void MatMesh::ReleaseGrab()
{
    if (ClothController* cloth = GetClothController())
        cloth->ReleaseGrab();
}

vec3 MatMesh::GetPosition() const
{
    vec3 sum {0.0f, 0.0f, 0.0f};
    const Shape* shape = m_Mesh ? m_Mesh->GetOwner() : nullptr;
    if (!shape || shape->GetVertexCount() == 0)
        return sum;
    const auto* positions = reinterpret_cast<const vec3*>(shape->GetPositionArray());
    const uint32_t count = shape->GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
        sum = sum + positions[i];
    return sum * (1.0f / static_cast<float>(count));
}

void MatMesh::DrawGeometry()
{
    if (m_Visible)
        m_Mesh->DrawGeometry();
}

void MatMesh::SetUVSets(uint32_t, const vec2*, const uint32_t*)
{
}

bool MatMesh::PassDraws(unsigned pass, Material* material)
{
    if (pass == 1)
        return material->IsTransparent();
    if (pass == 2)
        return !material->IsTransparent();
    return true;
}

void MatMesh::Draw(unsigned pass, bool useTextures, cwc::glShader* shader)
{
    if (!m_Visible || !PassDraws(pass, m_Material))
        return;
    glLoadName(static_cast<GLuint>(GetId()));
    m_Mesh->Draw(m_Material, useTextures, m_TextureUnits, shader);
}

void MatMesh::DrawPickMarker()
{
    if (!m_Visible || !GetSelectedFlag() || m_PickedTriangle < 0)
        return;
    const uint32_t k = static_cast<uint32_t>(m_PickedTriangle);
    if (3 * k + 2 >= m_Mesh->GetIndexCount())
        return;
    const float wb = m_PickWeights[0];
    const float wc = m_PickWeights[1];
    const vec3 at = CornerPosition(*m_Mesh, 3 * k) * (1.0f - wb - wc) + CornerPosition(*m_Mesh, 3 * k + 1) * wb
        + CornerPosition(*m_Mesh, 3 * k + 2) * wc;
    glColor3f(0.0f, 0.0f, 0.8f);
    glPushMatrix();
    glTranslatef(at.x, at.y, at.z);
    DrawGluSphere(5.0f, 10, 10, false);
    glPopMatrix();
}

void MatMesh::Pick(const vec3& rayOrigin, const vec3& rayDirection, int* outId)
{
    if ((s_KeyboardModifiers & kControlOrShift) && IsSelected())
        Deselect();
    else
        Select();
    PickTriangle(rayOrigin, rayDirection, outId);
}

void MatMesh::PickTriangle(const vec3& rayOrigin, const vec3& rayDirection, int* outId)
{
    m_PickedTriangle = -1;
    m_PickedVertex = -1;
    vec3 hit {0.0f, 0.0f, 0.0f};
    m_PickedTriangle = m_Mesh->RayPick(rayOrigin, rayDirection, hit);
    if (m_PickedTriangle >= 0) {
        const uint32_t k = static_cast<uint32_t>(m_PickedTriangle);
        const float wb = hit.x;
        const float wc = hit.y;
        const float w = 1.0f - wb - wc;
        m_PickWeights[0] = wb;
        m_PickWeights[1] = wc;
        m_PickPoint = CornerPosition(*m_Mesh, 3 * k) * w + CornerPosition(*m_Mesh, 3 * k + 1) * wb
            + CornerPosition(*m_Mesh, 3 * k + 2) * wc;
        const uint32_t* corners = m_Mesh->GetPositionIndices();
        uint32_t nearest = 3 * k + 2;
        if (wb < w && wc < w)
            nearest = 3 * k;
        else if (wb > w && wb > wc)
            nearest = 3 * k + 1;
        m_PickedVertex = static_cast<int32_t>(corners[nearest]);
        const Shape* shape = m_Mesh->GetOwner();
        if (shape && dynamic_cast<SkinController*>(shape->GetOwnerController())) {
            if (outId)
                *outId = GetId();
            return;
        }
    }
    if (outId && m_Owner && m_Owner->GetParent())
        *outId = m_Owner->GetParent()->GetId();
}

void MatMesh::CollectSelectedPatterns(std::vector<Pattern*>& patterns)
{
    if (ClothController* cloth = GetClothController())
        cloth->CollectSelectedPatterns(patterns);
}

void MatMesh::RebuildTextureUnits()
{
    TD_CHECK(m_Material);
    m_TextureUnits.assign(m_Material->GetTextures().size(), 0);
    for (MatMesh* overlay : m_PrintTextureMeshes)
        overlay->m_TextureUnits.assign(overlay->m_Material->GetTextures().size(), 0);
}

void MatMesh::SetTexture(Texture* texture)
{
    if (!m_Material || !texture)
        return;
    if (m_Material->FindTexture(texture->GetKind())) {
        m_Material->SetTexture(texture);
        return;
    }
    TD_CHECK(m_Mesh->GetTexCoordSetCount() > 0);
    m_Material->AddTexture(texture);
    m_TextureUnits.push_back(0);
}

void MatMesh::RemoveTexturesOfKind(int kind)
{
    const std::vector<Texture*>& textures = m_Material->GetTextures();
    TD_CHECK(m_TextureUnits.size() == textures.size());
    TextureUnitList kept;
    for (size_t i = 0; i < textures.size(); ++i) {
        if (textures[i]->GetKind() != kind)
            kept.push_back(m_TextureUnits[i]);
    }
    m_TextureUnits = kept;
    m_Material->RemoveTexturesOfKind(kind);
}

void MatMesh::RemoveAllTextures()
{
    TD_CHECK(m_TextureUnits.size() == m_Material->GetTextures().size());
    m_TextureUnits.clear();
    m_Material->RemoveAllTextures();
}

void MatMesh::ClearTextures()
{
    TD_CHECK(m_TextureUnits.size() == m_Material->GetTextures().size());
    m_TextureUnits.clear();
    m_Material->ClearTextures();
}

} // namespace Tandrel
