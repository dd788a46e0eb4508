#include "Simulation/Solver/ChunkClaims.h"

#include <gtest/gtest.h>

#include <atomic>
#include <omp.h>
#include <vector>

using Tandrel::ChunkClaims;

// Passes of several sizes, one after another with no barrier between them,
// each claimed by a team of threads: every chunk of every pass goes to
// exactly one thread.
TEST(ChunkClaims, EveryChunkOfEveryPassIsClaimedOnce)
{
    const std::vector<uint32_t> sizes = {1, 0, 7, 64, 3, 0, 0, 200, 1, 5};
    constexpr int Rounds = 200;
    for (int threads : {1, 2, 8}) {
        ChunkClaims claims;
        std::vector<std::vector<std::atomic<int>>> taken(Rounds * sizes.size());
        for (size_t p = 0; p < taken.size(); ++p)
            taken[p] = std::vector<std::atomic<int>>(sizes[p % sizes.size()]);
#pragma omp parallel num_threads(threads)
        {
            uint64_t pass = 0;
            for (size_t p = 0; p < taken.size(); ++p) {
                ++pass;
                uint32_t chunk = 0;
                const uint32_t count = sizes[p % sizes.size()];
                while (claims.Claim(pass, count, chunk)) {
                    if (chunk < count)
                        taken[p][chunk].fetch_add(1);
                }
            }
        }
        for (size_t p = 0; p < taken.size(); ++p) {
            for (size_t c = 0; c < taken[p].size(); ++c)
                ASSERT_EQ(taken[p][c].load(), 1) << threads << " threads, pass " << p + 1 << ", chunk " << c;
        }
    }
}

// A thread that comes late to a pass gets nothing once it is claimed, even
// after a later pass has begun; a copy, and an assigned-to claims object,
// start unclaimed.
TEST(ChunkClaims, ALateComerGetsNothingAndCopiesStartAfresh)
{
    ChunkClaims claims;
    uint32_t chunk = 99;
    ASSERT_TRUE(claims.Claim(5, 2, chunk));
    EXPECT_EQ(chunk, 0u);
    ASSERT_TRUE(claims.Claim(5, 2, chunk));
    EXPECT_EQ(chunk, 1u);
    EXPECT_FALSE(claims.Claim(5, 2, chunk));
    ASSERT_TRUE(claims.Claim(6, 3, chunk));
    EXPECT_EQ(chunk, 0u);
    EXPECT_FALSE(claims.Claim(5, 2, chunk));

    ChunkClaims copy(claims);
    ASSERT_TRUE(copy.Claim(5, 2, chunk));
    EXPECT_EQ(chunk, 0u);
    ChunkClaims assigned;
    assigned.Claim(9, 1, chunk);
    assigned = claims;
    ASSERT_TRUE(assigned.Claim(2, 1, chunk));
    EXPECT_EQ(chunk, 0u);

    // Pass numbers past the state's field wrap, and still tell the later
    // pass from the earlier one.
    ChunkClaims wrapping;
    const uint64_t field = uint64_t {1} << 40;
    ASSERT_TRUE(wrapping.Claim(field - 1, 1, chunk));
    ASSERT_TRUE(wrapping.Claim(field, 1, chunk));
    EXPECT_FALSE(wrapping.Claim(field - 1, 1, chunk));
}
