#include "Simulation/Solver/SystemLayout.h"

#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Solver/SheetFixture.h"
#include "Simulation/Solver/ThreadScopes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

using Tandrel::DeforZelm;
using Tandrel::Spring;
using Tandrel::SystemLayout;

namespace {

// An n x n sheet hanging in the xy plane whose vertices are numbered in the
// order `numbering` gives (vertex k of the grid becomes numbering[k]), as
// a triangulator may number them.
void BuildNumberedSheet(DeforZelm& solver, uint32_t n, const std::vector<uint32_t>& numbering)
{
    const uint32_t count = n * n;
    std::vector<vec3> positions(count);
    std::vector<vec2> points(count);
    const float spacing = 500.0f / static_cast<float>(n - 1);
    for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i) {
            const vec2 p(spacing * static_cast<float>(i), spacing * static_cast<float>(j));
            points[numbering[j * n + i]] = p;
            positions[numbering[j * n + i]] = vec3(p.x, p.y, 0.0f);
        }
    std::vector<uint32_t> triangles;
    for (uint32_t j = 0; j + 1 < n; ++j)
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint32_t v = j * n + i;
            for (uint32_t k : {v, v + 1, v + n + 1, v, v + n + 1, v + n})
                triangles.push_back(numbering[k]);
        }
    Tandrel::DeforZelmProperties settings;
    settings.m_Wind.m_Active = true;
    settings.m_Wind.m_CurrentDirection = vec3(0.0f, 0.0f, 1.0f);
    solver.Build(count, positions.data(), count, points.data(), static_cast<uint32_t>(triangles.size() / 3),
        triangles.data(), triangles.data(), 0, nullptr, nullptr, 0, nullptr, nullptr, {}, settings);
    solver.PrepareCollision(true);
    solver.PinVertex(numbering[(n - 1) * n]);
    solver.PinVertex(numbering[n * n - 1]);
}

std::vector<uint32_t> Shuffled(uint32_t count)
{
    std::vector<uint32_t> numbering(count);
    std::iota(numbering.begin(), numbering.end(), 0u);
    uint32_t seed = 2024;
    for (uint32_t k = count - 1; k > 0; --k) {
        seed = seed * 1103515245u + 12345u;
        std::swap(numbering[k], numbering[(seed >> 8) % (k + 1)]);
    }
    return numbering;
}

} // namespace

// Rows list every spring at both ends, the slots and the internal order
// are bijections, cross springs stay out of the rows, and every spring of
// a partition reaches at most the next one unless it is marked far.
TEST(SystemLayout, RowsSlotsAndPartitionsDescribeEverySpringOnce)
{
    DeforZelm solver;
    BuildNumberedSheet(solver, 24, Shuffled(24 * 24));
    solver.AddExternalForces(true);
    solver.AddInternalForces(false, true);
    const SystemLayout& layout = solver.GetSystemLayout();
    const uint32_t n = solver.GetVertexCount();
    ASSERT_EQ(layout.VertexCount(), n);
    for (uint32_t k = 0; k < n; ++k)
        EXPECT_EQ(layout.Rank()[layout.Order()[k]], k);
    ASSERT_EQ(layout.SlotCount(), solver.GetSpringCount());
    std::map<uint32_t, int> ends;
    for (uint32_t v = 0; v < n; ++v) {
        for (uint32_t k = layout.RowStart()[v]; k < layout.RowStart()[v + 1]; ++k) {
            const SystemLayout::Entry& entry = layout.Rows()[k];
            const uint32_t slot = entry.slot & SystemLayout::SlotMask;
            ASSERT_LT(slot, layout.RowSlotCount());
            const Spring& spring = solver.m_Springs[layout.SlotSpring()[slot]];
            const bool second = (entry.slot & SystemLayout::FlagOtherEnd) != 0;
            EXPECT_EQ(layout.Order()[v], second ? spring.m_VertexB : spring.m_VertexA);
            EXPECT_EQ(layout.Order()[entry.neighbour], second ? spring.m_VertexA : spring.m_VertexB);
            ++ends[slot];
        }
    }
    for (uint32_t slot = 0; slot < layout.SlotCount(); ++slot) {
        const Spring& spring = solver.m_Springs[layout.SlotSpring()[slot]];
        EXPECT_EQ(layout.SpringSlot()[layout.SlotSpring()[slot]], slot);
        EXPECT_EQ(spring.m_Type == Spring::BendingCross, slot >= layout.RowSlotCount()) << slot;
        if (slot < layout.RowSlotCount()) {
            EXPECT_EQ(ends[slot], 2) << slot;
        }
    }
    const uint32_t size = layout.PartitionSize();
    EXPECT_EQ(size % Tandrel::ReductionBlockSize, 0u);
    EXPECT_EQ(layout.PartitionCount(), (n + size - 1) / size);
    for (uint32_t q = 0; q < layout.PartitionCount(); ++q) {
        for (uint32_t s = layout.PartitionSlotStart()[q]; s < layout.PartitionSlotStart()[q + 1]; ++s) {
            const SystemLayout::Ends& e = layout.SlotEnds()[s];
            const uint32_t upper = e.upper & ~SystemLayout::FlagFar;
            EXPECT_EQ(e.lower / size, q);
            EXPECT_LT(e.lower, upper);
            EXPECT_EQ((e.upper & SystemLayout::FlagFar) != 0, upper / size > q + 1) << s;
        }
    }
}

// The locality order is the solver's own: two solvers of one shuffled sheet,
// one sweeping in a locality order and one in the callers' order, agree on
// every vertex's position as the callers number them; a sheet already in
// grid order keeps it.
TEST(SystemLayout, ReorderingIsInvisibleToTheCallers)
{
    const uint32_t n = 24;
    const std::vector<uint32_t> numbering = Shuffled(n * n);
    std::vector<vec3> positions[2];
    for (int reorder = 0; reorder < 2; ++reorder) {
        DeforZelm solver;
        solver.SetVertexReordering(reorder == 1);
        BuildNumberedSheet(solver, n, numbering);
        for (int step = 0; step < 20; ++step)
            solver.Step(2);
        const std::vector<uint32_t>& order = solver.GetSystemLayout().Order();
        bool identity = true;
        for (uint32_t k = 0; k < order.size(); ++k)
            identity = identity && order[k] == k;
        EXPECT_EQ(identity, reorder == 0);
        positions[reorder] = solver.m_Positions;
    }
    ASSERT_EQ(positions[0].size(), positions[1].size());
    float largest = 0.0f;
    for (size_t i = 0; i < positions[0].size(); ++i)
        largest = std::max(largest, (positions[0][i] - positions[1][i]).Length());
    // Only the order of the solve's sums differs.
    EXPECT_LT(largest, 1e-2f);
    // The pinned corners stay where the callers pinned them.
    EXPECT_EQ(positions[1][numbering[(n - 1) * n]], vec3(0.0f, 500.0f, 0.0f));

    DeforZelm grid;
    TandrelTest::BuildSheet(grid, n, 500.0f, TandrelTest::SheetPlane::Vertical);
    grid.Step(2);
    const std::vector<uint32_t>& order = grid.GetSystemLayout().Order();
    for (uint32_t k = 0; k < order.size(); ++k)
        ASSERT_EQ(order[k], k);
}

// The product's partitions wait only for their neighbours: at any number
// of threads (shares that start or end on an odd partition, or hold one)
// a solve and the reactions come out the same to the last bit, on a sheet
// in grid order (no far springs) and on a shuffled one kept in the callers'
// order, where most springs are far and their rows read everywhere.
TEST(SystemLayout, SolveAgreesExactlyAtAnyThreadCount)
{
    const uint32_t n = 48;
    std::vector<uint32_t> grid(n * n);
    std::iota(grid.begin(), grid.end(), 0u);
    const struct {
        const char* name;
        std::vector<uint32_t> numbering;
        bool far;
    } cases[] = {{"grid", grid, false}, {"shuffled", Shuffled(n * n), true}};
    for (const auto& c : cases) {
        std::vector<vec3> first[2];
        for (int threads : {1, 2, 3, 5, 8, 16}) {
            const TandrelTest::FixedThreadScope scope(threads);
            DeforZelm solver;
            solver.SetVertexReordering(false);
            BuildNumberedSheet(solver, n, c.numbering);
            solver.PredictDisplacement();
            solver.AddExternalForces(true);
            solver.AddInternalForces(false, true);
            const SystemLayout& layout = solver.GetSystemLayout();
            ASSERT_GE(layout.PartitionCount(), 8u) << c.name;
            EXPECT_EQ(!layout.FarRows().empty(), c.far) << c.name;
            EXPECT_EQ(solver.SolveDisplacement(30, 0.0f, false), 30) << c.name;
            solver.ComputeReactions();
            const std::vector<vec3> results[2] = {solver.m_Displacement, solver.Reactions()};
            for (int k = 0; k < 2; ++k) {
                if (threads == 1)
                    first[k] = results[k];
                else
                    EXPECT_EQ(results[k], first[k]) << c.name << ", " << threads << " threads, " << k;
            }
        }
    }
}
