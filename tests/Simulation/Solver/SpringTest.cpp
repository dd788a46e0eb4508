#include "Simulation/Solver/Spring.h"

#include <gtest/gtest.h>

TEST(Spring, BlockAddsAlongAndAcrossParts)
{
    mat3 block {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    const vec3 n(0.6f, 0.8f, 0.0f);
    Tandrel::AddSpringBlock(block, n, 5.0f, 2.0f);
    // 1 + 5 n nᵀ + 2 (I - n nᵀ) = I + 2 I + 3 n nᵀ.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_FLOAT_EQ(block(row, col), (row == col ? 3.0f : 0.0f) + 3.0f * n[row] * n[col]);
}

TEST(Spring, DefaultsAreAnActiveStructuralSpring)
{
    const Tandrel::Spring spring;
    EXPECT_TRUE(spring.m_Active);
    EXPECT_EQ(spring.m_Type, Tandrel::Spring::Structural);
    EXPECT_FALSE(spring.m_Elastic);
    EXPECT_FLOAT_EQ(spring.m_ElasticityStrength, 100000.0f);
    EXPECT_FLOAT_EQ(spring.m_ElasticityRatio, 0.8f);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(spring.m_StiffnessBlock[i], 0.0f);
}
