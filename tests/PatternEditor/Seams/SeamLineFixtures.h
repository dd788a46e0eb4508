// Seam lines for the seam tests, set up between two outline positions.
#pragma once

#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Shapes/Shape2D.h"

namespace TandrelTest {

// A seam line on the shape from outline position a to b.
inline Tandrel::SeamLine SeamRun(
    Tandrel::Shape2D& shape, float a, float b, bool forward, const vec3& colour = Tandrel::SeamLine::DefaultColour())
{
    float ta = 0.0f;
    float tb = 0.0f;
    Tandrel::Line* la = shape.GetLineList().LineAtOutlineParameter(a, ta);
    Tandrel::Line* lb = shape.GetLineList().LineAtOutlineParameter(b, tb);
    Tandrel::SeamLine seam;
    seam.Setup(&shape, colour, la, lb, ta, tb, forward);
    return seam;
}

} // namespace TandrelTest
