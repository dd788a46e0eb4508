// One drawable part of a render shape: an indexed mesh of the shape with its
// material, the texture-coordinate set each material texture reads, the
// last ray hit and the print-texture meshes drawn over it. Owned by its
// render shape's mesh list; holds one reference on its material.
#pragma once

#include "Ingredient/Scene/Element.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Scene/SuperVector.h"

#include <cstdint>
#include <vector>

namespace cwc {
class glShader;
}

namespace Tandrel {

class ClothController;
class MatShape;
class Texture;

class MatMesh : public Element {
public:
    // A null material takes the scene root's default material.
    MatMesh(MatShape* owner, IndexedMesh* mesh, Material* material);
    MatMesh(const MatMesh&) = delete;
    MatMesh& operator=(const MatMesh&) = delete;
    ~MatMesh() override;

    Material* GetMaterial() override { return m_Material; }
    void Select() override;
    void Deselect() override;
    void Translate(const vec3& offset) override;
    void MovePickedVertex(const vec3& position) override;
    void Rotate(const vec3& axis, float angle, const vec3& pivot) override;
    vec3 GetPosition() const override;
    void Pick(const vec3& rayOrigin, const vec3& rayDirection, int* outId) override;
    void ReleaseGrab() override;
    // Positions only, for the picking pass.
    virtual void DrawGeometry();
    // Patterns push their texture coordinates here; plain meshes ignore them.
    virtual void SetUVSets(uint32_t cornerCount, const vec2* uvs, const uint32_t* uvIndices);

    // Releases the current material and holds the given one (null: the
    // scene root's default material).
    void SetMaterial(Material* material);
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }

    // pass 1 draws only transparent materials, pass 2 only opaque ones, any
    // other pass every mesh.
    void Draw(unsigned pass, bool useTextures, cwc::glShader* shader);
    static bool PassDraws(unsigned pass, Material* material);
    // A small sphere at the last hit, following the current positions.
    void DrawPickMarker();

    // Records the nearest triangle hit by the ray, its weights, point and
    // nearest corner; outId gets the id the view selects.
    void PickTriangle(const vec3& rayOrigin, const vec3& rayDirection, int* outId);
    void CollectSelectedPatterns(std::vector<Pattern*>& patterns);

    // One unit entry (set 0) per material texture, also for the
    // print-texture meshes.
    void RebuildTextureUnits();
    // The texture-coordinate set the material's next texture reads (the
    // scene importer's binding).
    void AppendTextureUnit(uint32_t set) { m_TextureUnits.push_back(set); }
    void SetTexture(Texture* texture);
    void RemoveTexturesOfKind(int kind);
    void RemoveAllTextures();
    void ClearTextures();

    MatShape* GetOwner() const { return m_Owner; }
    IndexedMesh* GetMesh() const { return m_Mesh; }
    const TextureUnitList& GetTextureUnits() const { return m_TextureUnits; }
    const vec3& GetPickPoint() const { return m_PickPoint; }
    int32_t GetPickedTriangle() const { return m_PickedTriangle; }
    const float* GetPickWeights() const { return m_PickWeights; }
    int32_t GetPickedVertex() const { return m_PickedVertex; }
    // The print-texture meshes (PrintTexMatMesh) drawn over this one.
    SuperVector<MatMesh*>& PrintTextureMeshes() { return m_PrintTextureMeshes; }
    const SuperVector<MatMesh*>& PrintTextureMeshes() const { return m_PrintTextureMeshes; }

    // The keyboard modifier bits (Qt values) the views keep for picking:
    // Control or Shift on a selected mesh deselects it.
    static void SetKeyboardModifiers(int modifiers) { s_KeyboardModifiers = modifiers; }
    static int GetKeyboardModifiers() { return s_KeyboardModifiers; }

protected:
    // The cloth controller that drives the shape, or null.
    ClothController* GetClothController() const;

private:
    static int s_KeyboardModifiers;

    MatShape* m_Owner = nullptr;
    IndexedMesh* m_Mesh = nullptr;
    TextureUnitList m_TextureUnits;
    Material* m_Material = nullptr;
    vec3 m_PickPoint {0.0f, 0.0f, 0.0f};
    int32_t m_PickedTriangle = -1;
    float m_PickWeights[2] = {0.0f, 0.0f};
    int32_t m_PickedVertex = -1;
    bool m_Visible = true;
    SuperVector<MatMesh*> m_PrintTextureMeshes {true};
};

} // namespace Tandrel
