/*
 * Checks the default tables of lengths and girths, whose order matches the body's index order and
 * whose limits are in millimetres, and the scaling of a value within its limits.
 */
#include "Avatar/Measurement.h"

#include <gtest/gtest.h>

using namespace Tandrel;

TEST(Measurement, DefaultsNameAndBoundEveryLengthAndGirth)
{
    const std::vector<LengthMeasurement> lengths = DefaultLengthMeasurements();
    const std::vector<GirthMeasurement> girths = DefaultGirthMeasurements();
    ASSERT_EQ(lengths.size(), 11u);
    ASSERT_EQ(girths.size(), 17u);
    EXPECT_EQ(lengths[2].m_Name, "To Neck");
    EXPECT_EQ(lengths[2].m_Min, 1100.0f);
    EXPECT_EQ(lengths[2].m_Max, 1800.0f);
    EXPECT_EQ(lengths[6].m_Name, "Shoulder Width");
    EXPECT_EQ(lengths[10].m_Name, "Right Upper Arm Length");
    EXPECT_TRUE(lengths[0].m_JointIndices.empty());
    EXPECT_FALSE(lengths[0].m_FixFirstJoint);
    EXPECT_EQ(girths[5].m_Name, "Waist");
    EXPECT_EQ(girths[5].m_Min, 550.0f);
    EXPECT_EQ(girths[5].m_Max, 1300.0f);
    EXPECT_EQ(girths[16].m_Name, "Foot");
}

TEST(Measurement, NormalizeMapsTheRangeOntoZeroToOneUnclamped)
{
    const LengthMeasurement length = DefaultLengthMeasurements()[0];
    EXPECT_EQ(length.Normalize(600.0f), 0.0f);
    EXPECT_EQ(length.Normalize(1100.0f), 1.0f);
    // The range is 600 to 1100, so 1350 gives 750 / 500 = 1.5. Values outside the range are not
    // cut off.
    EXPECT_EQ(length.Normalize(1350.0f), 1.5f);
    EXPECT_EQ(length.Normalize(350.0f), -0.5f);
    // Equal limits leave no range to divide by, so the result is zero for any value.
    const GirthMeasurement empty {QStringLiteral("Flat"), 5.0f, 5.0f};
    EXPECT_EQ(empty.Normalize(7.0f), 0.0f);
}
