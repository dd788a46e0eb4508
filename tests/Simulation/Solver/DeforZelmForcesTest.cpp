#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/SheetFixture.h"
#include "Simulation/Solver/SolverFixtures.h"
#include "Simulation/Solver/ThreadScopes.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using Tandrel::Spring;
using TandrelTest::BuildSolver;
using TandrelTest::FlatInput;

namespace {

constexpr float Dt = 1.0f / 30.0f;
constexpr float Scale = 4.0f / 9.0f * Dt * Dt;

// Two separate triangles joined by one seam spring between vertices 0 and
// 3, whose positions lie gap mm apart along x.
void BuildSeam(DeforZelm& solver, float gap)
{
    TandrelTest::SolverInput input
        = FlatInput({{0, 0}, {-10, 0}, {0, -10}, {0, 0}, {10, 0}, {0, 10}}, {0, 2, 1, 3, 4, 5});
    for (int k = 3; k < 6; ++k)
        input.positions[k].x += gap;
    input.seamPairs = {0, 3};
    BuildSolver(solver, input);
}

} // namespace

TEST(DeforZelmForces, SeamSpringPullsNoHarderThanAtFiftyMillimetres)
{
    const float stiffness = 2.5f * (100000.0f + 100000.0f);
    const struct {
        float gap;
        float stretch;
    } cases[] = {{20.0f, 20.0f}, {50.0f, 50.0f}, {80.0f, 50.0f}, {300.0f, 50.0f}};
    for (const auto& c : cases) {
        DeforZelm solver;
        BuildSeam(solver, c.gap);
        solver.AddExternalForces(false);
        solver.AddInternalForces(false, true);
        // Vertex 0 is pulled towards +x, vertex 3 towards -x.
        EXPECT_NEAR(solver.m_RightHandSide[0].x, Scale * stiffness * c.stretch, 1e-3f * Scale * stiffness * c.stretch)
            << c.gap;
        EXPECT_NEAR(solver.m_RightHandSide[3].x, -Scale * stiffness * c.stretch, 1e-3f * Scale * stiffness * c.stretch)
            << c.gap;
        const Spring& seam = solver.m_Springs.back();
        ASSERT_EQ(seam.m_Type, Spring::Seam);
        // Stretched: (1 - L/l) I + n nᵀ with L = 0 is I plus damping along x.
        EXPECT_NEAR(seam.m_StiffnessBlock(1, 1), Scale * stiffness, 1e-3f * Scale * stiffness);
    }
}

TEST(DeforZelmForces, CompressedTriangleKeepsOnlyTheAxialJacobian)
{
    // The triangle is squeezed to half its width along x, so the weft
    // direction is compressed and the edge (0, 1) block has no y part.
    DeforZelm solver;
    TandrelTest::SolverInput input = FlatInput({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2});
    input.positions[1].x = 9.5f;
    BuildSolver(solver, input);
    solver.AddExternalForces(false);
    solver.AddInternalForces(false, false);
    const mat3& block = solver.m_Springs[solver.m_Triangles[0].m_EdgeSprings[0]].m_StiffnessBlock;
    EXPECT_GT(block(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(block(2, 2), 0.0f);
    // The compressed edge is pushed apart.
    EXPECT_LT(solver.m_RightHandSide[0].x, 0.0f);
    EXPECT_GT(solver.m_RightHandSide[1].x, 0.0f);
}

TEST(DeforZelmForces, ContactBetweenTheSameVerticesAddsToOneSpring)
{
    DeforZelm solver;
    TandrelTest::BuildSheet(solver, 3, 100.0f, TandrelTest::SheetPlane::Vertical);
    solver.AddExternalForces(false);
    solver.AddInternalForces(false, true);
    const vec3 n(0.0f, 0.0f, 1.0f);
    solver.AddContactSpring(5, 2, 1000.0f, n, 1.5f, false, 0.5f);
    solver.AddContactSpring(2, 5, 1000.0f, n, 1.5f, false, 0.5f);
    solver.AddContactSpring(2, 7, 1000.0f, n, 1.5f, true, 0.0f);
    ASSERT_EQ(solver.m_ContactSpringCount, 2u);
    const Spring& first = solver.m_ContactSprings[0];
    EXPECT_EQ(first.m_VertexA, 2u);
    EXPECT_EQ(first.m_VertexB, 5u);
    EXPECT_EQ(first.m_Type, Spring::Contact);
    const float h = Scale * 1000.0f;
    EXPECT_FLOAT_EQ(first.m_StiffnessBlock(2, 2), 2.0f * h);
    EXPECT_FLOAT_EQ(first.m_StiffnessBlock(0, 0), 2.0f * 0.5f * h);
    EXPECT_FLOAT_EQ(solver.m_ContactSprings[1].m_StiffnessBlock(2, 2), h * h);
    EXPECT_EQ(solver.m_VertexContactSprings[2].size(), 2u);

    // The next assembly starts without contact springs and does not match
    // the discarded ones.
    solver.AddInternalForces(false, true);
    EXPECT_EQ(solver.m_ContactSpringCount, 0u);
    solver.AddContactSpring(2, 5, 1000.0f, n, 1.5f, false, 0.5f);
    EXPECT_EQ(solver.m_ContactSpringCount, 1u);
    EXPECT_FLOAT_EQ(solver.m_ContactSprings[0].m_StiffnessBlock(2, 2), h);
}

// The pressure of a triangle pushes its three corners along its normal by
// pressure times area, at every thread count, wherever the triangle lies in
// the list.
TEST(DeforZelmForces, PressurePushesOnlyThePressedTrianglesCorners)
{
    constexpr float Pressure = 0.5f;
    for (const int threads : {1, 4}) {
        const TandrelTest::FixedThreadScope scope(threads);
        DeforZelm solver;
        TandrelTest::BuildSheet(solver, 5, 100.0f, TandrelTest::SheetPlane::Vertical);
        const uint32_t last = solver.GetTriangleCount() - 1;
        solver.SetPressure(1, &last, Pressure);
        solver.AddExternalForces(false);
        const float push = Pressure * solver.m_Triangles[last].m_RestArea;
        ASSERT_GT(push, 0.0f);
        const uint32_t* corners = &solver.m_Indices[3 * last];
        for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
            const bool corner = i == corners[0] || i == corners[1] || i == corners[2];
            const vec3 expected = corner ? solver.m_TriangleNormals[last] * push : vec3(0.0f, 0.0f, 0.0f);
            EXPECT_NEAR((solver.m_RightHandSide[i] - expected).Length(), 0.0f, 1e-4f * push)
                << "vertex " << i << " at " << threads << " threads";
        }
    }
}

TEST(DeforZelmForces, ModeZeroKeepsWindAndPressure)
{
    Tandrel::DeforZelmProperties settings;
    settings.m_Wind.m_Active = true;
    settings.m_Wind.m_CurrentDirection = vec3(0.0f, 0.0f, 1.0f);
    settings.m_Wind.m_CurrentStrength = 100.0f;
    DeforZelm solver;
    TandrelTest::BuildSheet(solver, 3, 100.0f, TandrelTest::SheetPlane::Vertical, settings);
    solver.AddExternalForces(false);
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        EXPECT_FLOAT_EQ(solver.m_RightHandSide[i].y, 0.0f);
        EXPECT_NEAR(solver.m_RightHandSide[i].z, 100.0f, 1e-3f);
    }
}
