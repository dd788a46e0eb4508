#include "Simulation/Solver/VertexOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using Tandrel::CuthillMcKeeOrder;

namespace {

// The largest distance in the order between the ends of an edge.
uint32_t Bandwidth(const std::vector<uint32_t>& order, const std::vector<uint32_t>& ends)
{
    std::vector<uint32_t> rank(order.size());
    for (uint32_t k = 0; k < order.size(); ++k)
        rank[order[k]] = k;
    uint32_t widest = 0;
    for (size_t k = 0; k < ends.size(); k += 2) {
        const uint32_t a = rank[ends[k]], b = rank[ends[k + 1]];
        widest = std::max(widest, a > b ? a - b : b - a);
    }
    return widest;
}

bool IsPermutation(std::vector<uint32_t> order, uint32_t count)
{
    std::sort(order.begin(), order.end());
    std::vector<uint32_t> identity(count);
    std::iota(identity.begin(), identity.end(), 0u);
    return order == identity;
}

} // namespace

// A path numbered at random comes out as a path again.
TEST(VertexOrder, ShuffledPathBecomesAPath)
{
    const std::vector<uint32_t> path = {7, 2, 9, 0, 4, 1, 8, 5, 3, 6};
    std::vector<uint32_t> ends;
    for (size_t k = 0; k + 1 < path.size(); ++k)
        ends.insert(ends.end(), {path[k], path[k + 1]});
    std::vector<uint32_t> order;
    CuthillMcKeeOrder(10, ends.data(), static_cast<uint32_t>(ends.size() / 2), order);
    ASSERT_TRUE(IsPermutation(order, 10));
    EXPECT_EQ(Bandwidth(order, ends), 1u);
}

// A grid of 30 x 30 vertices numbered at random gets a bandwidth near the
// grid's side; every part of the graph and every vertex without an edge is
// placed, and a second run gives the same order.
TEST(VertexOrder, ShuffledGridRegainsItsLocality)
{
    const uint32_t side = 30, count = side * side + 5;
    std::vector<uint32_t> shuffle(side * side);
    std::iota(shuffle.begin(), shuffle.end(), 0u);
    uint32_t seed = 12345;
    for (uint32_t k = static_cast<uint32_t>(shuffle.size()) - 1; k > 0; --k) {
        seed = seed * 1103515245u + 12345u;
        std::swap(shuffle[k], shuffle[(seed >> 8) % (k + 1)]);
    }
    std::vector<uint32_t> ends;
    for (uint32_t j = 0; j < side; ++j)
        for (uint32_t i = 0; i < side; ++i) {
            const uint32_t v = j * side + i;
            if (i + 1 < side)
                ends.insert(ends.end(), {shuffle[v], shuffle[v + 1]});
            if (j + 1 < side)
                ends.insert(ends.end(), {shuffle[v], shuffle[v + side]});
            if (i + 1 < side && j + 1 < side)
                ends.insert(ends.end(), {shuffle[v], shuffle[v + side + 1]});
        }
    // A second part: one edge between two extra vertices, and three alone.
    ends.insert(ends.end(), {side * side + 3, side * side + 1});
    std::vector<uint32_t> order, again;
    CuthillMcKeeOrder(count, ends.data(), static_cast<uint32_t>(ends.size() / 2), order);
    ASSERT_TRUE(IsPermutation(order, count));
    std::vector<uint32_t> identity(count);
    std::iota(identity.begin(), identity.end(), 0u);
    EXPECT_GT(Bandwidth(identity, ends), 10 * side);
    EXPECT_LE(Bandwidth(order, ends), 2 * side);
    CuthillMcKeeOrder(count, ends.data(), static_cast<uint32_t>(ends.size() / 2), again);
    EXPECT_EQ(order, again);
}
