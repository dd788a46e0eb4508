#include "Ingredient/Content/Source.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Tandrel;

TEST(Source, EmptySourceIsFatal)
{
    EXPECT_FATAL_CHECK(Source(3, 0, nullptr));
}

TEST(Source, ConvertToTexCoordsKeepsTheFirstTwoValues)
{
    struct Case {
        int components;
        std::vector<float> values;
        std::vector<float> pairs;
    };
    const Case cases[] = {
        {3, {1, 2, 3, 4, 5, 6}, {1, 2, 4, 5}},
        {4, {1, 2, 3, 4}, {1, 2}},
        {2, {7, 8}, {7, 8}},
        {1, {7, 8}, {7, 0, 8, 0}},
    };
    for (const Case& c : cases) {
        float* data = new float[c.values.size()];
        std::copy(c.values.begin(), c.values.end(), data);
        Source source(c.components, static_cast<uint32_t>(c.values.size()) / c.components, data);
        source.ConvertToTexCoords();
        EXPECT_EQ(source.GetComponents(), 2);
        EXPECT_EQ(std::vector<float>(source.GetData(), source.GetData() + c.pairs.size()), c.pairs)
            << c.components << " components";
    }
}

TEST(Source, ConvertWithoutDataChangesNothing)
{
    Source source(3, 2, nullptr);
    source.ConvertToTexCoords();
    EXPECT_EQ(source.GetComponents(), 3);
    EXPECT_EQ(source.GetData(), nullptr);
}
