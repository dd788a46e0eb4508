// Thinning of imported outlines: decides which points of a run of nearly
// coincident polygon points to drop, with a fixed tolerance of 0.1 mm. The
// outline chaining of the exchange-file import calls it before it makes
// pattern outlines.
#pragma once

#include "Common/Vector.h"

#include <vector>

namespace Tandrel {

// One mark per point, true meaning "drop". The last point is always kept.
void MarkNearDuplicatePoints(const std::vector<vec2>& polygon, std::vector<bool>& marks);
// Appends the kept points to output in order (output is not cleared). The
// polygon must hold at least three points.
void RemoveNearDuplicatePoints(const std::vector<vec2>& polygon, std::vector<vec2>& output);

} // namespace Tandrel
