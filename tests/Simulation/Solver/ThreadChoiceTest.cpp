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

// The limit and one thread are the only counts; short runs time both at
// once and the faster is kept but for the occasional probe of the other.
TEST(ThreadChoice, SettlesOnTheFasterOfTheLimitAndOneThread)
{
    const struct {
        const char* name;
        std::map<int, double> seconds;
        int best;
    } cases[] = {
        {"eight threads pay", {{8, 1e-5}, {1, 8e-5}}, 8},
        {"a small region runs best on one", {{8, 5e-5}, {1, 1e-5}}, 1},
    };
    for (const auto& c : cases) {
        ThreadChoice choice;
        const std::map<int, int> chosen = Drive(choice, 8, 200, c.seconds);
        EXPECT_GT(chosen.at(c.best), 180) << c.name;
        EXPECT_EQ(chosen.size(), 2u) << c.name << ": both counts are timed";
    }
}

// The limit is the "Number of CPU in Use" setting: a new limit starts the
// choice over, and no count exceeds it.
TEST(ThreadChoice, FollowsTheLimit)
{
    ThreadChoice choice;
    Drive(choice, 8, 50, {{8, 1e-5}, {1, 4e-5}});
    const std::map<int, int> chosen = Drive(choice, 6, 50, {{6, 1e-5}, {1, 4e-5}});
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
    int ones = 0;
    for (int k = 0; k < 100; ++k) {
        const int threads = choice.Choose(2);
        // Two threads get runs of ten times the work in five times the
        // time: twice as fast per unit.
        if (threads == 2) {
            choice.Report(5e-5, 10.0);
            ++twos;
        } else {
            choice.Report(1e-5, 1.0);
            ++ones;
        }
    }
    EXPECT_GT(ones, 0);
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

// A region whose runs are long: one thread is timed once the runs have
// taken UntriedSeconds (at once after the limit's two runs of a second
// here), then again after waits that double up to the longest.
TEST(ThreadChoice, ProbesTheLoserEverMoreSeldom)
{
    ThreadChoice choice;
    const uint64_t runs = 40000;
    std::map<int, std::vector<uint64_t>> chosen = ChosenRuns(choice, 8, 1, runs, {{8, 1.0}, {1, 8.0}});
    ASSERT_EQ(chosen.size(), 2u);
    const std::vector<uint64_t>& probes = chosen[1];
    ASSERT_GE(probes.size(), 4u);
    EXPECT_EQ(probes.front(), 3u);
    uint64_t previous = 0;
    for (size_t k = 1; k < probes.size(); ++k) {
        const uint64_t gap = probes[k] - probes[k - 1];
        EXPECT_LE(gap, ThreadChoice::LongestProbeWait + 1) << "probe " << k;
        if (previous > 0) {
            EXPECT_GE(gap + 1, std::min(2 * previous, ThreadChoice::LongestProbeWait)) << "probe " << k;
        }
        previous = gap;
    }
    // Once the waits are longest, the loser takes a few runs in thousands.
    EXPECT_LT(probes.size(), 20u);
    EXPECT_EQ(chosen[8].size() + probes.size(), runs);
}

// Runs at the limit too long to time one thread at once: it is first timed
// after UntriedSeconds of runs or UntriedWait runs, whichever comes first.
TEST(ThreadChoice, TimesOneThreadAfterAFewRunsOfTime)
{
    const struct {
        double seconds;
        uint64_t firstOneThreadRun;
    } cases[] = {
        // 13 runs of 20 ms pass 0.25 s.
        {0.02, 14},
        // 256 runs of 0.5 ms take 0.128 s.
        {0.0005, ThreadChoice::UntriedWait},
    };
    for (const auto& c : cases) {
        ThreadChoice choice;
        std::map<int, std::vector<uint64_t>> chosen =
            ChosenRuns(choice, 8, 1, 300, {{8, c.seconds}, {1, 8.0 * c.seconds}});
        ASSERT_FALSE(chosen[1].empty()) << c.seconds;
        EXPECT_EQ(chosen[1].front(), c.firstOneThreadRun) << c.seconds;
    }
}

// A run at the limit whose threads together used the processor for about
// as long as the run lasted (they waited for cores other programs held)
// has one thread timed at the next run, without a second run at the limit;
// threads that were busy leave the long runs' first timing where it was.
// The processor time is asked for only until one thread has been timed.
TEST(ThreadChoice, ALimitWhoseThreadsWaitedHasOneThreadTimedAtOnce)
{
    const struct {
        const char* name;
        double processorPerSecond;
        uint64_t firstOneThreadRun;
    } cases[] = {
        {"the threads waited", 0.5, 2},
        {"just at the factor", ThreadChoice::IdleThreadsFactor, 2},
        {"the threads were busy", 7.5, 14},
    };
    for (const auto& c : cases) {
        ThreadChoice choice;
        std::vector<uint64_t> ones;
        for (uint64_t run = 1; run <= 40; ++run) {
            const int threads = choice.Choose(8);
            const bool wanted = choice.WantsProcessorTime();
            EXPECT_EQ(wanted, threads == 8 && ones.empty()) << c.name << ", run " << run;
            const double seconds = threads == 8 ? 0.02 : 0.01;
            choice.Report(seconds, 1.0, wanted ? c.processorPerSecond * seconds : -1.0);
            if (threads == 1)
                ones.push_back(run);
        }
        ASSERT_FALSE(ones.empty()) << c.name;
        EXPECT_EQ(ones.front(), c.firstOneThreadRun) << c.name;
        EXPECT_GE(ones.size() + c.firstOneThreadRun, 39u) << c.name << ": one thread keeps the runs";
    }
}

// Another program takes the cores while the region runs at the limit: the
// run that takes many times its usual time has one thread timed at the
// next run, before its first timing was due, and one thread keeps the
// runs.
TEST(ThreadChoice, ARunThatJumpsHasOneThreadTimedAtOnce)
{
    ThreadChoice choice;
    const std::map<int, std::vector<uint64_t>> idle = ChosenRuns(choice, 8, 1, 50, {{8, 1e-3}, {1, 6e-3}});
    ASSERT_EQ(idle.count(1), 0u) << "one thread was not timed yet";
    std::map<int, std::vector<uint64_t>> loaded = ChosenRuns(choice, 8, 51, 100, {{8, 2e-2}, {1, 7e-3}});
    ASSERT_FALSE(loaded[1].empty());
    EXPECT_EQ(loaded[1].front(), 52u);
    EXPECT_GT(loaded[1].size(), 90u);
}

// One slow run of the kept count, as a step of another kind takes, has the
// beaten count timed once, and the runs stay with the kept count.
TEST(ThreadChoice, OneSlowRunHandsNothingOver)
{
    ThreadChoice choice;
    const std::map<int, double> usual {{8, 1e-3}, {1, 6e-3}};
    ChosenRuns(choice, 8, 1, 50, usual);
    ChosenRuns(choice, 8, 51, 1, {{8, 3e-2}, {1, 6e-3}});
    std::map<int, std::vector<uint64_t>> after = ChosenRuns(choice, 8, 52, 100, usual);
    EXPECT_EQ(after[1], std::vector<uint64_t> {52});
}

// Short runs time one thread at once; a count that lost by four times waits
// four times the first wait before it is timed again.
TEST(ThreadChoice, ALoserWaitsLongerTheMoreItLostBy)
{
    ThreadChoice choice;
    std::map<int, std::vector<uint64_t>> chosen = ChosenRuns(choice, 8, 1, 400, {{8, 1e-5}, {1, 4e-5}});
    const std::vector<uint64_t>& ones = chosen[1];
    ASSERT_GE(ones.size(), 3u);
    EXPECT_EQ(ones[0], 3u);
    EXPECT_EQ(ones[1], 4u);
    // The wait counts from the run after its last time.
    EXPECT_EQ(ones[2] - ones[1], 4 * ThreadChoice::FirstProbeWait + 1);
}

// One thread becomes faster than eight (another program took the cores):
// a later probe of the long-beaten count finds it, and the choice stays
// there.
TEST(ThreadChoice, ALoadChangeReversesTheChoice)
{
    ThreadChoice choice;
    ChosenRuns(choice, 8, 1, 20000, {{8, 1.0}, {1, 8.0}});
    EXPECT_EQ(choice.Choose(8), 8);
    choice.Report(1.0);
    const uint64_t after = ThreadChoice::LongestProbeWait + 8;
    std::map<int, std::vector<uint64_t>> chosen = ChosenRuns(choice, 8, 1, after + 1000, {{8, 1.0}, {1, 0.5}});
    ASSERT_FALSE(chosen[1].empty());
    EXPECT_LE(chosen[1].front(), after);
    const auto from = std::lower_bound(chosen[1].begin(), chosen[1].end(), after);
    EXPECT_GT(chosen[1].end() - from, 990);
}

// The best count slowing down past the last time of the beaten count hands
// the runs to that count at once, without waiting for its probe.
TEST(ThreadChoice, ASlowerBestGivesWayAtOnce)
{
    ThreadChoice choice;
    ChosenRuns(choice, 8, 1, 100, {{8, 1e-5}, {1, 2e-5}});
    std::map<int, std::vector<uint64_t>> chosen = ChosenRuns(choice, 8, 1, 10, {{8, 3e-5}, {1, 2e-5}});
    ASSERT_FALSE(chosen[1].empty());
    EXPECT_LE(chosen[1].front(), 3u);
    EXPECT_GE(chosen[1].size(), 7u);
}
