#include "Common/TDGL.h"

#include "PatternEditor/Patterns/Pattern.h"

#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

using Tandrel::Pattern;
using TandrelTest::BuildOutline;

namespace {

class PatternDrawingTest : public TandrelTest::GLTestFixture { };

struct Label {
    vec3 position;
    QString text;
    int pointSize;
    vec3 colour;
};

} // namespace

TEST_F(PatternDrawingTest, NameIsCentredOnTheOutlineBoxInTheWindowAndAtTheCentroidOnTheCloth)
{
    std::vector<Label> labels;
    Tandrel::SetLabelRenderer([&](const vec3& p, const QString& text, int size) {
        float colour[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        labels.push_back({p, text, size, vec3(colour[0], colour[1], colour[2])});
    });
    Pattern pattern;
    BuildOutline(pattern, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
    pattern.SetName(QStringLiteral("Front"));
    glColor3f(1, 1, 1);
    pattern.DrawNameGL();
    pattern.DrawName3D();
    Tandrel::SetLabelRenderer({});

    ASSERT_EQ(labels.size(), 2u);
    // Five characters of 15 units, the first starting half of them left of
    // the centre (50, 30).
    EXPECT_FLOAT_EQ(labels[0].position.x, 50.0f - 37.5f);
    EXPECT_FLOAT_EQ(labels[0].position.y, 30.0f);
    EXPECT_EQ(labels[0].text, QStringLiteral("Front"));
    EXPECT_EQ(labels[0].pointSize, 15);
    EXPECT_EQ(labels[0].colour.x, 0.0f);
    // Not simulated: the particles' centroid is the origin.
    EXPECT_EQ(labels[1].position.x, 0.0f);
    EXPECT_EQ(labels[1].text, QStringLiteral("Front"));
    EXPECT_NEAR(labels[1].colour.x, 0.9529412f, 1e-6f);
    EXPECT_NEAR(labels[1].colour.z, 0.25490198f, 1e-6f);
}

TEST_F(PatternDrawingTest, NotchesAreRedLinesBetweenPointPairsWhileDummyShapesShow)
{
    Pattern pattern;
    BuildOutline(pattern, {{40.5f, 40.5f}, {60.5f, 40.5f}, {60.5f, 60.5f}, {40.5f, 60.5f}}, true);
    // Two notches and an odd last point, which draws nothing.
    pattern.GetNotchPoints() = {{4.5f, 10.5f}, {30.5f, 10.5f}, {4.5f, 20.5f}, {30.5f, 20.5f}, {4.5f, 30.5f}};
    Tandrel::PatternList list;
    list.PushBack(&pattern);
    for (const bool show : {true, false}) {
        SCOPED_TRACE(testing::Message() << "dummy shapes shown: " << show);
        pattern.SetShowDummyShapes(show);
        BeginFrame();
        list.Draw2D(0, 0, 0);
        for (const int y : {10, 20}) {
            const std::array<int, 4> pixel = ReadPixel(15, y);
            EXPECT_EQ(pixel[0], show ? 255 : 0) << "y " << y;
            EXPECT_EQ(pixel[1], 0) << "y " << y;
        }
        EXPECT_EQ(ReadPixel(5, 30)[0], 0);
        EXPECT_EQ(ReadPixel(15, 15)[0], 0);
    }
    // Nothing at all while the pattern is not shown.
    pattern.SetShowDummyShapes(true);
    pattern.SetShown(false);
    BeginFrame();
    list.Draw2D(0, 0, 0);
    EXPECT_EQ(ReadPixel(15, 10)[0], 0);
}
