#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Meshes/GroundTriangle.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

#include <omp.h>

using Tandrel::DeforZelm;
using Tandrel::Spring;
using TandrelTest::BuildSolver;
using TandrelTest::FlatInput;
using TandrelTest::SquareInput;

TEST(DeforZelmBuild, SingleTriangleRestShapeSpringsAndMasses)
{
    DeforZelm solver;
    BuildSolver(solver, FlatInput({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2}));
    ASSERT_EQ(solver.m_Triangles.size(), 1u);
    const auto& triangle = solver.m_Triangles[0];
    EXPECT_FLOAT_EQ(triangle.m_RestArea, 50.0f);
    EXPECT_FLOAT_EQ(triangle.m_InverseRest[0], 0.1f);
    EXPECT_FLOAT_EQ(triangle.m_InverseRest[1], 0.0f);
    EXPECT_FLOAT_EQ(triangle.m_InverseRest[2], 0.0f);
    EXPECT_FLOAT_EQ(triangle.m_InverseRest[3], 0.1f);
    EXPECT_EQ(solver.GetWingCount(), 0u);
    ASSERT_EQ(solver.GetSpringCount(), 3u);
    // Edges {0,1}, {1,2}, {0,2}.
    const float lengths[] = {10.0f, 14.142136f, 10.0f};
    for (int i = 0; i < 3; ++i) {
        const Spring& spring = solver.m_Springs[i];
        EXPECT_EQ(spring.m_Type, Spring::Structural);
        EXPECT_FLOAT_EQ(spring.m_RestLength, lengths[i]);
        EXPECT_FLOAT_EQ(spring.m_Stiffness, 100000.0f);
        EXPECT_FLOAT_EQ(spring.m_Damping, 0.0001f);
        EXPECT_TRUE(spring.m_Active);
        EXPECT_EQ(triangle.m_EdgeSprings[i], solver.m_TriangleRecords[0].m_Edges[i]);
    }
    for (float mass : solver.m_Masses)
        EXPECT_FLOAT_EQ(mass, 0.0003f * 50.0f / 3.0f);
    EXPECT_EQ(solver.m_ConstraintKinds, std::vector<int32_t>(3, DeforZelm::ConstraintFree));
    EXPECT_EQ(solver.m_ContactSprings.size(), DeforZelm::ContactSpringChunk);
    solver.AddExternalForces(false);
    solver.AddInternalForces(false, true);
    EXPECT_EQ(solver.GetSystemLayout().SlotCount(), 3u);
}

TEST(DeforZelmBuild, ClockwiseAndFlatTrianglesHaveNoRestArea)
{
    const struct {
        const char* name;
        std::vector<vec2> points;
    } cases[] = {
        {"clockwise", {{0, 0}, {0, 10}, {10, 0}}},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        DeforZelm solver;
        BuildSolver(solver, FlatInput(c.points, {0, 1, 2}));
        EXPECT_EQ(solver.m_Triangles[0].m_RestArea, 0.0f) << c.name;
        for (float mass : solver.m_Masses)
            EXPECT_EQ(mass, 1.0f) << c.name;
    }
}

TEST(DeforZelmBuild, WithoutPatternPointsTheRestShapeIsTheTriangleItself)
{
    TandrelTest::SolverInput input;
    input.positions = {{0, 0, 0}, {0, 0, 10}, {0, 10, 0}};
    input.triangles = {0, 1, 2};
    DeforZelm solver;
    BuildSolver(solver, input);
    const auto& triangle = solver.m_Triangles[0];
    EXPECT_FLOAT_EQ(triangle.m_RestArea, 50.0f);
    // Local frame: (a1, b1) = (10, 0), (a2, b2) = (0, 10).
    EXPECT_FLOAT_EQ(triangle.m_InverseRest[0], 0.1f);
    EXPECT_FLOAT_EQ(triangle.m_InverseRest[3], 0.1f);
    EXPECT_FLOAT_EQ(solver.m_Springs[1].m_RestLength, 14.142136f);
}

TEST(DeforZelmBuild, SharedEdgeGivesOneWingAndTheSpringLayout)
{
    TandrelTest::SolverInput input = SquareInput();
    input.seamPairs = {0, 3};
    input.thicknessPairs = {1, 2};
    Tandrel::DeforZelmProperties settings;
    settings.m_SeamStiffness = 1234.0f;
    DeforZelm solver;
    BuildSolver(solver, input, settings);

    ASSERT_EQ(solver.GetWingCount(), 1u);
    ASSERT_EQ(solver.GetSpringCount(), 8u);
    const Tandrel::BendingWing& wing = solver.m_Wings[0];
    EXPECT_EQ(wing.m_Triangle1, 0u);
    EXPECT_EQ(wing.m_Triangle2, 1u);
    EXPECT_EQ(wing.m_Tip1, 0u);
    EXPECT_EQ(wing.m_Tip2, 3u);
    EXPECT_EQ(wing.m_Hinge2, 1u);
    EXPECT_EQ(wing.m_Hinge1, 2u);
    EXPECT_FALSE(wing.m_Flipped);
    EXPECT_EQ(wing.m_CrossSpring, 5u);
    const uint32_t edgeSprings[] = {2, 0, 1, 4, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wing.m_EdgeSprings[i], edgeSprings[i]) << i;

    const Spring& cross = solver.m_Springs[5];
    EXPECT_EQ(cross.m_Type, Spring::BendingCross);
    EXPECT_EQ(cross.m_VertexA, 0u);
    EXPECT_EQ(cross.m_VertexB, 3u);
    EXPECT_FLOAT_EQ(cross.m_RestLength, 14.142136f);
    const Spring& seam = solver.m_Springs[6];
    EXPECT_EQ(seam.m_Type, Spring::Seam);
    EXPECT_EQ(seam.m_VertexA, 0u);
    EXPECT_EQ(seam.m_VertexB, 3u);
    EXPECT_FLOAT_EQ(seam.m_Stiffness, 1234.0f);
    EXPECT_FLOAT_EQ(seam.m_RestLength, 0.0f);
    const Spring& thickness = solver.m_Springs[7];
    EXPECT_EQ(thickness.m_Type, Spring::Thickness);
    EXPECT_FLOAT_EQ(thickness.m_Stiffness, 1234.0f);
    EXPECT_FLOAT_EQ(thickness.m_RestLength, 1.0f);
}

TEST(DeforZelmBuild, WingOrientationAndNonManifoldEdges)
{
    // Triangle 2 wound against triangle 1.
    DeforZelm flipped;
    BuildSolver(flipped, FlatInput({{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {0, 1, 2, 1, 2, 3}));
    ASSERT_EQ(flipped.GetWingCount(), 1u);
    EXPECT_TRUE(flipped.m_Wings[0].m_Flipped);

    // Three triangles on the edge {0, 1}: one wing over the first two.
    TandrelTest::SolverInput input;
    input.positions = {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {5, -5, 0}, {5, 0, 5}};
    input.triangles = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    DeforZelm fan;
    BuildSolver(fan, input);
    ASSERT_EQ(fan.GetWingCount(), 1u);
    EXPECT_EQ(fan.m_Wings[0].m_Triangle1, 0u);
    EXPECT_EQ(fan.m_Wings[0].m_Triangle2, 1u);
}

TEST(DeforZelm, ContactSpringsGrowByWholeChunks)
{
    DeforZelm solver;
    BuildSolver(solver, SquareInput());
    solver.m_ContactSpringCount = 4999;
    solver.ReserveContactSpring();
    EXPECT_EQ(solver.m_ContactSprings.size(), 5000u);
    solver.m_ContactSprings[4999].m_RestLength = 42.0f;
    solver.m_ContactSpringCount = 5000;
    solver.ReserveContactSpring();
    EXPECT_EQ(solver.m_ContactSprings.size(), 10000u);
    EXPECT_EQ(solver.m_ContactSprings[4999].m_RestLength, 42.0f);
}

TEST(DeforZelm, SetPropertiesMovesAndSwitchesTheGround)
{
    Tandrel::GroundTriangle ground;
    TandrelTest::SolverInput input = SquareInput();
    input.colliders = {&ground};
    DeforZelm solver;
    BuildSolver(solver, input);
    Tandrel::DeforZelmProperties settings;
    settings.m_GroundHeight = 50.0f;
    settings.m_GroundCollision = false;
    settings.m_Wind.m_Strength = 3.0f;
    solver.SetProperties(settings);
    EXPECT_EQ(ground.m_Positions[0], vec3(0, 50, 0));
    EXPECT_EQ(ground.m_Positions[1], vec3(1, 50, 0));
    EXPECT_EQ(ground.m_Positions[2], vec3(0, 50, -1));
    EXPECT_FALSE(ground.IsActive());
    EXPECT_EQ(solver.m_Wind.m_Strength, 3.0f);
}

TEST(DeforZelm, CollisionMassFactorsFollowTheConstraint)
{
    DeforZelm solver;
    BuildSolver(solver, SquareInput());
    const struct {
        int32_t kind;
        bool frozen;
        float factor;
    } cases[] = {{0, false, 1.0f}, {1, false, 1e9f}, {2, false, 1e9f}, {4, false, 1e13f}, {12, false, 1e17f},
        {12, true, 1e27f}, {0, true, 1e27f}, {7, false, 1.0f}};
    for (const auto& c : cases) {
        solver.m_ConstraintKinds[0] = c.kind;
        solver.m_Vertices[0].m_Frozen = c.frozen;
        solver.ComputeCollisionMasses();
        EXPECT_FLOAT_EQ(solver.m_CollisionMasses[0], solver.m_Masses[0] * c.factor) << c.kind << c.frozen;
    }
}

TEST(DeforZelm, PrepareCollisionSizesTheGridsAndThreadsAreCapped)
{
    DeforZelm solver;
    BuildSolver(solver, SquareInput());
    solver.PrepareCollision(false);
    EXPECT_EQ(solver.m_ProximityGrid.GetTableSize(), Tandrel::NearestPrime(4));
    EXPECT_EQ(solver.m_ProximityGrid.GetCapacityStep(), 20u);
    EXPECT_EQ(solver.m_VertexGrid.GetTableSize(), Tandrel::NearestPrime(8));
    EXPECT_EQ(solver.m_EdgeGrid.GetTableSize(), Tandrel::NearestPrime(10));
    EXPECT_EQ(solver.m_EdgeGrid.GetCapacityStep(), 40u);

    EXPECT_EQ(solver.ClampThreadCount(0), 1);
    EXPECT_EQ(solver.ClampThreadCount(1), 1);
    EXPECT_EQ(solver.ClampThreadCount(1000), omp_get_num_procs());
}

TEST(DeforZelm, DisplacementRoundTrip)
{
    DeforZelm solver;
    BuildSolver(solver, SquareInput());
    solver.m_Positions[3] += vec3(1, 2, 3);
    solver.StoreDisplacement();
    EXPECT_EQ(solver.m_Displacement[3], vec3(1, 2, 3));
    solver.m_Displacement[3] = vec3(0, 0, 1);
    solver.ApplyDisplacement();
    EXPECT_EQ(solver.m_Positions[3], vec3(10, 10, 1));
}

TEST(GroundTriangle, DetectCollisionsSkipsInactiveStuckAndPinnedVertices)
{
    Tandrel::GroundTriangle ground;
    DeforZelm solver;
    BuildSolver(solver, SquareInput());
    for (uint32_t i = 0; i < 4; ++i) {
        solver.m_PreviousPositions[i] = solver.m_Positions[i] + vec3(0, 5, 0);
        solver.m_Positions[i].y = -5.0f;
    }
    solver.m_Vertices[1].m_Active = false;
    solver.m_ConstraintKinds[2] = DeforZelm::ConstraintStuck;
    solver.m_ConstraintKinds[3] = DeforZelm::ConstraintPinned;
    ground.DetectCollisions(solver, true, false, false);
    EXPECT_EQ(solver.m_VertexRecords[0].m_SolidContacts.size(), 1u);
    for (uint32_t i = 1; i < 4; ++i)
        EXPECT_TRUE(solver.m_VertexRecords[i].m_SolidContacts.empty()) << i;
    ground.SetActive(false);
    solver.m_VertexRecords[0].m_SolidContacts.clear();
    ground.DetectCollisions(solver, true, false, false);
    EXPECT_TRUE(solver.m_VertexRecords[0].m_SolidContacts.empty());
}
