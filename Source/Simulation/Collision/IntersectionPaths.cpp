// Intersection paths of the collision-aware mesh: the crossings of two
// sheets traced into curves, their weights and directions, the region a
// closed curve encloses and the contacts the crossings already handle.
#include "Simulation/Meshes/InteractiveMesh.h"

#include <algorithm>
#include <utility>

namespace Tandrel {

namespace {

constexpr int32_t EndClosed = 0;
constexpr int32_t EndOtherBoundary = 1;
constexpr int32_t EndSharedVertex = 2;
constexpr int32_t EndOwnBoundary = 3;
constexpr int32_t EndDead = 4;
constexpr int32_t EndNotSeparating = 5;

// A closed or boundary-to-boundary curve pulls gently; a curve that stops
// inside the cloth pulls harder.
constexpr float SeparatingPathWeight = 5.0f;
constexpr float OpenPathWeight = 25.0f;

constexpr uint8_t Side1 = 1;
constexpr uint8_t Side2 = 2;

bool HasTwoSharedVertices(const IntersectionPath& path)
{
    return path.m_EndKinds[0] == EndSharedVertex && path.m_EndKinds[1] == EndSharedVertex
        && path.m_SharedVertexCount == 2 && path.m_SharedVertices[0] != path.m_SharedVertices[1];
}

} // namespace

void InteractiveMesh::AddToPath(IntersectionPath& path, uint32_t triangle, uint32_t intersection)
{
    m_TriangleRecords[triangle].m_Intersections[intersection].m_Visited = true;
    path.emplace_back(triangle, intersection);
}

void InteractiveMesh::BuildIntersectionPaths()
{
    // Only the crossed triangles have intersections; they are walked in
    // order.
    m_CrossingCount = 0;
    for (uint32_t k : m_CrossedTriangles) {
        for (TriangleEdgeIntersection& intersection : m_TriangleRecords[k].m_Intersections)
            intersection.m_Visited = false;
        m_CrossingCount += m_TriangleRecords[k].m_Intersections.size();
    }
    for (IntersectionPath& path : m_IntersectionPaths)
        m_SparePaths.push_back(std::move(path));
    m_IntersectionPaths.clear();
    for (uint32_t k : m_CrossedTriangles) {
        const uint32_t intersectionCount = static_cast<uint32_t>(m_TriangleRecords[k].m_Intersections.size());
        for (uint32_t m = 0; m < intersectionCount; ++m) {
            const TriangleEdgeIntersection& intersection = m_TriangleRecords[k].m_Intersections[m];
            const InteractiveEdge& edge = m_EdgeRecords[intersection.m_Edge];
            if (intersection.m_Visited || edge.m_Triangles.size() >= 3)
                continue;
            const uint32_t first = static_cast<uint32_t>(m_IntersectionPaths.size());
            for (int n = 0; n < 2; ++n) {
                IntersectionPath path = TakeSparePath();
                path.m_EndKinds[0] = EndDead;
                path.m_EndKinds[1] = EndDead;
                m_IntersectionPaths.push_back(std::move(path));
            }
            const size_t edgeTriangles = edge.m_Triangles.size();
            for (size_t g = 0; g < edgeTriangles; ++g) {
                TraceIntersectionPath(k, m, edge.m_Triangles[g], first, first + 1, static_cast<int>(g));
                if (m_IntersectionPaths[first].m_EndKinds[g] == EndClosed)
                    break;
            }
            if (edgeTriangles == 1) {
                m_IntersectionPaths[first].m_EndKinds[1] = EndOtherBoundary;
                m_IntersectionPaths[first + 1].m_EndKinds[1] = EndOwnBoundary;
            }
        }
    }
    for (IntersectionPath& path : m_IntersectionPaths) {
        const int32_t* ends = path.m_EndKinds;
        const bool separating = ends[0] == EndClosed || (ends[0] == EndOtherBoundary && ends[1] == EndOtherBoundary)
            || (ends[0] == EndOwnBoundary && ends[1] == EndOwnBoundary);
        const float weight = separating ? SeparatingPathWeight : OpenPathWeight;
        for (const Intersection& step : path)
            m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Weight = weight;
    }
}

IntersectionPath InteractiveMesh::TakeSparePath()
{
    // A fresh path with the spare's storage.
    IntersectionPath path;
    if (!m_SparePaths.empty()) {
        path.swap(m_SparePaths.back());
        m_SparePaths.pop_back();
        path.clear();
    }
    return path;
}

void InteractiveMesh::TraceIntersectionPath(
    uint32_t start, uint32_t startIntersection, uint32_t next, uint32_t first, uint32_t second, int end)
{
    uint32_t p = first;
    uint32_t q = second;
    uint32_t cur = start;
    uint32_t ci = startIntersection;
    const auto setBoth = [&](int32_t kind) {
        m_IntersectionPaths[p].m_EndKinds[end] = kind;
        m_IntersectionPaths[q].m_EndKinds[end] = kind;
    };
    const auto closeCurve = [&]() { setBoth(end == 0 ? EndClosed : EndDead); };
    const auto otherTriangle = [&](uint32_t edge, uint32_t not_) {
        for (uint32_t t : m_EdgeRecords[edge].m_Triangles) {
            if (t != not_)
                return t;
        }
        return not_;
    };
    // Every round adds an unvisited crossing, so the count bounds the walk.
    size_t rounds = 1 + m_CrossingCount;
    for (; rounds > 0; --rounds) {
        if (end == 0 || cur != start || ci != startIntersection)
            AddToPath(m_IntersectionPaths[p], cur, ci);

        const uint32_t* curCorners = &m_Indices[3 * cur];
        const uint32_t* nextCorners = &m_Indices[3 * next];
        bool shared = false;
        for (int a = 0; a < 3 && !shared; ++a) {
            for (int b = 0; b < 3 && !shared; ++b) {
                if (curCorners[a] != nextCorners[b])
                    continue;
                shared = true;
                for (uint32_t path : {p, q}) {
                    IntersectionPath& record = m_IntersectionPaths[path];
                    if (record.m_SharedVertexCount < 2)
                        record.m_SharedVertices[record.m_SharedVertexCount++] = curCorners[a];
                }
            }
        }
        if (shared) {
            setBoth(EndSharedVertex);
            return;
        }

        // An edge of cur that crosses next: the curve goes on in next.
        bool advanced = false;
        const InteractiveTriangle& curRecord = m_TriangleRecords[cur];
        const uint32_t nextCount = static_cast<uint32_t>(m_TriangleRecords[next].m_Intersections.size());
        for (uint32_t qi = 0; qi < nextCount && !advanced; ++qi) {
            const TriangleEdgeIntersection& crossing = m_TriangleRecords[next].m_Intersections[qi];
            for (int j = 0; j < 3; ++j) {
                const uint32_t e = curRecord.m_Edges[j];
                if (next == start && qi == startIntersection && e == crossing.m_Edge) {
                    closeCurve();
                    return;
                }
                if (crossing.m_Visited || e != crossing.m_Edge)
                    continue;
                if (m_EdgeRecords[e].m_Triangles.size() == 1) {
                    m_IntersectionPaths[p].m_EndKinds[end] = EndOwnBoundary;
                    m_IntersectionPaths[q].m_EndKinds[end] = EndOtherBoundary;
                    AddToPath(m_IntersectionPaths[q], next, qi);
                    return;
                }
                std::swap(p, q);
                const uint32_t oldCur = cur;
                cur = next;
                ci = qi;
                next = otherTriangle(e, oldCur);
                advanced = true;
                break;
            }
        }
        if (advanced)
            continue;

        // An edge of next that crosses cur: the curve stays in cur.
        const InteractiveTriangle& nextRecord = m_TriangleRecords[next];
        const uint32_t ciEdge = m_TriangleRecords[cur].m_Intersections[ci].m_Edge;
        const uint32_t curCount = static_cast<uint32_t>(m_TriangleRecords[cur].m_Intersections.size());
        for (uint32_t qi = 0; qi < curCount && !advanced; ++qi) {
            const TriangleEdgeIntersection& crossing = m_TriangleRecords[cur].m_Intersections[qi];
            for (int j = 0; j < 3; ++j) {
                const uint32_t e = nextRecord.m_Edges[j];
                if (cur == start && qi == startIntersection && e != ciEdge && e == crossing.m_Edge) {
                    closeCurve();
                    return;
                }
                if (crossing.m_Visited || e != crossing.m_Edge)
                    continue;
                if (m_EdgeRecords[e].m_Triangles.size() == 1) {
                    m_IntersectionPaths[p].m_EndKinds[end] = EndOtherBoundary;
                    m_IntersectionPaths[q].m_EndKinds[end] = EndOwnBoundary;
                    AddToPath(m_IntersectionPaths[p], cur, qi);
                    return;
                }
                ci = qi;
                next = otherTriangle(e, next);
                advanced = true;
                break;
            }
        }
        if (!advanced)
            break;
    }
    setBoth(EndDead);
}

void InteractiveMesh::SmoothPathDirections()
{
    for (const IntersectionPath& path : m_IntersectionPaths) {
        if (path.empty())
            continue;
        vec3 mean(0.0f, 0.0f, 0.0f);
        for (const Intersection& step : path)
            mean += m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Direction;
        mean = mean / static_cast<float>(path.size());
        mean.Normalize();
        for (const Intersection& step : path)
            m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Direction = mean;
    }
}

bool InteractiveMesh::GrowRegionSide(IntersectionPath& path, const std::vector<int32_t>& walls,
    std::vector<uint8_t>& labels, std::vector<uint32_t>& stack, uint8_t label)
{
    const uint8_t otherLabel = label == Side1 ? Side2 : Side1;
    while (!stack.empty()) {
        const uint32_t vertex = stack.back();
        const InteractiveVertex& record = m_VertexRecords[vertex];
        for (uint32_t k = 0; k < record.m_Edges.size(); ++k) {
            if (walls[record.m_Edges[k]] % 2 != 0)
                continue;
            const uint32_t neighbour = GetEdgeOtherVertex(vertex, k);
            if (labels[neighbour] == otherLabel) {
                // Both sides meet: the curve does not cut the sheet apart.
                path.m_EndKinds[0] = EndNotSeparating;
                path.m_EndKinds[1] = EndNotSeparating;
            } else if (labels[neighbour] == 0) {
                labels[neighbour] = label;
                stack.push_back(neighbour);
                return true;
            }
        }
        stack.pop_back();
    }
    return false;
}

void InteractiveMesh::MarkRegion(IntersectionPath& path, const std::vector<int32_t>& walls,
    std::vector<uint8_t>& labels, std::vector<uint8_t>& inside, std::vector<uint32_t> (&stacks)[2])
{
    const TriangleEdgeIntersection* seed = nullptr;
    for (const Intersection& step : path) {
        const TriangleEdgeIntersection& crossing = m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index];
        if (walls[crossing.m_Edge] % 2 != 0) {
            seed = &crossing;
            break;
        }
    }
    if (!seed)
        return;
    const InteractiveEdge& edge = m_EdgeRecords[seed->m_Edge];
    stacks[0].clear();
    stacks[1].clear();
    labels[edge.m_First] = Side1;
    stacks[0].push_back(edge.m_First);
    labels[edge.m_Second] = Side2;
    stacks[1].push_back(edge.m_Second);
    uint8_t enclosed = Side1;
    for (;;) {
        if (!GrowRegionSide(path, walls, labels, stacks[0], Side1)) {
            enclosed = Side1;
            break;
        }
        if (!GrowRegionSide(path, walls, labels, stacks[1], Side2)) {
            enclosed = Side2;
            break;
        }
    }
    const size_t vertexCount = m_VertexRecords.size();
    for (size_t v = 0; v < vertexCount; ++v) {
        if (labels[v] == enclosed)
            inside[v] = 1;
    }
}

void InteractiveMesh::FlagInsideProximities(const std::vector<uint8_t>& inside)
{
    const uint32_t vertexCount = static_cast<uint32_t>(m_VertexRecords.size());
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (!inside[v])
            continue;
        for (VertexTriangleProximity& proximity : m_VertexRecords[v].m_Proximities) {
            const uint32_t* corner = &m_Indices[3 * proximity.m_Triangle];
            if (inside[corner[0]] || inside[corner[1]] || inside[corner[2]])
                proximity.m_InsideIntersection = true;
        }
    }
    for (InteractiveEdge& edge : m_EdgeRecords) {
        const int own = inside[edge.m_First] + inside[edge.m_Second];
        if (own == 0)
            continue;
        for (EdgeEdgeProximity& proximity : edge.m_Proximities) {
            const InteractiveEdge& other = m_EdgeRecords[proximity.m_OtherEdge];
            if (own + inside[other.m_First] + inside[other.m_Second] > 2)
                proximity.m_InsideIntersection = true;
        }
    }
}

void InteractiveMesh::MarkIntersectionRegions()
{
    for (uint32_t v : m_ProximityVertices)
        for (VertexTriangleProximity& proximity : m_VertexRecords[v].m_Proximities)
            proximity.m_InsideIntersection = false;
    if (m_IntersectionPaths.empty())
        return;
    const size_t vertexCount = m_VertexRecords.size();
    std::vector<int32_t>& walls = m_RegionWalls;
    std::vector<uint8_t>& labels = m_RegionLabels;
    std::vector<uint8_t>& inside = m_RegionInside;
    std::vector<uint32_t>(&stacks)[2] = m_RegionStacks;
    walls.assign(m_EdgeRecords.size(), 0);
    labels.assign(vertexCount, 0);
    inside.assign(vertexCount, 0);
    stacks[0].reserve(vertexCount);
    stacks[1].reserve(vertexCount);
    const auto addPathWalls = [&](const IntersectionPath& path) {
        for (const Intersection& step : path)
            ++walls[m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Edge];
    };
    const size_t pathCount = m_IntersectionPaths.size();
    for (size_t l = 0; l < pathCount; ++l) {
        IntersectionPath& path = m_IntersectionPaths[l];
        const bool odd = l % 2 != 0;
        if (path.m_EndKinds[0] == EndClosed) {
            if (!odd)
                std::fill(inside.begin(), inside.end(), 0);
            if (path.size() > 2) {
                std::fill(labels.begin(), labels.end(), 0);
                std::fill(walls.begin(), walls.end(), 0);
                addPathWalls(path);
                MarkRegion(path, walls, labels, inside, stacks);
            }
        } else if (HasTwoSharedVertices(path)) {
            if (!odd) {
                std::fill(walls.begin(), walls.end(), 0);
                addPathWalls(path);
            } else {
                std::fill(inside.begin(), inside.end(), 0);
                std::fill(labels.begin(), labels.end(), 0);
                addPathWalls(path);
                for (uint32_t shared : path.m_SharedVertices)
                    for (uint32_t e : m_VertexRecords[shared].m_Edges)
                        ++walls[e];
                MarkRegion(path, walls, labels, inside, stacks);
            }
        } else {
            continue;
        }
        if (odd && (path.m_EndKinds[0] == EndClosed || HasTwoSharedVertices(path)))
            FlagInsideProximities(inside);
    }
}

void InteractiveMesh::DeactivateIntersectingEdgePairs()
{
    for (const IntersectionPath& path : m_IntersectionPaths) {
        for (const Intersection& step : path) {
            const uint32_t crossing = m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Edge;
            for (uint32_t e : m_TriangleRecords[step.m_Triangle].m_Edges) {
                m_EdgeRecords[e].DeactivateProximity(crossing);
                m_EdgeRecords[crossing].DeactivateProximity(e);
            }
        }
    }
}

void InteractiveMesh::FlagCollisionsInIntersections()
{
    // Only the elements with a hit have a time of impact of at most 1.
    for (uint32_t v : m_HitVertices) {
        InteractiveVertex& vertex = m_VertexRecords[v];
        VertexTriangleCollision& collision = vertex.m_Collision;
        if (collision.m_TimeOfImpact > 1.0f)
            continue;
        collision.m_Covered = std::any_of(
            vertex.m_Proximities.begin(), vertex.m_Proximities.end(), [&](const VertexTriangleProximity& p) {
                return p.m_InsideIntersection && p.m_Triangle == collision.m_Triangle;
            });
    }
    for (uint32_t e : m_HitEdges) {
        InteractiveEdge& edge = m_EdgeRecords[e];
        EdgeEdgeCollision& collision = edge.m_Collision;
        if (collision.m_TimeOfImpact > 1.0f)
            continue;
        collision.m_Covered
            = std::any_of(edge.m_Proximities.begin(), edge.m_Proximities.end(), [&](const EdgeEdgeProximity& p) {
                  return p.m_InsideIntersection && p.m_OtherEdge == collision.m_OtherEdge;
              });
    }
    for (uint32_t k : m_CrossedTriangles) {
        for (const TriangleEdgeIntersection& crossing : m_TriangleRecords[k].m_Intersections) {
            const InteractiveEdge& edge = m_EdgeRecords[crossing.m_Edge];
            for (uint32_t end : {edge.m_First, edge.m_Second}) {
                VertexTriangleCollision& collision = m_VertexRecords[end].m_Collision;
                if (collision.m_TimeOfImpact <= 1.0f && collision.m_Triangle == k)
                    collision.m_Covered = true;
            }
        }
    }
    for (const IntersectionPath& path : m_IntersectionPaths) {
        for (const Intersection& step : path) {
            const uint32_t crossing = m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index].m_Edge;
            for (uint32_t c : m_TriangleRecords[step.m_Triangle].m_Edges) {
                if (m_EdgeRecords[c].m_Collision.m_OtherEdge == crossing)
                    m_EdgeRecords[c].m_Collision.m_Covered = true;
                if (m_EdgeRecords[crossing].m_Collision.m_OtherEdge == c)
                    m_EdgeRecords[crossing].m_Collision.m_Covered = true;
            }
        }
    }
}

} // namespace Tandrel
