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
