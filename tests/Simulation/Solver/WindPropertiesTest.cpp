#include "Simulation/Solver/WindProperties.h"

#include <gtest/gtest.h>

TEST(WindProperties, DefaultDirectionIsNormalisedAndCurrent)
{
    const Tandrel::WindProperties wind;
    EXPECT_NEAR(wind.m_Direction.x, 0.7071068f, 1e-6f);
    EXPECT_EQ(wind.m_Direction.y, 0.0f);
    EXPECT_NEAR(wind.m_Direction.z, -0.7071068f, 1e-6f);
    EXPECT_EQ(wind.m_CurrentDirection, wind.m_Direction);
    EXPECT_EQ(wind.m_Type, Tandrel::WindProperties::Planar);
}
