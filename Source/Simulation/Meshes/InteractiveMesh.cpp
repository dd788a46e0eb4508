#include "Simulation/Meshes/InteractiveMesh.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "Common/CNumericLocaleScope.h"
#include "Simulation/Collision/HashTable.h"

#include <algorithm>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float LargestFloat = 3.4028235e38f;
// As the mesh's normal update: a shorter cross product gives (1, 0, 0).
constexpr float NormalEpsilon = 1e-5f;
// The text thickness block only exists in files of these versions.
constexpr int FirstThicknessVersion = 23;
constexpr int LastThicknessVersion = 25;
constexpr int64_t MinTextValueBytes = 2;

template <typename T> void AppendAll(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Keeps, in order, the elements whose mask bit is clear.
template <typename T> void Prune(std::vector<T>& elements, const std::vector<bool>& removed)
{
    size_t kept = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (i < removed.size() && removed[i])
            continue;
        if (kept != i)
            elements[kept] = elements[i];
        ++kept;
    }
    elements.resize(kept);
}

uint32_t Remapped(uint32_t index, const std::vector<int32_t>& map)
{
    TD_CHECK(index < map.size() && map[index] >= 0);
    return static_cast<uint32_t>(map[index]);
}

// Scans count values of "%f " into the thickness of each record.
template <typename Record> bool ReadThicknesses(FILE* file, std::vector<Record>& records)
{
    for (Record& record : records) {
        if (std::fscanf(file, "%f ", &record.m_Thickness) != 1)
            return false;
    }
    std::fscanf(file, "\n");
    return true;
}

// Matches a literal line; fscanf alone cannot tell a matched literal from a
// mismatched one.
bool ReadLiteral(FILE* file, const char* format)
{
    int consumed = -1;
    std::fscanf(file, format, &consumed);
    return consumed >= 0;
}

} // namespace

InteractiveMesh::~InteractiveMesh()
{
    ReleaseCollisionData();
}

void InteractiveMesh::GetVertexFrame(uint32_t vertex, vec3& tangent, vec3& normal, vec3& bitangent) const
{
    normal = m_VertexNormals[vertex];
    // A vertex without edges has no preferred direction; the x axis made
    // normal-free stands in.
    vec3 direction(1.0f, 0.0f, 0.0f);
    const InteractiveVertex& record = m_VertexRecords[vertex];
    if (!record.m_Edges.empty())
        direction = m_Positions[GetEdgeOtherVertex(vertex, 0)] - m_Positions[vertex];
    tangent = direction - normal * direction.Dot(normal);
    tangent.Normalize();
    bitangent = normal.Cross(tangent);
}

void InteractiveMesh::ResetCollisionState()
{
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        triangle.m_Stamp = -1;
    ResetThreadStamps(m_TriangleRecords.size());
}

void InteractiveMesh::GetVertexDisplacement(uint32_t vertex, vec3& displacement) const
{
    displacement = m_Positions[vertex] - m_PreviousPositions[vertex];
}

void InteractiveMesh::SetControllerValue(uint32_t, float)
{
}

void InteractiveMesh::RefreshNormals()
{
    const int64_t vertexCount = static_cast<int64_t>(m_Positions.size());
    const int64_t triangleCount = static_cast<int64_t>(m_Indices.size() / 3);
    if (m_VertexRecords.size() != m_Positions.size() || m_TriangleNormals.size() != static_cast<size_t>(triangleCount)
        || m_VertexNormals.size() != m_Positions.size()) {
        UpdateNormals();
        return;
    }
    m_AreaNormals.resize(static_cast<size_t>(triangleCount));
    const ThreadChoice::Run run(m_NormalThreads, ThreadLimit(), static_cast<double>(vertexCount + triangleCount));
#pragma omp parallel num_threads(run.Threads())
    {
#pragma omp for schedule(static)
        for (int64_t t = 0; t < triangleCount; ++t) {
            const uint32_t* corner = &m_Indices[3 * t];
            const vec3& p0 = m_Positions[corner[0]];
            const vec3 c = (m_Positions[corner[1]] - p0).Cross(m_Positions[corner[2]] - p0);
            m_AreaNormals[t] = c;
            const float length = c.Length();
            m_TriangleNormals[t] = length < NormalEpsilon ? vec3(1.0f, 0.0f, 0.0f) : c / length;
        }
#pragma omp for schedule(static)
        for (int64_t i = 0; i < vertexCount; ++i) {
            vec3 sum(0.0f, 0.0f, 0.0f);
            for (uint32_t t : m_VertexRecords[i].m_Triangles)
                sum += m_AreaNormals[t];
            sum.Normalize();
            m_VertexNormals[i] = sum;
        }
    }
}

void InteractiveMesh::ResetThreadStamps(size_t count)
{
    for (std::vector<int32_t>& stamps : m_ThreadStamps)
        std::fill(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(std::min(count, stamps.size())), -1);
}

void InteractiveMesh::ResetEdgeStamps()
{
    for (InteractiveEdge& edge : m_EdgeRecords)
        edge.m_Stamp = -1;
    ResetThreadStamps(m_EdgeRecords.size());
}

void InteractiveMesh::ResetVertexStamps()
{
    ResetThreadStamps(m_VertexRecords.size());
}

void InteractiveMesh::InitCollision()
{
    ReleaseCollisionData();
    ++m_CollisionTopology;
    m_PreviousPositions = m_Positions;
    m_Velocities.assign(m_Positions.size(), vec3(0.0f, 0.0f, 0.0f));
    m_PreviousTriangleNormals = m_TriangleNormals;
    m_TriangleRecords.assign(GetTriangleCount(), InteractiveTriangle());
    BuildEdges();
    m_VertexRecords.assign(GetVertexCount(), InteractiveVertex());
    BuildAdjacency();
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        triangle.m_IntersectionAge = 1;
    AssignOwnership();
    AllocateThreadStamps();
}

void InteractiveMesh::ReleaseCollisionData()
{
    ++m_CollisionTopology;
    std::vector<vec3>().swap(m_PreviousPositions);
    std::vector<vec3>().swap(m_Velocities);
    std::vector<vec3>().swap(m_PreviousTriangleNormals);
    std::vector<InteractiveVertex>().swap(m_VertexRecords);
    std::vector<InteractiveEdge>().swap(m_EdgeRecords);
    std::vector<InteractiveTriangle>().swap(m_TriangleRecords);
    std::vector<std::vector<int32_t>>().swap(m_ThreadStamps);
}

void InteractiveMesh::AllocateThreadStamps()
{
    const size_t size = std::max({m_VertexRecords.size(), m_EdgeRecords.size(), m_TriangleRecords.size()});
    const int threads = std::max(1, omp_get_max_threads());
    m_ThreadStamps.assign(static_cast<size_t>(threads), std::vector<int32_t>(size, -1));
}

void InteractiveMesh::BuildEdges()
{
    ++m_CollisionTopology;
    const uint32_t triangleCount = GetTriangleCount();
    HashTable table;
    table.Build(triangleCount, m_Indices.data());
    ElementInfo found;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint32_t* corner = &m_Indices[3 * t];
        for (int slot = 0; slot < 3; ++slot) {
            const bool known = table.Find(corner[slot], corner[(slot + 1) % 3], found);
            TD_CHECK(known);
            m_TriangleRecords[t].m_Edges[slot] = static_cast<uint32_t>(found.m_Value);
        }
    }
    m_EdgeRecords.assign(table.GetEntryCount(), InteractiveEdge());
    // Every edge is found again at its own number through any triangle
    // that uses it.
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint32_t* corner = &m_Indices[3 * t];
        for (int slot = 0; slot < 3; ++slot) {
            InteractiveEdge& edge = m_EdgeRecords[m_TriangleRecords[t].m_Edges[slot]];
            edge.m_First = std::min(corner[slot], corner[(slot + 1) % 3]);
            edge.m_Second = std::max(corner[slot], corner[(slot + 1) % 3]);
        }
    }
}

void InteractiveMesh::BuildAdjacency()
{
    ++m_CollisionTopology;
    for (InteractiveEdge& edge : m_EdgeRecords) {
        edge.m_Triangles.clear();
        edge.m_Triangles.reserve(InteractiveEdge::ReservedTriangles);
    }
    for (InteractiveVertex& vertex : m_VertexRecords) {
        vertex.m_Edges.clear();
        vertex.m_Edges.reserve(InteractiveVertex::ReservedNeighbours);
        vertex.m_Triangles.clear();
        vertex.m_Triangles.reserve(InteractiveVertex::ReservedNeighbours);
    }
    const uint32_t triangleCount = static_cast<uint32_t>(m_TriangleRecords.size());
    for (uint32_t t = 0; t < triangleCount; ++t)
        for (uint32_t edge : m_TriangleRecords[t].m_Edges)
            m_EdgeRecords[edge].m_Triangles.push_back(t);
    const uint32_t edgeCount = GetEdgeCount();
    for (uint32_t e = 0; e < edgeCount; ++e) {
        m_VertexRecords[m_EdgeRecords[e].m_First].m_Edges.push_back(e);
        m_VertexRecords[m_EdgeRecords[e].m_Second].m_Edges.push_back(e);
    }
    for (uint32_t t = 0; t < triangleCount; ++t)
        for (int corner = 0; corner < 3; ++corner)
            m_VertexRecords[m_Indices[3 * t + corner]].m_Triangles.push_back(t);
}

void InteractiveMesh::AssignOwnership()
{
    ++m_CollisionTopology;
    std::vector<bool> vertexClaimed(m_VertexRecords.size(), false);
    std::vector<bool> edgeClaimed(m_EdgeRecords.size(), false);
    const uint32_t triangleCount = static_cast<uint32_t>(m_TriangleRecords.size());
    for (uint32_t t = 0; t < triangleCount; ++t) {
        InteractiveTriangle& triangle = m_TriangleRecords[t];
        for (int k = 0; k < 3; ++k) {
            const uint32_t vertex = m_Indices[3 * t + k];
            triangle.m_OwnsVertex[k] = vertexClaimed[vertex] ? 0 : 1;
            vertexClaimed[vertex] = true;
            const uint32_t edge = triangle.m_Edges[k];
            triangle.m_OwnsEdge[k] = edgeClaimed[edge] ? 0 : 1;
            edgeClaimed[edge] = true;
        }
    }
}

void InteractiveMesh::Append(const InteractiveMesh& other)
{
    ++m_CollisionTopology;
    AppendAll(m_PreviousPositions, other.m_PreviousPositions);
    AppendAll(m_Velocities, other.m_Velocities);
    AppendAll(m_PreviousTriangleNormals, other.m_PreviousTriangleNormals);
    AppendAll(m_VertexRecords, other.m_VertexRecords);
    AppendAll(m_EdgeRecords, other.m_EdgeRecords);
    AppendAll(m_TriangleRecords, other.m_TriangleRecords);
    Mesh::Append(other);
    AllocateThreadStamps();
}

void InteractiveMesh::OffsetIndices(int32_t vertexOffset, int32_t edgeOffset, int32_t triangleOffset)
{
    ++m_CollisionTopology;
    const uint32_t vertexShift = static_cast<uint32_t>(vertexOffset);
    const uint32_t edgeShift = static_cast<uint32_t>(edgeOffset);
    const uint32_t triangleShift = static_cast<uint32_t>(triangleOffset);
    for (InteractiveVertex& vertex : m_VertexRecords) {
        for (uint32_t& edge : vertex.m_Edges)
            edge += edgeShift;
        for (uint32_t& triangle : vertex.m_Triangles)
            triangle += triangleShift;
    }
    for (InteractiveEdge& edge : m_EdgeRecords) {
        edge.m_First += vertexShift;
        edge.m_Second += vertexShift;
        for (uint32_t& triangle : edge.m_Triangles)
            triangle += triangleShift;
    }
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        for (uint32_t& edge : triangle.m_Edges)
            edge += edgeShift;
    for (uint32_t& index : m_Indices)
        index += vertexShift;
}

void InteractiveMesh::RemoveVertices(const std::vector<bool>& removed, const std::vector<int32_t>& map)
{
    ++m_CollisionTopology;
    RemoveMarkedVertices(removed, map);
    Prune(m_PreviousPositions, removed);
    Prune(m_Velocities, removed);
    Prune(m_VertexRecords, removed);
    for (InteractiveEdge& edge : m_EdgeRecords) {
        edge.m_First = Remapped(edge.m_First, map);
        edge.m_Second = Remapped(edge.m_Second, map);
    }
}

void InteractiveMesh::RemoveEdges(const std::vector<bool>& removed, const std::vector<int32_t>& map)
{
    ++m_CollisionTopology;
    Prune(m_EdgeRecords, removed);
    for (InteractiveVertex& vertex : m_VertexRecords)
        for (uint32_t& edge : vertex.m_Edges)
            edge = Remapped(edge, map);
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        for (uint32_t& edge : triangle.m_Edges)
            edge = Remapped(edge, map);
}

void InteractiveMesh::SetThickness(uint32_t count, const uint32_t* triangles, float value)
{
    const float half = value * 0.5f;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t t = triangles[i];
        InteractiveTriangle& triangle = m_TriangleRecords[t];
        triangle.m_Thickness = half;
        for (int k = 0; k < 3; ++k) {
            m_VertexRecords[m_Indices[3 * t + k]].m_Thickness = half;
            m_EdgeRecords[triangle.m_Edges[k]].m_Thickness = half;
        }
    }
}

void InteractiveMesh::SetThicknessAll(float value)
{
    for (InteractiveVertex& vertex : m_VertexRecords)
        vertex.m_Thickness = value;
    for (InteractiveEdge& edge : m_EdgeRecords)
        edge.m_Thickness = value;
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        triangle.m_Thickness = value;
}

bool InteractiveMesh::ReadThicknessBlock(FILE* file)
{
    const CNumericLocaleScope cLocale;
    const int64_t values
        = static_cast<int64_t>(m_VertexRecords.size() + m_EdgeRecords.size() + m_TriangleRecords.size());
    return ReadLiteral(file, "InteractiveMesh\n%n") && HasBytesFor(file, values, MinTextValueBytes)
        && ReadThicknesses(file, m_VertexRecords) && ReadThicknesses(file, m_EdgeRecords)
        && ReadThicknesses(file, m_TriangleRecords) && ReadLiteral(file, "/InteractiveMesh\n%n");
}

bool InteractiveMesh::Read(FILE* file, int version)
{
    ReleaseCollisionData();
    m_Moved = false;
    m_MovedBefore = false;
    m_ControllerIndex = 0;
    m_ControllerValue = LargestFloat;
    if (!Mesh::Read(file, version))
        return false;
    InitCollision();
    if (version >= FirstThicknessVersion && version <= LastThicknessVersion && !ReadThicknessBlock(file)) {
        ReleaseCollisionData();
        m_Positions.clear();
        m_VertexNormals.clear();
        m_Indices.clear();
        m_TriangleNormals.clear();
        return false;
    }
    return true;
}

uint32_t InteractiveMesh::GetOppositeVertex(uint32_t triangle, uint32_t edge) const
{
    const InteractiveEdge& record = m_EdgeRecords[edge];
    for (int k = 0; k < 3; ++k) {
        const uint32_t vertex = m_Indices[3 * triangle + k];
        if (vertex != record.m_First && vertex != record.m_Second)
            return vertex;
    }
    return m_Indices[3 * triangle];
}

void InteractiveMesh::GetOtherEdges(uint32_t triangle, uint32_t edge, uint32_t others[2]) const
{
    const uint32_t* edgeSlots = m_TriangleRecords[triangle].m_Edges;
    if (edgeSlots[0] == edge) {
        others[0] = edgeSlots[1];
        others[1] = edgeSlots[2];
    } else if (edgeSlots[1] == edge) {
        others[0] = edgeSlots[0];
        others[1] = edgeSlots[2];
    } else {
        others[0] = edgeSlots[0];
        others[1] = edgeSlots[1];
    }
}

uint32_t InteractiveMesh::GetEdgeOtherVertex(uint32_t vertex, uint32_t k) const
{
    const InteractiveEdge& edge = m_EdgeRecords[m_VertexRecords[vertex].m_Edges[k]];
    return edge.m_First == vertex ? edge.m_Second : edge.m_First;
}

int32_t InteractiveMesh::IntersectRay(const vec3& origin, const vec3& direction, vec3& hit) const
{
    int32_t nearest = -1;
    hit.z = LargestFloat;
    const uint32_t triangleCount = GetIndexCount() / 3;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        vec3 candidate;
        if (RayTriangleIntersect(m_Positions.data(), m_Indices.data(), t, origin, direction, candidate)
            && candidate.z < hit.z) {
            hit = candidate;
            nearest = static_cast<int32_t>(t);
        }
    }
    return nearest;
}

} // namespace Tandrel
