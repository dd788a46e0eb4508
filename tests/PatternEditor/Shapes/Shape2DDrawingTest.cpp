#include "Common/TDGL.h"

#include "PatternEditor/Shapes/Shape2D.h"

#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/GLTestFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Tandrel::Shape2D;
using TandrelTest::BuildOutline;

constexpr int IMAGE_SIZE = 40;

QImage PaintShape(Shape2D& shape, int mode)
{
    QImage image(IMAGE_SIZE, IMAGE_SIZE, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setBrush(Qt::NoBrush);
    shape.DrawPainter(&painter, mode);
    painter.end();
    return image;
}

TEST(Shape2DDrawing, PainterSetsThePixelsAlongTheOutline)
{
    Shape2D shape;
    BuildOutline(shape, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true);
    shape.SetColor(vec3(1, 0, 0));
    const QImage image = PaintShape(shape, 0);
    for (const QPoint p : {QPoint(20, 10), QPoint(30, 20), QPoint(20, 30), QPoint(10, 20)})
        EXPECT_EQ(image.pixelColor(p), QColor(255, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));

    shape.SetShown(false);
    EXPECT_EQ(PaintShape(shape, 0).pixelColor(20, 10), QColor(Qt::white));
}

TEST(Shape2DDrawing, PainterDrawsAnOpenOutlineAsAPolyline)
{
    Shape2D shape;
    BuildOutline(shape, {{10, 10}, {30, 10}, {30, 30}}, false);
    shape.SetColor(vec3(0, 0, 1));
    const QImage image = PaintShape(shape, 0);
    EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 0, 255));
    // No closing edge back to the start.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
}

TEST(Shape2DDrawing, LengthLabelsUseOneDecimalWhateverTheLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Tandrel::FormatLengthLabel(7.06f), "7.1");
    EXPECT_EQ(Tandrel::FormatLengthLabel(3.0f), "3.0");
    EXPECT_EQ(Tandrel::FormatLengthLabel(9.96f), "10.0");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Shape2DDrawing, SplitPreviewLabelsBothParts)
{
    std::vector<QString> labels;
    Tandrel::SetLabelRenderer([&](const vec3&, const QString& text, int) { labels.push_back(text); });
    Shape2D shape;
    BuildOutline(shape, {{0, 0}, {40, 0}}, false);
    shape.SetPickedLine(shape.GetLineList()[0]);
    shape.SetPickedParameter(0.25f);
    shape.DrawLineLengthsGL();
    shape.DrawSplitPreviewGL(vec3(1, 1, 1));
    Tandrel::SetLabelRenderer({});
    EXPECT_EQ(labels, (std::vector<QString> {"40.0", "10.0", "30.0"}));
}

class Shape2DGLDrawingTest : public TandrelTest::GLTestFixture { };

TEST_F(Shape2DGLDrawingTest, ModesChooseTheOutlineColour)
{
    Shape2D shape;
    BuildOutline(shape, {{10.5f, 10.5f}, {50.5f, 10.5f}, {50.5f, 50.5f}, {10.5f, 50.5f}}, true);
    struct Case {
        int mode;
        bool marked;
        std::array<int, 3> rgb;
    } cases[] = {
        {0, false, {51, 51, 51}},
        {0, true, {46, 170, 241}},
        {1, false, {127, 127, 127}},
        {3, false, {51, 51, 127}},
    };
    shape.SetColor(vec3(0.2f, 0.2f, 0.2f));
    for (const Case& c : cases) {
        BeginFrame();
        shape.SetMarked(c.marked);
        shape.DrawGL(c.mode, 0);
        const std::array<int, 4> pixel = ReadPixel(30, 10);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pixel[static_cast<std::size_t>(k)], c.rgb[static_cast<std::size_t>(k)], 2) << "mode " << c.mode;
        EXPECT_EQ(ReadPixel(30, 30)[0], 0);
    }
}

} // namespace
