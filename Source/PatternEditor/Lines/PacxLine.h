// One "Line" element of the XML garment document as the reader hands it on:
// the line's file id, its curve kind and its points from the start point
// through the control points to the end point (the reader may have dropped
// an end point that repeats the next line's start). Millimetres in the frame
// of the shape that holds the line. Read by LineList::BuildFromRecords and
// Shape2D::ApplyPacXRecords.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

struct PacxLine {
    std::uint32_t gid = 0;
    // Curve kind of the line.
    std::int32_t type = 0;
    std::vector<vec2> points;
};

} // namespace Tandrel
