#include "Simulation/Meshes/Mesh.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/CNumericLocaleScope.h"
#include "Simulation/Solver/ThreadShare.h"

#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

constexpr float NormalEpsilon = 1e-5f;
constexpr float DegenerateLength = 1e-6f;
// The shortest text a value of the text record takes ("0 ").
constexpr int64_t MinTextValueBytes = 2;

// The mesh record's indices must name vertices the record holds.
bool IndicesInRange(const std::vector<uint32_t>& indices, size_t vertexCount)
{
    for (uint32_t index : indices) {
        if (index >= vertexCount)
            return false;
    }
    return true;
}

} // namespace

Mesh::~Mesh() = default;

void Mesh::PrepareCollision(bool)
{
}
void Mesh::ClearMovedFlag()
{
}
void Mesh::LatchMovedFlag()
{
}
void Mesh::SavePreviousState()
{
}
void Mesh::AdvanceMotion(float)
{
}
void Mesh::DetectCollisions(DeforZelm&, bool, bool, bool)
{
}
void Mesh::GetVertexFrame(uint32_t, vec3&, vec3&, vec3&) const
{
}
void Mesh::CollideVertex(uint32_t, const vec3&, const vec3&, bool, float, std::vector<VertexSolidTriangleCollision>&)
{
}
void Mesh::ResetCollisionState()
{
}

float Mesh::DistanceToTriangle(uint32_t triangle, const vec3& point, float& s, float& t) const
{
    return PointTriangleDistance(GetCorner(triangle, 0), GetCorner(triangle, 1), GetCorner(triangle, 2),
        m_TriangleNormals[triangle], point, s, t);
}

float Mesh::PointTriangleDistance(
    const vec3& p0, const vec3& p1, const vec3& p2, const vec3& normal, const vec3& point, float& s, float& t)
{
    vec3 u1 = p1 - p0;
    const float l1 = u1.Normalize();
    vec3 u2 = p2 - p0;
    const float l2 = u2.Normalize();
    const float k = u1.Dot(u2);
    const float denominator = 1.0f - k * k;
    if (l1 < DegenerateLength || l2 < DegenerateLength || std::fabs(denominator) < DegenerateLength)
        return NoDistance;

    const vec3 d = point - p0;
    const float a = u1.Dot(d);
    const float b = u2.Dot(d);
    s = (a - b * k) / denominator / l1;
    if (s <= 0.0f) {
        s = 0.0f;
        if (b <= 0.0f) {
            t = 0.0f;
            return d.Length();
        }
        if (b < l2) {
            t = b / l2;
            return (d - u2 * b).Length();
        }
        t = 1.0f;
        return (point - p2).Length();
    }
    t = (b - a * k) / denominator / l2;
    if (t <= 0.0f) {
        t = 0.0f;
        if (a <= 0.0f) {
            s = 0.0f;
            return d.Length();
        }
        if (a < l1) {
            s = a / l1;
            return (d - u1 * a).Length();
        }
        s = 1.0f;
        return (point - p1).Length();
    }
    if (s + t >= 1.0f) {
        // Beyond the edge P1P2.
        vec3 u3 = p2 - p1;
        const float l3 = u3.Normalize();
        const vec3 fromP1 = point - p1;
        const float q = u3.Dot(fromP1);
        if (q <= 0.0f) {
            s = 1.0f;
            t = 0.0f;
            return fromP1.Length();
        }
        if (q >= l3) {
            s = 0.0f;
            t = 1.0f;
            return (point - p2).Length();
        }
        t = q / l3;
        s = 1.0f - q / l3;
        return (fromP1 - u3 * q).Length();
    }
    return std::fabs(d.Dot(normal));
}

void Mesh::GetPointOnTriangle(vec3& point, uint32_t triangle, const vec3& weights, float offset) const
{
    point = GetCorner(triangle, 0) * weights.x + GetCorner(triangle, 1) * weights.y + GetCorner(triangle, 2) * weights.z
        + m_TriangleNormals[triangle] * offset;
}

void Mesh::GetVertexPosition(uint32_t vertex, vec3& position) const
{
    position = m_Positions[vertex];
}

void Mesh::GetVertexDisplacement(uint32_t, vec3& displacement) const
{
    displacement = vec3(0.0f, 0.0f, 0.0f);
}

void Mesh::ConstrainAtTriangle(vec3& v, uint32_t triangle, const vec3&) const
{
    const vec3& n = m_TriangleNormals[triangle];
    v -= n * v.Dot(n);
}

void Mesh::ConstrainAtVertex(vec3& v, uint32_t vertex) const
{
    const vec3& n = m_VertexNormals[vertex];
    v -= n * v.Dot(n);
}

void Mesh::Build(
    uint32_t vertexCount, const float* coordinates, uint32_t dimension, uint32_t triangleCount, const uint32_t* indices)
{
    m_StaticFriction = DefaultStaticFriction;
    m_KineticFriction = DefaultKineticFriction;
    m_Prepared = false;
    m_Positions.assign(vertexCount, vec3(0.0f, 0.0f, 0.0f));
    if (dimension >= 1 && dimension <= 3) {
        for (uint32_t i = 0; i < vertexCount; ++i)
            for (uint32_t axis = 0; axis < dimension; ++axis)
                m_Positions[i][static_cast<int>(axis)] = coordinates[dimension * i + axis];
    }
    m_Indices.assign(indices, indices + 3 * static_cast<size_t>(triangleCount));
    m_TriangleNormals.resize(triangleCount);
    AllocateNormals();
}

void Mesh::AllocateNormals()
{
    m_VertexNormals.assign(m_Positions.size(), vec3(0.0f, 0.0f, 0.0f));
    m_TriangleNormals.assign(m_Indices.size() / 3, vec3(1.0f, 0.0f, 0.0f));
    UpdateNormals();
}

void Mesh::UpdateNormals()
{
    const vec3 zero(0.0f, 0.0f, 0.0f);
    for (vec3& normal : m_VertexNormals)
        normal = zero;
    const uint32_t triangleCount = GetIndexCount() / 3;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint32_t* corner = &m_Indices[3 * t];
        const vec3& p0 = m_Positions[corner[0]];
        // Twice the area, so that larger triangles weigh more.
        const vec3 c = (m_Positions[corner[1]] - p0).Cross(m_Positions[corner[2]] - p0);
        m_VertexNormals[corner[0]] += c;
        m_VertexNormals[corner[1]] += c;
        m_VertexNormals[corner[2]] += c;
        const float length = c.Length();
        m_TriangleNormals[t] = length < NormalEpsilon ? vec3(1.0f, 0.0f, 0.0f) : c / length;
    }
    const int64_t vertexCount = static_cast<int64_t>(m_VertexNormals.size());
    vec3* normals = m_VertexNormals.data();
    const ThreadChoice::Run run(m_NormalThreads, ThreadLimit());
    const int threads = run.Threads();
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int64_t i = 0; i < vertexCount; ++i)
        normals[i].Normalize();
}

void Mesh::RemoveMarkedVertices(const std::vector<bool>& removed, const std::vector<int32_t>& map)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Positions.size(); ++i) {
        if (i < removed.size() && removed[i])
            continue;
        m_Positions[kept] = m_Positions[i];
        m_VertexNormals[kept] = m_VertexNormals[i];
        ++kept;
    }
    m_Positions.resize(kept);
    m_VertexNormals.resize(kept);
    for (uint32_t& index : m_Indices) {
        TD_CHECK(index < map.size());
        index = static_cast<uint32_t>(map[index]);
    }
}

void Mesh::Append(const Mesh& other)
{
    m_Positions.insert(m_Positions.end(), other.m_Positions.begin(), other.m_Positions.end());
    m_VertexNormals.insert(m_VertexNormals.end(), other.m_VertexNormals.begin(), other.m_VertexNormals.end());
    m_TriangleNormals.insert(m_TriangleNormals.end(), other.m_TriangleNormals.begin(), other.m_TriangleNormals.end());
    m_Indices.insert(m_Indices.end(), other.m_Indices.begin(), other.m_Indices.end());
}

void Mesh::WriteBinary(FILE* file) const
{
    WriteUInt32(file, GetVertexCount());
    for (const vec3& p : m_Positions) {
        WriteFloat(file, p.x);
        WriteFloat(file, p.y);
        WriteFloat(file, p.z);
    }
    WriteUInt32(file, GetIndexCount() / 3);
    for (uint32_t index : m_Indices)
        WriteUInt32(file, index);
}

bool Mesh::ReadBinary(FILE* file, std::vector<vec3>& positions, std::vector<uint32_t>& indices)
{
    uint32_t vertexCount = 0;
    if (!ReadUInt32(file, vertexCount) || !HasBytesFor(file, vertexCount, 12))
        return false;
    positions.resize(vertexCount);
    for (vec3& p : positions) {
        if (!ReadFloat(file, p.x) || !ReadFloat(file, p.y) || !ReadFloat(file, p.z))
            return false;
    }
    uint32_t triangleCount = 0;
    if (!ReadUInt32(file, triangleCount) || !HasBytesFor(file, triangleCount, 12))
        return false;
    indices.resize(3 * static_cast<size_t>(triangleCount));
    for (uint32_t& index : indices) {
        if (!ReadUInt32(file, index))
            return false;
    }
    return true;
}

bool Mesh::ReadText(FILE* file, std::vector<vec3>& positions, std::vector<uint32_t>& indices)
{
    const CNumericLocaleScope cLocale;
    int vertexCount = 0;
    if (std::fscanf(file, "VertexCount: %d\n", &vertexCount) != 1
        || !HasBytesFor(file, vertexCount, 3 * MinTextValueBytes))
        return false;
    positions.resize(static_cast<size_t>(vertexCount));
    for (vec3& p : positions) {
        if (std::fscanf(file, "%f %f %f ", &p.x, &p.y, &p.z) != 3)
            return false;
    }
    int triangleCount = 0;
    if (std::fscanf(file, "\nTriangleCount: %d\n", &triangleCount) != 1
        || !HasBytesFor(file, triangleCount, 3 * MinTextValueBytes))
        return false;
    indices.resize(3 * static_cast<size_t>(triangleCount));
    for (uint32_t& index : indices) {
        int value = 0;
        if (std::fscanf(file, "%d ", &value) != 1 || value < 0)
            return false;
        index = static_cast<uint32_t>(value);
    }
    std::fscanf(file, "\n");
    return true;
}

bool Mesh::Read(FILE* file, int version)
{
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    const bool read = version >= 50 ? ReadBinary(file, positions, indices) : ReadText(file, positions, indices);
    if (!read || !IndicesInRange(indices, positions.size()))
        return false;
    m_StaticFriction = DefaultStaticFriction;
    m_KineticFriction = DefaultKineticFriction;
    m_Prepared = false;
    m_Positions = std::move(positions);
    m_Indices = std::move(indices);
    AllocateNormals();
    return true;
}

} // namespace Tandrel
