#include "Common/TDGL.h"

#include "PatternEditor/Geometry/Point.h"

#include "Support/GLTestFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using Tandrel::Point;

namespace {

class PointDrawing : public TandrelTest::GLTestFixture { };

} // namespace

TEST_F(PointDrawing, SelectionAndMarkColoursOverrideTheGivenColour)
{
    struct Case {
        const char* name;
        bool selected;
        bool marked;
        bool small;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {"plain", false, false, false, {0, 0, 255, 255}},
        {"selected", true, true, false, {255, 255, 0, 255}},
        {"marked", false, true, false, {46, 170, 241, 255}},
        {"small ignores selection", true, false, true, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        BeginFrame();
        Point point(vec2(20.5f, 20.5f), c.selected);
        point.SetMarked(c.marked);
        point.Draw(vec3(0, 0, 1), c.small);
        EXPECT_EQ(ReadPixel(20, 20), c.expected) << c.name;
        GLfloat size = 0.0f;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, 1.0f) << "point state restored";
    }
}

TEST(PointPainter, UnselectedPointsGetAWhiteCentre)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Point(vec2(4, 4), false).DrawWithPainter(painter, vec3(1, 0, 0));
        Point(vec2(12, 12), true).DrawWithPainter(painter, vec3(1, 0, 0));
    }
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(255, 0, 0));
}
