// How colour values are shown: a 16 x 16 swatch and the component text.
#pragma once

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// Filled with the brush; a brush that is not opaque gets an opaque 8 x 8
// centre so that its colour stays readable.
QPixmap colorSwatchPixmap(const QBrush& brush);
QIcon colorSwatchIcon(const QBrush& brush);
// "[red, green, blue] (alpha)", components 0 to 255.
QString colorText(const QColor& colour);
