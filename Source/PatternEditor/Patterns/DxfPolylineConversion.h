// The outline form of an imported DXF polyline: near-duplicate vertices
// thinned, and runs of short, gently turning segments recognised as curves,
// so that every output point is a corner (kind 0) or a point on a cubic
// curve (kind 2) for the outline builders.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

// points and pointKinds (0 plain, 2 on a curve point) are working copies:
// the near-duplicates leave them in place. The outputs are filled only on
// success; false for fewer than 2 points (3 with asOutline) or no kind-0
// point once thinned.
bool ConvertDxfPolyline(std::vector<vec2>& points, std::vector<std::int32_t>& pointKinds,
    std::vector<vec2>& outPoints, std::vector<std::int32_t>& outKinds, bool asOutline);

} // namespace Tandrel
