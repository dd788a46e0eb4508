// The render mesh of one print texture laid on a pattern: a mesh of the
// overlay shape drawn over its pattern's mesh. Owned by the print-texture
// list of that pattern's render mesh.
#pragma once

#include "Ingredient/Content/MatMesh.h"

namespace Tandrel {

class PrintTexMatMesh : public MatMesh {
public:
    PrintTexMatMesh(MatShape* owner, IndexedMesh* mesh, Material* material);

    // Writes set 0 in place for the front corners only.
    void SetUVSets(uint32_t cornerCount, const vec2* uvs, const uint32_t* uvIndices) override;
};

} // namespace Tandrel
