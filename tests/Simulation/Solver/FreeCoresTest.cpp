#include "Simulation/Solver/FreeCores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Tandrel::FreeCores;

// The free cores are the idle ones and the ones the process held; a change
// needs two samples that move the count the same way, and short of every
// core one is left over.
TEST(FreeCores, EstimateFollowsTwoSamplesThatAgree)
{
    const struct {
        const char* name;
        // Per sample: idle cores and the process's cores over one second.
        std::vector<std::pair<double, double>> samples;
        std::vector<int> counts;
    } cases[] = {
        {"an idle machine keeps every core", {{14.6, 0.3}, {14.9, 0.0}}, {15, 15}},
        {"seven busy programs beside eight threads", {{0.0, 8.0}, {0.0, 8.0}, {0.0, 8.0}}, {15, 7, 7}},
        {"one sample alone changes nothing", {{0.0, 8.0}, {14.0, 1.0}, {0.0, 8.0}}, {15, 15, 15}},
        {"the smaller move of two", {{3.0, 5.0}, {1.0, 10.0}}, {15, 10}},
        {"a busy machine leaves one thread", {{0.0, 0.9}, {0.0, 0.2}, {0.0, 0.0}}, {15, 1, 1}},
        {"freed cores are taken back", {{0.0, 1.0}, {0.0, 1.0}, {14.0, 1.0}, {13.8, 1.0}}, {15, 1, 1, 15}},
        {"cores short of all but one", {{1.0, 13.0}, {1.0, 13.0}}, {15, 13}},
    };
    for (const auto& c : cases) {
        FreeCores::Estimate estimate(15);
        std::vector<int> counts;
        for (const auto& [idle, process] : c.samples)
            counts.push_back(estimate.Add(1.0, idle, process));
        EXPECT_EQ(counts, c.counts) << c.name;
    }
}

// Host steal while every thread ran: the count drops to what the host gave
// and stays there while the cap holds, though the cores then look idle;
// a cap that recurs holds twice as long.
TEST(FreeCores, HostStealCapsTheCountForLongerEachTime)
{
    FreeCores::Estimate estimate(15);
    const auto add = [&estimate](double idle, double process, double stolen) {
        return estimate.Add(0.5, 0.5 * idle, 0.5 * process, 0.5 * stolen);
    };
    // 15 threads of which the host ran 12.8 cores.
    EXPECT_EQ(add(0.0, 12.8, 2.2), 15);
    EXPECT_EQ(add(0.0, 12.8, 2.2), 12);
    // At 12 threads the host keeps up: three cores look idle. The first
    // cap holds 2 s after the latest steal; then two free samples raise
    // the count. The second cap holds 4 s.
    for (const int hold : {2, 4}) {
        for (int k = 0; k < 2 * hold - 1; ++k)
            ASSERT_EQ(add(3.0, 12.0, 0.0), 12) << hold << " s cap, sample " << k;
        EXPECT_EQ(add(3.0, 12.0, 0.0), 12);
        EXPECT_EQ(add(3.0, 12.0, 0.0), 15) << hold << " s cap";
        EXPECT_EQ(add(0.0, 12.8, 2.2), 15);
        EXPECT_EQ(add(0.0, 12.8, 2.2), 12);
    }

    // Steal below half a core changes nothing.
    FreeCores::Estimate light(15);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(light.Add(1.0, 0.0, 14.7, 0.3), 15);
    EXPECT_EQ(light.Add(1.0, 0.0, 14.0, -1.0), 15) << "a negative steal is not a sample";
}

TEST(FreeCores, EstimateIgnoresSamplesItCannotUse)
{
    FreeCores::Estimate estimate(8);
    for (const auto& [wall, idle, process] : std::vector<std::tuple<double, double, double>> {
             {0.0, 0.0, 1.0}, {-1.0, 0.0, 1.0}, {1.0, -1.0, 1.0}, {1.0, 0.0, -1.0}, {1.0, 0.0, 1e300}, {1.0, 1e300, 1.0}})
        estimate.Add(wall, idle, process);
    EXPECT_EQ(estimate.Count(), 8);
    EXPECT_EQ(FreeCores::Estimate(0).Count(), 1);
}

// The per-processor lines of the system's table: idle and waiting columns
// of the processors the process may use, in ticks.
TEST(FreeCores, IdleSecondsReadsTheListedProcessorsLines)
{
    const char table[] = "cpu  900 0 90 9000 90 0 0 0 0 0\n"
                         "cpu0 100 0 10 1000 10 0 0 0 0 0\n"
                         "cpu1 200 0 20 2000 20 0 0 0 0 0\n"
                         "cpu2 300 0 30 3000 30 0 0 0 0 0\n"
                         "intr 12345 0 0 0\n"
                         "cpu3 1 1 1 1 1\n";
    const size_t length = std::strlen(table);
    EXPECT_DOUBLE_EQ(FreeCores::IdleSeconds(table, length, {}, 100.0), (1010.0 + 2020.0 + 3030.0 + 2.0) / 100.0);
    EXPECT_DOUBLE_EQ(FreeCores::IdleSeconds(table, length, {0, 2}, 100.0), (1010.0 + 3030.0) / 100.0);
    EXPECT_LT(FreeCores::IdleSeconds(table, length, {7}, 100.0), 0.0);
    // The eighth column is the host's steal; a line without it adds none.
    const char stolenTable[] = "cpu0 100 0 10 1000 10 0 0 25 0 0\n"
                               "cpu1 200 0 20 2000 20 0 0 75 0 0\n"
                               "cpu2 1 1 1 1 1\n";
    double stolen = -1.0;
    EXPECT_DOUBLE_EQ(FreeCores::IdleSeconds(stolenTable, std::strlen(stolenTable), {}, 100.0, &stolen), 30.32);
    EXPECT_DOUBLE_EQ(stolen, 1.0);

    const struct {
        const char* name;
        const char* text;
    } damaged[] = {
        {"empty", ""},
        {"only the line of all", "cpu  1 2 3 4 5\n"},
        {"too few columns", "cpu0 1 2 3 4\n"},
        {"not numbers", "cpu0 a b c d e\n"},
        {"cut short", "cpu0 1 2"},
        {"cut inside the last column", "cpu0 1 2 3 4 5"},
    };
    for (const auto& d : damaged)
        EXPECT_LT(FreeCores::IdleSeconds(d.text, std::strlen(d.text), {}, 100.0), 0.0) << d.name;
}
