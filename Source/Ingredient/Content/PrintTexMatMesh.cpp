#include "Ingredient/Content/PrintTexMatMesh.h"

#include "Common/ErrorReport.h"

namespace Tandrel {

PrintTexMatMesh::PrintTexMatMesh(MatShape* owner, IndexedMesh* mesh, Material* material)
    : MatMesh(owner, mesh, material)
{
}

void PrintTexMatMesh::SetUVSets(uint32_t cornerCount, const vec2* uvs, const uint32_t* uvIndices)
{
    IndexedMesh* mesh = GetMesh();
    TD_CHECK(mesh->GetTexCoordSetCount() > 0);
    TD_CHECK(cornerCount <= mesh->GetIndexCount());
    auto* set = reinterpret_cast<vec2*>(const_cast<float*>(mesh->GetTexCoordData(0)));
    const uint32_t* corners = mesh->GetPositionIndices();
    for (uint32_t c = 0; c < cornerCount; ++c)
        set[corners[c]] = uvs[uvIndices[c]];
}

} // namespace Tandrel
