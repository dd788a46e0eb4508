// Text labels of the pattern and cloth views (line lengths, memos). The text
// renderer and its bitmap fonts belong to the views and are created by the
// scene root at start-up; it hands the drawing function in here. Until then
// labels are laid out but not drawn.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <functional>

namespace Tandrel {

// Draws the text at a world position with the bitmap font of the size.
using LabelRenderer = std::function<void(const vec3& position, const QString& text, int pointSize)>;

inline constexpr int LENGTH_LABEL_POINT_SIZE = 10;
inline constexpr int CLOTH_LABEL_POINT_SIZE = 12;
inline constexpr int MEMO_POINT_SIZE = 15;

void SetLabelRenderer(LabelRenderer renderer);
bool HasLabelRenderer();
void RenderLabel(const vec3& position, const QString& text, int pointSize);

// A length as shown on every label: one digit after the point, no unit,
// the point whatever the locale.
QString FormatLengthLabel(float length);

} // namespace Tandrel
