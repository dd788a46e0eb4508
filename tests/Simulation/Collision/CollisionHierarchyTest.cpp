#include "Simulation/Collision/CollisionHierarchy.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Meshes/InteractiveMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using Tandrel::CollisionHierarchy;
using Tandrel::InteractiveMesh;
using TandrelTest::AppendGrid;
using TandrelTest::BuildCollisionMesh;

namespace {

using Pass = CollisionHierarchy::Pass;

// A sheet of cells x cells squares of 10 mm, bent about the line x = bend
// by the angle (radians) so that its right part rises; with angle pi it is
// folded flat onto its left part, gap mm above it.
std::vector<vec3> BentSheet(int cells, float bend, float angle, float gap, std::vector<uint32_t>& indices)
{
    std::vector<vec3> positions;
    AppendGrid(positions, indices, cells, 10.0f, 0.0f);
    for (vec3& p : positions) {
        if (p.x <= bend)
            continue;
        const float along = p.x - bend;
        const float lift = gap * along / (static_cast<float>(cells) * 10.0f - bend);
        p = vec3(bend + along * std::cos(angle), p.y, along * std::sin(angle) + lift);
    }
    return positions;
}

void BuildBentSheet(InteractiveMesh& mesh, int cells, float bend, float angle, float gap = 0.0f)
{
    std::vector<uint32_t> indices;
    const std::vector<vec3> positions = BentSheet(cells, bend, angle, gap, indices);
    BuildCollisionMesh(mesh, positions, indices);
    mesh.UpdateNormals();
}

// The sheet bending over the step from angle `from` to angle `to`.
void BuildBendingSheet(InteractiveMesh& mesh, int cells, float bend, float from, float to, float gap)
{
    BuildBentSheet(mesh, cells, bend, from, gap);
    mesh.m_PreviousPositions = mesh.m_Positions;
    std::vector<uint32_t> indices;
    mesh.m_Positions = BentSheet(cells, bend, to, gap, indices);
    mesh.UpdateNormals();
}

std::vector<CollisionHierarchy::LeafPair> PairsOf(InteractiveMesh& mesh, Pass pass, bool cull, int threads = 1)
{
    CollisionHierarchy tree;
    tree.Build(mesh);
    tree.Refit(mesh, pass, nullptr, {0.02f, false, true}, false, threads);
    std::vector<CollisionHierarchy::LeafPair> pairs;
    tree.CollectPairs(mesh, cull, pairs, threads);
    return pairs;
}

} // namespace

// Every triangle, vertex and edge is in exactly one leaf, and a leaf's
// triangles are connected through shared edges.
TEST(CollisionHierarchy, LeavesPartitionTheMeshIntoConnectedClusters)
{
    InteractiveMesh mesh;
    BuildBentSheet(mesh, 12, 60.0f, 0.0f);
    CollisionHierarchy tree;
    tree.Build(mesh);
    std::multiset<uint32_t> triangles, vertices, edges;
    for (uint32_t leaf = 0; leaf < tree.LeafCount(); ++leaf) {
        const uint32_t begin = tree.LeafTriangleBegin(leaf), end = tree.LeafTriangleEnd(leaf);
        EXPECT_LE(end - begin, CollisionHierarchy::LeafTriangles);
        std::set<uint32_t> reached = {tree.LeafTriangleList()[begin]};
        for (bool grew = true; grew;) {
            grew = false;
            for (uint32_t k = begin; k < end; ++k) {
                const uint32_t t = tree.LeafTriangleList()[k];
                if (reached.count(t))
                    continue;
                for (uint32_t e : mesh.m_TriangleRecords[t].m_Edges) {
                    for (uint32_t other : mesh.m_EdgeRecords[e].m_Triangles) {
                        if (reached.count(other) && !reached.count(t)) {
                            reached.insert(t);
                            grew = true;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(reached.size(), end - begin) << "leaf " << leaf;
        for (uint32_t k = begin; k < end; ++k)
            triangles.insert(tree.LeafTriangleList()[k]);
        for (uint32_t k = tree.LeafVertexBegin(leaf); k < tree.LeafVertexEnd(leaf); ++k)
            vertices.insert(tree.LeafVertexList()[k]);
        for (uint32_t k = tree.LeafEdgeBegin(leaf); k < tree.LeafEdgeEnd(leaf); ++k)
            edges.insert(tree.LeafEdgeList()[k]);
    }
    EXPECT_EQ(triangles.size(), mesh.GetTriangleCount());
    EXPECT_EQ(std::set<uint32_t>(triangles.begin(), triangles.end()).size(), mesh.GetTriangleCount());
    EXPECT_EQ(vertices.size(), mesh.GetVertexCount());
    EXPECT_EQ(std::set<uint32_t>(vertices.begin(), vertices.end()).size(), mesh.GetVertexCount());
    EXPECT_EQ(edges.size(), mesh.GetEdgeCount());
    EXPECT_EQ(std::set<uint32_t>(edges.begin(), edges.end()).size(), mesh.GetEdgeCount());
}

// A flat or gently bent sheet needs no element test in any pass; a sheet
// folded onto itself, or culling switched off, lists its overlapping
// leaves.
TEST(CollisionHierarchy, FlatRegionsAreSkippedAndFoldsAreNot)
{
    const struct {
        const char* name;
        float angle;
        bool cull;
        bool pairs;
    } cases[] = {
        {"flat", 0.0f, true, false},
        {"bent by 10 degrees", 0.17453f, true, false},
        {"folded flat onto itself", 3.14159f, true, true},
        {"flat without culling", 0.0f, false, true},
    };
    for (const auto& c : cases) {
        for (Pass pass : {Pass::Proximity, Pass::VertexTriangle, Pass::EdgeEdge}) {
            InteractiveMesh mesh;
            BuildBentSheet(mesh, 16, 80.0f, c.angle, 2.0f);
            const auto pairs = PairsOf(mesh, pass, c.cull);
            EXPECT_EQ(!pairs.empty(), c.pairs) << c.name << " pass " << static_cast<int>(pass);
        }
    }
}

// The refit and the walk shared among threads list the same pairs in the
// same order as one thread, on a fold, on a bent sheet and on a whole sheet
// without culling.
TEST(CollisionHierarchy, PairsAreTheSameOnAnyNumberOfThreads)
{
    const struct {
        const char* name;
        float angle;
        bool cull;
    } cases[] = {{"folded", 3.14159f, true}, {"flat without culling", 0.0f, false}, {"bent", 1.2f, true}};
    for (const auto& c : cases) {
        for (Pass pass : {Pass::Proximity, Pass::EdgeEdge}) {
            InteractiveMesh mesh;
            BuildBentSheet(mesh, 40, 200.0f, c.angle, 2.0f);
            const auto one = PairsOf(mesh, pass, c.cull, 1);
            ASSERT_GT(one.size(), 100u) << c.name;
            for (int threads : {2, 3, 8}) {
                const auto many = PairsOf(mesh, pass, c.cull, threads);
                ASSERT_EQ(many.size(), one.size()) << c.name << ", " << threads << " threads";
                for (size_t k = 0; k < one.size(); ++k) {
                    ASSERT_EQ(many[k].first, one[k].first) << c.name << ", " << threads << " threads, pair " << k;
                    ASSERT_EQ(many[k].second, one[k].second) << c.name << ", " << threads << " threads, pair " << k;
                }
            }
        }
    }
}

// Two separate flat sheets lying one on the other are never one flat
// region.
TEST(CollisionHierarchy, StackedSeparateSheetsAreTested)
{
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    AppendGrid(positions, indices, 8, 10.0f, 0.0f);
    AppendGrid(positions, indices, 8, 10.0f, 1.0f, 3.0f);
    InteractiveMesh mesh;
    BuildCollisionMesh(mesh, positions, indices);
    mesh.UpdateNormals();
    const auto pairs = PairsOf(mesh, Pass::Proximity, true);
    ASSERT_FALSE(pairs.empty());
    // Every listed pair joins a leaf of each sheet.
    CollisionHierarchy tree;
    tree.Build(mesh);
    const uint32_t firstSheet = 2 * 8 * 8;
    for (const auto& pair : pairs) {
        const uint32_t a = tree.LeafTriangleList()[tree.LeafTriangleBegin(pair.first)];
        const uint32_t b = tree.LeafTriangleList()[tree.LeafTriangleBegin(pair.second)];
        EXPECT_NE(a < firstSheet, b < firstSheet);
    }
}

// A flat ribbon laid in a ramp around a centre, rising by 0.01 mm a turn:
// its normals all point up, but past one turn it lies over itself, and
// only its border, crossing itself seen from above, tells.
TEST(CollisionHierarchy, RibbonCoiledOverItselfIsTested)
{
    const struct {
        float turns;
        bool pairs;
    } cases[] = {{0.9f, false}, {1.5f, true}};
    for (const auto& c : cases) {
        const int along = static_cast<int>(64 * c.turns), across = 3;
        std::vector<vec3> positions;
        std::vector<uint32_t> indices;
        for (int j = 0; j <= across; ++j) {
            for (int i = 0; i <= along; ++i) {
                const float angle = 6.2831853f * c.turns * static_cast<float>(i) / static_cast<float>(along);
                const float radius = 100.0f + 6.0f * static_cast<float>(j);
                positions.emplace_back(radius * std::cos(angle), radius * std::sin(angle), 0.01f * angle / 6.2831853f);
            }
        }
        const uint32_t row = static_cast<uint32_t>(along + 1);
        for (uint32_t j = 0; j < static_cast<uint32_t>(across); ++j) {
            for (uint32_t i = 0; i < static_cast<uint32_t>(along); ++i) {
                const uint32_t a = j * row + i;
                indices.insert(indices.end(), {a, a + 1, a + row, a + row, a + 1, a + row + 1});
            }
        }
        for (Pass pass : {Pass::Proximity, Pass::VertexTriangle, Pass::EdgeEdge}) {
            InteractiveMesh mesh;
            BuildCollisionMesh(mesh, positions, indices);
            mesh.UpdateNormals();
            const auto pairs = PairsOf(mesh, pass, true);
            EXPECT_EQ(!pairs.empty(), c.pairs) << c.turns << " turns, pass " << static_cast<int>(pass);
        }
    }
}

// A refit fits the box of each present element its pass tests, as the
// mesh's sweeps fit it, and no other: the edge pass every present edge,
// masked or not.
TEST(CollisionHierarchy, RefitFitsTheBoxesOfTheElementsOfItsPass)
{
    const CollisionHierarchy::BoxFit staticFit {0.02f, false, true}, sweptFit {0.1f, true, false};
    const struct {
        const char* name;
        Pass pass;
        CollisionHierarchy::BoxFit fit;
        bool vertices, edges, triangles;
    } cases[] = {
        {"proximity", Pass::Proximity, staticFit, true, true, true},
        {"vertex-triangle", Pass::VertexTriangle, sweptFit, true, false, true},
        {"edge-edge", Pass::EdgeEdge, sweptFit, false, true, false},
    };
    constexpr float Untouched = 777.0f;
    const auto boxOf = [](const float* box) { return std::vector<float>(box, box + 6); };
    for (const auto& c : cases) {
        InteractiveMesh mesh;
        BuildBendingSheet(mesh, 12, 60.0f, 0.5f, 0.8f, 0.0f);
        // Thicker triangles and absent elements of each kind.
        const uint32_t thick[] = {3, 4, 40};
        mesh.SetThickness(3, thick, 5.0f);
        mesh.m_VertexRecords[5].m_Active = 0;
        mesh.m_EdgeRecords[7].m_Active = 0;
        mesh.m_TriangleRecords[9].m_Active = 0;
        float mean = 0.0f;
        if (c.fit.swept) {
            mesh.UpdateSweptVertexBoxes(c.fit.margin);
            mesh.UpdateSweptEdgeBoxes(c.fit.margin, mean);
            mesh.UpdateSweptTriangleBoxes(c.fit.margin, mean);
        } else {
            mesh.UpdateVertexBoxes(c.fit.margin);
            mesh.UpdateEdgeBoxes(c.fit.margin);
            mesh.UpdateTriangleBoxes(c.fit.margin, mean);
        }
        std::vector<std::vector<float>> vertices, edges, triangles;
        for (auto& record : mesh.m_VertexRecords) {
            vertices.push_back(boxOf(record.m_Box));
            std::fill(record.m_Box, record.m_Box + 6, Untouched);
        }
        for (auto& record : mesh.m_EdgeRecords) {
            edges.push_back(boxOf(record.m_Box));
            std::fill(record.m_Box, record.m_Box + 6, Untouched);
        }
        for (auto& record : mesh.m_TriangleRecords) {
            triangles.push_back(boxOf(record.m_Box));
            std::fill(record.m_Box, record.m_Box + 6, Untouched);
        }
        std::vector<uint8_t> mask(mesh.GetEdgeCount());
        for (size_t e = 0; e < mask.size(); ++e)
            mask[e] = e % 2;
        CollisionHierarchy tree;
        tree.Build(mesh);
        tree.Refit(mesh, c.pass, mask.data(), c.fit, false, 3);
        const auto expect = [&](const auto& records, const auto& reference, bool fitted, const char* kind) {
            for (size_t k = 0; k < records.size(); ++k) {
                const std::vector<float> box = boxOf(records[k].m_Box);
                if (fitted && records[k].IsPresent())
                    EXPECT_EQ(box, reference[k]) << c.name << ", " << kind << " " << k;
                else
                    EXPECT_EQ(box, std::vector<float>(6, Untouched)) << c.name << ", " << kind << " " << k;
            }
        };
        expect(mesh.m_VertexRecords, vertices, c.vertices, "vertex");
        expect(mesh.m_EdgeRecords, edges, c.edges, "edge");
        expect(mesh.m_TriangleRecords, triangles, c.triangles, "triangle");
    }
}

// The edge pass refitted over the motion of the vertex pass keeps that
// pass's cones and border tests, and lists what a refit from scratch
// lists, also when its mask empties leaves and so changes the cones of
// their parents.
TEST(CollisionHierarchy, EdgePassOverTheSameMotionListsWhatAFreshRefitLists)
{
    const struct {
        const char* name;
        float from, to;
        bool emptyLeaves;
    } cases[] = {
        {"folding", 3.0f, 3.14159f, false},
        {"folding, half the leaves without edges", 3.0f, 3.14159f, true},
        {"bending", 1.0f, 1.2f, true},
        {"flat", 0.0f, 0.0f, false},
    };
    const CollisionHierarchy::BoxFit fit {0.1f, true, false};
    for (const auto& c : cases) {
        for (int threads : {1, 3}) {
            InteractiveMesh mesh;
            BuildBendingSheet(mesh, 24, 120.0f, c.from, c.to, 2.0f);
            CollisionHierarchy fresh;
            fresh.Build(mesh);
            std::vector<uint8_t> mask(mesh.GetEdgeCount(), 1);
            if (c.emptyLeaves) {
                for (uint32_t leaf = 0; leaf < fresh.LeafCount() / 2; ++leaf) {
                    for (uint32_t k = fresh.LeafEdgeBegin(leaf); k < fresh.LeafEdgeEnd(leaf); ++k)
                        mask[fresh.LeafEdgeList()[k]] = 0;
                }
            }
            std::vector<CollisionHierarchy::LeafPair> expected, pairs;
            fresh.Refit(mesh, Pass::EdgeEdge, mask.data(), fit, false, threads);
            fresh.CollectPairs(mesh, true, expected, threads);

            CollisionHierarchy tree;
            tree.Build(mesh);
            tree.Refit(mesh, Pass::VertexTriangle, nullptr, fit, false, threads);
            tree.CollectPairs(mesh, true, pairs, threads);
            tree.Refit(mesh, Pass::EdgeEdge, mask.data(), fit, true, threads);
            tree.CollectPairs(mesh, true, pairs, threads);
            ASSERT_EQ(pairs.size(), expected.size()) << c.name << ", " << threads << " threads";
            for (size_t k = 0; k < pairs.size(); ++k) {
                EXPECT_EQ(pairs[k].first, expected[k].first) << c.name << ", pair " << k;
                EXPECT_EQ(pairs[k].second, expected[k].second) << c.name << ", pair " << k;
            }
            if (c.to > 3.0f) {
                EXPECT_FALSE(pairs.empty()) << c.name;
            }
        }
    }
}
