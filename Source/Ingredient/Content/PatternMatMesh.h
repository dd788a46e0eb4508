// The render mesh of one pattern in the garment's render shape: selection
// is the pattern's, picks end in the cloth controller's vertex picking and
// the pattern pushes its texture coordinates into it. Owned by the render
// shape's mesh list.
#pragma once

#include "Ingredient/Content/MatMesh.h"

namespace Tandrel {

class PatternMatMesh : public MatMesh {
public:
    PatternMatMesh(MatShape* owner, IndexedMesh* mesh, Material* material);

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    vec3 GetPosition() const override;
    void Pick(const vec3& rayOrigin, const vec3& rayDirection, int* outId) override;
    void CollectSelected(std::vector<Element*>& selected) override;
    void SaveSelectionState(std::vector<ObjectSelectionState>& states) override;
    void DrawGeometry() override;
    // Writes set 0 in place; with the offset mode on the back faces, wound
    // the other way, take their front corners' coordinates.
    void SetUVSets(uint32_t cornerCount, const vec2* uvs, const uint32_t* uvIndices) override;

    // After a pick: a back face stands for its front triangle, a border
    // strip is ignored. Returns the triangle handed to the controller, or -1.
    int32_t PickClothVertex();

    // The front triangle a hit on the thick mesh of a pattern of
    // triangleCount triangles stands for; -1 for a border strip.
    static int32_t FrontTriangle(int32_t triangle, uint32_t triangleCount);

private:
    // The pattern the cloth controller gives this mesh; null without one.
    Pattern* FindPattern() const;
};

} // namespace Tandrel
