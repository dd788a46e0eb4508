#include "Ingredient/Content/ClothShape.h"

#include "Common/ErrorReport.h"
#include "Simulation/Solver/ThreadShare.h"

#include <cstring>

namespace Tandrel {

namespace {

constexpr int32_t POSITION_SOURCE = 0;
constexpr int32_t NORMAL_SOURCE = 1;

template <typename T> float* CopyOrNew(const T* values, uint32_t count, int components)
{
    float* data = new float[size_t(count) * size_t(components)];
    if (values)
        std::memcpy(data, values, sizeof(T) * count);
    return data;
}

} // namespace

ClothShape::ClothShape(uint32_t vertexCount, const vec3* positions, const vec3* normals, const vec2* texCoords,
    const int32_t* indexMap, const std::vector<uint32_t>& thickCounts, const std::vector<uint32_t>& plainCounts,
    const std::vector<const uint32_t*>& indexArrays)
    : m_PlainCounts(plainCounts)
    , m_ThickCounts(thickCounts)
{
    Build(vertexCount, positions, normals, texCoords, thickCounts, indexArrays);
    if (indexMap)
        ReplaceIndexMap(indexMap, vertexCount);
    if (!normals)
        ComputeNormals();
}

ClothShape::ClothShape(uint32_t vertexCount, const vec3* positions, const vec3* normals, const vec2* texCoords,
    const std::vector<uint32_t>& thickCounts, const std::vector<uint32_t>& plainCounts,
    const std::vector<const uint32_t*>& indexArrays, const BoundVertex* bindings)
    : m_PlainCounts(plainCounts)
    , m_ThickCounts(thickCounts)
{
    Build(vertexCount, positions, normals, texCoords, thickCounts, indexArrays);
    if (bindings)
        ReplaceBindings(bindings, vertexCount);
    if (!normals)
        ComputeNormals();
}

ClothShape::~ClothShape()
{
    delete[] m_Offsets;
}

void ClothShape::Build(uint32_t vertexCount, const vec3* positions, const vec3* normals, const vec2* texCoords,
    const std::vector<uint32_t>& thickCounts, const std::vector<const uint32_t*>& indexArrays)
{
    TD_CHECK(thickCounts.size() >= indexArrays.size());
    AddSource(new Source(3, vertexCount, CopyOrNew(positions, vertexCount, 3)));
    SetPositionSource(POSITION_SOURCE);
    AddSource(new Source(3, vertexCount, CopyOrNew(normals, vertexCount, 3)));
    SetNormalSource(NORMAL_SOURCE);
    if (texCoords)
        AddSource(new Source(2, vertexCount, CopyOrNew(texCoords, vertexCount, 2)));
    for (size_t i = 0; i < indexArrays.size(); ++i)
        AddMesh(new IndexedMesh(this, PrimitiveTriangles, thickCounts[i], indexArrays[i], texCoords != nullptr));
}

void ClothShape::SetVertexOffsets(const float* offsets)
{
    const uint32_t count = GetVertexCount();
    if (!m_Offsets)
        m_Offsets = new float[count];
    std::memcpy(m_Offsets, offsets, sizeof(float) * count);
}

void ClothShape::SetOffsetMode(bool on)
{
    m_OffsetMode = on;
    const std::vector<uint32_t>& counts = on ? m_ThickCounts : m_PlainCounts;
    const SuperVector<IndexedMesh*>& meshes = Meshes();
    TD_CHECK(counts.size() >= meshes.Size());
    for (size_t i = 0; i < meshes.Size(); ++i)
        meshes[i]->SetIndexCount(counts[i]);
}

void ClothShape::OffsetAlongNormals()
{
    TD_CHECK(m_Offsets != nullptr);
    vec3* positions = reinterpret_cast<vec3*>(GetPositionArray());
    const vec3* normals = reinterpret_cast<const vec3*>(GetNormalArray());
    const float* offsets = m_Offsets;
    const int64_t count = GetVertexCount();
#pragma omp parallel for schedule(static) num_threads(ThreadsInUse())
    for (int64_t i = 0; i < count; ++i)
        positions[i] += normals[i] * offsets[i];
}

void ClothShape::UpdateVertices(const vec3* positions, const vec3* normals)
{
    Shape::UpdateVertices(positions, normals);
    if (m_OffsetMode)
        OffsetAlongNormals();
    ComputeNormals();
}

} // namespace Tandrel
