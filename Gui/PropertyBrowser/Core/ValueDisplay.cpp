#include "PropertyBrowser/Core/ValueDisplay.h"

#include <QImage>
#include <QPainter>

namespace {
const int kSwatchSize = 16;
const int kOpaqueAlpha = 255;
} // namespace

QPixmap colorSwatchPixmap(const QBrush& brush)
{
    QImage image(kSwatchSize, kSwatchSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, image.width(), image.height(), brush);
    QColor colour = brush.color();
    if (colour.alpha() != kOpaqueAlpha) {
        QBrush opaque = brush;
        colour.setAlpha(kOpaqueAlpha);
        opaque.setColor(colour);
        painter.fillRect(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2, opaque);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

QIcon colorSwatchIcon(const QBrush& brush)
{
    return QIcon(colorSwatchPixmap(brush));
}

QString colorText(const QColor& colour)
{
    return QStringLiteral("[%1, %2, %3] (%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}
