// The broad phase of the self-tests of a collision-aware mesh: a hierarchy
// of bounding boxes over its triangles whose leaves are small connected
// clusters of triangles (with the vertices and edges they own) and whose
// inner nodes join neighbouring clusters. It is built once per topology;
// each pass refits the boxes from the element boxes and the normal cones
// from the positions. A connected region whose triangle normals (and, for
// proximity, vertex normals) stay within a narrow cone over the pass, and
// whose border projected along the cone's axis does not cross itself, is a
// height field that cannot touch itself, so its self-test is skipped (a
// flat ribbon coiled over itself has a crossing border and is tested). A
// leaf, and two neighbouring leaves whose joined cone is that narrow, are
// too small to wind over themselves: their cone alone decides. The
// traversal lists the other leaf pairs whose boxes overlap. A sheet that
// does not touch itself thus costs a refit, one border test and no element
// test.
// The mesh owns one.
#pragma once

#include "Common/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tandrel {

class InteractiveMesh;

class CollisionHierarchy {
public:
    // What a pass tests, and so which element boxes its leaves enclose and
    // which normals its cones bound.
    enum class Pass {
        // Static triangle, vertex and edge boxes; current face and vertex
        // normals.
        Proximity,
        // Swept triangle and vertex boxes; the normals over the step.
        VertexTriangle,
        // Swept boxes of the edges that pass the mask; the normals over the
        // step.
        EdgeEdge,
    };
    // A region is flat when every normal lies within this angle of a
    // common axis (radians).
    static constexpr float FlatAngle = 0.34906585f;
    static constexpr uint32_t LeafTriangles = 16;

    struct LeafPair {
        uint32_t first;
        uint32_t second;
    };
    // How a refit fits the boxes of the elements of its pass: padded by
    // margin (mm) and, when thick, by each element's thickness; swept
    // boxes also enclose the positions at the start of the step.
    struct BoxFit {
        float margin;
        bool swept;
        bool thick;
    };

    // Clusters the triangles of the mesh and joins the clusters.
    void Build(const InteractiveMesh& mesh);
    bool Matches(uint64_t version) const { return m_Built && m_Version == version; }
    void SetVersion(uint64_t version) { m_Version = version; }
    void Clear();

    // New boxes and cones for a pass; edgeMask (one byte per edge, or
    // null) leaves out edges in the edge-edge pass. Each leaf first fits
    // the boxes of the present elements it owns that the pass tests (all
    // its edges in the edge-edge pass, masked or not), so the element
    // boxes are read back by the thread that wrote them. sameMotion says
    // the positions are those of the last refit, itself of a swept pass:
    // a swept pass then keeps its leaf cones and the border tests of the
    // nodes whose cone is unchanged. Leaves are refitted with up to
    // `threads` threads.
    void Refit(
        InteractiveMesh& mesh, Pass pass, const uint8_t* edgeMask, const BoxFit& fit, bool sameMotion, int threads);
    // The leaf pairs (first <= second) whose boxes overlap, in a fixed
    // order that does not depend on `threads`; with cull off no flat
    // region is skipped. The mesh is the one of the last Refit (its
    // positions project the borders).
    void CollectPairs(const InteractiveMesh& mesh, bool cull, std::vector<LeafPair>& pairs, int threads = 1) const;

    uint32_t LeafCount() const { return m_LeafCount; }
    // Triangles of a leaf, ascending: [begin, end) of LeafTriangleList().
    uint32_t LeafTriangleBegin(uint32_t leaf) const { return m_LeafTriangleStart[leaf]; }
    uint32_t LeafTriangleEnd(uint32_t leaf) const { return m_LeafTriangleStart[leaf + 1]; }
    const std::vector<uint32_t>& LeafTriangleList() const { return m_LeafTriangles; }
    // Vertices and edges whose owning triangle is in the leaf, ascending;
    // vertices of no triangle are in a leaf of their own.
    uint32_t LeafVertexBegin(uint32_t leaf) const { return m_LeafVertexStart[leaf]; }
    uint32_t LeafVertexEnd(uint32_t leaf) const { return m_LeafVertexStart[leaf + 1]; }
    const std::vector<uint32_t>& LeafVertexList() const { return m_LeafVertices; }
    uint32_t LeafEdgeBegin(uint32_t leaf) const { return m_LeafEdgeStart[leaf]; }
    uint32_t LeafEdgeEnd(uint32_t leaf) const { return m_LeafEdgeStart[leaf + 1]; }
    const std::vector<uint32_t>& LeafEdgeList() const { return m_LeafEdges; }
    // Starts the loads of the leaf's element records, for a loop that
    // reads them next: the records of a leaf lie scattered, so each is a
    // miss of its own.
    void PrefetchRecords(const InteractiveMesh& mesh, uint32_t leaf) const;

private:
    static constexpr uint32_t NoChild = 0xffffffffu;

    struct Node {
        uint32_t children[2] = {NoChild, NoChild};
        // A leaf's triangles form one connected region, and an inner
        // node's children were neighbours.
        bool connected = false;
        // The node's leaves are [first, last] in the order of a depth-first
        // walk (the rank of each leaf).
        uint32_t first = 0;
        uint32_t last = 0;
    };
    // A border edge projected on the plane across a cone's axis.
    struct Segment {
        float a[2];
        float b[2];
        float low;
        float high;
        uint32_t ends[2];
    };
    // A cone of directions: unit axis and half angle (radians); a negative
    // angle marks no cone (degenerate or mixed regions).
    struct Cone {
        vec3 axis;
        float angle;
    };
    struct Fit {
        float box[6];
        Cone cone;
        // Every triangle of the region takes part in the pass.
        bool whole;
        // No element of the pass: the node takes no part.
        bool empty;
    };

    void BuildLeaves(const InteractiveMesh& mesh);
    void BuildTree();
    // Ranks the leaves and lists each inner node's border edges: those
    // with a triangle outside the node, or with one triangle.
    void BuildBorders(const InteractiveMesh& mesh);
    // Lists the inner nodes in post-order.
    void BuildPostOrder();
    // The inner node's border, projected along its cone's axis, crosses
    // itself nowhere (at the start and the end of a swept pass).
    // The work lists of one walker of the traversal; their capacity is kept
    // between passes.
    struct Walk {
        std::vector<LeafPair> stack;
        std::vector<Segment> segments;
        std::vector<uint32_t> active;
    };
    // A piece of the traversal: a node pair still to walk, or a leaf pair
    // already listed; a dropped piece lists nothing.
    struct Task {
        LeafPair pair;
        bool listed;
        bool dropped;
        // The piece the walk meets next, NoChild after the last.
        uint32_t next;
        // Its share of the work, 0 for a piece that cannot be opened.
        double weight;
    };
    // A split walk opens pieces until each weighs at most the whole over
    // this many per thread, and at most this many times per thread.
    static constexpr double PiecesPerThread = 4.0;
    static constexpr size_t OpeningsPerThread = 64;
    bool HasSimpleBorder(const InteractiveMesh& mesh, uint32_t node, Walk& walk) const;
    bool HasSimpleBorderAt(
        const InteractiveMesh& mesh, const std::vector<vec3>& positions, uint32_t node, Walk& walk) const;
    // One step of the depth-first traversal: the node pair is dropped,
    // listed in pairs or opened onto the walk's stack.
    void Visit(const InteractiveMesh& mesh, bool cull, LeafPair top, Walk& walk, std::vector<LeafPair>& pairs) const;
    // The leaf pairs a walk from the node pair lists, appended to pairs.
    void WalkFrom(const InteractiveMesh& mesh, bool cull, LeafPair start, Walk& walk, std::vector<LeafPair>& pairs) const;
    // The share of the work under a node pair: a walk from a node's test
    // against itself visits about as many nodes as the node has leaves,
    // one across two nodes about as many as the smaller has (a node
    // against the rest of the sheet meets only the rest's nodes near it).
    double PairWeight(LeafPair pair) const;
    // Splits the walk from root into pieces, listed in walk order in
    // m_TaskOrder.
    void SplitWalk(const InteractiveMesh& mesh, bool cull, LeafPair root, int threads, size_t mostOpenings) const;
    void RefitLeaf(
        InteractiveMesh& mesh, Pass pass, const uint8_t* edgeMask, const BoxFit& fit, bool keepCone, uint32_t leaf);
    // The inner node's fit from its children's.
    void JoinChildren(uint32_t node);
    // The number of leaves under the node.
    uint32_t LeafSpan(uint32_t node) const { return m_Nodes[node].last - m_Nodes[node].first + 1; }
    bool IsLeaf(uint32_t node) const { return node < m_LeafCount; }
    bool IsFlat(uint32_t node) const;
    bool AreNeighbours(uint32_t a, uint32_t b) const;
    static Cone Join(const Cone& a, const Cone& b);
    static bool IsNarrow(const Cone& cone);

    uint64_t m_Version = 0;
    Pass m_Pass = Pass::Proximity;
    bool m_Built = false;
    uint32_t m_LeafCount = 0;
    uint32_t m_Root = NoChild;
    std::vector<Node> m_Nodes;
    std::vector<Fit> m_Fits;
    std::vector<uint32_t> m_LeafTriangleStart;
    std::vector<uint32_t> m_LeafTriangles;
    std::vector<uint32_t> m_LeafVertexStart;
    std::vector<uint32_t> m_LeafVertices;
    std::vector<uint32_t> m_LeafEdgeStart;
    std::vector<uint32_t> m_LeafEdges;
    // Edges no triangle owns: in no leaf, fitted after the leaves.
    std::vector<uint32_t> m_LooseEdges;
    // Leaves sharing a vertex with each leaf, ascending.
    std::vector<uint32_t> m_NeighbourStart;
    std::vector<uint32_t> m_Neighbours;
    // Each leaf's rank, and each triangle's leaf.
    std::vector<uint32_t> m_LeafRank;
    std::vector<uint32_t> m_TriangleLeaf;
    // The inner nodes in post-order: those of a subtree are the range
    // that ends just after its top, at m_PostEnd[top].
    std::vector<uint32_t> m_InnerPostOrder;
    std::vector<uint32_t> m_PostEnd;
    // The subtrees whose inner nodes one thread joined in the latest refit.
    std::vector<uint32_t> m_Subtrees;
    // Border edges of each inner node (indexed from m_LeafCount).
    std::vector<uint32_t> m_BorderStart;
    std::vector<uint32_t> m_BorderEdges;
    size_t m_LongestBorder = 0;
    // The last border test of each inner node: valid in the generation it
    // was made in, for the cone axis it projected along. A refit that
    // keeps the cones keeps the generation.
    struct BorderTest {
        vec3 axis;
        uint32_t generation;
        bool simple;
    };
    mutable std::vector<BorderTest> m_BorderTests;
    uint32_t m_BorderGeneration = 0;
    // The traversal's walkers (one per thread), the pieces it is split into
    // (made in any order, linked in walk order) and the leaf pairs of each
    // piece; their capacity is kept between passes.
    mutable std::vector<Walk> m_Walks;
    mutable std::vector<Task> m_Tasks;
    // The pieces that may be opened, as a heap by weight, and all the
    // pieces in walk order.
    mutable std::vector<uint32_t> m_TaskHeap;
    mutable std::vector<uint32_t> m_TaskOrder;
    mutable std::vector<LeafPair> m_Listed;
    // Each thread's pairs, and where each piece's pairs lie in them.
    struct TaskRange {
        uint32_t thread;
        size_t begin;
        size_t end;
    };
    mutable std::vector<std::vector<LeafPair>> m_ThreadPairs;
    mutable std::vector<TaskRange> m_TaskRanges;
};

} // namespace Tandrel
