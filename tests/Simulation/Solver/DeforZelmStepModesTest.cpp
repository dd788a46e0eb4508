#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using TandrelTest::BuildSolver;
using TandrelTest::FlatInput;

namespace {

// One triangle whose positions are its pattern points times scale.
void BuildScaledTriangle(DeforZelm& solver, float scale)
{
    TandrelTest::SolverInput input = FlatInput({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2});
    for (vec3& p : input.positions)
        p = p * scale;
    BuildSolver(solver, input);
}

float EdgeLength(const DeforZelm& solver, uint32_t spring)
{
    const auto& s = solver.m_Springs[spring];
    return (solver.m_Positions[s.m_VertexA] - solver.m_Positions[s.m_VertexB]).Length();
}

} // namespace

TEST(DeforZelmStepModes, SpringsOnlyStepPullsAStretchedTriangleTogether)
{
    DeforZelm solver;
    BuildScaledTriangle(solver, 1.5f);
    const float before = EdgeLength(solver, 0);
    solver.Step(4);
    EXPECT_LT(EdgeLength(solver, 0), before);
    EXPECT_GT(EdgeLength(solver, 0), 0.0f);
}

TEST(DeforZelmStepModes, TrianglesOnlyStepPullsAStretchedTriangleTogether)
{
    DeforZelm solver;
    BuildScaledTriangle(solver, 1.2f);
    const float before = EdgeLength(solver, 0);
    solver.Step(5);
    EXPECT_LT(EdgeLength(solver, 0), before);
    EXPECT_TRUE(std::isfinite(solver.m_Positions[1].x));
}

TEST(DeforZelmStepModes, StrainLimitingRestoresRestLengthAndSparesCompression)
{
    const struct {
        const char* name;
        float scale;
        bool corrected;
    } cases[] = {{"compressed", 0.5f, false}, {"within the limit", 1.04f, false}, {"stretched", 1.5f, true}};
    for (const auto& c : cases) {
        DeforZelm solver;
        BuildScaledTriangle(solver, c.scale);
        // Spring 2 joins vertices 0 and 2 (rest 10) and is corrected last.
        const float before = EdgeLength(solver, 2);
        solver.LimitStrain(1, 1.05f);
        if (c.corrected) {
            EXPECT_NEAR(EdgeLength(solver, 2), 10.0f, 1e-3f) << c.name;
        } else {
            EXPECT_FLOAT_EQ(EdgeLength(solver, 2), before) << c.name;
        }
    }
}

TEST(DeforZelmStepModes, StrainLimitingBarelyMovesAPinnedVertex)
{
    DeforZelm solver;
    BuildScaledTriangle(solver, 1.5f);
    solver.PinVertex(0);
    const vec3 pinned = solver.m_Positions[0];
    solver.LimitStrain(5, 1.05f);
    EXPECT_NEAR((solver.m_Positions[0] - pinned).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR(EdgeLength(solver, 2), 10.0f, 1e-3f);
}

TEST(DeforZelmStepModes, ExplicitStepFallsAndKeepsPinsInPlace)
{
    DeforZelm solver;
    BuildScaledTriangle(solver, 1.0f);
    solver.PinVertex(0);
    const vec3 pinned = solver.m_Positions[0];
    solver.Step(3);
    EXPECT_NEAR((solver.m_Positions[0] - pinned).Length(), 0.0f, 1e-6f);
    EXPECT_LT(solver.m_Positions[1].y, 0.0f);
    EXPECT_EQ(solver.m_PreviousPositions, solver.m_Positions);
}
