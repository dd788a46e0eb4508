// Geometry helpers of the pattern imports (DXF-AAMA and partner XML): the
// circle polygon that stands for a drill hole, button or DXF circle, and the
// placement frame of a partner piece.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

struct AmxPlacement;

// Appends the points of a circle around the centre, starting at 90 degrees
// and going counter-clockwise: 9 points for a radius below 5, 12 below 10,
// else 15, each with curve kind 2 (a point on a cubic curve).
void MakeImportCirclePolygon(const vec2& centre, float radius, std::vector<vec2>& points, std::vector<std::int32_t>& kinds);

// Moves each point from the piece's coordinates into the garment: the
// piece's point (partX, partY) lands on (x0, y0) and its x axis turns to
// point from (x0, y0) towards (x1, y1).
void TransformPointsToFrame(std::vector<vec2>& points, const AmxPlacement& placement);
vec2 TransformPointToFrame(const vec2& point, const AmxPlacement& placement);

} // namespace Tandrel
