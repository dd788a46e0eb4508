#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Meshes/GroundTriangle.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using Tandrel::Spring;
using TandrelTest::BuildSolver;
using TandrelTest::FlatInput;

namespace {

// Triangles (0, 1, 2) and (3, 4, 5) apart in the pattern plane, sewn along
// (1, 2) and (4, 3) by the seams 1-4 and 2-3.
TandrelTest::SolverInput SewnPair()
{
    TandrelTest::SolverInput input
        = FlatInput({{0, 0}, {10, 0}, {0, 10}, {30, 10}, {20, 0}, {30, 0}}, {0, 1, 2, 3, 4, 5});
    input.seamPairs = {1, 4, 2, 3};
    return input;
}

int CountOwners(const DeforZelm& solver, uint32_t vertex)
{
    int owners = 0;
    for (uint32_t t = 0; t < solver.GetTriangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            owners += solver.m_Indices[3 * t + k] == vertex && solver.m_TriangleRecords[t].m_OwnsVertex[k] ? 1 : 0;
    return owners;
}

} // namespace

TEST(DeforZelmWeld, SewnEdgeBecomesOneEdgeWithOneSpring)
{
    DeforZelm solver;
    BuildSolver(solver, SewnPair());
    ASSERT_EQ(solver.GetSpringCount(), 8u);
    std::vector<int32_t> vertexMap, springMap;
    solver.WeldSeams(vertexMap, springMap);

    EXPECT_EQ(vertexMap, std::vector<int32_t>({0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(springMap, std::vector<int32_t>({0, 1, 2, 1, 3, 4, 5, 5}));
    EXPECT_EQ(solver.GetVertexCount(), 4u);
    EXPECT_EQ(solver.m_Vertices.size(), 4u);
    EXPECT_EQ(solver.m_ConstraintKinds.size(), 4u);
    EXPECT_EQ(solver.m_PreviousVelocities.size(), 4u);
    EXPECT_EQ(solver.GetEdgeCount(), 5u);
    EXPECT_EQ(solver.m_Edges.size(), 5u);
    ASSERT_EQ(solver.GetSpringCount(), 5u);
    for (const Spring& spring : solver.m_Springs)
        EXPECT_EQ(spring.m_Type, Spring::Structural);
    EXPECT_FALSE(solver.HasActiveSeamSpring());
    EXPECT_EQ(solver.m_Indices, std::vector<uint32_t>({0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(solver.m_Triangles[1].m_EdgeSprings[0], 1u);
    EXPECT_EQ(solver.m_Triangles[1].m_EdgeSprings[1], 3u);
    EXPECT_EQ(solver.m_Triangles[1].m_EdgeSprings[2], 4u);
    EXPECT_EQ(solver.m_EdgeRecords[1].m_Triangles, std::vector<uint32_t>({0, 1}));
    EXPECT_EQ(solver.m_Positions[2], vec3(0, 10, 0));
    EXPECT_FALSE(solver.m_Prepared);
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(CountOwners(solver, v), 1) << v;
    EXPECT_EQ(solver.m_Masses.size(), 4u);
    // The next assembly lays out the welded springs.
    solver.AddExternalForces(false);
    solver.AddInternalForces(false, true);
    EXPECT_EQ(solver.GetSystemLayout().SlotCount(), 5u);
    EXPECT_EQ(solver.GetSystemLayout().VertexCount(), 4u);

    // A second weld finds nothing to do.
    solver.WeldSeams(vertexMap, springMap);
    EXPECT_TRUE(vertexMap.empty());
    EXPECT_TRUE(springMap.empty());
    EXPECT_EQ(solver.GetVertexCount(), 4u);
}

TEST(DeforZelmWeld, SwitchedOffSeamIsNeitherWeldedNorRemoved)
{
    DeforZelm solver;
    BuildSolver(solver, SewnPair());
    solver.m_Springs[7].m_Active = false;
    std::vector<int32_t> vertexMap, springMap;
    solver.WeldSeams(vertexMap, springMap);
    EXPECT_EQ(solver.GetVertexCount(), 5u);
    EXPECT_EQ(solver.GetEdgeCount(), 6u);
    ASSERT_EQ(solver.GetSpringCount(), 7u);
    EXPECT_EQ(solver.m_Springs[6].m_Type, Spring::Seam);
    EXPECT_FALSE(solver.m_Springs[6].m_Active);
    EXPECT_EQ(springMap[7], 6);
    EXPECT_EQ(springMap[6], 6);
}

TEST(DeforZelmWeld, FrozenOrInactiveEndsSpreadToTheWeldedVertex)
{
    const struct {
        bool frozen;
        bool active;
    } cases[] = {{true, false}, {false, false}};
    for (const auto& c : cases) {
        DeforZelm solver;
        BuildSolver(solver, SewnPair());
        solver.m_Vertices[4].m_Frozen = c.frozen;
        solver.m_Vertices[4].m_Active = c.active;
        std::vector<int32_t> vertexMap, springMap;
        solver.WeldSeams(vertexMap, springMap);
        EXPECT_EQ(solver.m_Vertices[1].m_Frozen, c.frozen);
        EXPECT_FALSE(solver.m_Vertices[1].m_Active);
        EXPECT_EQ(solver.m_VertexRecords[1].m_Frozen, c.frozen ? 1 : 0);
        EXPECT_EQ(solver.m_VertexRecords[1].m_Active, 0);
        EXPECT_TRUE(solver.m_Vertices[2].m_Active);
    }
}

TEST(DeforZelmWeld, ChainedSeamsBecomeTheFirstVertex)
{
    TandrelTest::SolverInput input
        = FlatInput({{0, 0}, {10, 0}, {0, 10}, {20, 0}, {30, 0}, {20, 10}, {40, 0}, {50, 0}, {40, 10}},
            {0, 1, 2, 3, 4, 5, 6, 7, 8});
    input.positions[0] = vec3(1, 2, 3);
    input.seamPairs = {3, 0, 3, 6};
    DeforZelm solver;
    BuildSolver(solver, input);
    std::vector<int32_t> vertexMap, springMap;
    solver.WeldSeams(vertexMap, springMap);
    EXPECT_EQ(solver.GetVertexCount(), 7u);
    EXPECT_EQ(vertexMap[0], 0);
    EXPECT_EQ(vertexMap[3], 0);
    EXPECT_EQ(vertexMap[6], 0);
    EXPECT_EQ(solver.m_Positions[0], vec3(1, 2, 3));
}

TEST(DeforZelmMerge, SecondSolverIsAppendedWithShiftedReferences)
{
    Tandrel::GroundTriangle ground;
    TandrelTest::SolverInput firstInput = TandrelTest::SquareInput();
    firstInput.colliders = {&ground};
    DeforZelm first;
    BuildSolver(first, firstInput);
    first.m_Prepared = true;
    DeforZelm second;
    BuildSolver(second, SewnPair());
    const uint32_t vertexCount = first.GetVertexCount();
    const uint32_t edgeCount = first.GetEdgeCount();
    const uint32_t triangleCount = first.GetTriangleCount();
    const uint32_t springCount = first.GetSpringCount();
    const std::vector<Spring> secondSprings = second.m_Springs;
    const auto secondEdgeSprings = second.m_Triangles[1].m_EdgeSprings[2];

    second.OffsetIndices(static_cast<int32_t>(vertexCount), static_cast<int32_t>(edgeCount),
        static_cast<int32_t>(triangleCount), static_cast<int32_t>(springCount));
    first.Append(second);

    EXPECT_EQ(first.GetVertexCount(), vertexCount + 6);
    EXPECT_EQ(first.GetEdgeCount(), edgeCount + 6);
    EXPECT_EQ(first.GetTriangleCount(), triangleCount + 2);
    ASSERT_EQ(first.GetSpringCount(), springCount + 8);
    EXPECT_EQ(first.GetWingCount(), 1u);
    EXPECT_EQ(first.m_Vertices.size(), vertexCount + 6);
    EXPECT_EQ(first.m_ConstraintKinds.size(), vertexCount + 6);
    EXPECT_EQ(first.m_Masses.size(), vertexCount + 6);
    for (uint32_t k = 0; k < 8; ++k) {
        const Spring& spring = first.m_Springs[springCount + k];
        EXPECT_EQ(spring.m_VertexA, secondSprings[k].m_VertexA + vertexCount);
        EXPECT_EQ(spring.m_VertexB, secondSprings[k].m_VertexB + vertexCount);
    }
    EXPECT_EQ(first.m_Triangles[triangleCount + 1].m_EdgeSprings[2], secondEdgeSprings + springCount);
    EXPECT_EQ(first.m_Indices[3 * triangleCount], vertexCount);
    EXPECT_EQ(first.m_TriangleRecords[triangleCount].m_Edges[0], edgeCount);
    EXPECT_EQ(first.m_EdgeRecords[edgeCount].m_Triangles[0], triangleCount);
    EXPECT_EQ(first.m_Colliders, std::vector<Tandrel::Mesh*>({&ground}));
    EXPECT_FALSE(first.m_Prepared);
    first.AddExternalForces(false);
    first.AddInternalForces(false, true);
    EXPECT_EQ(first.GetSystemLayout().SlotCount(), springCount + 8);

    // The merged seams weld as before.
    std::vector<int32_t> vertexMap, springMap;
    first.WeldSeams(vertexMap, springMap);
    EXPECT_EQ(first.GetVertexCount(), vertexCount + 4);
    EXPECT_EQ(first.GetSpringCount(), springCount + 5);
}
