// The pen tool's record of one drawn outline, handed to the shape builder
// when the pattern editor finishes a drawing. Plain data owned by the tool.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

struct DrawnOutlineRecord {
    struct LineRecord {
        // 0 straight, 1 or more a curve of that kind, negative: no line.
        std::int32_t kind = 0;
        std::vector<vec2> controlPositions;
    };

    bool closed = false;
    std::vector<vec2> points;
    std::vector<LineRecord> lines;
};

} // namespace Tandrel
