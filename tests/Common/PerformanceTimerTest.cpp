/*
 * Checks frame counting and the interval clock of PerformanceTimer against real sleeps. The time
 * bounds are one-sided, because a sleep may last longer than asked.
 */
#include "Common/PerformanceTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Tandrel;

TEST(PerformanceTimer, UpdatedOnEverySecondFrameOnly)
{
    PerformanceTimer timer(2);
    EXPECT_FALSE(timer.IsUpdated());
    for (int frame = 1; frame <= 6; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        timer.CountFrame();
        EXPECT_EQ(timer.IsUpdated(), frame % 2 == 0) << frame;
    }
    // Two frames of at least 1 ms each: at most 1000 frames per second.
    EXPECT_GT(timer.GetFrameRate(), 0.0f);
    EXPECT_LE(timer.GetFrameRate(), 1000.0f);
}

TEST(PerformanceTimer, ElapsedSecondsRestartTheInterval)
{
    PerformanceTimer timer(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double first = timer.GetElapsedSeconds();
    // This call follows at once. Had the first call not restarted the interval, second would
    // include the 20 ms too and could not be below first.
    const double second = timer.GetElapsedSeconds();
    EXPECT_GE(first, 0.02);
    EXPECT_LT(second, first);
}
