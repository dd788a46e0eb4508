// Continuous self-collision detection of the collision-aware mesh: the
// earliest vertex-triangle and edge-edge contacts of the linear motion from
// the previous to the current positions. The candidates come from the
// broad phase of the self-tests; hits and edge pairs are put in index order
// before they are applied, so the outcome depends neither on the number of
// threads nor on their timing.
#include "Simulation/Collision/CollisionGeometry.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Collision/MovingEdge.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <omp.h>

namespace Tandrel {

namespace {

// Edges shorter than this take no part, mm.
constexpr float MinEdgeLength = 1e-5f;
// The margin of the swept element boxes, mm.
constexpr float SweptBoxMargin = 0.1f;

bool IsCorner(const uint32_t* corners, uint32_t vertex)
{
    return corners[0] == vertex || corners[1] == vertex || corners[2] == vertex;
}

bool SharesVertex(const InteractiveEdge& a, const InteractiveEdge& b)
{
    return a.m_First == b.m_First || a.m_First == b.m_Second || a.m_Second == b.m_First || a.m_Second == b.m_Second;
}

// Empties a list for each thread the region may use (the thread limit, so
// that a later, larger team finds its lists), each with room for at least
// `minimum` entries, so that the first contacts of a sheet that comes to
// touch itself need no memory; capacity stays.
template <typename T> void PrepareThreadLists(std::vector<std::vector<T>>& lists, int threads, size_t minimum)
{
    const size_t count = static_cast<size_t>(std::max(threads, ThreadLimit()));
    if (lists.size() < count)
        lists.resize(count);
    for (std::vector<T>& list : lists) {
        list.clear();
        list.reserve(minimum);
    }
}

} // namespace

void InteractiveMesh::ClearVertexTriangleHits()
{
    const ThreadChoice::Run run(m_CollisionThreads[ClearRegion], ThreadLimit(),
        static_cast<double>(m_VertexRecords.size() + m_TriangleRecords.size()));
#pragma omp parallel num_threads(run.Threads())
    ShareVertexTriangleClear();
    m_HitVertices.clear();
    m_HitTriangles.clear();
}

void InteractiveMesh::ShareVertexTriangleClear()
{
    const int64_t vertices = static_cast<int64_t>(m_VertexRecords.size());
    const int64_t triangles = static_cast<int64_t>(m_TriangleRecords.size());
#pragma omp for schedule(static) nowait
    for (int64_t i = 0; i < vertices; ++i)
        m_VertexRecords[i].m_Collision.m_TimeOfImpact = NoImpactTime;
#pragma omp for schedule(static) nowait
    for (int64_t t = 0; t < triangles; ++t)
        m_TriangleRecords[t].m_Collision.m_TimeOfImpact = NoImpactTime;
}

void InteractiveMesh::ClearEdgeEdgeHits()
{
    const ThreadChoice::Run run(
        m_CollisionThreads[ClearRegion], ThreadLimit(), static_cast<double>(m_EdgeRecords.size()));
#pragma omp parallel num_threads(run.Threads())
    ShareEdgeEdgeClear();
    m_HitEdges.clear();
}

void InteractiveMesh::ShareEdgeEdgeClear()
{
    const int64_t edges = static_cast<int64_t>(m_EdgeRecords.size());
#pragma omp for schedule(static) nowait
    for (int64_t e = 0; e < edges; ++e)
        m_EdgeRecords[e].m_Collision.m_TimeOfImpact = NoImpactTime;
}

void InteractiveMesh::DetectSelfCollisions(int32_t kinds)
{
    const bool vertexTriangle = (kinds & VertexTriangleDetection) != 0;
    if (vertexTriangle)
        DetectVertexTriangleCollisions();
    if (kinds & EdgeEdgeDetection)
        DetectEdgeEdgeCollisions(vertexTriangle);
}

void InteractiveMesh::FindVertexTriangleHits(uint32_t leaf, uint32_t otherLeaf, std::vector<VertexTriangleHit>& hits)
{
    const CollisionHierarchy& tree = m_Hierarchy;
    const std::vector<uint32_t>& triangles = tree.LeafTriangleList();
    const std::vector<uint32_t>& vertices = tree.LeafVertexList();
    MovingTriangle moving;
    for (uint32_t i = tree.LeafTriangleBegin(leaf); i < tree.LeafTriangleEnd(leaf); ++i) {
        const uint32_t t = triangles[i];
        const InteractiveTriangle& triangle = m_TriangleRecords[t];
        if (!triangle.IsPresent())
            continue;
        const uint32_t* corner = &m_Indices[3 * t];
        for (int k = 0; k < 3; ++k) {
            moving.m_Start[k] = m_PreviousPositions[corner[k]];
            moving.m_Displacement[k] = m_Positions[corner[k]] - m_PreviousPositions[corner[k]];
        }
        for (uint32_t j = tree.LeafVertexBegin(otherLeaf); j < tree.LeafVertexEnd(otherLeaf); ++j) {
            const uint32_t s = vertices[j];
            const InteractiveVertex& vertex = m_VertexRecords[s];
            if (!vertex.IsPresent() || IsCorner(corner, s) || !BoxesOverlap(vertex.m_Box, triangle.m_Box))
                continue;
            moving.m_Start[3] = m_PreviousPositions[s];
            moving.m_Displacement[3] = m_Positions[s] - m_PreviousPositions[s];
            moving.ComputeVertexCubic();
            float u = 0.0f, v = 0.0f, time = 0.0f;
            if (!moving.FindContact(0.0, NoImpactTime, u, v, time))
                continue;
            VertexTriangleHit hit;
            hit.vertex = s;
            hit.triangle = t;
            hit.weights[0] = 1.0f - u - v;
            hit.weights[1] = u;
            hit.weights[2] = v;
            hit.time = time;
            hit.normal = (moving.PointAt(1, time) - moving.PointAt(0, time))
                             .Cross(moving.PointAt(2, time) - moving.PointAt(0, time));
            hit.normal.Normalize();
            const vec3 relative = moving.m_Displacement[3]
                - (moving.m_Displacement[0] * hit.weights[0] + moving.m_Displacement[1] * u
                    + moving.m_Displacement[2] * v);
            // Against the vertex's motion relative to the triangle.
            if (relative.Dot(hit.normal) > 0.0f)
                hit.normal = -hit.normal;
            hits.push_back(hit);
        }
    }
}

void InteractiveMesh::DetectVertexTriangleCollisions()
{
    m_HitVertices.clear();
    m_HitTriangles.clear();
    PrepareSelfTest(CollisionHierarchy::Pass::VertexTriangle, nullptr, {SweptBoxMargin, true, false});
    const int64_t pairCount = static_cast<int64_t>(m_LeafPairs.size());
    const ThreadChoice::Run run(m_CollisionThreads[VertexTriangleRegion],
        ThreadsForTasks(pairCount));
    PrepareThreadLists(m_ThreadVertexTriangleHits, run.Threads(), m_Hierarchy.LeafCount());
    m_VertexTriangleHits.reserve(m_Hierarchy.LeafCount());

    // Every thread searches its pairs over the whole step and keeps its
    // hits; the caps and the displacement of earlier partners are applied
    // in the merge, which alone reads the times cleared here.
#pragma omp parallel num_threads(run.Threads())
    {
        ShareVertexTriangleClear();
        std::vector<VertexTriangleHit>& hits = m_ThreadVertexTriangleHits[omp_get_thread_num()];
#pragma omp for schedule(dynamic, 4)
        for (int64_t p = 0; p < pairCount; ++p) {
            const CollisionHierarchy::LeafPair pair = m_LeafPairs[p];
            PrefetchLeafPair(p + 1);
            FindVertexTriangleHits(pair.first, pair.second, hits);
            if (pair.second != pair.first)
                FindVertexTriangleHits(pair.second, pair.first, hits);
        }
    }
    MergeVertexTriangleHits(run.Threads());
}

void InteractiveMesh::MergeVertexTriangleHits(int threadCount)
{
    JoinThreadLists(m_ThreadVertexTriangleHits, threadCount, m_VertexTriangleHits);
    KeepRoomForAll(m_ThreadVertexTriangleHits, m_VertexTriangleHits.size());
    // Replayed in triangle order, as one sweep over the triangles finds
    // them.
    std::sort(m_VertexTriangleHits.begin(), m_VertexTriangleHits.end(),
        [](const VertexTriangleHit& a, const VertexTriangleHit& b) {
            return a.triangle != b.triangle ? a.triangle < b.triangle : a.vertex < b.vertex;
        });
    for (const VertexTriangleHit& hit : m_VertexTriangleHits) {
        const uint32_t t = hit.triangle;
        VertexTriangleCollision& vertex = m_VertexRecords[hit.vertex].m_Collision;
        TriangleVertexCollision& triangle = m_TriangleRecords[t].m_Collision;
        if (hit.time > std::min(triangle.m_TimeOfImpact, vertex.m_TimeOfImpact))
            continue;
        // The earlier partners of both lose their contact.
        if (triangle.m_TimeOfImpact < NoImpactTime)
            m_VertexRecords[triangle.m_Vertex].m_Collision.m_TimeOfImpact = NoImpactTime;
        if (vertex.m_TimeOfImpact < NoImpactTime)
            m_TriangleRecords[vertex.m_Triangle].m_Collision.m_TimeOfImpact = NoImpactTime;
        vertex.m_Triangle = t;
        triangle.m_Vertex = hit.vertex;
        for (int k = 0; k < 3; ++k) {
            vertex.m_Weights[k] = hit.weights[k];
            triangle.m_Weights[k] = hit.weights[k];
        }
        vertex.m_TimeOfImpact = hit.time;
        triangle.m_TimeOfImpact = hit.time;
        vertex.m_Normal = hit.normal;
        triangle.m_Normal = -hit.normal;
        vertex.m_Covered = false;
    }
    // The elements left with a hit, ascending (the hits are in triangle
    // order, their vertices in any).
    for (const VertexTriangleHit& hit : m_VertexTriangleHits) {
        if (m_TriangleRecords[hit.triangle].m_Collision.m_TimeOfImpact <= 1.0f
            && (m_HitTriangles.empty() || m_HitTriangles.back() != hit.triangle))
            m_HitTriangles.push_back(hit.triangle);
        if (m_VertexRecords[hit.vertex].m_Collision.m_TimeOfImpact <= 1.0f)
            m_HitVertices.push_back(hit.vertex);
    }
    std::sort(m_HitVertices.begin(), m_HitVertices.end());
    m_HitVertices.erase(std::unique(m_HitVertices.begin(), m_HitVertices.end()), m_HitVertices.end());
}

void InteractiveMesh::FindEdgePairs(uint32_t leaf, uint32_t otherLeaf, std::vector<EdgePair>& pairs)
{
    const CollisionHierarchy& tree = m_Hierarchy;
    const std::vector<uint32_t>& edges = tree.LeafEdgeList();
    for (uint32_t i = tree.LeafEdgeBegin(leaf); i < tree.LeafEdgeEnd(leaf); ++i) {
        const uint32_t e = edges[i];
        if (!m_EdgeGridMask[e])
            continue;
        const InteractiveEdge& edge = m_EdgeRecords[e];
        // Within one leaf each pair once.
        const uint32_t first = leaf == otherLeaf ? i + 1 : tree.LeafEdgeBegin(otherLeaf);
        for (uint32_t j = first; j < tree.LeafEdgeEnd(otherLeaf); ++j) {
            const uint32_t f = edges[j];
            if (!m_EdgeGridMask[f])
                continue;
            const InteractiveEdge& other = m_EdgeRecords[f];
            if (SharesVertex(edge, other) || !BoxesOverlap(edge.m_Box, other.m_Box))
                continue;
            pairs.push_back(EdgePair {std::min(e, f), std::max(e, f)});
        }
    }
}

void InteractiveMesh::TestEdgePairs(size_t begin, size_t end)
{
    MovingEdge moving;
    for (size_t k = begin; k < end; ++k) {
        const uint32_t e = m_EdgePairs[k].edge;
        const uint32_t f = m_EdgePairs[k].other;
        InteractiveEdge& edge = m_EdgeRecords[e];
        const InteractiveEdge& other = m_EdgeRecords[f];
        const uint32_t ends[4] = {edge.m_First, edge.m_Second, other.m_First, other.m_Second};
        for (int j = 0; j < 4; ++j) {
            moving.m_Start[j] = m_PreviousPositions[ends[j]];
            moving.m_Displacement[j] = m_Positions[ends[j]] - m_PreviousPositions[ends[j]];
        }
        moving.ComputeEdgeCubic();
        const float cap
            = std::min({edge.m_Collision.m_TimeOfImpact, m_VertexRecords[edge.m_First].m_Collision.m_TimeOfImpact,
                m_VertexRecords[edge.m_Second].m_Collision.m_TimeOfImpact});
        float time = 0.0f;
        if (!moving.FindEarliestRoot(0.0, cap, time))
            continue;
        vec3 p[4];
        for (int j = 0; j < 4; ++j)
            p[j] = moving.PointAt(j, time);
        float s = 0.0f, t = 0.0f;
        if (!EdgeEdgeClosestPoints(p[0], p[1], p[2], p[3], s, t))
            continue;
        vec3 normal = (p[1] - p[0]).Cross(p[3] - p[2]);
        normal.Normalize();
        const vec3 relative = (moving.m_Displacement[0] * (1.0f - s) + moving.m_Displacement[1] * s)
            - (moving.m_Displacement[2] * (1.0f - t) + moving.m_Displacement[3] * t);
        if (normal.Dot(relative) > 0.0f)
            normal = -normal;
        EdgeEdgeCollision& record = edge.m_Collision;
        record.m_OtherEdge = f;
        record.m_S = s;
        record.m_T = t;
        record.m_TimeOfImpact = time;
        record.m_Normal = normal;
        record.m_Covered = false;
    }
}

void InteractiveMesh::GroupEdgePairs(int threads)
{
    const size_t total = TotalOf(m_ThreadEdgePairs, threads);
    const uint32_t edgeCount = static_cast<uint32_t>(m_EdgeRecords.size());
    // Few pairs (a sheet that hardly touches itself): a sort of them costs
    // less than passes over every edge.
    constexpr size_t EdgesPerSortedPair = 32;
    if (total * EdgesPerSortedPair < edgeCount) {
        JoinThreadLists(m_ThreadEdgePairs, threads, m_EdgePairs);
        std::sort(m_EdgePairs.begin(), m_EdgePairs.end(), [](const EdgePair& a, const EdgePair& b) {
            return a.edge != b.edge ? a.edge < b.edge : a.other < b.other;
        });
        return;
    }
    if (m_EdgePairStarts.size() != size_t(edgeCount) + 1) {
        m_EdgePairStarts.assign(size_t(edgeCount) + 1, 0);
        m_EdgePairFill.assign(edgeCount, 0);
    }
    ReserveGrowing(m_EdgePairs, total);
    m_EdgePairs.resize(total);
    uint32_t* const starts = m_EdgePairStarts.data();
    uint32_t* const fill = m_EdgePairFill.data();
#pragma omp parallel num_threads(threads)
    {
        // A team smaller than asked shares the lists out.
        const int thread = omp_get_thread_num();
        const int team = omp_get_num_threads();
        const auto eachPair = [&](const auto& visit) {
            for (int k = thread; k < threads; k += team) {
                for (const EdgePair& pair : m_ThreadEdgePairs[static_cast<size_t>(k)])
                    visit(pair);
            }
        };
#pragma omp for schedule(static)
        for (int64_t e = 0; e < int64_t(edgeCount); ++e)
            fill[e] = 0;
        eachPair([fill](const EdgePair& pair) {
#pragma omp atomic update
            ++fill[pair.edge];
        });
#pragma omp barrier
#pragma omp single
        {
            uint32_t start = 0;
            for (uint32_t e = 0; e < edgeCount; ++e) {
                starts[e] = start;
                start += fill[e];
                fill[e] = starts[e];
            }
            starts[edgeCount] = start;
        }
        eachPair([this, fill](const EdgePair& pair) {
            uint32_t place;
#pragma omp atomic capture
            place = fill[pair.edge]++;
            m_EdgePairs[place] = pair;
        });
#pragma omp barrier
        // Each edge's pairs, placed in any order, by the other edge.
#pragma omp for schedule(static)
        for (int64_t e = 0; e < int64_t(edgeCount); ++e) {
            std::sort(m_EdgePairs.begin() + starts[e], m_EdgePairs.begin() + starts[e + 1],
                [](const EdgePair& a, const EdgePair& b) { return a.other < b.other; });
        }
    }
}

void InteractiveMesh::DetectEdgeEdgeCollisions(bool afterVertexTriangle)
{
    m_HitEdges.clear();
    m_EdgeGridMask.resize(m_EdgeRecords.size());
    const int64_t edgeCount = static_cast<int64_t>(m_EdgeRecords.size());
    {
        const ThreadChoice::Run run(m_CollisionThreads[EdgeMaskRegion], ThreadLimit(), static_cast<double>(edgeCount));
#pragma omp parallel num_threads(run.Threads())
        {
            ShareEdgeEdgeClear();
#pragma omp for schedule(static)
            for (int64_t j = 0; j < edgeCount; ++j) {
                const InteractiveEdge& edge = m_EdgeRecords[j];
                const float length = (m_Positions[edge.m_Second] - m_Positions[edge.m_First]).Length();
                m_EdgeGridMask[j] = edge.IsPresent() && length >= MinEdgeLength ? 1 : 0;
            }
        }
    }
    PrepareSelfTest(
        CollisionHierarchy::Pass::EdgeEdge, m_EdgeGridMask.data(), {SweptBoxMargin, true, false}, afterVertexTriangle);
    const int64_t pairCount = static_cast<int64_t>(m_LeafPairs.size());
    const ThreadChoice::Run run(m_CollisionThreads[EdgeEdgeRegion],
        ThreadsForTasks(pairCount));
    const int threads = run.Threads();
    PrepareThreadLists(m_ThreadEdgePairs, threads, m_Hierarchy.LeafCount());
    m_EdgePairs.reserve(m_Hierarchy.LeafCount());

    // The candidates of all leaf pairs, then each edge's in the order of
    // the other edge: an edge searches only before its earliest hit so far.
#pragma omp parallel num_threads(threads)
    {
        std::vector<EdgePair>& pairs = m_ThreadEdgePairs[omp_get_thread_num()];
#pragma omp for schedule(dynamic, 4)
        for (int64_t p = 0; p < pairCount; ++p) {
            PrefetchLeafPair(p + 1);
            FindEdgePairs(m_LeafPairs[p].first, m_LeafPairs[p].second, pairs);
        }
    }
    GroupEdgePairs(threads);
    KeepRoomForAll(m_ThreadEdgePairs, m_EdgePairs.size());

    // Only the thread of edge E writes E's record, and E's cap reads only
    // E and the vertex results of the earlier pass.
    const uint32_t total = static_cast<uint32_t>(m_EdgePairs.size());
#pragma omp parallel num_threads(threads)
    {
        const WorkRange share = ShareOf(total, omp_get_thread_num(), omp_get_num_threads());
        // Shares start and end at the first pair of an edge.
        const auto groupStart = [this, total](uint32_t k) {
            while (k > 0 && k < total && m_EdgePairs[k - 1].edge == m_EdgePairs[k].edge)
                ++k;
            return k;
        };
        TestEdgePairs(groupStart(share.begin), groupStart(share.end));
    }
    for (const EdgePair& pair : m_EdgePairs) {
        if (m_EdgeRecords[pair.edge].m_Collision.m_TimeOfImpact <= 1.0f
            && (m_HitEdges.empty() || m_HitEdges.back() != pair.edge))
            m_HitEdges.push_back(pair.edge);
    }
}

} // namespace Tandrel
