/*
 * Checks length conversion between unit codes, float comparison with a tolerance, and the mapping
 * of axes with its effect on handedness. The functions keep no state between calls here, so each
 * test is a list of inputs and expected results.
 */
#include "Common/Units.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace Tandrel;

TEST(ConvertLength, UnitTable)
{
    // Compared with a few units of rounding allowed, since 25.4 and 304.8 have no exact binary
    // form; the metric cases are expected to be exact.
    EXPECT_FLOAT_EQ(ConvertLength(1, UnitInch, UnitCentimetre), 2.54f);
    EXPECT_EQ(ConvertLength(1000, UnitMillimetre, UnitMetre), 1.0f);
    EXPECT_FLOAT_EQ(ConvertLength(1, UnitFoot, UnitInch), 12.0f);
    EXPECT_EQ(ConvertLength(2, UnitMetre, UnitCentimetre), 200.0f);
    // Unknown codes are millimetres on either side.
    EXPECT_EQ(ConvertLength(5, 7, UnitMillimetre), 5.0f);
    EXPECT_EQ(ConvertLength(1, UnitMetre, -1), 1000.0f);
}

TEST(EpsilonComparisons, ToleranceAndBounds)
{
    // Comparing the bits catches a change of even the last binary digit of the constant.
    EXPECT_EQ(std::bit_cast<uint32_t>(kEpsilon), 0x3727C5ACu);
    EXPECT_TRUE(EqualWithEpsilon(1.0f, 1.00001f));
    // About 0.00001 apart counts as equal, so neither value is less or greater, while the or-equal
    // forms accept the pair either way round. A gap of 0.1 is outside the tolerance.
    EXPECT_FALSE(LessWithEpsilon(1.0f, 1.00001f));
    EXPECT_TRUE(LessWithEpsilon(1.0f, 1.5f));
    EXPECT_TRUE(GreaterWithEpsilon(1.5f, 1.0f));
    EXPECT_FALSE(GreaterWithEpsilon(1.00001f, 1.0f));
    EXPECT_TRUE(GreaterEqualWithEpsilon(0.99999f, 1.0f));
    EXPECT_TRUE(LessEqualWithEpsilon(1.00001f, 1.0f));
    EXPECT_FALSE(LessEqualWithEpsilon(1.1f, 1.0f));
    EXPECT_FALSE(EqualWithEpsilon(1.0f, 1.1f));
}

TEST(EpsilonComparisons, NaNComparesFalse)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is tried on both sides of each function. So the negation of one is not its opposite:
    // both GreaterWithEpsilon and LessEqualWithEpsilon are false for it.
    for (bool (*compare)(float, float) :
        {LessWithEpsilon, GreaterWithEpsilon, EqualWithEpsilon, GreaterEqualWithEpsilon, LessEqualWithEpsilon}) {
        EXPECT_FALSE(compare(nan, 1.0f));
        EXPECT_FALSE(compare(1.0f, nan));
    }
}

TEST(AxisMapping, PickAxisComponent)
{
    const vec3 v(1, -2, 3);
    EXPECT_EQ(PickAxisComponent(0, v, false), 1.0f);
    EXPECT_EQ(PickAxisComponent(1, v, false), -2.0f);
    EXPECT_EQ(PickAxisComponent(2, v, true), -3.0f);
    // Negating -0.0f must give +0.0f. The two compare equal, so the sign bit is tested instead.
    EXPECT_FALSE(std::signbit(PickAxisComponent(0, vec3(-0.0f, 0, 0), true)));
}

TEST(AxisMapping, HandednessFlip)
{
    struct Case {
        int x, y, z;
        bool negX, negY, negZ;
        bool flipped;
    };
    // Swapping two axes flips the handedness and so does each negated axis; two flips cancel. {1,
    // 2, 0} is a cyclic shift, made of two swaps, and does not flip. {0, 2, 1} is one swap and
    // flips, but with z negated as well it is back to unflipped.
    const Case cases[] = {
        {0, 1, 2, false, false, false, false},
        {0, 2, 1, false, false, false, true},
        {1, 2, 0, false, false, false, false},
        {2, 0, 1, false, false, false, false},
        {1, 0, 2, false, false, false, true},
        {2, 1, 0, false, false, false, true},
        {0, 1, 2, false, true, false, true},
        {0, 1, 2, true, true, false, false},
        {0, 2, 1, false, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHandednessFlipped(c.x, c.y, c.z, c.negX, c.negY, c.negZ), c.flipped)
            << c.x << c.y << c.z << c.negX << c.negY << c.negZ;
}
