#include "Common/TDGL.h"

#include "Ingredient/Content/MatShape.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/StlLoader.h"
#include "GuiBase/TextureModes.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/ObjectSelectionState.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Content/PrintTexMatMesh.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Transformer.h"

namespace Tandrel {

namespace {

constexpr float kOverlayFactor = -2.5f;
constexpr float kOverlayUnits = -10.0f;

// Vertex, normal and colour arrays of the shape; returns which of the last
// two were enabled.
void EnableShapeArrays(const Shape& shape, bool& normals, bool& colors)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, shape.GetPositionArray());
    normals = shape.GetNormalArray() != nullptr;
    if (normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, shape.GetNormalArray());
    }
    colors = shape.GetColorArray() != nullptr;
    if (colors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(shape.GetColorComponents() == 4 ? 4 : 3, GL_FLOAT, 0, shape.GetColorArray());
    }
}

void DisableShapeArrays(bool normals, bool colors)
{
    glDisableClientState(GL_VERTEX_ARRAY);
    if (normals)
        glDisableClientState(GL_NORMAL_ARRAY);
    if (colors)
        glDisableClientState(GL_COLOR_ARRAY);
}

std::vector<Material*> CreateReaderMaterials(const ObjLoader& reader)
{
    std::vector<Material*> materials;
    const MtlLoader& library = reader.GetMaterialsReader();
    if (library.IsLoaded()) {
        for (const MtlMaterial& record : library.Materials())
            materials.push_back(g_Library.CreateMaterialFromMtl(record));
    }
    return materials;
}

// A group naming no converted material (no MTL file read, or an index past
// its materials) is drawn with the default material.
std::vector<Material*> GroupMaterials(const ObjLoader& reader, const std::vector<Material*>& mtlMaterials)
{
    std::vector<Material*> materials;
    for (const ObjMesh& group : reader.Meshes()) {
        const int32_t index = group.GetMaterialIndex();
        const bool named = index >= 0 && static_cast<size_t>(index) < mtlMaterials.size();
        materials.push_back(named ? mtlMaterials[static_cast<size_t>(index)] : nullptr);
    }
    return materials;
}

} // namespace

std::vector<Material*> CreateObjMeshMaterials(const ObjLoader& reader)
{
    return GroupMaterials(reader, CreateReaderMaterials(reader));
}

MatShape::MatShape()
{
    SetTypeAndName(ElementTypeMatShape, "Shape");
}

MatShape::MatShape(bool patternMeshes, Shape* shape, const std::vector<Material*>* materials)
    : MatShape()
{
    if (materials && shape)
        TD_CHECK(materials->size() == shape->Meshes().Size());
    TD_CHECK(shape);
    m_Shape = shape;
    m_Shape->AddReference();
    AddMeshes(patternMeshes, materials);
}

MatShape::MatShape(const StlLoader& reader)
    : MatShape()
{
    m_Shape = new Shape(reader);
    m_Shape->AddReference();
    g_Library.AddShape(m_Shape);
    AddMeshes(false, nullptr);
}

MatShape::MatShape(const ObjLoader& reader, const std::vector<Material*>& mtlMaterials)
    : MatShape()
{
    m_Shape = new Shape(reader);
    m_Shape->AddReference();
    g_Library.AddShape(m_Shape);
    const std::vector<Material*> materials = GroupMaterials(reader, mtlMaterials);
    AddMeshes(false, &materials);
    RebuildMeshTextureUnits();
}

MatShape::MatShape(const ObjLoader& reader)
    : MatShape(reader, CreateReaderMaterials(reader))
{
}

MatShape::~MatShape()
{
    // The meshes go first: they point into the shape's index arrays.
    m_Meshes.Clear();
    if (m_Shape)
        m_Shape->ReleaseReference();
    if (m_PrintTextureShape)
        m_PrintTextureShape->ReleaseReference();
}

void MatShape::AddMeshes(bool patternMeshes, const std::vector<Material*>* materials)
{
    const SuperVector<IndexedMesh*>& meshes = m_Shape->Meshes();
    for (size_t i = 0; i < meshes.Size(); ++i) {
        Material* material = materials ? (*materials)[i] : nullptr;
        if (patternMeshes)
            m_Meshes.PushBack(new PatternMatMesh(this, meshes[i], material));
        else
            m_Meshes.PushBack(new MatMesh(this, meshes[i], material));
    }
}

ClothController* MatShape::GetClothController() const
{
    return m_Shape ? dynamic_cast<ClothController*>(m_Shape->GetOwnerController()) : nullptr;
}

Element* MatShape::Find(int id)
{
    if (id == GetId())
        return this;
    for (MatMesh* mesh : m_Meshes) {
        if (Element* found = mesh->Find(id))
            return found;
    }
    return nullptr;
}

void MatShape::Deselect()
{
    SetSelectedFlag(false);
    for (MatMesh* mesh : m_Meshes)
        mesh->Deselect();
}

void MatShape::CollectSelected(std::vector<Element*>& selected)
{
    if (GetSelectedFlag())
        selected.push_back(this);
    for (MatMesh* mesh : m_Meshes)
        mesh->CollectSelected(selected);
}

void MatShape::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    if (GetSelectedFlag())
        states.emplace_back(this);
    for (MatMesh* mesh : m_Meshes)
        mesh->SaveSelectionState(states);
}

uint32_t MatShape::GetPrimitiveCount() const
{
    uint32_t count = 0;
    for (const MatMesh* mesh : m_Meshes)
        count += mesh->GetMesh()->GetPrimitiveCount();
    return count;
}

void MatShape::RebuildMeshTextureUnits()
{
    for (MatMesh* mesh : m_Meshes)
        mesh->RebuildTextureUnits();
}

void MatShape::SetPrintTextureShape(
    Shape* overlay, const std::vector<Material*>* materials, const std::vector<uint32_t>& owners)
{
    if (materials && overlay)
        TD_CHECK(materials->size() == overlay->Meshes().Size());
    TD_CHECK(overlay);
    if (m_PrintTextureShape)
        m_PrintTextureShape->ReleaseReference();
    m_PrintTextureShape = overlay;
    m_PrintTextureShape->AddReference();
    TD_CHECK(owners.size() <= overlay->Meshes().Size());
    for (size_t i = 0; i < owners.size(); ++i) {
        TD_CHECK(owners[i] < m_Meshes.Size());
        Material* material = materials ? (*materials)[i] : nullptr;
        m_Meshes[owners[i]]->PrintTextureMeshes().PushBack(new PrintTexMatMesh(this, overlay->Meshes()[i], material));
    }
}

bool MatShape::PushDrivenMatrix()
{
    if (!m_Shape || !m_Shape->GetOwnerController())
        return false;
    TD_CHECK(GetParent());
    const mat4 inverse = GetParent()->GetWorldMatrix().Inverse();
    glPushMatrix();
    glMultMatrixf(inverse.Data());
    return true;
}

void MatShape::Draw(unsigned pass, cwc::glShader* shader)
{
    if (!IsVisible() || m_PolygonMode == 0 || !m_Shape)
        return;
    const bool pushed = PushDrivenMatrix();
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    if (m_PolygonMode == GL_FILL) {
        // The thick cloth draws its back layer as front faces of its own.
        const ClothController* cloth = GetClothController();
        if (cloth && cloth->m_DisplayMode == ClothControllerDisplayState::DisplayThick) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT, m_PolygonMode);
    }

    bool normals = false;
    bool colors = false;
    EnableShapeArrays(*m_Shape, normals, colors);
    for (MatMesh* mesh : m_Meshes)
        mesh->Draw(pass, m_UseTextures, shader);
    DisableShapeArrays(normals, colors);

    if (m_PrintTextureShape) {
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kOverlayFactor, kOverlayUnits);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        EnableShapeArrays(*m_PrintTextureShape, normals, colors);
        for (MatMesh* mesh : m_Meshes) {
            int j = 0;
            for (MatMesh* overlay : mesh->PrintTextureMeshes()) {
                // Set before the tests so that a hidden overlay keeps its
                // place in the stack of offsets.
                glPolygonOffset(kOverlayFactor, kOverlayUnits - 5.0f * static_cast<float>(j++));
                if (!overlay->IsVisible() || !MatMesh::PassDraws(pass, overlay->GetMaterial()))
                    continue;
                glLoadName(static_cast<GLuint>(overlay->GetId()));
                overlay->GetMesh()->Draw(overlay->GetMaterial(), m_UseTextures, overlay->GetTextureUnits(), shader);
            }
        }
        DisableShapeArrays(normals, colors);
        glPopAttrib();
    }

    glPopAttrib();
    if (pushed)
        glPopMatrix();
}

void MatShape::DrawOverlay()
{
    if (!IsVisible() || !m_Shape)
        return;
    const bool pushed = PushDrivenMatrix();
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    glPolygonOffset(kOverlayFactor, kOverlayUnits);
    glLineWidth(2.0f);
    glPointSize(4.0f);
    for (int unit = 0; unit < g_TextureUnitCount; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    for (MatMesh* mesh : m_Meshes)
        mesh->DrawPickMarker();
    glPopAttrib();
    if (pushed) {
        m_Shape->GetOwnerController()->DrawController(nullptr);
        glPopMatrix();
    }
}

void MatShape::DrawForPicking()
{
    if (!IsVisible() || !m_Shape)
        return;
    const bool pushed = PushDrivenMatrix();
    for (MatMesh* mesh : m_Meshes) {
        Material* material = mesh->GetMaterial();
        if (material->IsFullyTransparent() || material->GetDisplayMode() == 2)
            continue;
        glLoadName(static_cast<GLuint>(mesh->GetId()));
        mesh->DrawGeometry();
    }
    if (pushed)
        glPopMatrix();
}

} // namespace Tandrel
