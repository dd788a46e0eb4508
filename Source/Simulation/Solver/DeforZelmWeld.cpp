// Topology edits of a built solver: welding sewn seams into shared vertices
// and appending a second solver.
#include "Simulation/Solver/DeforZelm.h"

#include "Common/ErrorReport.h"
#include "Simulation/Collision/HashTable.h"

#include <algorithm>
#include <initializer_list>

namespace Tandrel {

namespace {

template <typename T> void AppendArray(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Keeps, in order, the elements whose mask bit is clear; returns how many.
template <typename T> size_t PruneArray(std::vector<T>& elements, const std::vector<bool>& removed)
{
    size_t kept = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (removed[i])
            continue;
        if (kept != i)
            elements[kept] = elements[i];
        ++kept;
    }
    elements.resize(kept);
    return kept;
}

void Remap(uint32_t& index, const std::vector<int32_t>& map)
{
    TD_CHECK(index < map.size() && map[index] >= 0);
    index = static_cast<uint32_t>(map[index]);
}

} // namespace

void DeforZelm::WeldSeams(std::vector<int32_t>& vertexMap, std::vector<int32_t>& springMap)
{
    vertexMap.clear();
    springMap.clear();
    if (m_Springs.empty() || !HasActiveSeamSpring())
        return;

    // Sewn groups; the root of a group is its lowest vertex.
    const uint32_t vertexCount = GetVertexCount();
    std::vector<std::vector<uint32_t>> groups(vertexCount);
    std::vector<uint32_t> root(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        groups[i].push_back(i);
        root[i] = i;
    }
    vertexMap.assign(vertexCount, -1);
    for (const Spring& spring : m_Springs) {
        if (!spring.m_Active || spring.m_Type != Spring::Seam)
            continue;
        const uint32_t a = spring.m_VertexA;
        const uint32_t b = spring.m_VertexB;
        if (m_Vertices[a].m_Frozen || m_Vertices[b].m_Frozen) {
            for (uint32_t end : {a, b}) {
                m_Vertices[end].m_Frozen = true;
                m_Vertices[end].m_Active = false;
                m_VertexRecords[end].m_Frozen = 1;
                m_VertexRecords[end].m_Active = 0;
            }
        } else if (!m_Vertices[a].m_Active || !m_Vertices[b].m_Active) {
            for (uint32_t end : {a, b}) {
                m_Vertices[end].m_Active = false;
                m_VertexRecords[end].m_Active = 0;
            }
        }
        const uint32_t g = root[std::min(a, b)];
        const uint32_t h = root[std::max(a, b)];
        if (g == h)
            continue;
        for (uint32_t member : groups[h]) {
            groups[g].push_back(member);
            root[member] = g;
        }
    }

    std::vector<bool> vertexRemoved(vertexCount, false);
    int32_t next = 0;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (root[i] != i) {
            vertexRemoved[i] = true;
            continue;
        }
        for (uint32_t member : groups[i])
            vertexMap[member] = next;
        ++next;
    }

    RemoveVertices(vertexRemoved, vertexMap);
    PruneArray(m_Vertices, vertexRemoved);
    PruneArray(m_ConstraintKinds, vertexRemoved);
    PruneArray(m_PlaneNormals, vertexRemoved);
    PruneArray(m_PreviousDisplacement, vertexRemoved);
    PruneArray(m_PreviousVelocities, vertexRemoved);
    for (BendingWing& wing : m_Wings) {
        Remap(wing.m_Tip1, vertexMap);
        Remap(wing.m_Tip2, vertexMap);
        Remap(wing.m_Hinge1, vertexMap);
        Remap(wing.m_Hinge2, vertexMap);
    }
    for (Spring& spring : m_Springs) {
        Remap(spring.m_VertexA, vertexMap);
        Remap(spring.m_VertexB, vertexMap);
    }

    // The two sewn edges of a seam are now the same edge.
    const uint32_t edgeCount = GetEdgeCount();
    HashTable edgeTable;
    edgeTable.Resize(edgeCount);
    std::vector<bool> edgeRemoved(edgeCount, false);
    std::vector<int32_t> edgeMap(edgeCount, -1);
    int32_t nextEdge = 0;
    ElementInfo found;
    for (uint32_t k = 0; k < edgeCount; ++k) {
        const InteractiveEdge& edge = m_EdgeRecords[k];
        if (edgeTable.Find(edge.m_First, edge.m_Second, found)) {
            edgeMap[k] = found.m_Value;
            edgeRemoved[k] = true;
        } else {
            edgeMap[k] = nextEdge;
            edgeTable.Insert(edge.m_First, edge.m_Second, nextEdge++);
        }
    }
    RemoveEdges(edgeRemoved, edgeMap);
    PruneArray(m_Edges, edgeRemoved);

    // Active seam springs go; of the structural springs that now join the
    // same two vertices the first stays.
    const uint32_t springCount = GetSpringCount();
    HashTable structural;
    structural.Resize(springCount);
    std::vector<bool> springRemoved(springCount, false);
    springMap.assign(springCount, -1);
    int32_t kept = 0;
    for (uint32_t k = 0; k < springCount; ++k) {
        const Spring& spring = m_Springs[k];
        if (spring.m_Type == Spring::Seam && spring.m_Active) {
            springRemoved[k] = true;
            springMap[k] = kept;
        } else if (spring.m_Type != Spring::Structural) {
            springMap[k] = kept++;
        } else if (structural.Find(spring.m_VertexA, spring.m_VertexB, found)) {
            springRemoved[k] = true;
            springMap[k] = found.m_Value;
        } else {
            structural.Insert(spring.m_VertexA, spring.m_VertexB, kept);
            springMap[k] = kept++;
        }
    }
    PruneArray(m_Springs, springRemoved);
    for (DeforZelmTriangle& triangle : m_Triangles)
        for (uint32_t& spring : triangle.m_EdgeSprings)
            Remap(spring, springMap);
    for (BendingWing& wing : m_Wings) {
        for (uint32_t& spring : wing.m_EdgeSprings)
            Remap(spring, springMap);
        Remap(wing.m_CrossSpring, springMap);
    }

    AllocateThreadStamps();
    AllocateWorkArrays();
    BuildAdjacency();
    // Welded vertices and edges were owned by a triangle on each side of
    // the seam; each must belong to one triangle again.
    AssignOwnership();
    m_Prepared = false;
}

void DeforZelm::OffsetIndices(int32_t vertexOffset, int32_t edgeOffset, int32_t triangleOffset, int32_t springOffset)
{
    const uint32_t vertexShift = static_cast<uint32_t>(vertexOffset);
    const uint32_t triangleShift = static_cast<uint32_t>(triangleOffset);
    const uint32_t springShift = static_cast<uint32_t>(springOffset);
    for (DeforZelmTriangle& triangle : m_Triangles)
        for (uint32_t& spring : triangle.m_EdgeSprings)
            spring += springShift;
    for (BendingWing& wing : m_Wings) {
        for (uint32_t* vertex : {&wing.m_Tip1, &wing.m_Tip2, &wing.m_Hinge1, &wing.m_Hinge2})
            *vertex += vertexShift;
        wing.m_Triangle1 += triangleShift;
        wing.m_Triangle2 += triangleShift;
        for (uint32_t& spring : wing.m_EdgeSprings)
            spring += springShift;
        wing.m_CrossSpring += springShift;
    }
    for (Spring& spring : m_Springs) {
        spring.m_VertexA += vertexShift;
        spring.m_VertexB += vertexShift;
    }
    InteractiveMesh::OffsetIndices(vertexOffset, edgeOffset, triangleOffset);
}

void DeforZelm::Append(const DeforZelm& other)
{
    AppendArray(m_Vertices, other.m_Vertices);
    AppendArray(m_Edges, other.m_Edges);
    AppendArray(m_Triangles, other.m_Triangles);
    AppendArray(m_Wings, other.m_Wings);
    AppendArray(m_Springs, other.m_Springs);
    AppendArray(m_ConstraintKinds, other.m_ConstraintKinds);
    AppendArray(m_PlaneNormals, other.m_PlaneNormals);
    AppendArray(m_PreviousDisplacement, other.m_PreviousDisplacement);
    AppendArray(m_PreviousVelocities, other.m_PreviousVelocities);
    InteractiveMesh::Append(other);
    AllocateWorkArrays();
    m_Prepared = false;
}

} // namespace Tandrel
