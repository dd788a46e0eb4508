#include "Ingredient/Content/Shape.h"

#include "Common/ErrorReport.h"
#include "Simulation/Solver/ThreadShare.h"

#include <omp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Tandrel {

namespace {

constexpr int POSITION_COMPONENTS = 3;

// Thread t's share [begin, end) of count items, contiguous and in order.
void StaticBlock(uint32_t count, int thread, int threads, uint32_t& begin, uint32_t& end)
{
    begin = static_cast<uint32_t>(uint64_t(count) * thread / threads);
    end = static_cast<uint32_t>(uint64_t(count) * (thread + 1) / threads);
}

vec3 FaceNormal(const vec3* positions, uint32_t a, uint32_t b, uint32_t c)
{
    return (positions[b] - positions[a]).Cross(positions[c] - positions[a]);
}

} // namespace

Shape::Shape()
{
    SetType(ElementTypeShape);
}

Shape::~Shape()
{
    m_Meshes.Clear();
    m_Sources.Clear();
    delete[] m_IndexMap;
    delete[] m_Bindings;
    ReleaseNormalBuffers();
}

void Shape::SetPositionSource(uint32_t source)
{
    const Source* found = GetSource(static_cast<int32_t>(source));
    TD_CHECK(found && found->GetComponents() == POSITION_COMPONENTS);
    m_PositionSource = static_cast<int32_t>(source);
    ResetIndexMap(found->GetCount());
}

void Shape::SetNormalSource(uint32_t source)
{
    const Source* found = GetSource(static_cast<int32_t>(source));
    TD_CHECK(found && found->GetComponents() == 3);
    m_NormalSource = static_cast<int32_t>(source);
}

void Shape::SetColorSource(uint32_t source)
{
    const Source* found = GetSource(static_cast<int32_t>(source));
    TD_CHECK(found && (found->GetComponents() == 4 || found->GetComponents() == 3));
    m_ColorSource = static_cast<int32_t>(source);
}

int32_t Shape::AddSource(Source* source)
{
    m_Sources.PushBack(source);
    return m_Sources.Count() - 1;
}

Source* Shape::GetSource(int32_t source) const
{
    if (source < 0 || source >= m_Sources.Count())
        return nullptr;
    return m_Sources[static_cast<size_t>(source)];
}

void Shape::ResetIndexMap(uint32_t count)
{
    delete[] m_IndexMap;
    m_IndexMap = new int32_t[count];
    for (uint32_t i = 0; i < count; ++i)
        m_IndexMap[i] = static_cast<int32_t>(i);
}

void Shape::ReplaceIndexMap(const int32_t* map, uint32_t count)
{
    delete[] m_IndexMap;
    m_IndexMap = new int32_t[count];
    std::memcpy(m_IndexMap, map, sizeof(int32_t) * count);
}

void Shape::ReplaceBindings(const BoundVertex* bindings, uint32_t count)
{
    delete[] m_Bindings;
    m_Bindings = new BoundVertex[count];
    std::memcpy(m_Bindings, bindings, sizeof(BoundVertex) * count);
}

uint32_t Shape::GetVertexCount() const
{
    const Source* found = GetSource(m_PositionSource);
    return found ? found->GetCount() : 0;
}

float* Shape::GetPositionArray() const
{
    const Source* found = GetSource(m_PositionSource);
    return found ? found->GetData() : nullptr;
}

float* Shape::GetNormalArray() const
{
    const Source* found = GetSource(m_NormalSource);
    return found ? found->GetData() : nullptr;
}

uint32_t Shape::GetNormalCount() const
{
    const Source* found = GetSource(m_NormalSource);
    return found ? found->GetCount() : 0;
}

float* Shape::GetColorArray() const
{
    const Source* found = GetSource(m_ColorSource);
    return found ? found->GetData() : nullptr;
}

int Shape::GetColorComponents() const
{
    const Source* found = GetSource(m_ColorSource);
    return found ? found->GetComponents() : 0;
}

int32_t Shape::IndexOfMesh(const IndexedMesh* mesh) const
{
    return m_Meshes.IndexOf(const_cast<IndexedMesh*>(mesh));
}

bool Shape::AreAllMeshesUnified() const
{
    return std::all_of(m_Meshes.begin(), m_Meshes.end(), [](const IndexedMesh* mesh) { return mesh->IsUnified(); });
}

void Shape::Transform(const mat4& matrix)
{
    vec3* positions = reinterpret_cast<vec3*>(GetPositionArray());
    for (uint32_t i = 0; positions && i < GetVertexCount(); ++i)
        positions[i] = TransformPointProjective(matrix, positions[i]);
    vec3* normals = reinterpret_cast<vec3*>(GetNormalArray());
    for (uint32_t i = 0; normals && i < GetNormalCount(); ++i) {
        normals[i] = TransformVector(matrix, normals[i]);
        normals[i].Normalize();
    }
}

void Shape::Scale(float factor)
{
    vec3* positions = reinterpret_cast<vec3*>(GetPositionArray());
    for (uint32_t i = 0; positions && i < GetVertexCount(); ++i)
        positions[i] *= factor;
}

void Shape::SetPositionArray(const vec3* positions)
{
    Source* source = GetSource(m_PositionSource);
    if (!source || !source->GetData())
        return;
    std::memcpy(source->GetData(), positions, sizeof(vec3) * source->GetCount());
}

void Shape::UpdateVertices(const vec3* positions, const vec3* normals)
{
    const int64_t count = GetVertexCount();
    if (count < 1)
        return;
    vec3* ownPositions = reinterpret_cast<vec3*>(GetPositionArray());
    vec3* ownNormals = normals ? reinterpret_cast<vec3*>(GetNormalArray()) : nullptr;
    const int64_t normalCount = ownNormals ? std::min<int64_t>(count, GetNormalCount()) : 0;
    const int32_t* map = m_IndexMap;
#pragma omp parallel for schedule(static) num_threads(ThreadsInUse())
    for (int64_t i = 0; i < count; ++i) {
        ownPositions[i] = positions[map[i]];
        if (i < normalCount)
            ownNormals[i] = normals[map[i]];
    }
}

void Shape::PrepareNormalBuffers(int threads, uint32_t normalCount)
{
    if (threads == m_ThreadNormalThreads && normalCount == m_ThreadNormalCount)
        return;
    ReleaseNormalBuffers();
    m_ThreadNormalThreads = threads;
    m_ThreadNormalCount = normalCount;
    m_ThreadLow.assign(static_cast<size_t>(threads), 0);
    m_ThreadHigh.assign(static_cast<size_t>(threads), 0);
    if (threads > 1) {
        // calloc: the zero pages of a large block are only committed where a
        // thread writes.
        m_ThreadNormals = static_cast<vec3*>(std::calloc(static_cast<size_t>(threads - 1) * normalCount, sizeof(vec3)));
        TD_CHECK(m_ThreadNormals != nullptr);
    }
}

void Shape::ReleaseNormalBuffers()
{
    std::free(m_ThreadNormals);
    m_ThreadNormals = nullptr;
    m_ThreadNormalCount = 0;
    m_ThreadNormalThreads = 0;
}

void Shape::ComputeNormals()
{
    vec3* normals = reinterpret_cast<vec3*>(GetNormalArray());
    const vec3* positions = reinterpret_cast<const vec3*>(GetPositionArray());
    if (!normals || !positions)
        return;
    const uint32_t normalCount = GetNormalCount();
    // The triangles are summed in parts of the setting's thread count,
    // each into its own buffer, whatever team takes them: the normals are
    // the same at every team size.
    const int parts = std::max(1, omp_get_max_threads());
    PrepareNormalBuffers(parts, normalCount);

#pragma omp parallel num_threads(std::min(parts, ThreadsInUse()))
    {
        const int thread = omp_get_thread_num();
        const int team = omp_get_num_threads();
#pragma omp for schedule(static)
        for (int64_t i = 0; i < int64_t(normalCount); ++i)
            normals[i] = vec3(0, 0, 0);

        for (int part = thread; part < parts; part += team) {
            vec3* sums = part == 0 ? normals : m_ThreadNormals + size_t(part - 1) * normalCount;
            uint32_t low = std::numeric_limits<uint32_t>::max();
            uint32_t high = 0;
            auto add = [&](uint32_t normal, const vec3& n) {
                sums[normal] += n;
                low = std::min(low, normal);
                high = std::max(high, normal);
            };
            for (const IndexedMesh* mesh : m_Meshes) {
                const uint32_t* p = mesh->GetPositionIndices();
                const uint32_t* q = mesh->GetNormalIndices();
                if (!p || !q)
                    continue;
                if (mesh->GetKind() == PrimitiveTriangles) {
                    uint32_t begin = 0;
                    uint32_t end = 0;
                    StaticBlock(mesh->GetIndexCount() / 3, part, parts, begin, end);
                    for (uint32_t k = begin; k < end; ++k) {
                        const uint32_t c = 3 * k;
                        const vec3 n = FaceNormal(positions, p[c], p[c + 1], p[c + 2]);
                        add(q[c], n);
                        add(q[c + 1], n);
                        add(q[c + 2], n);
                    }
                } else if (part == 0
                    && (mesh->GetKind() == PrimitivePolygon || mesh->GetKind() == PrimitiveTriangleFan
                        || mesh->GetKind() == PrimitiveTriangleStrip)) {
                    // Imported polygons: one normal per run from its first
                    // three corners, serial and only once per import.
                    uint64_t offset = 0;
                    for (uint32_t run : mesh->RunLengths()) {
                        if (offset + run > mesh->GetIndexCount())
                            break;
                        if (run >= 3) {
                            const uint32_t o = static_cast<uint32_t>(offset);
                            const vec3 n = FaceNormal(positions, p[o], p[o + 1], p[o + 2]);
                            for (uint32_t k = 0; k < run; ++k)
                                add(q[o + k], n);
                        }
                        offset += run;
                    }
                }
            }
            m_ThreadLow[size_t(part)] = low;
            m_ThreadHigh[size_t(part)] = high;
        }
#pragma omp barrier
        // The sums of every part in part order, each buffer zeroed again
        // where it was read.
#pragma omp for schedule(static)
        for (int64_t i = 0; i < int64_t(normalCount); ++i) {
            vec3 sum = normals[i];
            for (int t = 1; t < parts; ++t) {
                if (uint32_t(i) < m_ThreadLow[size_t(t)] || uint32_t(i) > m_ThreadHigh[size_t(t)])
                    continue;
                vec3& part = m_ThreadNormals[size_t(t - 1) * normalCount + size_t(i)];
                sum += part;
                part = vec3(0, 0, 0);
            }
            sum.Normalize();
            normals[i] = sum;
        }
    }
}

void Shape::FollowBoundMesh(
    const vec3* positions, const vec3* normals, const std::vector<int32_t>& gate, const float* offsets)
{
    if (gate.empty() || !m_Bindings)
        return;
    vec3* ownPositions = reinterpret_cast<vec3*>(GetPositionArray());
    vec3* ownNormals = reinterpret_cast<vec3*>(GetNormalArray());
    const uint32_t count = GetVertexCount();
    const uint32_t normalCount = GetNormalCount();
    for (uint32_t i = 0; i < count; ++i) {
        const BoundVertex& bound = m_Bindings[i];
        const vec3& normal = normals[bound.normalVertex];
        ownPositions[i] = positions[bound.triangle[0]] * bound.weights[0]
            + positions[bound.triangle[1]] * bound.weights[1] + positions[bound.triangle[2]] * bound.weights[2];
        if (i < normalCount)
            ownNormals[i] = normal;
        if (offsets)
            ownPositions[i] += normal * offsets[i];
    }
}

} // namespace Tandrel
