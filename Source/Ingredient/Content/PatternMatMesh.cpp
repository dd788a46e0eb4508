#include "Common/TDGL.h"

#include "Ingredient/Content/PatternMatMesh.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Content/ClothShape.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <utility>

namespace Tandrel {

PatternMatMesh::PatternMatMesh(MatShape* owner, IndexedMesh* mesh, Material* material)
    : MatMesh(owner, mesh, material)
{
}

Pattern* PatternMatMesh::FindPattern() const
{
    ClothController* cloth = GetClothController();
    return cloth ? cloth->GetPatternOfMatMesh(const_cast<PatternMatMesh*>(this)) : nullptr;
}

bool PatternMatMesh::IsSelected() const
{
    if (!GetClothController())
        return false;
    Pattern* pattern = FindPattern();
    TD_CHECK(pattern);
    return pattern->IsSelected();
}

void PatternMatMesh::Select()
{
    Pattern* pattern = FindPattern();
    TD_CHECK(pattern);
    pattern->Select();
}

void PatternMatMesh::Deselect()
{
    Pattern* pattern = FindPattern();
    TD_CHECK(pattern);
    pattern->Deselect();
}

vec3 PatternMatMesh::GetPosition() const
{
    // The selected patterns move together: their particles' middle.
    const ClothController* cloth = GetClothController();
    return cloth ? cloth->GetPatternList().GetSelectedParticleCentre() : vec3 {0.0f, 0.0f, 0.0f};
}

void PatternMatMesh::Pick(const vec3& rayOrigin, const vec3& rayDirection, int* outId)
{
    MatMesh::Pick(rayOrigin, rayDirection, outId);
    if (outId)
        *outId = GetId();
    PickClothVertex();
}

void PatternMatMesh::CollectSelected(std::vector<Element*>& selected)
{
    Pattern* pattern = FindPattern();
    TD_CHECK(pattern);
    pattern->CollectSelected(selected);
}

void PatternMatMesh::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    Pattern* pattern = FindPattern();
    TD_CHECK(pattern);
    pattern->SaveSelectionState(states);
}

void PatternMatMesh::DrawGeometry()
{
    MatMesh::DrawGeometry();
}

void PatternMatMesh::SetUVSets(uint32_t cornerCount, const vec2* uvs, const uint32_t* uvIndices)
{
    IndexedMesh* mesh = GetMesh();
    TD_CHECK(mesh->GetTexCoordSetCount() > 0);
    TD_CHECK(cornerCount <= mesh->GetIndexCount());
    auto* set = reinterpret_cast<vec2*>(const_cast<float*>(mesh->GetTexCoordData(0)));
    const uint32_t* corners = mesh->GetPositionIndices();
    for (uint32_t c = 0; c < cornerCount; ++c)
        set[corners[c]] = uvs[uvIndices[c]];

    const auto* cloth = dynamic_cast<const ClothShape*>(mesh->GetOwner());
    if (!cloth || !cloth->GetOffsetMode())
        return;
    // The back faces swap each triangle's last two corners.
    TD_CHECK(2 * cornerCount <= mesh->GetIndexCount());
    for (uint32_t c = cornerCount; c < 2 * cornerCount; ++c) {
        const uint32_t front = c - cornerCount;
        uint32_t target = c;
        if (c % 3 == 1)
            target = c + 1;
        else if (c % 3 == 2)
            target = c - 1;
        set[corners[target]] = uvs[uvIndices[front]];
    }
}

int32_t PatternMatMesh::FrontTriangle(int32_t triangle, uint32_t triangleCount)
{
    const int64_t count = triangleCount;
    if (triangle >= 2 * count)
        return -1;
    if (triangle >= count)
        return static_cast<int32_t>(triangle - count);
    return triangle;
}

int32_t PatternMatMesh::PickClothVertex()
{
    const Shape* shape = GetMesh()->GetOwner();
    TD_CHECK(shape && shape->GetOwnerController());
    ClothController* cloth = GetClothController();
    if (!cloth)
        return -1;
    const int32_t hit = GetPickedTriangle();
    int32_t triangle = hit;
    float weights[2] = {GetPickWeights()[0], GetPickWeights()[1]};
    if (hit >= 0) {
        const Pattern* pattern = cloth->GetPatternOfMatMesh(this);
        TD_CHECK(pattern);
        // A click on a border strip of the thick cloth picks nothing.
        triangle = FrontTriangle(hit, pattern->GetTriangleCount());
        if (triangle < 0)
            return -1;
        // A back face swaps its last two corners, and so its weights.
        if (triangle != hit)
            std::swap(weights[0], weights[1]);
    }
    cloth->PickVertex(this, GetPickPoint(), triangle, weights, GetPickedVertex());
    return triangle;
}

} // namespace Tandrel
