#include "Simulation/Solver/DeforZelm.h"

#include "BackgroundLoad.h"
#include "Simulation/Solver/SheetFixture.h"
#include "Simulation/Solver/ThreadScopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <omp.h>

using Tandrel::DeforZelm;
using TandrelTest::BuildSheet;
using TandrelTest::KineticEnergy;
using TandrelTest::PinTopCorners;
using TandrelTest::SheetPlane;
using TandrelTest::FixedThreadScope;
using TandrelTest::ThreadCountScope;

namespace {

constexpr float Dt = 1.0f / 30.0f;
constexpr float G = 9800.0f;

} // namespace

// From rest a free sheet in its rest shape moves (4/9) dt² g and leaves
// with (2/3) dt g; lying flat, the air-damping block slows the fall.
TEST(DeforZelmStep, FirstStepOfAFreeSheetUnderGravity)
{
    const float fall = 4.0f / 9.0f * Dt * Dt * G;
    const struct {
        const char* name;
        SheetPlane plane;
        int mode;
        float displacement;
    } cases[] = {
        {"vertical, mode 2", SheetPlane::Vertical, 2, -fall},
        {"vertical, mode 1", SheetPlane::Vertical, 1, -fall},
        {"horizontal, mode 2", SheetPlane::Horizontal, 2, -fall / (1.0f + 2.0f / 3.0f * Dt * 1.0f)},
        {"vertical, mode 0 ignores gravity", SheetPlane::Vertical, 0, 0.0f},
    };
    for (const auto& c : cases) {
        DeforZelm solver;
        BuildSheet(solver, 6, 100.0f, c.plane);
        const std::vector<vec3> start = solver.m_Positions;
        solver.Step(c.mode);
        for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
            const vec3 moved = solver.m_Positions[i] - start[i];
            EXPECT_NEAR(moved.y, c.displacement, 1e-3f) << c.name << " vertex " << i;
            // Within the tolerance of 50 CG iterations.
            EXPECT_NEAR(moved.x, 0.0f, 2e-3f) << c.name;
            EXPECT_NEAR(moved.z, 0.0f, 2e-3f) << c.name;
            EXPECT_NEAR(solver.m_Velocities[i].y, 1.5f * c.displacement / Dt, 0.05f) << c.name;
        }
        EXPECT_EQ(solver.m_PreviousPositions, solver.m_Positions) << c.name;
    }
    EXPECT_NEAR(fall, 4.8395f, 1e-3f);
    EXPECT_NEAR(1.5f * fall / Dt, 217.78f, 0.01f);
}

TEST(DeforZelmStep, PinnedVertexStaysAndInactiveVertexIsLeftAlone)
{
    DeforZelm solver;
    BuildSheet(solver, 5, 100.0f, SheetPlane::Vertical);
    solver.PinVertex(0);
    // A vertex switched off by hand (no triangle switch) with a velocity.
    solver.m_Vertices[24].m_Active = false;
    solver.m_Velocities[24] = vec3(1.0f, 2.0f, 3.0f);
    const vec3 pinned = solver.m_Positions[0];
    const vec3 inactive = solver.m_Positions[24];
    for (int k = 0; k < 3; ++k)
        solver.Step(2);
    EXPECT_EQ(solver.m_Positions[0], pinned);
    EXPECT_EQ(solver.m_Displacement[0], vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(solver.m_Positions[24], inactive);
    EXPECT_EQ(solver.m_Velocities[24], vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(solver.m_Displacement[24], vec3(0.0f, 0.0f, 0.0f));
    EXPECT_LT(solver.m_Positions[12].y, 50.0f);
}

// With previous displacement v dt and previous velocity v, a force-free
// vertex keeps its velocity.
TEST(DeforZelmStep, FreeVertexWithoutForceKeepsItsVelocity)
{
    DeforZelm solver;
    BuildSheet(solver, 4, 100.0f, SheetPlane::Vertical);
    const vec3 v(30.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        solver.m_Velocities[i] = v;
        solver.m_PreviousVelocities[i] = v;
        solver.m_PreviousDisplacement[i] = v * Dt;
    }
    solver.Step(0);
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        EXPECT_NEAR(solver.m_Displacement[i].x, v.x * Dt, 1e-4f);
        EXPECT_NEAR(solver.m_Velocities[i].x, v.x, 1e-3f);
    }
}

TEST(DeforZelmStep, EveryModeLeavesPreviousPositionsEqualToPositions)
{
    for (int mode = 0; mode <= 5; ++mode) {
        DeforZelm solver;
        BuildSheet(solver, 5, 100.0f, SheetPlane::Vertical);
        PinTopCorners(solver, 5);
        for (double& d : solver.m_PhaseDurations)
            d = -1.0;
        solver.Step(mode);
        solver.Step(mode);
        EXPECT_EQ(solver.m_PreviousPositions, solver.m_Positions) << "mode " << mode;
        EXPECT_TRUE(TandrelTest::AllFinite(solver.m_Positions)) << "mode " << mode;
        if (mode >= 4) {
            for (double d : solver.m_PhaseDurations)
                EXPECT_EQ(d, -1.0) << "mode " << mode;
        }
    }
}

TEST(DeforZelmStep, OtherModeValuesDoNothing)
{
    DeforZelm solver;
    BuildSheet(solver, 3, 100.0f, SheetPlane::Vertical);
    const std::vector<vec3> start = solver.m_Positions;
    solver.Step(6);
    solver.Step(-1);
    EXPECT_EQ(solver.m_Positions, start);
}

TEST(DeforZelmStep, PinnedSheetSettles)
{
    const ThreadCountScope threads(1);
    DeforZelm solver;
    constexpr uint32_t n = 8;
    BuildSheet(solver, n, 1000.0f, SheetPlane::Vertical);
    PinTopCorners(solver, n);
    double peak = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        solver.Step(2);
        peak = std::max(peak, KineticEnergy(solver));
    }
    // Kinetic energy in g mm²/s².
    const double bound = 1e-4 * peak;
    for (int frame = 0; frame < 60; ++frame) {
        solver.Step(2);
        EXPECT_LT(KineticEnergy(solver), bound) << "frame " << frame;
    }
    EXPECT_LT(solver.m_Positions[0].y, 0.0f);
}

TEST(DeforZelmStep, SheetUnderWindMovesDownwind)
{
    const ThreadCountScope threads(1);
    for (int mode : {0, 2}) {
        Tandrel::DeforZelmProperties settings;
        settings.m_Wind.m_Active = true;
        settings.m_Wind.m_Type = Tandrel::WindProperties::Planar;
        settings.m_Wind.m_CurrentDirection = vec3(0.0f, 0.0f, 1.0f);
        settings.m_Wind.m_CurrentStrength = 2000.0f;
        DeforZelm solver;
        constexpr uint32_t n = 6;
        BuildSheet(solver, n, 500.0f, SheetPlane::Vertical, settings);
        PinTopCorners(solver, n);
        for (int frame = 0; frame < 30; ++frame)
            solver.Step(mode);
        float meanZ = 0.0f;
        for (const vec3& p : solver.m_Positions)
            meanZ += p.z / static_cast<float>(n * n);
        EXPECT_GT(meanZ, 10.0f) << "mode " << mode;
    }
}

TEST(DeforZelmStep, EnergyOfAStiffSheetStaysBounded)
{
    const ThreadCountScope threads(1);
    DeforZelm solver;
    constexpr uint32_t n = 5;
    BuildSheet(solver, n, 200.0f, SheetPlane::Vertical);
    PinTopCorners(solver, n);
    std::vector<uint32_t> all(solver.GetTriangleCount());
    for (uint32_t t = 0; t < all.size(); ++t)
        all[t] = t;
    solver.SetStretchWeft(static_cast<uint32_t>(all.size()), all.data(), 1e7f);
    solver.SetStretchWarp(static_cast<uint32_t>(all.size()), all.data(), 1e7f);
    solver.SetShear(static_cast<uint32_t>(all.size()), all.data(), 1e6f);
    double early = 0.0;
    double late = 0.0;
    for (int step = 0; step < 1000; ++step) {
        solver.Step(2);
        (step < 500 ? early : late) = std::max(step < 500 ? early : late, KineticEnergy(solver));
    }
    EXPECT_TRUE(TandrelTest::AllFinite(solver.m_Positions));
    EXPECT_LE(late, early);
}

namespace {

std::vector<vec3> WindySheetAfterSixSteps()
{
    Tandrel::DeforZelmProperties settings;
    settings.m_Wind.m_Active = true;
    settings.m_Wind.m_CurrentDirection = vec3(0.0f, 0.0f, 1.0f);
    DeforZelm solver;
    // Large enough for every thread to get work.
    BuildSheet(solver, 48, 1000.0f, SheetPlane::Vertical, settings);
    PinTopCorners(solver, 48);
    for (int step = 0; step < 6; ++step)
        solver.Step(2);
    return solver.m_Positions;
}

} // namespace

// Each sum of the step runs in one order whatever the number of threads,
// so two runs agree at one thread, at eight, and with each other, and the
// measured choice of the counts changes nothing either; nor do other
// processes that keep every core busy, so that the threads are descheduled
// while they wait for one another and their waits sleep.
TEST(DeforZelmStep, RunsAgreeExactlyAtOneAndEightThreadsWithAndWithoutALoad)
{
    std::vector<vec3> runs[2][2][2];
    const int counts[2] = {1, 8};
    for (int loaded = 0; loaded < 2; ++loaded) {
        const TandrelBench::BackgroundLoad load(loaded ? omp_get_num_procs() : 0);
        for (int c = 0; c < 2; ++c) {
            const FixedThreadScope threads(counts[c]);
            for (std::vector<vec3>& positions : runs[loaded][c])
                positions = WindySheetAfterSixSteps();
            EXPECT_EQ(runs[loaded][c][0], runs[loaded][c][1]) << counts[c] << " threads, load " << loaded;
            EXPECT_EQ(runs[loaded][c][0], runs[0][0][0]) << counts[c] << " threads, load " << loaded;
        }
    }
    const FixedThreadScope chosen(0);
    EXPECT_EQ(WindySheetAfterSixSteps(), runs[0][0][0]);
}

TEST(DeforZelmStep, IsVertexAttached)
{
    DeforZelm solver;
    BuildSheet(solver, 3, 100.0f, SheetPlane::Vertical);
    EXPECT_FALSE(solver.IsVertexAttached(0));
    EXPECT_FALSE(solver.IsVertexAttached(9));
    solver.m_Vertices[1].m_AttachedCollider = &solver;
    EXPECT_TRUE(solver.IsVertexAttached(1));
}

TEST(DeforZelmStep, IntersectLineWithEdge)
{
    DeforZelm solver;
    BuildSheet(solver, 2, 10.0f, SheetPlane::Vertical);
    // Edge 0 runs from vertex 0 (0,0,0) to vertex 1 (10,0,0).
    ASSERT_EQ(solver.m_EdgeRecords[0].m_First, 0u);
    ASSERT_EQ(solver.m_EdgeRecords[0].m_Second, 1u);
    const struct {
        vec3 point;
        vec3 direction;
        bool hit;
        float line;
        float edge;
    } cases[] = {
        {{4, 0, -5}, {0, 0, 1}, true, 5.0f, 4.0f}, {{4, 0, 5}, {0, 0, 1}, false, 0, 0}, // behind the point
        {{10.05f, 0, -5}, {0, 0, 1}, true, 5.0f, 10.05f}, {{10.5f, 0, -5}, {0, 0, 1}, false, 0, 0}, // past the end
        {{4, 1, 0}, {1, 0, 0}, false, 0, 0}, // parallel
    };
    for (const auto& c : cases) {
        float out[2] = {-7.0f, -7.0f};
        EXPECT_EQ(solver.IntersectLineWithEdge(0, c.point, c.direction, out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(out[0], c.line, 1e-4f);
            EXPECT_NEAR(out[1], c.edge, 1e-4f);
        } else {
            EXPECT_EQ(out[0], -7.0f);
        }
    }
}
