// Continuous self-collision detection of the collision-aware mesh: the
// earliest vertex-triangle and edge-edge contacts of the linear motion from
// the previous to the current positions.
#include "Simulation/Collision/CollisionGeometry.h"
#include "Simulation/Collision/GridWalk.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Collision/MovingEdge.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <omp.h>

namespace Tandrel {

void InteractiveMesh::DetectSelfCollisions(int32_t kind)
{
    if (m_ThreadStamps.empty())
        return;
    if (kind == VertexTriangleDetection && m_VertexGrid.GetContentKind() == Voxel::VertexContent)
        DetectVertexTriangleCollisions();
    else if (kind == EdgeEdgeDetection && m_EdgeGrid.GetContentKind() == Voxel::EdgeContent)
        DetectEdgeEdgeCollisions();
}

void InteractiveMesh::DetectVertexTriangleCollisions()
{
    for (InteractiveVertex& vertex : m_VertexRecords)
        vertex.m_Collision.m_TimeOfImpact = NoImpactTime;
    for (InteractiveTriangle& triangle : m_TriangleRecords)
        triangle.m_Collision.m_TimeOfImpact = NoImpactTime;
    ResetVertexStamps();
    const ThreadChoice::Run run(m_CollisionThreads[VertexTriangleRegion],
        std::min<int>(ThreadLimit(), static_cast<int>(m_ThreadStamps.size())));
    const int maxThreads = run.Threads();
    if (m_ThreadVertexTriangleHits.size() < m_ThreadStamps.size())
        m_ThreadVertexTriangleHits.resize(m_ThreadStamps.size());
    const int64_t triangleCount = static_cast<int64_t>(m_TriangleRecords.size());
    int threadCount = 1;

    // Every thread searches the whole step and keeps its hits; the caps
    // and the displacement of earlier partners are applied in the merge,
    // where the result no longer depends on which thread came first.
#pragma omp parallel num_threads(maxThreads)
    {
        const int thread = omp_get_thread_num();
        const int threads = omp_get_num_threads();
#pragma omp single
        threadCount = threads;
        std::vector<int32_t>& stamps = m_ThreadStamps[thread];
        std::vector<VertexTriangleHit>& hits = m_ThreadVertexTriangleHits[thread];
        hits.clear();
        MovingTriangle moving;
        for (int64_t t = thread; t < triangleCount; t += threads) {
            const InteractiveTriangle& triangle = m_TriangleRecords[t];
            if (!triangle.IsPresent())
                continue;
            const uint32_t* corner = &m_Indices[3 * t];
            for (int k = 0; k < 3; ++k) {
                moving.m_Start[k] = m_PreviousPositions[corner[k]];
                moving.m_Displacement[k] = m_Positions[corner[k]] - m_PreviousPositions[corner[k]];
            }
            WalkGridCells(m_VertexGrid, triangle.m_Box, [&](uint32_t s) {
                if (stamps[s] >= t)
                    return;
                stamps[s] = static_cast<int32_t>(t);
                if (s == corner[0] || s == corner[1] || s == corner[2])
                    return;
                if (!BoxesOverlap(m_VertexRecords[s].m_Box, triangle.m_Box))
                    return;
                moving.m_Start[3] = m_PreviousPositions[s];
                moving.m_Displacement[3] = m_Positions[s] - m_PreviousPositions[s];
                moving.ComputeVertexCubic();
                float u = 0.0f, v = 0.0f, time = 0.0f;
                if (!moving.FindContact(0.0, NoImpactTime, u, v, time))
                    return;
                VertexTriangleHit hit;
                hit.vertex = s;
                hit.triangle = static_cast<uint32_t>(t);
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
            });
        }
    }
    MergeVertexTriangleHits(threadCount);
}

void InteractiveMesh::MergeVertexTriangleHits(int threadCount)
{
    // Thread k's hits are in the order of its triangles k, k + n, ...; the
    // merge replays them in triangle order, as one thread would find them.
    const size_t usable = std::min(static_cast<size_t>(std::max(1, threadCount)), m_ThreadVertexTriangleHits.size());
    m_ThreadHitCursors.assign(usable, 0);
    std::vector<size_t>& cursors = m_ThreadHitCursors;
    const uint32_t triangleCount = static_cast<uint32_t>(m_TriangleRecords.size());
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const size_t owner = t % usable;
        const std::vector<VertexTriangleHit>& hits = m_ThreadVertexTriangleHits[owner];
        size_t& cursor = cursors[owner];
        for (; cursor < hits.size() && hits[cursor].triangle == t; ++cursor) {
            const VertexTriangleHit& hit = hits[cursor];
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
    }
}

void InteractiveMesh::DetectEdgeEdgeCollisions()
{
    for (InteractiveEdge& edge : m_EdgeRecords)
        edge.m_Collision.m_TimeOfImpact = NoImpactTime;
    ResetEdgeStamps();
    const ThreadChoice::Run run(
        m_CollisionThreads[EdgeEdgeRegion], std::min<int>(ThreadLimit(), static_cast<int>(m_ThreadStamps.size())));
    const int maxThreads = run.Threads();
    const int64_t edgeCount = static_cast<int64_t>(m_EdgeRecords.size());

    // Only the thread of edge E writes E's record, and E's cap reads only
    // E and the vertex results of the earlier pass.
#pragma omp parallel num_threads(maxThreads)
    {
        const int thread = omp_get_thread_num();
        const int threads = omp_get_num_threads();
        std::vector<int32_t>& stamps = m_ThreadStamps[thread];
        MovingEdge moving;
        for (int64_t e = thread; e < edgeCount; e += threads) {
            InteractiveEdge& edge = m_EdgeRecords[e];
            if (!edge.IsPresent())
                continue;
            WalkGridCells(m_EdgeGrid, edge.m_Box, [&](uint32_t f) {
                if (f <= e || stamps[f] >= e)
                    return;
                stamps[f] = static_cast<int32_t>(e);
                const InteractiveEdge& other = m_EdgeRecords[f];
                if (other.m_First == edge.m_First || other.m_First == edge.m_Second || other.m_Second == edge.m_First
                    || other.m_Second == edge.m_Second)
                    return;
                if (!BoxesOverlap(edge.m_Box, other.m_Box))
                    return;
                const uint32_t ends[4] = {edge.m_First, edge.m_Second, other.m_First, other.m_Second};
                for (int k = 0; k < 4; ++k) {
                    moving.m_Start[k] = m_PreviousPositions[ends[k]];
                    moving.m_Displacement[k] = m_Positions[ends[k]] - m_PreviousPositions[ends[k]];
                }
                moving.ComputeEdgeCubic();
                const float cap = std::min(
                    {edge.m_Collision.m_TimeOfImpact, m_VertexRecords[edge.m_First].m_Collision.m_TimeOfImpact,
                        m_VertexRecords[edge.m_Second].m_Collision.m_TimeOfImpact});
                float time = 0.0f;
                if (!moving.FindEarliestRoot(0.0, cap, time))
                    return;
                vec3 p[4];
                for (int k = 0; k < 4; ++k)
                    p[k] = moving.PointAt(k, time);
                float s = 0.0f, t = 0.0f;
                if (!EdgeEdgeClosestPoints(p[0], p[1], p[2], p[3], s, t))
                    return;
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
            });
        }
    }
}

} // namespace Tandrel
