// A triangle mesh made into a shape for the benchmarks that need a skin:
// one position source and one indexed triangle list, owned by the shape.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Source.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace TandrelBench {

inline void FillShape(Tandrel::Shape& shape, const std::vector<vec3>& positions, const std::vector<uint32_t>& indices)
{
    auto* data = new float[3 * positions.size()];
    std::memcpy(data, positions.data(), sizeof(vec3) * positions.size());
    shape.AddSource(new Tandrel::Source(3, uint32_t(positions.size()), data));
    shape.SetPositionSource(0);
    auto* mesh = new Tandrel::IndexedMesh(&shape, Tandrel::PrimitiveTriangles);
    mesh->SetIndexCount(uint32_t(indices.size()));
    mesh->SetPositionIndices(0, indices.data());
    shape.AddMesh(mesh);
}

} // namespace TandrelBench
