// The chain of lines the trace tool found: its points and one record per
// chained line in chain order, world coordinates, and whether it closes on
// its first point. An open chain ends with a record of kind 0 and no
// control points, so that its last point has a record too.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

struct TraceLineRecord {
    // The line's curve kind (Line::STRAIGHT ...).
    std::int32_t m_Kind = 0;
    // In the direction the chain runs along the line.
    std::vector<vec2> m_ControlPoints;
};

struct TraceLoopResult {
    bool m_Closed = false;
    std::vector<vec2> m_Points;
    std::vector<TraceLineRecord> m_Lines;
};

} // namespace Tandrel
