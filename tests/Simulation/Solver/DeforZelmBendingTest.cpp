#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::BendingWing;
using Tandrel::DeforZelm;
using TandrelTest::BuildSolver;
using TandrelTest::FlatInput;

namespace {

// The two right triangles of a 10 mm square with the diagonal as hinge:
// (0, 1, 2) and (0, 2, 3).
TandrelTest::SolverInput DiagonalSquare()
{
    return FlatInput({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, 2, 0, 2, 3});
}

} // namespace

TEST(DeforZelmBending, WeftWeightFollowsTheHingeDirection)
{
    const struct {
        const char* name;
        std::vector<vec2> points;
        float weft;
    } cases[] = {
        {"along x", {{0, 0}, {10, 0}, {5, 5}, {5, -5}}, 0.0f},
        {"along y", {{0, 0}, {0, 10}, {-5, 5}, {5, 5}}, 1.0f},
        {"at 45 degrees", {{0, 0}, {10, 10}, {0, 10}, {10, 0}}, 0.5f},
    };
    for (const auto& c : cases) {
        DeforZelm solver;
        BuildSolver(solver, FlatInput(c.points, {0, 1, 2, 1, 0, 3}));
        ASSERT_EQ(solver.GetWingCount(), 1u) << c.name;
        EXPECT_FLOAT_EQ(solver.m_Wings[0].m_WeftWeight, c.weft) << c.name;

        // The same weights come back from a recomputation.
        solver.m_Wings[0].m_WeftWeight = -1.0f;
        solver.InitBendingWingRest(c.points.data(), solver.m_Indices.data());
        EXPECT_FLOAT_EQ(solver.m_Wings[0].m_WeftWeight, c.weft) << c.name;
    }
}

TEST(DeforZelmBending, CoplanarSquareCoefficients)
{
    DeforZelm solver;
    BuildSolver(solver, DiagonalSquare());
    ASSERT_EQ(solver.GetWingCount(), 1u);
    const BendingWing& wing = solver.m_Wings[0];
    const float* c = wing.m_Coefficients;
    EXPECT_NEAR(c[0], -1.1313709f, 1e-6f);
    EXPECT_NEAR(c[1], -1.1313709f, 1e-6f);
    // Each tip lies straight across from the middle of the hinge, so the
    // hinge ends share the tip's weight equally.
    EXPECT_NEAR(c[2], -c[0] / 2.0f, 1e-5f);
    EXPECT_NEAR(c[4], -c[0] / 2.0f, 1e-5f);
    EXPECT_NEAR(c[3], -c[1] / 2.0f, 1e-5f);
    EXPECT_NEAR(c[5], -c[1] / 2.0f, 1e-5f);
    EXPECT_NEAR(c[2] + c[4] + c[0], 0.0f, 1e-5f);
    EXPECT_EQ(wing.m_RestBend, 0.0f);
}

TEST(DeforZelmBending, DegenerateTriangleGivesZeroCoefficientsButKeepsItsCrossSpring)
{
    DeforZelm solver;
    BuildSolver(solver, FlatInput({{0, 0}, {10, 0}, {10, 10}, {5, 5}}, {0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(solver.GetWingCount(), 1u);
    ASSERT_EQ(solver.m_Triangles[1].m_RestArea, 0.0f);
    for (float c : solver.m_Wings[0].m_Coefficients)
        EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(solver.m_Springs[solver.m_Wings[0].m_CrossSpring].m_Type, Tandrel::Spring::BendingCross);
}

TEST(DeforZelmBending, RestToCurrentMeasuresTheFold)
{
    DeforZelm solver;
    BuildSolver(solver, DiagonalSquare());
    const uint32_t both[] = {0, 1};
    const uint32_t first[] = {0};
    solver.m_Wings[0].m_RestBend = 0.3f;
    solver.SetBendingRestToCurrent(2, both);
    EXPECT_NEAR(solver.m_Wings[0].m_RestBend, 0.0f, 1e-6f);

    // Fold triangle 2 by 90 degrees about the diagonal, to one side and
    // then the other: the sign follows the fold.
    float bends[2] = {};
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? 1.0f : -1.0f;
        solver.m_Positions[3] = vec3(5.0f, 5.0f, z * 7.0710678f);
        solver.SetBendingRestToCurrent(2, both);
        bends[side] = solver.m_Wings[0].m_RestBend;
        EXPECT_NEAR(std::fabs(bends[side]), 0.70710677f, 1e-5f);
    }
    EXPECT_LT(bends[0] * bends[1], 0.0f);

    solver.m_Positions[3] = vec3(0, 10, 0);
    solver.SetBendingRestToCurrent(1, first);
    EXPECT_EQ(solver.m_Wings[0].m_RestBend, bends[1]);
}

TEST(DeforZelmBending, SeamWingMatchesTheBuiltWingOfTheSameHinge)
{
    DeforZelm solver;
    BuildSolver(solver, TandrelTest::SquareInput());
    const BendingWing built = solver.m_Wings[0];
    const uint32_t springCount = solver.GetSpringCount();

    // Triangle 0 = (0, 1, 2) starts the hinge at corner 1; triangle 1 =
    // (2, 1, 3) at corner 0.
    const uint32_t corners[] = {1, 0};
    const uint32_t triangles[] = {0, 1};
    const int32_t tags[] = {7};
    const float restBends[] = {0.25f};
    const std::vector<vec2> points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    solver.AddSeamBendingWings(4, points.data(), solver.m_Indices.data(), 1, corners, triangles, tags, restBends);

    ASSERT_EQ(solver.GetWingCount(), 2u);
    ASSERT_EQ(solver.GetSpringCount(), springCount + 1);
    solver.AddExternalForces(false);
    solver.AddInternalForces(false, true);
    EXPECT_EQ(solver.GetSystemLayout().SlotCount(), springCount + 1);
    const BendingWing& seam = solver.m_Wings[1];
    EXPECT_EQ(seam.m_Tip1, built.m_Tip1);
    EXPECT_EQ(seam.m_Tip2, built.m_Tip2);
    EXPECT_EQ(seam.m_Hinge1, built.m_Hinge1);
    EXPECT_EQ(seam.m_Hinge2, built.m_Hinge2);
    EXPECT_FALSE(seam.m_Flipped);
    EXPECT_EQ(seam.m_RestBend, 0.25f);
    EXPECT_EQ(seam.m_CrossSpring, springCount);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(seam.m_EdgeSprings[i], built.m_EdgeSprings[i]);
    for (int i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ(seam.m_Coefficients[i], built.m_Coefficients[i]) << i;
    const Tandrel::Spring& cross = solver.m_Springs[springCount];
    EXPECT_EQ(cross.m_Type, Tandrel::Spring::BendingCross);
    EXPECT_FLOAT_EQ(cross.m_RestLength, 0.1f);
}

TEST(DeforZelmBending, UnweldedSeamPairFallsBackToTheFirstEdgeSpring)
{
    // Two separate triangles, (0, 1, 2) and (3, 4, 5): triangle 2 holds
    // none of triangle 1's hinge vertices.
    DeforZelm solver;
    BuildSolver(solver, FlatInput({{0, 0}, {10, 0}, {0, 10}, {20, 0}, {30, 0}, {20, 10}}, {0, 1, 2, 3, 4, 5}));
    const uint32_t corners[] = {1, 0};
    const uint32_t triangles[] = {0, 1};
    const float restBends[] = {0.0f};
    solver.AddSeamBendingWings(6, nullptr, solver.m_Indices.data(), 1, corners, triangles, nullptr, restBends);
    ASSERT_EQ(solver.GetWingCount(), 1u);
    const BendingWing& wing = solver.m_Wings[0];
    EXPECT_EQ(wing.m_EdgeSprings[3], solver.m_Triangles[1].m_EdgeSprings[0]);
    EXPECT_EQ(wing.m_EdgeSprings[4], solver.m_Triangles[1].m_EdgeSprings[0]);
    EXPECT_TRUE(wing.m_Flipped);
}
