/*
 * Checks the clipping of key times to a range: a helper collects the times the walk yields and, on
 * every call, compares their number with the separate count, which must agree.
 */
#include "Ingredient/Animation/AnimationRecords.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tandrel;

namespace {

std::vector<float> Clipped(const std::vector<float>& times, float from, float to)
{
    std::vector<float> out;
    WalkClippedKeys(
        static_cast<uint32_t>(times.size()), [&](uint32_t i) { return times[i]; }, from, to,
        [&](const ClippedEntry& e) { out.push_back(e.time); });
    EXPECT_EQ(CountClippedKeys(
                  static_cast<uint32_t>(times.size()), [&](uint32_t i) { return times[i]; }, from, to),
        out.size());
    return out;
}

} // namespace

TEST(AnimationRecords, ClippingKeepsKeysInRangeAndAddsBoundariesInsideSegments)
{
    const std::vector<float> every03 = {0.0f, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f};
    // 1.0 falls between 0.9 and 1.2, and 2.0 between 1.8 and 2.1, so both become entries around
    // 1.2, 1.5 and 1.8, five in all.
    const std::vector<float> region = Clipped(every03, 1.0f, 2.0f);
    ASSERT_EQ(region.size(), 5u);
    EXPECT_EQ(region[0], 1.0f);
    EXPECT_EQ(region[1], 1.2f);
    EXPECT_EQ(region[4], 2.0f);
    // A key within the tolerance of a boundary stands for it.
    EXPECT_EQ(Clipped(every03, 0.6f + 0.000005f, 0.9f), (std::vector<float> {0.6f, 0.9f}));
    // Both boundaries inside one segment.
    EXPECT_EQ(Clipped({0.0f, 1.0f}, 0.25f, 0.5f), (std::vector<float> {0.25f, 0.5f}));
    EXPECT_TRUE(Clipped({0.0f, 1.0f}, 2.0f, 3.0f).empty());
    EXPECT_TRUE(Clipped({}, 0.0f, 1.0f).empty());
}
