#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using TandrelTest::BuildSolver;

namespace {

vec3 Momentum(const DeforZelm& solver)
{
    vec3 sum(0, 0, 0);
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i)
        sum += solver.m_Velocities[i] * solver.m_Masses[i];
    return sum;
}

} // namespace

TEST(DeforZelmProximityResponse, ThicknessPairsDoNotRepel)
{
    TandrelTest::SolverInput input = TandrelTest::SquareInput();
    for (int k = 0; k < 4; ++k)
        input.positions.push_back(input.positions[k] + vec3(0, 0, 1));
    input.triangles.insert(input.triangles.end(), {4, 5, 6, 6, 5, 7});
    input.patternPoints.clear();
    input.thicknessPairs = {0, 4, 1, 5, 2, 6, 3, 7};
    DeforZelm solver;
    BuildSolver(solver, input);
    solver.PrepareCollision(true);
    solver.UpdateProximity();
    size_t records = 0;
    for (uint32_t v = 0; v < solver.GetVertexCount(); ++v)
        for (const auto& proximity : solver.m_VertexRecords[v].m_Proximities) {
            ++records;
            const uint32_t partner = v < 4 ? v + 4 : v - 4;
            const uint32_t* corners = &solver.m_Indices[3 * proximity.m_Triangle];
            const bool ownPair = corners[0] == partner || corners[1] == partner || corners[2] == partner;
            EXPECT_EQ(proximity.m_Active, !ownPair) << "vertex " << v;
        }
    EXPECT_GT(records, 0u);
}

TEST(DeforZelmProximityResponse, ImpulseStopsTheApproachAndKeepsMomentum)
{
    TandrelTest::SolverInput input;
    input.positions = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 3, 1}, {40, 40, 1}, {45, 40, 1}};
    input.triangles = {0, 1, 2, 3, 4, 5};
    // The sliver's edges also pass close over the triangle's.
    Tandrel::DeforZelmProperties settings;
    settings.m_ProximityEdgeEdge = false;
    DeforZelm solver;
    BuildSolver(solver, input, settings);
    solver.PrepareCollision(true);
    solver.UpdateProximity();
    ASSERT_FALSE(solver.m_VertexRecords[3].m_Proximities.empty());
    solver.m_Velocities[3] = vec3(3, 0, -10);
    const vec3 before = Momentum(solver);
    solver.ApplyProximityImpulses();
    const vec3 after = Momentum(solver);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(after[axis], before[axis], 1e-6f);
    const auto& proximity = solver.m_VertexRecords[3].m_Proximities.front();
    const uint32_t* t = &solver.m_Indices[0];
    const float* w = proximity.m_Weights;
    const vec3 relative = solver.m_Velocities[3]
        - (solver.m_Velocities[t[0]] * w[0] + solver.m_Velocities[t[1]] * w[1] + solver.m_Velocities[t[2]] * w[2]);
    // The shares keep the momentum; with the contact point inside the
    // triangle they remove most, not all, of the approach.
    EXPECT_GT(relative.z, -0.5f * 10.0f);
    EXPECT_LE(relative.z, 0.0f);
    EXPECT_LT(relative.x, 3.0f);
    EXPECT_FALSE(proximity.m_Separating);
    solver.m_Velocities[3] = vec3(0, 0, 10);
    solver.ApplyProximityImpulses();
    EXPECT_TRUE(solver.m_VertexRecords[3].m_Proximities.front().m_Separating);
}

TEST(DeforZelmProximityResponse, IntersectingSheetsAreFoundAndConflictsIgnoreThem)
{
    DeforZelm solver;
    BuildSolver(solver, TandrelTest::PyramidThroughSheetInput());
    solver.PrepareCollision(true);
    solver.UpdateProximity();
    ASSERT_EQ(solver.m_IntersectionPaths.size(), 2u);
    solver.MarkIgnoredIntersections();
    for (const auto& path : solver.m_IntersectionPaths)
        EXPECT_FALSE(path.m_Ignored);

    // A vertex on the curve held by two opposing collider contacts.
    const auto& step = solver.m_IntersectionPaths[0].front();
    const uint32_t vertex = solver.m_Indices[3 * step.m_Triangle];
    auto& contacts = solver.m_VertexRecords[vertex].m_SolidContacts;
    contacts.resize(2);
    contacts[0].m_Normal = vec3(0, 0, 1);
    contacts[1].m_Normal = vec3(0, 0, -1);
    solver.MarkIgnoredIntersections();
    EXPECT_TRUE(solver.m_VertexRecords[vertex].m_ConflictingContacts);
    EXPECT_TRUE(solver.m_IntersectionPaths[0].m_Ignored);
}
