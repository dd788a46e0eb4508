#include "Common/TDGL.h"

#include "PatternEditor/Seams/SeamLine.h"

#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::SeamLine;

namespace {

class SeamLineDrawing : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        TandrelTest::BuildOutline(m_Square, {{8.5f, 8.5f}, {55.5f, 8.5f}, {55.5f, 55.5f}, {8.5f, 55.5f}}, true);
    }

    bool IsSeamColour(int x, int y) const
    {
        const auto p = ReadPixel(x, y);
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }

    Tandrel::Line* LineAt(std::size_t i) { return m_Square.GetLineList()[i]; }

    Pattern m_Square;
};

} // namespace

TEST_F(SeamLineDrawing, AWholeLoopDrawsTheCompleteOutlineAndARunOnlyItsLines)
{
    struct Case {
        float endParameter;
        bool edges[4];
    };
    // Bottom, right, top, left edge middles.
    const int points[4][2] = {{32, 8}, {55, 32}, {32, 55}, {8, 32}};
    const Case cases[] = {{0.3f, {true, true, true, true}}, {0.9f, {true, false, false, false}}};
    for (const Case& c : cases) {
        SeamLine seam;
        // Start and end at the same point of the bottom edge: the whole
        // loop; else the run along most of the bottom edge.
        seam.Setup(&m_Square, vec3(1.0f, 0.0f, 0.0f), LineAt(0), LineAt(0), 0.3f, c.endParameter, true);
        BeginFrame();
        seam.Draw2D(1, false, true);
        glFinish();
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(IsSeamColour(points[e][0], points[e][1]), c.edges[e]) << "edge " << e;
    }
}

TEST_F(SeamLineDrawing, AnInvalidSeamLineShowsOnlyItsStartPoint)
{
    SeamLine seam;
    seam.Setup(&m_Square, vec3(1.0f, 0.0f, 0.0f), LineAt(0), LineAt(0), 0.5f, 0.5f, true);
    seam.SetWholeLoopFlag(false);
    ASSERT_FALSE(seam.IsValid(false));
    BeginFrame();
    seam.Draw2D(1, false, true);
    glFinish();
    const auto start = ReadPixel(32, 8);
    EXPECT_NEAR(start[0], 26, 1);
    EXPECT_NEAR(start[2], 179, 1);
    EXPECT_FALSE(IsSeamColour(55, 32));
}

TEST_F(SeamLineDrawing, TheLengthLabelHasOneDecimalAtTheMiddleOfTheRun)
{
    Pattern pattern;
    TandrelTest::BuildOutline(pattern, {{0, 0}, {123.456f, 0}, {123.456f, 123.456f}, {0, 123.456f}}, true);
    std::vector<std::pair<vec3, QString>> labels;
    Tandrel::SetLabelRenderer([&](const vec3& p, const QString& text, int) { labels.emplace_back(p, text); });
    SeamLine seam;
    Tandrel::Line* line = pattern.GetLineList()[0];
    seam.Setup(&pattern, SeamLine::DefaultColour(), line, line, 0.0f, 1.0f, true);
    BeginFrame();
    seam.Draw2D(0, true, true);
    seam.Draw2D(0, false, true);
    Tandrel::SetLabelRenderer({});
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].second, QStringLiteral("123.5"));
    EXPECT_NEAR(labels[0].first.x, 123.456f / 2.0f + 1.0f / 50.0f, 1e-3f);
}
