// Proximity and intersection detection of the collision-aware mesh at the
// current positions: vertex-triangle and edge-edge pairs closer than their
// thicknesses allow, and edges passing through triangles.
#include "Simulation/Collision/CollisionGeometry.h"
#include "Simulation/Collision/CollisionTime.h"
#include "Simulation/Collision/GridWalk.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Collision/MovingTriangle.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <cmath>
#include <omp.h>

namespace Tandrel {

namespace {

// The tolerance of the offset search, mm (the f64 of the f32 0.1).
constexpr double OffsetTolerance = static_cast<double>(0.1f);
constexpr float FreeDirectionCosine = 0.5f;
constexpr float ParallelTolerance = 1e-6f;
// The static boxes carry this margin; the crossing test takes it off again
// and adds its own gap.
constexpr float StaticBoxMargin = 0.02f;
constexpr float CrossingGap = 0.1f;
// Rounds off the weight of a crossing with little turn of the sheets.
constexpr float CrossingWeightSoftening = 2.25f;

bool SharesVertex(const InteractiveEdge& a, const InteractiveEdge& b)
{
    return a.m_First == b.m_First || a.m_First == b.m_Second || a.m_Second == b.m_First || a.m_Second == b.m_Second;
}

bool IsCorner(const uint32_t* corners, uint32_t vertex)
{
    return corners[0] == vertex || corners[1] == vertex || corners[2] == vertex;
}

// The box test of the crossing test: each box shrunk by k on every side.
bool BoxesOverlapBy(const float* a, const float* b, float k)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a[axis] > b[axis + 3] - k || b[axis] + k > a[axis + 3])
            return false;
    }
    return true;
}

} // namespace

void InteractiveTriangle::PrepareProximityTerms(
    const vec3& x0, const vec3& x1, const vec3& x2, const vec3& n0, const vec3& n1, const vec3& n2)
{
    const vec3 a = x1 - x0;
    const vec3 b = x2 - x0;
    const vec3 da = n1 - n0;
    const vec3 db = n2 - n0;
    m_ProximityScalars[0] = -n0.Dot(da.Cross(db));
    m_ProximityScalars[1] = -n0.Dot(da.Cross(b)) - n0.Dot(a.Cross(db));
    m_ProximityScalars[2] = -n0.Dot(a.Cross(b));
    m_ProximityVectors[0] = a.Cross(db);
    m_ProximityVectors[1] = a.Cross(b);
    m_ProximityVectors[2] = da.Cross(db);
    m_ProximityVectors[3] = da.Cross(b);
}

bool InteractiveMesh::IsEdgeDirectionFree(uint32_t edge, const vec3& direction) const
{
    const InteractiveEdge& record = m_EdgeRecords[edge];
    const vec3& first = m_Positions[record.m_First];
    vec3 along = m_Positions[record.m_Second] - first;
    along.Normalize();
    for (uint32_t j : record.m_Triangles) {
        vec3 g = m_Positions[GetOppositeVertex(j, edge)] - first;
        g -= along * g.Dot(along);
        g.Normalize();
        if (g.Dot(direction) > 0.0f && std::fabs(m_TriangleNormals[j].Dot(direction)) < FreeDirectionCosine)
            return false;
    }
    return true;
}

void InteractiveMesh::TestVertexProximity(uint32_t vertex, uint32_t triangle)
{
    const InteractiveVertex& record = m_VertexRecords[vertex];
    const InteractiveTriangle& target = m_TriangleRecords[triangle];
    const float h = record.m_Thickness + target.m_Thickness + ProximityGap;
    const uint32_t* corner = &m_Indices[3 * triangle];
    const vec3& p = m_Positions[vertex];
    MovingTriangle moving;
    for (int k = 0; k < 3; ++k) {
        moving.m_Start[k] = m_Positions[corner[k]];
        moving.m_Displacement[k] = m_VertexNormals[corner[k]];
    }
    moving.m_Start[3] = p;
    moving.m_Displacement[3] = vec3(0.0f, 0.0f, 0.0f);
    const vec3 q = p - moving.m_Start[0];
    const vec3* terms = target.m_ProximityVectors;
    moving.m_Coefficients[0] = target.m_ProximityScalars[0];
    moving.m_Coefficients[1] = static_cast<double>(q.Dot(terms[2])) + target.m_ProximityScalars[1];
    moving.m_Coefficients[2] = static_cast<double>(q.Dot(terms[0] + terms[3])) + target.m_ProximityScalars[2];
    moving.m_Coefficients[3] = q.Dot(terms[1]);
    moving.m_RootTolerance = OffsetTolerance;
    moving.UpdateSignFlags();
    float u = 0.0f, v = 0.0f, offset = 0.0f;
    if (!moving.FindContact(-2.0 * h, 2.0 * h, u, v, offset))
        return;
    const float w0 = 1.0f - u - v;
    vec3 normal = moving.m_Displacement[0] * w0 + moving.m_Displacement[1] * u + moving.m_Displacement[2] * v;
    const float length = normal.Length();
    const float distance = std::fabs(offset) * length;
    if (distance > h)
        return;
    normal.Normalize();
    if (offset * length < 0.0f)
        normal = -normal;
    VertexTriangleProximity proximity;
    proximity.m_Triangle = triangle;
    proximity.m_Weights[0] = w0;
    proximity.m_Weights[1] = u;
    proximity.m_Weights[2] = v;
    proximity.m_Distance = distance;
    proximity.m_Normal = normal;
#pragma omp critical(VertexProximityList)
    m_VertexRecords[vertex].m_Proximities.push_back(proximity);
}

void InteractiveMesh::TestEdgeProximity(const InteractiveMesh& other, uint32_t ownEdge, uint32_t otherEdge)
{
    const InteractiveEdge& d = m_EdgeRecords[ownEdge];
    const InteractiveEdge& e = m_EdgeRecords[otherEdge];
    float s = 0.0f, t = 0.0f, distance = 0.0f;
    vec3 normal;
    if (!EdgeEdgeSeparation(other.m_Positions[e.m_First], other.m_Positions[e.m_Second], m_Positions[d.m_First],
            m_Positions[d.m_Second], s, t, normal, distance))
        return;
    if (!IsEdgeDirectionFree(otherEdge, -normal) || !IsEdgeDirectionFree(ownEdge, normal))
        return;
    if (distance > e.m_Thickness + d.m_Thickness + ProximityGap)
        return;
    EdgeEdgeProximity proximity;
    proximity.m_OtherEdge = ownEdge;
    proximity.m_S = s;
    proximity.m_T = t;
    proximity.m_Normal = normal;
    proximity.m_Distance = distance;
#pragma omp critical(EdgeProximityList)
    m_EdgeRecords[otherEdge].m_Proximities.push_back(proximity);
}

void InteractiveMesh::TestEdgeCrossing(InteractiveMesh& triangleMesh, uint32_t triangle, uint32_t edge, bool strict)
{
    const InteractiveEdge& record = m_EdgeRecords[edge];
    InteractiveTriangle& target = triangleMesh.m_TriangleRecords[triangle];
    const uint32_t* corner = &triangleMesh.m_Indices[3 * triangle];
    if (&triangleMesh == this && (IsCorner(corner, record.m_First) || IsCorner(corner, record.m_Second)))
        return;
    if (strict) {
        const float k = record.m_Thickness + target.m_Thickness + StaticBoxMargin - CrossingGap;
        if (!BoxesOverlapBy(record.m_Box, target.m_Box, k))
            return;
    }
    const vec3& n = triangleMesh.m_TriangleNormals[triangle];
    const vec3& a0 = m_Positions[record.m_First];
    const vec3& a1 = m_Positions[record.m_Second];
    float u = 0.0f, v = 0.0f, s = 0.0f;
    if (!SegmentCrossesTriangle(triangleMesh.m_Positions[corner[0]], triangleMesh.m_Positions[corner[1]],
            triangleMesh.m_Positions[corner[2]], n, a0, a1, u, v, s))
        return;
    const vec3 crossing = a0 + (a1 - a0) * s;
    vec3 along = a1 - a0;
    const float length = along.Normalize();
    const float slope = along.Dot(n);
    if (strict && std::fabs(slope) < ParallelTolerance)
        return;
    // Each sheet of the edge turns away from the crossed triangle along
    // the line where the two meet; the sum says which way to pull out.
    vec3 sum(0.0f, 0.0f, 0.0f);
    for (uint32_t j : record.m_Triangles) {
        vec3 k = n.Cross(m_TriangleNormals[j]);
        k.Normalize();
        const vec3 r = m_Positions[GetOppositeVertex(j, edge)] - crossing;
        if ((r - along * r.Dot(along)).Dot(k) < 0.0f)
            k = -k;
        sum += k - n * (2.0f * k.Dot(along) / slope);
    }
    vec3 direction = sum;
    const float size = direction.Normalize();
    TriangleEdgeIntersection intersection;
    intersection.m_Edge = edge;
    intersection.m_Weights[0] = 1.0f - u - v;
    intersection.m_Weights[1] = u;
    intersection.m_Weights[2] = v;
    intersection.m_EdgeParameter = s;
    intersection.m_Direction = direction;
    intersection.m_Weight = length * size / std::sqrt(size * size + CrossingWeightSoftening);
#pragma omp critical(IntersectionList)
    target.m_Intersections.push_back(intersection);
}

void InteractiveMesh::TestTrianglePair(
    InteractiveMesh& other, uint32_t t, uint32_t w, bool vertexTriangle, bool edgeEdge, bool intersections)
{
    const InteractiveTriangle& first = m_TriangleRecords[t];
    const InteractiveTriangle& second = m_TriangleRecords[w];
    if (!BoxesOverlap(first.m_Box, second.m_Box))
        return;
    const uint32_t* firstCorners = &m_Indices[3 * t];
    const uint32_t* secondCorners = &m_Indices[3 * w];
    if (vertexTriangle) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t c = firstCorners[k];
            if (first.m_OwnsVertex[k] && !IsCorner(secondCorners, c)
                && BoxesOverlap(m_VertexRecords[c].m_Box, second.m_Box))
                TestVertexProximity(c, w);
        }
        for (int k = 0; k < 3; ++k) {
            const uint32_t d = secondCorners[k];
            if (second.m_OwnsVertex[k] && !IsCorner(firstCorners, d)
                && BoxesOverlap(m_VertexRecords[d].m_Box, first.m_Box))
                TestVertexProximity(d, t);
        }
    }
    if (edgeEdge) {
        for (int k = 0; k < 3; ++k) {
            if (!first.m_OwnsEdge[k])
                continue;
            const InteractiveEdge& d = m_EdgeRecords[first.m_Edges[k]];
            for (int m = 0; m < 3; ++m) {
                if (!second.m_OwnsEdge[m])
                    continue;
                const InteractiveEdge& e = m_EdgeRecords[second.m_Edges[m]];
                if (SharesVertex(d, e) || !BoxesOverlap(d.m_Box, e.m_Box))
                    continue;
                TestEdgeProximity(other, first.m_Edges[k], second.m_Edges[m]);
            }
        }
    }
    if (intersections) {
        for (int k = 0; k < 3; ++k) {
            if (first.m_OwnsEdge[k])
                TestEdgeCrossing(*this, w, first.m_Edges[k], true);
        }
        for (int k = 0; k < 3; ++k) {
            if (second.m_OwnsEdge[k])
                TestEdgeCrossing(*this, t, second.m_Edges[k], true);
        }
    }
}

void InteractiveMesh::DetectProximity(InteractiveMesh& other, bool vertexTriangle, bool edgeEdge, bool intersections)
{
    if (m_TriangleRecords.empty() || !(vertexTriangle || edgeEdge || intersections))
        return;
    const int64_t vertexCount = static_cast<int64_t>(m_VertexRecords.size());
    const int64_t edgeCount = static_cast<int64_t>(m_EdgeRecords.size());
    const int64_t triangleCount = static_cast<int64_t>(m_TriangleRecords.size());
    {
        const ThreadChoice::Run run(
            m_CollisionThreads[ProximityPreparationRegion], ThreadLimit(), static_cast<double>(triangleCount));
#pragma omp parallel num_threads(run.Threads())
        {
#pragma omp for schedule(static) nowait
            for (int64_t i = 0; i < vertexCount; ++i) {
                if (m_VertexRecords[i].IsPresent())
                    m_VertexRecords[i].m_Proximities.clear();
            }
#pragma omp for schedule(static) nowait
            for (int64_t e = 0; e < edgeCount; ++e) {
                if (m_EdgeRecords[e].IsPresent())
                    m_EdgeRecords[e].m_Proximities.clear();
            }
#pragma omp for schedule(static)
            for (int64_t t = 0; t < triangleCount; ++t) {
                InteractiveTriangle& triangle = m_TriangleRecords[t];
                if (!triangle.IsPresent())
                    continue;
                triangle.m_Intersections.clear();
                const uint32_t* c = &m_Indices[3 * t];
                triangle.PrepareProximityTerms(m_Positions[c[0]], m_Positions[c[1]], m_Positions[c[2]],
                    m_VertexNormals[c[0]], m_VertexNormals[c[1]], m_VertexNormals[c[2]]);
            }
        }
    }

    // Each pair of triangles whose boxes overlap, once: in a leaf with
    // the lower triangle first, across two leaves in both orders.
    PrepareSelfTest(CollisionHierarchy::Pass::Proximity, nullptr, {StaticBoxMargin, false, true});
    const CollisionHierarchy& tree = m_Hierarchy;
    const std::vector<uint32_t>& triangles = tree.LeafTriangleList();
    const int64_t pairCount = static_cast<int64_t>(m_LeafPairs.size());
    const ThreadChoice::Run run(m_CollisionThreads[ProximityRegion],
        ThreadsForTasks(pairCount));
#pragma omp parallel for schedule(dynamic, 4) num_threads(run.Threads())
    for (int64_t p = 0; p < pairCount; ++p) {
        const CollisionHierarchy::LeafPair pair = m_LeafPairs[p];
        PrefetchLeafPair(p + 1);
        for (uint32_t i = tree.LeafTriangleBegin(pair.first); i < tree.LeafTriangleEnd(pair.first); ++i) {
            const uint32_t t = triangles[i];
            if (!m_TriangleRecords[t].IsPresent())
                continue;
            const uint32_t begin = pair.first == pair.second ? i + 1 : tree.LeafTriangleBegin(pair.second);
            for (uint32_t j = begin; j < tree.LeafTriangleEnd(pair.second); ++j) {
                const uint32_t w = triangles[j];
                if (m_TriangleRecords[w].IsPresent())
                    TestTrianglePair(other, std::min(t, w), std::max(t, w), vertexTriangle, edgeEdge, intersections);
            }
        }
    }
    CollectRecordLists();
    SortContactLists();
    BuildIntersectionPaths();
    SmoothPathDirections();
    MarkIntersectionRegions();
    DeactivateIntersectingEdgePairs();
}

void InteractiveMesh::CollectRecordLists()
{
    CollectIndices(static_cast<uint32_t>(m_VertexRecords.size()),
        [this](uint32_t i) { return !m_VertexRecords[i].m_Proximities.empty(); }, m_ProximityVertices);
    CollectIndices(static_cast<uint32_t>(m_EdgeRecords.size()),
        [this](uint32_t e) { return !m_EdgeRecords[e].m_Proximities.empty(); }, m_ProximityEdges);
    CollectIndices(static_cast<uint32_t>(m_TriangleRecords.size()),
        [this](uint32_t t) { return !m_TriangleRecords[t].m_Intersections.empty(); }, m_CrossedTriangles);
}

void InteractiveMesh::SortContactLists()
{
    // The threads append in the order they get the locks; sorting by the
    // partner makes the lists, and the paths traced from them, the same
    // from run to run.
    for (uint32_t i : m_ProximityVertices) {
        std::vector<VertexTriangleProximity>& list = m_VertexRecords[i].m_Proximities;
        std::sort(list.begin(), list.end(), [](const VertexTriangleProximity& a, const VertexTriangleProximity& b) {
            return a.m_Triangle < b.m_Triangle;
        });
    }
    for (uint32_t e : m_ProximityEdges) {
        std::vector<EdgeEdgeProximity>& list = m_EdgeRecords[e].m_Proximities;
        std::sort(list.begin(), list.end(),
            [](const EdgeEdgeProximity& a, const EdgeEdgeProximity& b) { return a.m_OtherEdge < b.m_OtherEdge; });
    }
    for (uint32_t t : m_CrossedTriangles) {
        std::vector<TriangleEdgeIntersection>& list = m_TriangleRecords[t].m_Intersections;
        std::sort(list.begin(), list.end(),
            [](const TriangleEdgeIntersection& a, const TriangleEdgeIntersection& b) { return a.m_Edge < b.m_Edge; });
    }
}

void InteractiveMesh::DetectIntersections(InteractiveMesh& other)
{
    if (m_IntersectionGrid.GetTableSize() == 0 || m_IntersectionGrid.GetContentKind() != Voxel::EdgeContent)
        return;
    ResetEdgeStamps();
    for (InteractiveTriangle& triangle : other.m_TriangleRecords)
        triangle.m_Intersections.clear();
    other.m_CrossedTriangles.clear();
    const uint32_t triangleCount = static_cast<uint32_t>(other.m_TriangleRecords.size());
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const InteractiveTriangle& triangle = other.m_TriangleRecords[t];
        WalkGridCells(m_IntersectionGrid, triangle.m_Box, [&](uint32_t e) {
            InteractiveEdge& edge = m_EdgeRecords[e];
            if (edge.m_Stamp >= static_cast<int32_t>(t))
                return;
            edge.m_Stamp = static_cast<int32_t>(t);
            if (!BoxesOverlap(edge.m_Box, triangle.m_Box))
                return;
            TestEdgeCrossing(other, t, e, false);
        });
    }
    CollectIndices(static_cast<uint32_t>(m_TriangleRecords.size()),
        [this](uint32_t t) { return !m_TriangleRecords[t].m_Intersections.empty(); }, m_CrossedTriangles);
    BuildIntersectionPaths();
    SmoothPathDirections();
    MarkIntersectionRegions();
    DeactivateIntersectingEdgePairs();
}

} // namespace Tandrel
