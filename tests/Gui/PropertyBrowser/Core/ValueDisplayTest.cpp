#include "PropertyBrowser/Core/ValueDisplay.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ValueDisplay, ColourTextListsTheComponents)
{
    EXPECT_EQ(colorText(QColor(255, 0, 0)), QStringLiteral("[255, 0, 0] (255)"));
    EXPECT_EQ(colorText(QColor(1, 22, 133, 44)), QStringLiteral("[1, 22, 133] (44)"));
}

TEST(ValueDisplay, ATranslucentSwatchHasAnOpaqueCentre)
{
    const QImage swatch = colorSwatchPixmap(QBrush(QColor(0, 128, 255, 128))).toImage();
    ASSERT_EQ(swatch.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool centre = x >= 4 && x <= 11 && y >= 4 && y <= 11;
            const QColor pixel = swatch.pixelColor(x, y);
            EXPECT_EQ(pixel.alpha(), centre ? 255 : 128) << x << "," << y;
            if (centre) {
                EXPECT_EQ(pixel.rgb(), QColor(0, 128, 255).rgb());
            }
        }
    }
    const QImage opaque = colorSwatchPixmap(QBrush(Qt::red)).toImage();
    EXPECT_EQ(opaque.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(opaque.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_FALSE(colorSwatchIcon(QBrush(Qt::red)).isNull());
}

} // namespace
