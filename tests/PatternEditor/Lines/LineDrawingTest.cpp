#include "Common/TDGL.h"

#include "PatternEditor/Lines/Line.h"

#include "PatternEditor/Shapes/LabelText.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tandrel::Line;
using Tandrel::Point;

class LineDrawingTest : public TandrelTest::GLTestFixture {
protected:
    Point m_start {vec2(10, 20.5f), false};
    Point m_end {vec2(50, 20.5f), false};
};

TEST_F(LineDrawingTest, ColourFollowsTheSelectionAndMarkState)
{
    struct Case {
        const char* name;
        bool picked;
        bool marked;
        std::array<int, 3> rgb;
    } cases[] = {
        {"plain", false, false, {0, 255, 0}},
        {"picked", true, false, {255, 255, 0}},
        {"marked", false, true, {46, 170, 241}},
    };
    for (const Case& c : cases) {
        Line line(&m_start, &m_end, false, 0);
        line.SetPicked(c.picked);
        line.SetMarked(c.marked);
        BeginFrame();
        line.Draw(vec3(0, 1, 0), 1.0f, 0, false);
        const std::array<int, 4> pixel = ReadPixel(30, 20);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pixel[static_cast<std::size_t>(k)], c.rgb[static_cast<std::size_t>(k)], 2) << c.name;
    }
}

TEST_F(LineDrawingTest, CubicWithoutSamplesIsDrawnAsItsChord)
{
    Line line(&m_start, &m_end, false, 0);
    line.SetKind(Line::CUBIC_CURVE);
    BeginFrame();
    line.Draw(vec3(1, 1, 1), 1.0f, 8, false);
    EXPECT_EQ(ReadPixel(30, 20)[0], 255);
}

TEST(LineLabels, LengthLabelSitsOnTheMiddleParticle)
{
    Point start(vec2(0, 0), false);
    Point end(vec2(12.5f, 0), false);
    Line line(&start, &end, false, 0);
    const std::vector<vec3> cloth = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    std::vector<std::pair<vec3, QString>> labels;
    Tandrel::SetLabelRenderer([&](const vec3& p, const QString& text, int) { labels.emplace_back(p, text); });
    line.GetParticlePath() = {0, 1, 2};
    line.DrawLengthLabel(cloth, 0, mat3::Identity());
    line.GetParticlePath() = {0, 1, 2, 3};
    line.DrawLengthLabel(cloth, 0, mat3::Identity());
    // Path entries beyond the cloth positions draw nothing.
    line.GetParticlePath() = {0, 9};
    line.DrawLengthLabel(cloth, 0, mat3::Identity());
    Tandrel::SetLabelRenderer({});
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].first.x, 1.0f);
    EXPECT_EQ(labels[0].second, "12.5");
    EXPECT_EQ(labels[1].first.x, 1.5f);
}

} // namespace
