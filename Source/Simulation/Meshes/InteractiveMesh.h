// The triangle mesh extended with what collision handling needs: the
// positions at the start of the step, velocities, edges and adjacency, a
// collision record per vertex, edge and triangle, the intersection paths of
// the step, four hashed grids and per-thread visit stamps. The cloth solver
// and the avatar skin collider derive from it and own it as their base.
#pragma once

#include "Simulation/Collision/CollisionHierarchy.h"
#include "Simulation/Meshes/InteractiveEdge.h"
#include "Simulation/Meshes/InteractiveTriangle.h"
#include "Simulation/Meshes/InteractiveVertex.h"
#include "Simulation/Collision/IntersectionPath.h"
#include "Simulation/Meshes/Mesh.h"
#include "Simulation/Collision/Voxel.h"
#include "Simulation/Solver/ThreadChoice.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <omp.h>
#include <vector>

namespace Tandrel {

class InteractiveMesh : public Mesh {
public:
    InteractiveMesh() = default;
    ~InteractiveMesh() override;

    void ClearMovedFlag() override { m_Moved = false; }
    void LatchMovedFlag() override { m_MovedBefore = m_Moved; }
    // Normal = vertex normal; tangent towards the other end of the vertex's
    // first edge, made normal-free; bitangent = normal x tangent.
    void GetVertexFrame(uint32_t vertex, vec3& tangent, vec3& normal, vec3& bitangent) const override;
    void ResetCollisionState() override;
    // Position minus the position at the start of the step.
    void GetVertexDisplacement(uint32_t vertex, vec3& displacement) const override;
    // Called by a deformable body animation after it wrote new positions,
    // with its match class and time distance; the cloth and skin controllers
    // override it to store them and refresh what follows the positions.
    virtual void SetControllerValue(uint32_t index, float value);
    // The normals exactly as UpdateNormals computes them, each vertex
    // summing its triangles (in triangle order) from its own list, so that
    // threads share the work; UpdateNormals where the lists do not fit the
    // mesh.
    void RefreshNormals();

    // Builds all collision data from the current vertices and triangles.
    void InitCollision();
    void ReleaseCollisionData();
    // One stamp array of max(V, E, T) entries per possible OpenMP thread.
    void AllocateThreadStamps();
    // Edge lists from the triangles, numbered in order of first appearance.
    void BuildEdges();
    // The triangle lists of edges and the edge and triangle lists of
    // vertices, from the triangles' edge slots.
    void BuildAdjacency();
    // Each vertex and edge is owned by the first triangle that uses it.
    void AssignOwnership();

    // Appends the other mesh; the caller offsets its indices first.
    void Append(const InteractiveMesh& other);
    void OffsetIndices(int32_t vertexOffset, int32_t edgeOffset, int32_t triangleOffset);
    // Compaction through a removal mask and an old-to-new map; the caller
    // guarantees that no kept edge or triangle uses a removed vertex.
    void RemoveVertices(const std::vector<bool>& removed, const std::vector<int32_t>& map);
    void RemoveEdges(const std::vector<bool>& removed, const std::vector<int32_t>& map);

    // Half the value on the listed triangles, their vertices and edges.
    void SetThickness(uint32_t count, const uint32_t* triangles, float value);
    // The value itself (not halved) on every element.
    void SetThicknessAll(float value);

    // The mesh record and, in files of versions 23 to 25, the thickness
    // block. False, with nothing kept, for a short or broken record.
    bool Read(FILE* file, int version);

    // The triangle's corner that is neither end of the edge (its first
    // corner when every corner is an end).
    uint32_t GetOppositeVertex(uint32_t triangle, uint32_t edge) const;
    // The triangle's other two edges in slot order.
    void GetOtherEdges(uint32_t triangle, uint32_t edge, uint32_t others[2]) const;
    // The end of the vertex's k-th edge that is not the vertex.
    uint32_t GetEdgeOtherVertex(uint32_t vertex, uint32_t k) const;
    void ResetEdgeStamps();
    void ResetVertexStamps();

    // The triangle hit first by the ray, -1 when none; hit = (u, v, ray
    // parameter), hit.z the largest float on a miss.
    int32_t IntersectRay(const vec3& origin, const vec3& direction, vec3& hit) const;

    uint32_t GetEdgeCount() const { return static_cast<uint32_t>(m_EdgeRecords.size()); }

    // --- Collision boxes and grids ---
    // Margins in mm. Only active or frozen elements get new boxes; the
    // operations returning a mean give the mean box edge of those (10 when
    // there are none).
    void UpdateVertexBoxes(float margin);
    void UpdateEdgeBoxes(float margin);
    void UpdateTriangleBoxes(float margin, float& meanSize);
    // Over the motion from the previous to the current positions.
    void UpdateSweptVertexBoxes(float margin);
    void UpdateSweptVertexBoxesThick(float margin);
    void UpdateSweptEdgeBoxes(float margin, float& meanSize);
    void UpdateSweptTriangleBoxes(float margin, float& meanSize);
    void UpdateSweptTriangleBoxesThick(float margin);
    // Kind 0 enters the vertices, kind 2 the triangles (those whose mask
    // entry stays above 0 when a mask is given) into the vertex grid.
    void BuildCollisionGrid(int32_t kind, int32_t* triangleMask);
    void BuildEdgeCollisionGrid();
    // Sizes the intersection-pass grid on first use.
    void BuildIntersectionGrid();

    // --- Continuous collision detection ---
    static constexpr int32_t EdgeEdgeDetection = 1;
    static constexpr int32_t VertexTriangleDetection = 2;
    // kinds: one of the detections or their sum (both passes over the
    // same motion, the second reusing what the first found of the normal
    // cones). Fits the swept boxes of the elements tested (0.1 mm margin).
    void DetectSelfCollisions(int32_t kinds);

    // --- Proximity and intersection detection ---
    // Fits the static boxes of the elements (0.02 mm margin and the
    // thickness).
    void DetectProximity(InteractiveMesh& other, bool vertexTriangle, bool edgeEdge, bool intersections);
    void DetectIntersections(InteractiveMesh& other);
    // False when the direction runs along one of the edge's triangles.
    bool IsEdgeDirectionFree(uint32_t edge, const vec3& direction) const;

    // --- Intersection paths and regions ---
    void BuildIntersectionPaths();
    // Traces end `end` of the path pair (first, second) from the crossing
    // (start, startIntersection) towards the triangle next.
    void TraceIntersectionPath(
        uint32_t start, uint32_t startIntersection, uint32_t next, uint32_t first, uint32_t second, int end);
    void AddToPath(IntersectionPath& path, uint32_t triangle, uint32_t intersection);
    void SmoothPathDirections();
    void MarkIntersectionRegions();
    void DeactivateIntersectingEdgePairs();
    void FlagCollisionsInIntersections();

    // Positions at the start of the current step.
    std::vector<vec3> m_PreviousPositions;
    std::vector<vec3> m_Velocities;
    std::vector<vec3> m_PreviousTriangleNormals;
    std::vector<InteractiveVertex> m_VertexRecords;
    std::vector<InteractiveEdge> m_EdgeRecords;
    std::vector<InteractiveTriangle> m_TriangleRecords;
    bool m_MovedBefore = false;
    // Set by the owners when they have moved the vertices.
    bool m_Moved = false;
    std::vector<IntersectionPath> m_IntersectionPaths;
    // Triangles for proximity and intersection detection.
    Voxel m_ProximityGrid;
    // Edges for the extra intersection pass.
    Voxel m_IntersectionGrid;
    // Cloth vertices for continuous detection (a skin collider keeps its
    // triangles here).
    Voxel m_VertexGrid;
    Voxel m_EdgeGrid;
    // Indexed by OpenMP thread number; sized when allocated, so the thread
    // count must not grow before the next allocation.
    std::vector<std::vector<int32_t>> m_ThreadStamps;
    // The claim of the animation pass that last wrote the vertices: its
    // match class and time distance.
    uint32_t m_ControllerIndex = 0;
    float m_ControllerValue = 3.4028235e38f;
    // 1 while a deformable body animation drives the vertices (a skin is not
    // skinned then), 0 otherwise.
    int m_AnimationMode = 0;

    // Thread counts of the collision passes, chosen from their times: one
    // choice per kind of loop, since the runs of one choice must be alike
    // for their times to compare.
    enum CollisionRegion {
        VertexBoxRegion,
        EdgeBoxRegion,
        TriangleBoxRegion,
        RefitRegion,
        ClearRegion,
        EdgeMaskRegion,
        ProximityPreparationRegion,
        ListRegion,
        ProximityRegion,
        VertexTriangleRegion,
        EdgeEdgeRegion,
        SkinMotionRegion,
        SkinContactRegion,
        PairRegion,
        CollisionRegionCount,
    };
    ThreadChoice m_CollisionThreads[CollisionRegionCount];

    // --- Broad phase of the self-tests ---
    // Skip the tests within connected regions that stay flat (on by
    // default; off, every pair of overlapping boxes is tested).
    bool m_CullFlatRegions = true;

    // The elements that hold records after the last passes, ascending: the
    // responses walk these instead of every element. Vertices and edges
    // with proximities and triangles with crossings after a proximity pass;
    // vertices, triangles and edges with a self-collision hit (time of
    // impact at most 1) after each continuous pass.
    std::vector<uint32_t> m_ProximityVertices;
    std::vector<uint32_t> m_ProximityEdges;
    std::vector<uint32_t> m_CrossedTriangles;
    std::vector<uint32_t> m_HitVertices;
    std::vector<uint32_t> m_HitTriangles;
    std::vector<uint32_t> m_HitEdges;
    // The three proximity and crossing lists from the element records, as
    // a proximity pass ends; code that edits those records directly calls
    // it before a response reads them.
    void CollectRecordLists();
    // Fills list with the indices below count for which take(index) holds,
    // ascending; the threads scan contiguous shares.
    template <typename Take> void CollectIndices(uint32_t count, const Take& take, std::vector<uint32_t>& list);
    // Every vertex and triangle time of impact to "no hit", then the edges'.
    void ClearVertexTriangleHits();
    void ClearEdgeEdgeHits();
    // Counts changes of the triangles, edges and their adjacency; the
    // hierarchy is rebuilt when it differs.
    uint64_t m_CollisionTopology = 1;

    // --- Continuous collision detection ---
    // A vertex-triangle hit found by one thread; the hits are replayed in
    // triangle order (then vertex order) after the region, so the outcome
    // does not depend on threads or timing.
    struct VertexTriangleHit {
        uint32_t vertex;
        uint32_t triangle;
        float weights[3];
        float time;
        vec3 normal;
    };
    // An edge pair to test (lower index first).
    struct EdgePair {
        uint32_t edge;
        uint32_t other;
    };
    // Indexed by OpenMP thread number; capacity kept between steps.
    std::vector<std::vector<VertexTriangleHit>> m_ThreadVertexTriangleHits;
    std::vector<std::vector<EdgePair>> m_ThreadEdgePairs;
    std::vector<VertexTriangleHit> m_VertexTriangleHits;
    std::vector<EdgePair> m_EdgePairs;
    // Per edge: where its pairs start in m_EdgePairs (one more entry for
    // the end), and the next place to fill while they are placed.
    std::vector<uint32_t> m_EdgePairStarts;
    std::vector<uint32_t> m_EdgePairFill;
    // The threads' shares of CollectIndices.
    std::vector<std::vector<uint32_t>> m_ThreadIndices;
    // Twice the area times the normal of each triangle, for RefreshNormals.
    std::vector<vec3> m_AreaNormals;

protected:
    // --- Collision boxes and grids ---
    // Static boxes are padded by each element's thickness too; swept boxes
    // only by it when thick. Unlike the Update operations they compute no
    // mean size.
    void FitVertexBoxes(float margin, bool swept, bool thick);
    void FitEdgeBoxes(float margin, bool swept, bool thick);
    void FitTriangleBoxes(float margin, bool swept, bool thick);

public:
    // The box of one element, as the sweeps above fit it; the caller skips
    // elements that are not present.
    void FitVertexBox(uint32_t vertex, const CollisionHierarchy::BoxFit& fit);
    void FitEdgeBox(uint32_t edge, const CollisionHierarchy::BoxFit& fit);
    void FitTriangleBox(uint32_t triangle, const CollisionHierarchy::BoxFit& fit);

private:
    bool ReadThicknessBlock(FILE* file);
    void ResetThreadStamps(size_t count);

    // --- Collision boxes and grids ---
    // Fills the grid with the present edges that are not too short.
    void BuildEdgeGrid(Voxel& grid);
    // The edge grids' entry mask; capacity kept between steps.
    std::vector<uint8_t> m_EdgeGridMask;

    // --- Intersection paths and regions ---
    // An empty path, from the spares when there is one.
    IntersectionPath TakeSparePath();
    // The paths of earlier steps, emptied, and the region marking's work
    // lists: their capacity is kept so that a step does not allocate.
    std::vector<IntersectionPath> m_SparePaths;
    // The crossings of the crossed triangles, bounding a trace.
    size_t m_CrossingCount = 0;
    std::vector<int32_t> m_RegionWalls;
    std::vector<uint8_t> m_RegionLabels;
    std::vector<uint8_t> m_RegionInside;
    std::vector<uint32_t> m_RegionStacks[2];

    // --- Broad phase of the self-tests ---
    // Builds the hierarchy when the topology changed, fits the element
    // boxes and refits it for the pass (sameMotion as the hierarchy's
    // Refit takes it), and lists the leaf pairs to test in m_LeafPairs.
    void PrepareSelfTest(CollisionHierarchy::Pass pass, const uint8_t* edgeMask, const CollisionHierarchy::BoxFit& fit,
        bool sameMotion = false);
    CollisionHierarchy m_Hierarchy;
    std::vector<CollisionHierarchy::LeafPair> m_LeafPairs;
    // Starts the loads of the records of leaf pair p (if there is one),
    // while the pair before it is tested.
    void PrefetchLeafPair(int64_t p) const;

    // --- Continuous collision detection ---
    void DetectVertexTriangleCollisions();
    // afterVertexTriangle: right after the vertex-triangle pass, the
    // positions unchanged.
    void DetectEdgeEdgeCollisions(bool afterVertexTriangle);
    void MergeVertexTriangleHits(int threadCount);
    // The time-of-impact resets of the clears, shared out among the team
    // of the enclosing parallel region (no barrier at their end).
    void ShareVertexTriangleClear();
    void ShareEdgeEdgeClear();
    // The vertex-triangle and edge-edge candidates of one leaf pair.
    void FindVertexTriangleHits(uint32_t leaf, uint32_t otherLeaf, std::vector<VertexTriangleHit>& hits);
    void FindEdgePairs(uint32_t leaf, uint32_t otherLeaf, std::vector<EdgePair>& pairs);
    // The earliest hit of each edge among its pairs [begin, end).
    void TestEdgePairs(size_t begin, size_t end);
    // Puts the first `threads` lists of m_ThreadEdgePairs into m_EdgePairs
    // by edge, each edge's pairs by the other edge: the order a sort gives,
    // counted and placed on all threads.
    void GroupEdgePairs(int threads);

    // --- Proximity and intersection detection ---
    void TestVertexProximity(uint32_t vertex, uint32_t triangle);
    void TestEdgeProximity(const InteractiveMesh& other, uint32_t ownEdge, uint32_t otherEdge);
    // Appends to the triangle's list when the edge crosses it; strict adds
    // the rejection of edges nearly parallel to the triangle.
    void TestEdgeCrossing(InteractiveMesh& triangleMesh, uint32_t triangle, uint32_t edge, bool strict);
    // Every test of the triangle pair (first < second) the switches ask
    // for.
    void TestTrianglePair(
        InteractiveMesh& other, uint32_t first, uint32_t second, bool vertexTriangle, bool edgeEdge, bool intersections);
    void SortContactLists();

    // --- Intersection paths and regions ---
    // Grows the region on both sides of the path's first wall edge and
    // marks the side that stops first inside.
    void MarkRegion(IntersectionPath& path, const std::vector<int32_t>& walls, std::vector<uint8_t>& labels,
        std::vector<uint8_t>& inside, std::vector<uint32_t> (&stacks)[2]);
    // One step of a side of the region marking: labels one more vertex
    // reached from the side's stack without crossing a wall; false when
    // the side cannot grow.
    bool GrowRegionSide(IntersectionPath& path, const std::vector<int32_t>& walls, std::vector<uint8_t>& labels,
        std::vector<uint32_t>& stack, uint8_t label);
    void FlagInsideProximities(const std::vector<uint8_t>& inside);
};

namespace ElementBox {

// Starts the box empty, grows it by points and pads it.
inline void Reset(float* box)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::numeric_limits<float>::max();
        box[axis + 3] = -std::numeric_limits<float>::max();
    }
}

inline void Grow(float* box, const vec3& p)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::min(box[axis], p[axis]);
        box[axis + 3] = std::max(box[axis + 3], p[axis]);
    }
}

inline void Pad(float* box, float h)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] -= h;
        box[axis + 3] += h;
    }
}

// The record's box around its corners, now and, when swept, at the start
// of the step.
template <typename Record, size_t Corners>
void Fit(Record& record, const uint32_t (&corners)[Corners], const std::vector<vec3>& positions,
    const std::vector<vec3>& previousPositions, const CollisionHierarchy::BoxFit& fit)
{
    Reset(record.m_Box);
    for (uint32_t vertex : corners) {
        Grow(record.m_Box, positions[vertex]);
        if (fit.swept)
            Grow(record.m_Box, previousPositions[vertex]);
    }
    Pad(record.m_Box, fit.thick ? fit.margin + record.m_Thickness : fit.margin);
}

} // namespace ElementBox

inline void InteractiveMesh::FitVertexBox(uint32_t vertex, const CollisionHierarchy::BoxFit& fit)
{
    const uint32_t corners[1] = {vertex};
    ElementBox::Fit(m_VertexRecords[vertex], corners, m_Positions, m_PreviousPositions, fit);
}

inline void InteractiveMesh::FitEdgeBox(uint32_t edge, const CollisionHierarchy::BoxFit& fit)
{
    InteractiveEdge& record = m_EdgeRecords[edge];
    const uint32_t corners[2] = {record.m_First, record.m_Second};
    ElementBox::Fit(record, corners, m_Positions, m_PreviousPositions, fit);
}

inline void InteractiveMesh::FitTriangleBox(uint32_t triangle, const CollisionHierarchy::BoxFit& fit)
{
    const uint32_t* c = &m_Indices[3 * triangle];
    const uint32_t corners[3] = {c[0], c[1], c[2]};
    ElementBox::Fit(m_TriangleRecords[triangle], corners, m_Positions, m_PreviousPositions, fit);
}

template <typename Take>
void InteractiveMesh::CollectIndices(uint32_t count, const Take& take, std::vector<uint32_t>& list)
{
    const ThreadChoice::Run run(m_CollisionThreads[ListRegion], ThreadLimit(), static_cast<double>(count));
    const int threads = run.Threads();
    if (m_ThreadIndices.size() < static_cast<size_t>(threads))
        m_ThreadIndices.resize(static_cast<size_t>(threads));
    // A team smaller than asked leaves the other lists empty.
    for (std::vector<uint32_t>& own : m_ThreadIndices)
        own.clear();
#pragma omp parallel num_threads(threads)
    {
        const int thread = omp_get_thread_num();
        std::vector<uint32_t>& own = m_ThreadIndices[thread];
        const WorkRange share = ShareOf(count, thread, omp_get_num_threads());
        for (uint32_t i = share.begin; i < share.end; ++i) {
            if (take(i))
                own.push_back(i);
        }
    }
    JoinThreadLists(m_ThreadIndices, threads, list);
}

} // namespace Tandrel
