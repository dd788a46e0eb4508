#include "Simulation/Solver/ThreadChoice.h"

#include <gtest/gtest.h>

#include <map>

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
