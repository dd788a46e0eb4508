#include "Simulation/Solver/ThreadChoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using Tandrel::ThreadChoice;

namespace {

// Runs the choice `runs` times with the given time per thread count and
// counts how often each count was chosen.
std::map<int, int> Drive(ThreadChoice& choice, int limit, int runs, const std::map<int, double>& seconds)
{
    std::map<int, int> chosen;
    for (int k = 0; k < runs; ++k) {
        const int threads = choice.Choose(limit);
        ++chosen[threads];
        choice.Report(seconds.at(threads));
    }
    return chosen;
}

} // namespace

// Each count from the limit down through the halves is tried, then the
// fastest is kept but for the occasional probe of a neighbour.
TEST(ThreadChoice, SettlesOnTheFastestCount)
{
    const struct {
        const char* name;
        std::map<int, double> seconds;
        int best;
    } cases[] = {
        {"eight threads pay", {{8, 1.0}, {4, 2.0}, {2, 4.0}, {1, 8.0}}, 8},
        {"a small region runs best on one", {{8, 5.0}, {4, 3.0}, {2, 2.0}, {1, 1.0}}, 1},
        {"two is the sweet spot", {{8, 3.0}, {4, 2.0}, {2, 1.0}, {1, 1.5}}, 2},
    };
    for (const auto& c : cases) {
        ThreadChoice choice;
        const std::map<int, int> chosen = Drive(choice, 8, 200, c.seconds);
        EXPECT_GT(chosen.at(c.best), 180) << c.name;
        for (const auto& [threads, count] : chosen)
            EXPECT_LE(threads, 8) << c.name;
        EXPECT_EQ(chosen.count(3), 0u) << c.name;
    }
}

// The limit is the "Number of CPU in Use" setting: a new limit starts the
// choice over, and no count exceeds it.
TEST(ThreadChoice, FollowsTheLimit)
{
    ThreadChoice choice;
    Drive(choice, 8, 50, {{8, 1.0}, {4, 2.0}, {2, 3.0}, {1, 4.0}});
    const std::map<int, int> chosen = Drive(choice, 6, 50, {{6, 1.0}, {4, 2.0}, {2, 3.0}, {1, 4.0}});
    EXPECT_EQ(chosen.count(8), 0u);
    EXPECT_GT(chosen.at(6), 40);
    EXPECT_EQ(Drive(choice, 1, 5, {{1, 1.0}}).at(1), 5);
}

// Times are compared per unit of work, so a run of twice the work taking
// twice as long is no slower.
TEST(ThreadChoice, ComparesTimesPerUnitOfWork)
{
    ThreadChoice choice;
    int twos = 0;
    for (int k = 0; k < 100; ++k) {
        const int threads = choice.Choose(2);
        // Two threads get runs of ten times the work in five times the
        // time: twice as fast per unit.
        if (threads == 2) {
            choice.Report(5.0, 10.0);
            ++twos;
        } else {
            choice.Report(1.0, 1.0);
        }
    }
    EXPECT_GT(twos, 90);
}

TEST(ThreadChoice, FixedCountOverridesTheChoice)
{
    ThreadChoice choice;
    ThreadChoice::FixCount(3);
    EXPECT_EQ(choice.Choose(8), 3);
    EXPECT_EQ(choice.Choose(2), 2);
    ThreadChoice::FixCount(0);
    EXPECT_EQ(ThreadChoice::FixedCount(), 0);
    EXPECT_EQ(choice.Choose(8), 8);
}

namespace {

// The runs (numbered from 1) at which each count was chosen.
std::map<int, std::vector<uint64_t>> ChosenRuns(
    ThreadChoice& choice, int limit, uint64_t firstRun, uint64_t runs, const std::map<int, double>& seconds)
{
    std::map<int, std::vector<uint64_t>> chosen;
    for (uint64_t k = 0; k < runs; ++k) {
        const int threads = choice.Choose(limit);
        chosen[threads].push_back(firstRun + k);
        choice.Report(seconds.at(threads));
    }
    return chosen;
}

} // namespace

// A large region, where each halving is slower: the descent stops at four
// threads, yet two and one are timed too, and every beaten count is timed
// again after waits that double up to the longest.
TEST(ThreadChoice, ProbesTheLoserEverMoreSeldom)
{
    ThreadChoice choice;
    const uint64_t runs = 40000;
    std::map<int, std::vector<uint64_t>> chosen
        = ChosenRuns(choice, 8, 1, runs, {{8, 1.0}, {4, 2.0}, {2, 4.0}, {1, 8.0}});
    EXPECT_EQ(chosen[4].front(), 3u) << "the descent times four threads after eight";
    for (int threads : {2, 1}) {
        ASSERT_FALSE(chosen[threads].empty()) << threads;
        EXPECT_GE(chosen[threads].front(), ThreadChoice::UntriedWait) << threads;
        EXPECT_LT(chosen[threads].front(), ThreadChoice::UntriedWait + 4) << threads;
    }
    for (int threads : {4, 2, 1}) {
        // The probes after the descent, one run each.
        std::vector<uint64_t> probes = chosen[threads];
        if (threads == 4)
            probes.erase(probes.begin(), probes.begin() + 2);
        ASSERT_GE(probes.size(), 4u) << threads;
        uint64_t previous = 0;
        for (size_t k = 1; k < probes.size(); ++k) {
            const uint64_t gap = probes[k] - probes[k - 1];
            // Probes of other counts due at the same run come first.
            EXPECT_LE(gap, ThreadChoice::LongestProbeWait + 3) << threads << " probe " << k;
            if (previous > 0) {
                const uint64_t doubled = std::min(2 * previous, ThreadChoice::LongestProbeWait);
                EXPECT_GE(gap + 3, doubled) << threads << " probe " << k;
            }
            previous = gap;
        }
    }
    // Once the waits are longest, the losers take a few runs in thousands.
    const size_t losers = chosen[4].size() + chosen[2].size() + chosen[1].size();
    EXPECT_LT(losers, 60u);
    EXPECT_EQ(chosen[8].size() + losers, runs);
}

// One thread becomes faster than eight (another program took the cores):
// a later probe of the long-beaten count finds it, and the choice stays
// there.
TEST(ThreadChoice, ALoadChangeReversesTheChoice)
{
    ThreadChoice choice;
    ChosenRuns(choice, 8, 1, 20000, {{8, 1.0}, {4, 2.0}, {2, 4.0}, {1, 8.0}});
    EXPECT_EQ(choice.Choose(8), 8);
    choice.Report(1.0);
    const uint64_t after = ThreadChoice::LongestProbeWait + 8;
    std::map<int, std::vector<uint64_t>> chosen
        = ChosenRuns(choice, 8, 1, after + 1000, {{8, 1.0}, {4, 2.0}, {2, 4.0}, {1, 0.5}});
    ASSERT_FALSE(chosen[1].empty());
    EXPECT_LE(chosen[1].front(), after);
    const auto from = std::lower_bound(chosen[1].begin(), chosen[1].end(), after);
    EXPECT_GT(chosen[1].end() - from, 990);
}

// The best count slowing down past the last time of a beaten count hands
// the runs to that count at once, without waiting for its probe.
TEST(ThreadChoice, ASlowerBestGivesWayAtOnce)
{
    ThreadChoice choice;
    ChosenRuns(choice, 8, 1, 100, {{8, 1.0}, {4, 2.0}, {2, 4.0}, {1, 8.0}});
    std::map<int, std::vector<uint64_t>> chosen
        = ChosenRuns(choice, 8, 1, 10, {{8, 3.0}, {4, 2.0}, {2, 4.0}, {1, 8.0}});
    ASSERT_FALSE(chosen[4].empty());
    EXPECT_LE(chosen[4].front(), 3u);
    EXPECT_GE(chosen[4].size(), 7u);
}
