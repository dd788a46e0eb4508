#include "PatternEditor/Geometry/NearDuplicatePoints.h"

#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::MarkNearDuplicatePoints;
using Tandrel::RemoveNearDuplicatePoints;

namespace {

std::vector<size_t> KeptIndices(const std::vector<vec2>& polygon)
{
    std::vector<bool> marks;
    MarkNearDuplicatePoints(polygon, marks);
    EXPECT_EQ(marks.size(), polygon.size());
    std::vector<size_t> kept;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i])
            kept.push_back(i);
    }
    return kept;
}

} // namespace

TEST(NearDuplicatePoints, MarksFollowTheExamples)
{
    std::vector<vec2> line;
    for (int i = 0; i < 12; ++i)
        line.push_back(vec2(0.04f * static_cast<float>(i), 0.0f));
    struct Case {
        const char* name;
        std::vector<vec2> polygon;
        std::vector<size_t> kept;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {vec2(1, 1)}, {0}},
        {"twelve points 0.04 apart", line, {0, 3, 7, 11}},
        {"exactly the tolerance apart", {vec2(0, 0), vec2(0.1f, 0)}, {0, 1}},
        {"run at the last corner", {vec2(0, 0), vec2(10, 0), vec2(20, 0), vec2(20, 0.02f), vec2(20, 0.04f)}, {0, 1, 4}},
        {"whole path shorter than the tolerance", {vec2(0, 0), vec2(0.01f, 0), vec2(0.02f, 0)}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeptIndices(c.polygon), c.kept);
    }
}

TEST(NearDuplicatePoints, RemoveAppendsKeptPointsInOrder)
{
    const std::vector<vec2> polygon = {vec2(0, 0), vec2(10, 0), vec2(20, 0), vec2(20, 0.02f), vec2(20, 0.04f)};
    std::vector<vec2> output = {vec2(-1, -1)};
    RemoveNearDuplicatePoints(polygon, output);
    ASSERT_EQ(output.size(), 4u);
    EXPECT_EQ(output[0].x, -1.0f);
    EXPECT_EQ(output[1].x, 0.0f);
    EXPECT_EQ(output[2].x, 10.0f);
    EXPECT_EQ(output[3].y, 0.04f);
}

TEST(NearDuplicatePoints, RemoveNeedsThreePoints)
{
    std::vector<vec2> output;
    EXPECT_FATAL_CHECK(RemoveNearDuplicatePoints({vec2(0, 0), vec2(1, 0)}, output));
}
