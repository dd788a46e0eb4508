// Values between the panels' rows and the scene: colours of float
// components, and percentages of values kept as n/100.
#pragma once

#include "Common/Vector.h"

#include <QColor>

#include <vector>

namespace Tandrel {

class Line;

// (trunc(255 r), trunc(255 g), trunc(255 b), 255) of float components.
QColor ColourOfRgb(const vec3& rgb);
QColor ColourOfRgb(const vec4& rgba);
// (red / 255, green / 255, blue / 255); the RGBA form has alpha 1.
vec3 RgbOfColour(const QColor& colour);
vec4 RgbaOfColour(const QColor& colour);

// The nearest whole percent of a value kept as n/100 ("Opacity",
// "Elasticity Ratio"): a truncation shows one less for several n (15 * 0.01f
// is 0.1499999f).
int PercentOf(float value);

// True when any line is picked or selected; false for none.
bool AnyItemFlagged(const std::vector<Line*>& lines);

} // namespace Tandrel
