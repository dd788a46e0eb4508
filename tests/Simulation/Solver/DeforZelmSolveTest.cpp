#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/SheetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Tandrel::DeforZelm;
using TandrelTest::BuildSheet;
using TandrelTest::SheetPlane;

namespace {

// A sheet assembled for its first step under gravity, displacement at the
// prediction (zero).
void Assemble(DeforZelm& solver, uint32_t n)
{
    BuildSheet(solver, n, 1000.0f, SheetPlane::Vertical);
    solver.PredictDisplacement();
    solver.AddExternalForces(true);
    solver.AddInternalForces(false, true);
}

} // namespace

TEST(DeforZelmSolve, IterationLimits)
{
    const struct {
        int count;
        bool residualMode;
        float ratio;
        int expected;
    } cases[] = {
        {1, false, 0.0f, 1},
        {3, false, 0.0f, 3},
        {0, false, 0.0f, 0},
        // The ratio rule waits for the tenth iteration.
        {1, true, 1.0f, 10},
    };
    for (const auto& c : cases) {
        DeforZelm solver;
        Assemble(solver, 6);
        EXPECT_EQ(solver.SolveDisplacement(c.count, c.ratio, c.residualMode), c.expected) << c.count;
        EXPECT_EQ(solver.GetLastIterationCount(), c.expected);
    }
    DeforZelm solver;
    Assemble(solver, 12);
    const int iterations = solver.SolveDisplacement(5000, 0.0f, false);
    EXPECT_GT(iterations, 1);
    EXPECT_LE(iterations, 1001);
}

// The iteration minimises the energy ½ xᵀA x - bᵀx of the system: every
// iteration, the last one included, lowers it for the displacement the
// solve returns.
TEST(DeforZelmSolve, EveryIterationLowersTheEnergyOfTheReturnedDisplacement)
{
    const auto energyAfter = [](int iterations) {
        DeforZelm solver;
        Assemble(solver, 6);
        solver.SolveDisplacement(iterations, 0.0f, false);
        const std::vector<vec3> x = solver.m_Displacement;
        std::vector<vec3> y(x.size(), vec3(0.0f, 0.0f, 0.0f));
        solver.MultiplySystem(x, y);
        double energy = 0.0;
        for (size_t i = 0; i < x.size(); ++i)
            energy += 0.5 * x[i].Dot(y[i]) - solver.m_RightHandSide[i].Dot(x[i]);
        return energy;
    };
    double previous = energyAfter(0);
    for (int iterations = 1; iterations <= 4; ++iterations) {
        const double energy = energyAfter(iterations);
        EXPECT_LT(energy, previous) << iterations << " iterations";
        previous = energy;
    }
}

TEST(DeforZelmSolve, ProductOfAUniformDisplacementIsTheMassTerm)
{
    DeforZelm solver;
    Assemble(solver, 5);
    const std::vector<vec3> p(solver.GetVertexCount(), vec3(0.0f, 2.0f, 0.0f));
    std::vector<vec3> y(p.size());
    solver.MultiplySystem(p, y);
    for (uint32_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR(y[i].y, 2.0f * solver.m_Masses[i], 1e-3f * solver.m_Masses[i]) << i;
}

TEST(DeforZelmSolve, EveryVertexPinnedStopsAtOnce)
{
    DeforZelm solver;
    BuildSheet(solver, 4, 100.0f, SheetPlane::Vertical);
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i)
        solver.PinVertex(i);
    solver.PredictDisplacement();
    solver.AddExternalForces(true);
    solver.AddInternalForces(false, true);
    solver.m_Displacement[3] = vec3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(solver.SolveDisplacement(50, 0.0f, false), 0);
    EXPECT_EQ(solver.m_Displacement[3], vec3(1.0f, 2.0f, 3.0f));
}

TEST(DeforZelmSolve, NoDirectionToMoveAlongEndsTheIterationWithoutNaN)
{
    // A system whose d·(A d) is not positive, assembled in the solver's
    // block rows: alpha divided by it would be infinite and the
    // displacement NaN. The iteration stops with the result so far, the
    // prediction.
    for (const float diagonal : {0.0f, -1.0f}) {
        SCOPED_TRACE(diagonal);
        DeforZelm solver;
        Assemble(solver, 4);
        const std::vector<vec3> prediction = solver.m_Displacement;
        std::fill(solver.m_RowDiagonal.begin(), solver.m_RowDiagonal.end(),
            Tandrel::SymmetricBlock {diagonal, diagonal, diagonal, 0.0f, 0.0f, 0.0f});
        std::fill(solver.m_SlotBlocks.begin(), solver.m_SlotBlocks.end(), Tandrel::SymmetricBlock {});
        solver.m_ExtraSpringCount = 0;
        std::fill(solver.m_Preconditioner.begin(), solver.m_Preconditioner.end(),
            Tandrel::SymmetricBlock {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f});
        EXPECT_EQ(solver.SolveDisplacement(50, 0.0f, false), 0);
        ASSERT_EQ(solver.m_Displacement.size(), prediction.size());
        for (std::size_t i = 0; i < prediction.size(); ++i) {
            const vec3& d = solver.m_Displacement[i];
            EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) << i;
            EXPECT_EQ(d, prediction[i]) << i;
        }
    }
}

TEST(DeforZelmSolve, ConstraintFiltersKeepThePrediction)
{
    DeforZelm solver;
    BuildSheet(solver, 5, 100.0f, SheetPlane::Vertical);
    solver.PredictDisplacement();
    solver.m_ConstraintKinds[12] = DeforZelm::ConstraintPinned;
    solver.m_Displacement[12] = vec3(0.5f, 0.25f, 0.0f);
    solver.m_ConstraintKinds[6] = DeforZelm::ConstraintSliding;
    solver.m_PlaneNormals[6] = vec3(0.0f, 1.0f, 0.0f);
    solver.m_Displacement[6] = vec3(0.0f, 0.125f, 0.0f);
    solver.AddExternalForces(true);
    solver.AddInternalForces(false, true);
    solver.SolveDisplacement(50, 0.0f, false);
    EXPECT_EQ(solver.m_Displacement[12], vec3(0.5f, 0.25f, 0.0f));
    EXPECT_FLOAT_EQ(solver.m_Displacement[6].y, 0.125f);
}

TEST(DeforZelmSolve, ReactionsHoldThePinsAgainstGravity)
{
    DeforZelm solver;
    constexpr uint32_t n = 5;
    BuildSheet(solver, n, 100.0f, SheetPlane::Vertical);
    TandrelTest::PinTopCorners(solver, n);
    solver.Step(2);
    const std::vector<vec3>& reactions = solver.Reactions();
    // A pinned corner is held back: its reaction points down, with the
    // gravity it does not follow; free vertices are nearly balanced.
    EXPECT_LT(reactions[(n - 1) * n].y, 0.0f);
    EXPECT_LT(std::fabs(reactions[0].y), std::fabs(reactions[(n - 1) * n].y));
}
