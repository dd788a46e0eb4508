// One "Line" element as the XML garment reader parses it: the line's start
// point and control points, plus its end point in the last record of an open
// outline. Handed to LineList::BuildFromRecords.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

struct ParsedLineRecord {
    std::int32_t gid = 0;
    // Curve kind of the line.
    std::int32_t type = 0;
    std::vector<vec2> positions;
};

} // namespace Tandrel
