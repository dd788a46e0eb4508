// Small shapes built by hand for the mesh tests.
#pragma once

#include "Ingredient/Content/Shape.h"

#include <cstring>
#include <vector>

namespace TandrelTest {

// A source holding a copy of the values.
inline Tandrel::Source* MakeSource(int components, const std::vector<float>& values)
{
    float* data = new float[values.size()];
    std::memcpy(data, values.data(), sizeof(float) * values.size());
    return new Tandrel::Source(components, static_cast<uint32_t>(values.size() / components), data);
}

// Sources 0 positions and 1 normals (unset) over the points.
inline void AddPositionsAndNormals(Tandrel::Shape& shape, const std::vector<vec3>& points)
{
    std::vector<float> values;
    for (const vec3& p : points)
        values.insert(values.end(), {p.x, p.y, p.z});
    shape.AddSource(MakeSource(3, values));
    shape.SetPositionSource(0);
    shape.AddSource(MakeSource(3, std::vector<float>(values.size(), 0.0f)));
    shape.SetNormalSource(1);
}

// A mesh of the kind with its own position indices on source 0 and normals
// sharing them on source 1.
inline Tandrel::IndexedMesh* AddMesh(
    Tandrel::Shape& shape, uint32_t kind, const std::vector<uint32_t>& corners, const std::vector<uint32_t>& runs = {})
{
    auto* mesh = new Tandrel::IndexedMesh(&shape, kind);
    mesh->SetIndexCount(static_cast<uint32_t>(corners.size()));
    if (!corners.empty()) {
        mesh->SetPositionIndices(0, corners.data());
        mesh->ShareNormalIndices(1);
    }
    mesh->RunLengths() = runs;
    shape.AddMesh(mesh);
    return mesh;
}

inline std::vector<uint32_t> Corners(const Tandrel::IndexedMesh& mesh)
{
    const uint32_t* p = mesh.GetPositionIndices();
    return p ? std::vector<uint32_t>(p, p + mesh.GetIndexCount()) : std::vector<uint32_t>();
}

inline vec3 NormalAt(const Tandrel::Shape& shape, uint32_t i)
{
    return reinterpret_cast<const vec3*>(shape.GetNormalArray())[i];
}

inline vec3 PositionAt(const Tandrel::Shape& shape, uint32_t i)
{
    return reinterpret_cast<const vec3*>(shape.GetPositionArray())[i];
}

} // namespace TandrelTest
