#include "Simulation/Collision/CollisionHierarchy.h"

#include "Common/ErrorReport.h"
#include "Simulation/Collision/CollisionGeometry.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Solver/ThreadShare.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float NoCone = -1.0f;
// Added to a leaf's half angle, radians.
constexpr float ConeSlack = 1e-4f;
// Normals shorter than this carry no direction: the region is not flat.
constexpr float MinNormalLength = 1e-12f;

void GrowBox(float* box, const float* other)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::min(box[axis], other[axis]);
        box[axis + 3] = std::max(box[axis + 3], other[axis + 3]);
    }
}

float BoxExtent(const float* box)
{
    return (box[3] - box[0]) + (box[4] - box[1]) + (box[5] - box[2]);
}

// Accumulates unit directions; the cone is their mean and the widest
// angle to it.
struct ConeBuilder {
    vec3 sum {0.0f, 0.0f, 0.0f};
    bool broken = false;
    // The directions, kept for the spread after the mean is known.
    vec3 directions[3 * CollisionHierarchy::LeafTriangles * 4];
    uint32_t count = 0;

    void Add(const vec3& n)
    {
        const float length = n.Length();
        if (!(length > MinNormalLength)) {
            broken = true;
            return;
        }
        const vec3 unit = n / length;
        sum += unit;
        if (count < sizeof(directions) / sizeof(directions[0]))
            directions[count++] = unit;
        else
            broken = true;
    }
};

} // namespace

void CollisionHierarchy::Clear()
{
    *this = CollisionHierarchy();
}

void CollisionHierarchy::Build(const InteractiveMesh& mesh)
{
    // No cone of an earlier build carries over.
    m_Pass = Pass::Proximity;
    BuildLeaves(mesh);
    BuildTree();
    BuildBorders(mesh);
    BuildPostOrder();
    m_Fits.assign(m_Nodes.size(), Fit {});
    m_BorderTests.assign(m_Nodes.size() - m_LeafCount, BorderTest {vec3(0.0f, 0.0f, 0.0f), 0, false});
    m_BorderGeneration = 0;
    m_Built = true;
}

void CollisionHierarchy::BuildLeaves(const InteractiveMesh& mesh)
{
    const uint32_t triangleCount = mesh.GetTriangleCount();
    const uint32_t vertexCount = mesh.GetVertexCount();
    const uint32_t edgeCount = mesh.GetEdgeCount();
    // Clusters grown breadth-first across shared edges from the lowest
    // unclaimed triangle, so each is connected.
    std::vector<uint32_t> leafOf(triangleCount, NoChild);
    std::vector<uint32_t> queue;
    m_LeafTriangleStart.assign(1, 0);
    m_LeafTriangles.clear();
    m_LeafTriangles.reserve(triangleCount);
    uint32_t leaf = 0;
    for (uint32_t seed = 0; seed < triangleCount; ++seed) {
        if (leafOf[seed] != NoChild)
            continue;
        const size_t begin = m_LeafTriangles.size();
        queue.assign(1, seed);
        leafOf[seed] = leaf;
        for (size_t k = 0; k < queue.size() && m_LeafTriangles.size() - begin < LeafTriangles; ++k) {
            const uint32_t t = queue[k];
            m_LeafTriangles.push_back(t);
            for (uint32_t e : mesh.m_TriangleRecords[t].m_Edges) {
                for (uint32_t other : mesh.m_EdgeRecords[e].m_Triangles) {
                    if (leafOf[other] == NoChild && queue.size() < 4 * LeafTriangles) {
                        leafOf[other] = leaf;
                        queue.push_back(other);
                    }
                }
            }
        }
        // Queued triangles past the leaf's size go back to the pool.
        for (size_t k = m_LeafTriangles.size() - begin; k < queue.size(); ++k)
            leafOf[queue[k]] = NoChild;
        std::sort(m_LeafTriangles.begin() + static_cast<std::ptrdiff_t>(begin), m_LeafTriangles.end());
        m_LeafTriangleStart.push_back(static_cast<uint32_t>(m_LeafTriangles.size()));
        ++leaf;
    }
    const uint32_t triangleLeaves = leaf;

    // Owned vertices and edges with their owning triangle's leaf; vertices
    // of no triangle form one more leaf.
    std::vector<uint32_t> vertexLeaf(vertexCount, NoChild);
    std::vector<uint32_t> edgeLeaf(edgeCount, NoChild);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const InteractiveTriangle& record = mesh.m_TriangleRecords[t];
        for (int k = 0; k < 3; ++k) {
            if (record.m_OwnsVertex[k])
                vertexLeaf[mesh.m_Indices[3 * t + k]] = leafOf[t];
            if (record.m_OwnsEdge[k])
                edgeLeaf[record.m_Edges[k]] = leafOf[t];
        }
    }
    bool orphans = false;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (vertexLeaf[v] == NoChild) {
            vertexLeaf[v] = triangleLeaves;
            orphans = true;
        }
    }
    m_LeafCount = triangleLeaves + (orphans ? 1 : 0);
    if (orphans)
        m_LeafTriangleStart.push_back(static_cast<uint32_t>(m_LeafTriangles.size()));
    const auto bucket = [this](const std::vector<uint32_t>& leafOfElement, std::vector<uint32_t>& start,
                            std::vector<uint32_t>& list) {
        start.assign(m_LeafCount + 1, 0);
        for (uint32_t l : leafOfElement) {
            if (l != NoChild)
                ++start[l + 1];
        }
        for (uint32_t l = 0; l < m_LeafCount; ++l)
            start[l + 1] += start[l];
        list.assign(start[m_LeafCount], 0);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (uint32_t element = 0; element < leafOfElement.size(); ++element) {
            if (leafOfElement[element] != NoChild)
                list[fill[leafOfElement[element]]++] = element;
        }
    };
    bucket(vertexLeaf, m_LeafVertexStart, m_LeafVertices);
    bucket(edgeLeaf, m_LeafEdgeStart, m_LeafEdges);
    m_LooseEdges.clear();
    for (uint32_t e = 0; e < edgeCount; ++e) {
        if (edgeLeaf[e] == NoChild)
            m_LooseEdges.push_back(e);
    }

    // Leaves are neighbours when they share a vertex.
    std::vector<std::vector<uint32_t>> neighbours(m_LeafCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const std::vector<uint32_t>& triangles = mesh.m_VertexRecords[v].m_Triangles;
        for (size_t i = 0; i < triangles.size(); ++i) {
            for (size_t j = i + 1; j < triangles.size(); ++j) {
                const uint32_t a = leafOf[triangles[i]], b = leafOf[triangles[j]];
                if (a != b) {
                    neighbours[a].push_back(b);
                    neighbours[b].push_back(a);
                }
            }
        }
    }
    m_NeighbourStart.assign(m_LeafCount + 1, 0);
    m_Neighbours.clear();
    for (uint32_t l = 0; l < m_LeafCount; ++l) {
        std::vector<uint32_t>& list = neighbours[l];
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        m_Neighbours.insert(m_Neighbours.end(), list.begin(), list.end());
        m_NeighbourStart[l + 1] = static_cast<uint32_t>(m_Neighbours.size());
    }
    m_TriangleLeaf.swap(leafOf);
}

void CollisionHierarchy::BuildTree()
{
    m_Nodes.assign(m_LeafCount, Node {});
    const uint32_t triangleLeaves = m_LeafTriangleStart.size() > 1 ? m_LeafCount : 0;
    for (uint32_t l = 0; l < triangleLeaves; ++l)
        m_Nodes[l].connected = m_LeafTriangleStart[l + 1] > m_LeafTriangleStart[l];
    if (m_LeafCount == 0) {
        m_Root = NoChild;
        return;
    }
    // Each round pairs every node with its first unpaired neighbour (leaf
    // neighbours carried up); a round without a pair joins the rest in
    // order, as regions that do not touch.
    std::vector<uint32_t> level(m_LeafCount);
    for (uint32_t l = 0; l < m_LeafCount; ++l)
        level[l] = l;
    std::vector<uint32_t> nodeOfLeaf(level);
    std::vector<uint32_t> position(m_LeafCount + 1, 0);
    std::vector<uint32_t> partner;
    std::vector<uint32_t> next;
    std::vector<std::vector<uint32_t>> leavesOf(m_LeafCount);
    for (uint32_t l = 0; l < m_LeafCount; ++l)
        leavesOf[l].assign(1, l);
    while (level.size() > 1) {
        // Node indices of this level by position.
        std::vector<uint32_t> positionOf(m_Nodes.size(), NoChild);
        for (uint32_t k = 0; k < level.size(); ++k)
            positionOf[level[k]] = k;
        partner.assign(level.size(), NoChild);
        bool paired = false;
        for (uint32_t k = 0; k < level.size(); ++k) {
            if (partner[k] != NoChild)
                continue;
            uint32_t best = NoChild;
            for (uint32_t l : leavesOf[level[k]]) {
                for (uint32_t j = m_NeighbourStart[l]; j < m_NeighbourStart[l + 1]; ++j) {
                    const uint32_t other = positionOf[nodeOfLeaf[m_Neighbours[j]]];
                    if (other != k && other != NoChild && partner[other] == NoChild && other < best)
                        best = other;
                }
            }
            if (best != NoChild) {
                partner[k] = best;
                partner[best] = k;
                paired = true;
            }
        }
        next.clear();
        for (uint32_t k = 0; k < level.size(); ++k) {
            uint32_t other = partner[k];
            if (!paired && other == NoChild && k + 1 < level.size() && k % 2 == 0)
                other = k + 1;
            if (!paired && other == NoChild && k % 2 == 1)
                continue;
            if (other == NoChild) {
                next.push_back(level[k]);
                continue;
            }
            if (other < k)
                continue;
            Node node;
            node.children[0] = level[k];
            node.children[1] = level[other];
            node.connected = paired && m_Nodes[level[k]].connected && m_Nodes[level[other]].connected;
            const uint32_t index = static_cast<uint32_t>(m_Nodes.size());
            m_Nodes.push_back(node);
            leavesOf.emplace_back();
            for (uint32_t child : node.children) {
                for (uint32_t l : leavesOf[child])
                    nodeOfLeaf[l] = index;
                leavesOf[index].insert(leavesOf[index].end(), leavesOf[child].begin(), leavesOf[child].end());
                std::vector<uint32_t>().swap(leavesOf[child]);
            }
            next.push_back(index);
        }
        level.swap(next);
    }
    m_Root = level.front();
}

void CollisionHierarchy::BuildBorders(const InteractiveMesh& mesh)
{
    m_LeafRank.assign(m_LeafCount, 0);
    m_BorderStart.assign(m_Nodes.size() - m_LeafCount + 1, 0);
    m_BorderEdges.clear();
    m_LongestBorder = 0;
    if (m_Root == NoChild)
        return;
    // Depth-first ranks make each node's leaves one range of ranks.
    uint32_t rank = 0;
    std::vector<uint32_t> stack(1, m_Root);
    while (!stack.empty()) {
        const uint32_t node = stack.back();
        stack.pop_back();
        if (IsLeaf(node)) {
            m_LeafRank[node] = rank;
            m_Nodes[node].first = m_Nodes[node].last = rank++;
            continue;
        }
        stack.push_back(m_Nodes[node].children[1]);
        stack.push_back(m_Nodes[node].children[0]);
    }
    // Children have lower indices than their parents.
    for (uint32_t node = m_LeafCount; node < m_Nodes.size(); ++node) {
        const Node& a = m_Nodes[m_Nodes[node].children[0]];
        const Node& b = m_Nodes[m_Nodes[node].children[1]];
        m_Nodes[node].first = std::min(a.first, b.first);
        m_Nodes[node].last = std::max(a.last, b.last);
    }

    const auto isBorder = [&](uint32_t edge, uint32_t node) {
        const std::vector<uint32_t>& triangles = mesh.m_EdgeRecords[edge].m_Triangles;
        if (triangles.size() < 2)
            return true;
        for (uint32_t t : triangles) {
            const uint32_t r = m_LeafRank[m_TriangleLeaf[t]];
            if (r < m_Nodes[node].first || r > m_Nodes[node].last)
                return true;
        }
        return false;
    };
    std::vector<uint32_t> candidates;
    const auto appendBorderOf = [&](uint32_t child) {
        if (!IsLeaf(child)) {
            const uint32_t inner = child - m_LeafCount;
            candidates.insert(candidates.end(), m_BorderEdges.begin() + m_BorderStart[inner],
                m_BorderEdges.begin() + m_BorderStart[inner + 1]);
            return;
        }
        for (uint32_t k = m_LeafTriangleStart[child]; k < m_LeafTriangleStart[child + 1]; ++k) {
            for (uint32_t e : mesh.m_TriangleRecords[m_LeafTriangles[k]].m_Edges) {
                if (isBorder(e, child))
                    candidates.push_back(e);
            }
        }
    };
    for (uint32_t node = m_LeafCount; node < m_Nodes.size(); ++node) {
        candidates.clear();
        appendBorderOf(m_Nodes[node].children[0]);
        appendBorderOf(m_Nodes[node].children[1]);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (uint32_t e : candidates) {
            if (isBorder(e, node))
                m_BorderEdges.push_back(e);
        }
        m_BorderStart[node - m_LeafCount + 1] = static_cast<uint32_t>(m_BorderEdges.size());
        m_LongestBorder = std::max<size_t>(
            m_LongestBorder, m_BorderStart[node - m_LeafCount + 1] - m_BorderStart[node - m_LeafCount]);
    }
}

void CollisionHierarchy::BuildPostOrder()
{
    m_InnerPostOrder.clear();
    m_InnerPostOrder.reserve(m_Nodes.size() - m_LeafCount);
    m_PostEnd.assign(m_Nodes.size(), 0);
    m_Subtrees.clear();
    m_Subtrees.reserve(m_Nodes.size());
    if (m_Root == NoChild)
        return;
    // A node follows its subtree, the first child's before the second's.
    std::vector<std::pair<uint32_t, bool>> stack(1, {m_Root, false});
    while (!stack.empty()) {
        const auto [node, opened] = stack.back();
        stack.pop_back();
        if (IsLeaf(node))
            continue;
        if (opened) {
            m_InnerPostOrder.push_back(node);
            m_PostEnd[node] = static_cast<uint32_t>(m_InnerPostOrder.size());
            continue;
        }
        stack.push_back({node, true});
        stack.push_back({m_Nodes[node].children[1], false});
        stack.push_back({m_Nodes[node].children[0], false});
    }
}

bool CollisionHierarchy::HasSimpleBorder(const InteractiveMesh& mesh, uint32_t node, Walk& walk) const
{
    // Each walk meets a node's test against itself once: one thread
    // writes its entry.
    BorderTest& test = m_BorderTests[node - m_LeafCount];
    const vec3& axis = m_Fits[node].cone.axis;
    if (test.generation == m_BorderGeneration && test.axis == axis)
        return test.simple;
    if (m_Pass == Pass::Proximity) {
        test.simple = HasSimpleBorderAt(mesh, mesh.m_Positions, node, walk);
    } else {
        // The swept passes: the border at both ends of the step.
        test.simple = mesh.m_PreviousPositions.size() == mesh.m_Positions.size()
            && HasSimpleBorderAt(mesh, mesh.m_PreviousPositions, node, walk)
            && HasSimpleBorderAt(mesh, mesh.m_Positions, node, walk);
    }
    test.axis = axis;
    test.generation = m_BorderGeneration;
    return test.simple;
}

bool CollisionHierarchy::HasSimpleBorderAt(
    const InteractiveMesh& mesh, const std::vector<vec3>& positions, uint32_t node, Walk& walk) const
{
    std::vector<Segment>& segments = walk.segments;
    std::vector<uint32_t>& active = walk.active;
    const vec3 axis = m_Fits[node].cone.axis;
    vec3 u = std::fabs(axis.x) < 0.9f ? vec3(1.0f, 0.0f, 0.0f) : vec3(0.0f, 1.0f, 0.0f);
    u = u - axis * axis.Dot(u);
    u.Normalize();
    const vec3 v = axis.Cross(u);
    const uint32_t inner = node - m_LeafCount;
    segments.clear();
    for (uint32_t k = m_BorderStart[inner]; k < m_BorderStart[inner + 1]; ++k) {
        const InteractiveEdge& edge = mesh.m_EdgeRecords[m_BorderEdges[k]];
        const vec3& p = positions[edge.m_First];
        const vec3& q = positions[edge.m_Second];
        Segment segment;
        segment.a[0] = p.Dot(u);
        segment.a[1] = p.Dot(v);
        segment.b[0] = q.Dot(u);
        segment.b[1] = q.Dot(v);
        segment.low = std::min(segment.a[0], segment.b[0]);
        segment.high = std::max(segment.a[0], segment.b[0]);
        segment.ends[0] = edge.m_First;
        segment.ends[1] = edge.m_Second;
        segments.push_back(segment);
    }
    std::sort(segments.begin(), segments.end(),
        [](const Segment& a, const Segment& b) { return a.low < b.low; });
    const auto orient = [](const float* a, const float* b, const float* c) {
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    };
    // A sweep across the first coordinate; segments that touch or overlap
    // count as crossing.
    active.clear();
    for (uint32_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        size_t kept = 0;
        for (uint32_t j : active) {
            if (segments[j].high >= s.low)
                active[kept++] = j;
        }
        active.resize(kept);
        for (uint32_t j : active) {
            const Segment& r = segments[j];
            if (s.ends[0] == r.ends[0] || s.ends[0] == r.ends[1] || s.ends[1] == r.ends[0] || s.ends[1] == r.ends[1])
                continue;
            if (std::max(s.a[1], s.b[1]) < std::min(r.a[1], r.b[1])
                || std::max(r.a[1], r.b[1]) < std::min(s.a[1], s.b[1]))
                continue;
            const float o1 = orient(s.a, s.b, r.a), o2 = orient(s.a, s.b, r.b);
            const float o3 = orient(r.a, r.b, s.a), o4 = orient(r.a, r.b, s.b);
            const auto apart = [](float p, float q) { return (p > 0.0f && q > 0.0f) || (p < 0.0f && q < 0.0f); };
            if (!apart(o1, o2) && !apart(o3, o4))
                return false;
        }
        active.push_back(i);
    }
    return true;
}

bool CollisionHierarchy::IsNarrow(const Cone& cone)
{
    return cone.angle >= 0.0f && cone.angle <= FlatAngle;
}

CollisionHierarchy::Cone CollisionHierarchy::Join(const Cone& a, const Cone& b)
{
    if (a.angle < 0.0f || b.angle < 0.0f)
        return Cone {a.axis, NoCone};
    const float between = std::acos(std::clamp(a.axis.Dot(b.axis), -1.0f, 1.0f));
    // One cone inside the other.
    if (between + b.angle <= a.angle)
        return a;
    if (between + a.angle <= b.angle)
        return b;
    // The smallest cone around both: its edge touches the far edge of
    // each, its axis in the plane of the two axes.
    const float angle = 0.5f * (between + a.angle + b.angle);
    const float sine = std::sin(between);
    if (!(sine > 1e-6f) || angle >= 1.5707964f)
        return Cone {a.axis, NoCone};
    const float turn = angle - a.angle;
    vec3 axis = a.axis * (std::sin(between - turn) / sine) + b.axis * (std::sin(turn) / sine);
    axis.Normalize();
    return Cone {axis, angle};
}

bool CollisionHierarchy::IsFlat(uint32_t node) const
{
    const Fit& fit = m_Fits[node];
    return m_Nodes[node].connected && fit.whole && IsNarrow(fit.cone);
}

bool CollisionHierarchy::AreNeighbours(uint32_t a, uint32_t b) const
{
    const auto first = m_Neighbours.begin() + m_NeighbourStart[a];
    const auto last = m_Neighbours.begin() + m_NeighbourStart[a + 1];
    return std::binary_search(first, last, b);
}

void CollisionHierarchy::PrefetchRecords(const InteractiveMesh& mesh, uint32_t leaf) const
{
    // The flags and the box of each record, which may straddle two lines.
    const auto fetch = [](const auto& record) {
        __builtin_prefetch(&record.m_Active);
        __builtin_prefetch(&record.m_Box[5]);
    };
    for (uint32_t k = m_LeafTriangleStart[leaf]; k < m_LeafTriangleStart[leaf + 1]; ++k)
        fetch(mesh.m_TriangleRecords[m_LeafTriangles[k]]);
    for (uint32_t k = m_LeafVertexStart[leaf]; k < m_LeafVertexStart[leaf + 1]; ++k)
        fetch(mesh.m_VertexRecords[m_LeafVertices[k]]);
    for (uint32_t k = m_LeafEdgeStart[leaf]; k < m_LeafEdgeStart[leaf + 1]; ++k)
        fetch(mesh.m_EdgeRecords[m_LeafEdges[k]]);
}

void CollisionHierarchy::RefitLeaf(
    InteractiveMesh& mesh, Pass pass, const uint8_t* edgeMask, const BoxFit& boxFit, bool keepCone, uint32_t leaf)
{
    if (leaf + 1 < m_LeafCount)
        PrefetchRecords(mesh, leaf + 1);
    Fit& fit = m_Fits[leaf];
    ElementBox::Reset(fit.box);
    fit.empty = true;
    fit.whole = true;
    ConeBuilder cone;
    const std::vector<vec3>& x = mesh.m_Positions;
    const std::vector<vec3>& xn = mesh.m_PreviousPositions;
    const bool swept = pass != Pass::Proximity;
    for (uint32_t k = m_LeafTriangleStart[leaf]; k < m_LeafTriangleStart[leaf + 1]; ++k) {
        const uint32_t t = m_LeafTriangles[k];
        const InteractiveTriangle& triangle = mesh.m_TriangleRecords[t];
        if (!triangle.IsPresent()) {
            fit.whole = false;
            continue;
        }
        if (pass != Pass::EdgeEdge) {
            mesh.FitTriangleBox(t, boxFit);
            GrowBox(fit.box, triangle.m_Box);
            fit.empty = false;
        }
        if (keepCone)
            continue;
        const uint32_t* c = &mesh.m_Indices[3 * t];
        if (swept) {
            // The normal over the step is a quadratic Bézier curve in t;
            // its control directions bound it.
            const vec3 e1 = xn[c[1]] - xn[c[0]], e2 = xn[c[2]] - xn[c[0]];
            const vec3 d1 = (x[c[1]] - x[c[0]]) - e1, d2 = (x[c[2]] - x[c[0]]) - e2;
            const vec3 start = e1.Cross(e2);
            const vec3 middle = start + (e1.Cross(d2) + d1.Cross(e2)) * 0.5f;
            cone.Add(start);
            if (middle.Length() > MinNormalLength)
                cone.Add(middle);
            cone.Add((e1 + d1).Cross(e2 + d2));
        } else {
            cone.Add(mesh.m_TriangleNormals[t]);
            for (int j = 0; j < 3; ++j)
                cone.Add(mesh.m_VertexNormals[c[j]]);
        }
    }
    if (pass != Pass::EdgeEdge) {
        for (uint32_t k = m_LeafVertexStart[leaf]; k < m_LeafVertexStart[leaf + 1]; ++k) {
            const uint32_t i = m_LeafVertices[k];
            const InteractiveVertex& vertex = mesh.m_VertexRecords[i];
            if (vertex.IsPresent()) {
                mesh.FitVertexBox(i, boxFit);
                GrowBox(fit.box, vertex.m_Box);
                fit.empty = false;
            }
        }
    }
    if (pass != Pass::VertexTriangle) {
        for (uint32_t k = m_LeafEdgeStart[leaf]; k < m_LeafEdgeStart[leaf + 1]; ++k) {
            const uint32_t e = m_LeafEdges[k];
            const InteractiveEdge& edge = mesh.m_EdgeRecords[e];
            if (!edge.IsPresent())
                continue;
            mesh.FitEdgeBox(e, boxFit);
            if (!edgeMask || edgeMask[e]) {
                GrowBox(fit.box, edge.m_Box);
                fit.empty = false;
            }
        }
    }
    if (keepCone)
        return;
    const float length = cone.sum.Length();
    if (cone.broken || cone.count == 0 || !(length > MinNormalLength)) {
        fit.cone = Cone {vec3(1.0f, 0.0f, 0.0f), NoCone};
        return;
    }
    const vec3 axis = cone.sum / length;
    float cosine = 1.0f;
    for (uint32_t k = 0; k < cone.count; ++k)
        cosine = std::min(cosine, axis.Dot(cone.directions[k]));
    // A little more than the widest angle, for the rounding of the normals.
    fit.cone = Cone {axis, std::acos(std::clamp(cosine, -1.0f, 1.0f)) + ConeSlack};
}

void CollisionHierarchy::JoinChildren(uint32_t node)
{
    const Fit& a = m_Fits[m_Nodes[node].children[0]];
    const Fit& b = m_Fits[m_Nodes[node].children[1]];
    Fit& fit = m_Fits[node];
    std::copy(a.box, a.box + 6, fit.box);
    GrowBox(fit.box, b.box);
    fit.empty = a.empty && b.empty;
    fit.whole = a.whole && b.whole;
    // Only a flat node needs its cone; an empty child adds no normals.
    if (a.empty || b.empty)
        fit.cone = a.empty ? b.cone : a.cone;
    else if (IsNarrow(a.cone) && IsNarrow(b.cone))
        fit.cone = Join(a.cone, b.cone);
    else
        fit.cone = Cone {a.cone.axis, NoCone};
}

void CollisionHierarchy::Refit(
    InteractiveMesh& mesh, Pass pass, const uint8_t* edgeMask, const BoxFit& fit, bool sameMotion, int threads)
{
    const bool keepCones = sameMotion && pass != Pass::Proximity && m_Pass != Pass::Proximity;
    m_Pass = pass;
    if (!keepCones)
        ++m_BorderGeneration;
    // The leaves in index order, as their records lie; then the inner
    // nodes of each subtree of at most `most` leaves by one thread,
    // children before parents, and the nodes above them.
    const double most = static_cast<double>(m_LeafCount) / (PiecesPerThread * std::max(1, threads));
    const auto small = [this, most](uint32_t node) { return LeafSpan(node) <= most; };
    m_Subtrees.clear();
    if (m_Root != NoChild && small(m_Root)) {
        m_Subtrees.push_back(m_Root);
    } else if (m_Root != NoChild) {
        for (uint32_t node = m_LeafCount; node < m_Nodes.size(); ++node) {
            for (uint32_t child : m_Nodes[node].children) {
                if (!small(node) && small(child))
                    m_Subtrees.push_back(child);
            }
        }
    }
    const int64_t leaves = m_LeafCount;
    const int64_t subtrees = static_cast<int64_t>(m_Subtrees.size());
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
        for (int64_t leaf = 0; leaf < leaves; ++leaf)
            RefitLeaf(mesh, pass, edgeMask, fit, keepCones, static_cast<uint32_t>(leaf));
#pragma omp for schedule(dynamic, 1)
        for (int64_t k = 0; k < subtrees; ++k) {
            const uint32_t top = m_Subtrees[static_cast<size_t>(k)];
            const uint32_t end = m_PostEnd[top];
            // A subtree of n leaves has n - 1 inner nodes.
            for (uint32_t p = end - (LeafSpan(top) - 1); p < end; ++p)
                JoinChildren(m_InnerPostOrder[p]);
        }
    }
    if (pass != Pass::VertexTriangle) {
        for (uint32_t e : m_LooseEdges) {
            if (mesh.m_EdgeRecords[e].IsPresent())
                mesh.FitEdgeBox(e, fit);
        }
    }
    // Children have lower indices than their parents.
    for (uint32_t node = m_LeafCount; node < m_Nodes.size(); ++node) {
        if (!small(node))
            JoinChildren(node);
    }
}

void CollisionHierarchy::Visit(
    const InteractiveMesh& mesh, bool cull, LeafPair top, Walk& walk, std::vector<LeafPair>& pairs) const
{
    std::vector<LeafPair>& stack = walk.stack;
    const uint32_t a = top.first, b = top.second;
    if (m_Fits[a].empty || m_Fits[b].empty)
        return;
    if (a == b) {
        if (cull && IsFlat(a) && (IsLeaf(a) || HasSimpleBorder(mesh, a, walk)))
            return;
        if (IsLeaf(a)) {
            pairs.push_back(top);
            return;
        }
        const uint32_t* children = m_Nodes[a].children;
        stack.push_back(LeafPair {children[0], children[1]});
        stack.push_back(LeafPair {children[1], children[1]});
        stack.push_back(LeafPair {children[0], children[0]});
        return;
    }
    if (!BoxesOverlap(m_Fits[a].box, m_Fits[b].box))
        return;
    if (IsLeaf(a) && IsLeaf(b)) {
        if (cull && IsFlat(a) && IsFlat(b) && AreNeighbours(a, b) && IsNarrow(Join(m_Fits[a].cone, m_Fits[b].cone)))
            return;
        pairs.push_back(LeafPair {std::min(a, b), std::max(a, b)});
        return;
    }
    // The larger node (or the inner one) is opened.
    const bool openA = !IsLeaf(a) && (IsLeaf(b) || BoxExtent(m_Fits[a].box) >= BoxExtent(m_Fits[b].box));
    const uint32_t open = openA ? a : b;
    const uint32_t keep = openA ? b : a;
    stack.push_back(LeafPair {m_Nodes[open].children[1], keep});
    stack.push_back(LeafPair {m_Nodes[open].children[0], keep});
}

void CollisionHierarchy::WalkFrom(
    const InteractiveMesh& mesh, bool cull, LeafPair start, Walk& walk, std::vector<LeafPair>& pairs) const
{
    walk.stack.clear();
    walk.stack.push_back(start);
    while (!walk.stack.empty()) {
        const LeafPair top = walk.stack.back();
        walk.stack.pop_back();
        Visit(mesh, cull, top, walk, pairs);
    }
}

double CollisionHierarchy::PairWeight(LeafPair pair) const
{
    const double a = LeafSpan(pair.first);
    return pair.first == pair.second ? a : std::min(a, static_cast<double>(LeafSpan(pair.second)));
}

void CollisionHierarchy::SplitWalk(
    const InteractiveMesh& mesh, bool cull, LeafPair root, int threads, size_t mostOpenings) const
{
    // The walk is split into pieces kept in the order the walk would meet
    // them: the heaviest piece is opened (its children in the order the
    // walk pops them) until none outweighs a share of the whole, however
    // deep a lopsided tree hangs its heavy pieces. Each piece is then
    // walked on its own and the pieces' pairs joined in order, so the list
    // is the one a single walk gives.
    const auto pieceOf = [this](LeafPair pair, bool listed) {
        const bool closed = listed || (IsLeaf(pair.first) && IsLeaf(pair.second));
        return Task {pair, listed, false, NoChild, closed ? 0.0 : PairWeight(pair)};
    };
    // Heaviest first; of equal weights the piece made first.
    const auto lighter = [this](uint32_t a, uint32_t b) {
        const double wa = m_Tasks[a].weight, wb = m_Tasks[b].weight;
        return wa != wb ? wa < wb : a > b;
    };
    const double share = PairWeight(root) / (PiecesPerThread * static_cast<double>(threads));
    Walk& opener = m_Walks[0];
    std::vector<LeafPair>& listed = m_Listed;
    m_Tasks.clear();
    m_TaskHeap.clear();
    m_Tasks.push_back(pieceOf(root, false));
    m_TaskHeap.push_back(0);
    for (size_t opening = 0; opening < mostOpenings && !m_TaskHeap.empty(); ++opening) {
        const uint32_t heaviest = m_TaskHeap.front();
        if (m_Tasks[heaviest].weight <= share)
            break;
        std::pop_heap(m_TaskHeap.begin(), m_TaskHeap.end(), lighter);
        m_TaskHeap.pop_back();
        opener.stack.clear();
        listed.clear();
        Visit(mesh, cull, m_Tasks[heaviest].pair, opener, listed);
        // The opened piece gives way to what it listed or to its
        // children, in the order the walk pops them.
        constexpr size_t MostOpened = 3;
        TD_CHECK(listed.size() + opener.stack.size() <= MostOpened);
        Task opened[MostOpened];
        size_t count = 0;
        for (auto pair = listed.begin(); pair != listed.end() && count < MostOpened; ++pair)
            opened[count++] = pieceOf(*pair, true);
        for (auto child = opener.stack.rbegin(); child != opener.stack.rend() && count < MostOpened; ++child)
            opened[count++] = pieceOf(*child, false);
        if (count == 0) {
            m_Tasks[heaviest].dropped = true;
            continue;
        }
        const uint32_t after = m_Tasks[heaviest].next;
        uint32_t previous = NoChild;
        for (size_t k = 0; k < count; ++k) {
            const uint32_t slot = k == 0 ? heaviest : static_cast<uint32_t>(m_Tasks.size());
            opened[k].next = after;
            if (k == 0)
                m_Tasks[heaviest] = opened[k];
            else
                m_Tasks.push_back(opened[k]);
            if (previous != NoChild)
                m_Tasks[previous].next = slot;
            previous = slot;
            if (opened[k].weight > 0.0) {
                m_TaskHeap.push_back(slot);
                std::push_heap(m_TaskHeap.begin(), m_TaskHeap.end(), lighter);
            }
        }
    }
    m_TaskOrder.clear();
    for (uint32_t k = 0; k != NoChild; k = m_Tasks[k].next) {
        if (!m_Tasks[k].dropped)
            m_TaskOrder.push_back(k);
    }
}

void CollisionHierarchy::CollectPairs(
    const InteractiveMesh& mesh, bool cull, std::vector<LeafPair>& pairs, int threads) const
{
    pairs.clear();
    if (m_Root == NoChild)
        return;
    threads = std::max(1, threads);
    // A walk and a pair list for each thread the limit allows, so that a
    // later, larger team finds its own.
    const size_t lists = static_cast<size_t>(std::max(threads, ThreadLimit()));
    if (m_Walks.size() < lists)
        m_Walks.resize(lists);
    // Room for the longest border and the deepest walk, so that no pass
    // allocates whichever thread walks where. Each step of a walk pops one
    // pair and pushes at most three.
    for (Walk& walk : m_Walks) {
        walk.segments.reserve(m_LongestBorder);
        walk.active.reserve(m_LongestBorder);
        walk.stack.reserve(2 * m_Nodes.size() + 1);
    }
    // A sheet that comes to touch itself lists about as many pairs as it
    // has leaves: room for that from the first pass on.
    pairs.reserve(m_LeafCount);
    // The most openings of a split walk, for each thread, and the lists
    // of the largest team, made on the first pass whatever its count and
    // kept with room for all the pairs: a pass at one thread must leave no
    // allocation to a later team.
    const size_t mostOpenings = OpeningsPerThread * lists;
    // Each opening replaces a piece by at most three: room for them all.
    const size_t mostTasks = 2 * mostOpenings + 1;
    m_Tasks.reserve(mostTasks);
    m_TaskHeap.reserve(mostTasks);
    m_TaskOrder.reserve(mostTasks);
    m_TaskRanges.reserve(mostTasks);
    m_Listed.reserve(1);
    if (m_ThreadPairs.size() < lists)
        m_ThreadPairs.resize(lists);
    for (std::vector<LeafPair>& own : m_ThreadPairs)
        own.reserve(m_LeafCount);
    // A pair of equal nodes stands for the node's test against itself.
    const LeafPair root {m_Root, m_Root};
    if (threads == 1) {
        WalkFrom(mesh, cull, root, m_Walks[0], pairs);
        KeepRoomForAll(m_ThreadPairs, pairs.size());
        return;
    }
    SplitWalk(mesh, cull, root, threads, mostOpenings);
    const int64_t count = static_cast<int64_t>(m_TaskOrder.size());
    m_TaskRanges.resize(m_TaskOrder.size());
    for (std::vector<LeafPair>& own : m_ThreadPairs)
        own.clear();
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int64_t k = 0; k < count; ++k) {
        const int thread = omp_get_thread_num();
        const Task& task = m_Tasks[m_TaskOrder[static_cast<size_t>(k)]];
        std::vector<LeafPair>& out = m_ThreadPairs[static_cast<size_t>(thread)];
        const size_t begin = out.size();
        if (task.listed)
            out.push_back(task.pair);
        else
            WalkFrom(mesh, cull, task.pair, m_Walks[static_cast<size_t>(thread)], out);
        m_TaskRanges[static_cast<size_t>(k)] = TaskRange {static_cast<uint32_t>(thread), begin, out.size()};
    }
    const size_t total = TotalOf(m_ThreadPairs, threads);
    ReserveGrowing(pairs, total);
    for (const TaskRange& range : m_TaskRanges) {
        const std::vector<LeafPair>& own = m_ThreadPairs[range.thread];
        pairs.insert(pairs.end(), own.begin() + static_cast<std::ptrdiff_t>(range.begin),
            own.begin() + static_cast<std::ptrdiff_t>(range.end));
    }
    // Any thread may take every piece next time.
    KeepRoomForAll(m_ThreadPairs, total);
}

} // namespace Tandrel
