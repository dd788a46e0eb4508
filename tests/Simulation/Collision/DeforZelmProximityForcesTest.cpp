#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using TandrelTest::BuildSolver;

namespace {

// Triangle 0 in z = 0 and the far sliver (3, 4, 5) with vertex 3 above it.
void BuildProbe(DeforZelm& solver, const vec3& probe)
{
    BuildSolver(solver, TandrelTest::ProbeInput(probe));
    solver.PrepareCollision(true);
    std::fill(solver.m_RightHandSide.begin(), solver.m_RightHandSide.end(), vec3(0, 0, 0));
}

// One proximity record of vertex 3 against triangle 0.
void SetProximity(DeforZelm& solver, float distance, const vec3& weights)
{
    for (auto& vertex : solver.m_VertexRecords)
        vertex.m_Proximities.clear();
    for (auto& edge : solver.m_EdgeRecords)
        edge.m_Proximities.clear();
    Tandrel::VertexTriangleProximity proximity;
    proximity.m_Triangle = 0;
    proximity.m_Weights[0] = weights.x;
    proximity.m_Weights[1] = weights.y;
    proximity.m_Weights[2] = weights.z;
    proximity.m_Distance = distance;
    proximity.m_Normal = vec3(0, 0, 1);
    solver.m_VertexRecords[3].m_Proximities.push_back(proximity);
    solver.CollectRecordLists();
}

size_t CrossingCount(const DeforZelm& solver)
{
    size_t count = 0;
    for (const auto& triangle : solver.m_TriangleRecords)
        count += triangle.m_Intersections.size();
    return count;
}

} // namespace

TEST(DeforZelmProximityForces, VertexAtTheThicknessGetsSpringsButNoForce)
{
    DeforZelm solver;
    BuildProbe(solver, {2, 3, 3});
    // Half-thicknesses 1.5 each: L = 3.
    SetProximity(solver, 3.0f, {0.5f, 0.5f, 0.0f});
    solver.AddProximityForces();
    EXPECT_NEAR(solver.m_RightHandSide[3].Length(), 0.0f, 1e-6f);
    // Corner 2 has weight 0: neither force nor spring.
    EXPECT_EQ(solver.m_ContactSpringCount, 2u);
    EXPECT_TRUE(solver.m_VertexContactSprings[2].empty());
    EXPECT_EQ(solver.m_VertexContactSprings[3].size(), 2u);

    SetProximity(solver, 1.0f, {0.5f, 0.5f, 0.0f});
    solver.AddProximityForces();
    EXPECT_GT(solver.m_RightHandSide[3].z, 0.0f);
    EXPECT_NEAR(solver.m_RightHandSide[0].z, -0.5f * solver.m_RightHandSide[3].z, 1e-3f);
    EXPECT_EQ(solver.m_RightHandSide[2], vec3(0, 0, 0));
    // The lists were emptied first: the old springs do not act again.
    for (uint32_t index : solver.m_VertexContactSprings[3])
        EXPECT_LT(index, solver.m_ContactSpringCount);
}

TEST(DeforZelmProximityForces, LingeringCrossingIsCappedAtTwentyTimesTheStiffness)
{
    DeforZelm solver;
    BuildSolver(solver, TandrelTest::PyramidThroughSheetInput());
    solver.PrepareCollision(true);
    solver.UpdateProximity();
    ASSERT_FALSE(solver.m_IntersectionPaths.empty());
    const auto& step = solver.m_IntersectionPaths[0].front();
    auto& crossing = solver.m_TriangleRecords[step.m_Triangle].m_Intersections[step.m_Index];
    // Only this crossing, weight 1, present for 30 steps.
    for (auto& path : solver.m_IntersectionPaths)
        path.m_Ignored = true;
    solver.m_IntersectionPaths[0].m_Ignored = false;
    solver.m_IntersectionPaths[0].resize(1);
    crossing.m_Weight = 1.0f;
    crossing.m_EdgeParameter = 0.0f;
    solver.m_TriangleRecords[step.m_Triangle].m_IntersectionAge = 30;
    std::fill(solver.m_RightHandSide.begin(), solver.m_RightHandSide.end(), vec3(0, 0, 0));
    solver.AddIntersectionForces(false);
    const auto& edge = solver.m_EdgeRecords[crossing.m_Edge];
    const auto& crossed = solver.m_Triangles[step.m_Triangle];
    const float b = (solver.m_Triangles[edge.m_Triangles.front()].m_StretchWeft + crossed.m_StretchWeft) * 2.0f
        * solver.m_AvoidanceStiffness * (solver.m_Triangles[edge.m_Triangles.front()].m_RestArea + crossed.m_RestArea);
    EXPECT_NEAR(solver.m_RightHandSide[edge.m_First].Length(), 20.0f * b, 1e-3f * b);
    EXPECT_EQ(solver.m_TriangleRecords[step.m_Triangle].m_IntersectionAge, 31);
}

TEST(DeforZelmProximityForces, IntersectingSheetsComeApartUnderTheStep)
{
    // A pyramid pushed up through a sheet; without gravity the crossing
    // forces pull the two apart within a few steps.
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    TandrelTest::AppendGrid(positions, indices, 6, 2.5f, 0.0f);
    TandrelTest::AppendPyramid(positions, indices, {7.6f, 7.4f, 0.6f}, 4.0f, 1.6f);
    DeforZelm solver;
    BuildSolver(solver, TandrelTest::MeshInput(positions, indices));
    solver.PrepareCollision(true);
    solver.UpdateProximity();
    const size_t before = CrossingCount(solver);
    ASSERT_GT(before, 0u);
    for (int k = 0; k < 5; ++k)
        solver.Step(0);
    solver.UpdateProximity();
    EXPECT_LT(CrossingCount(solver), before);
}
