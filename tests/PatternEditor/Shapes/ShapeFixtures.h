// Small outlines for the shape tests, built point by point so that the
// tests do not depend on the shape constructors of the pattern code.
#pragma once

#include "PatternEditor/Shapes/Shape2D.h"

#include <vector>

namespace TandrelTest {

// One unselected point per position and a straight line between
// consecutive points (and back to the first when closed).
inline void BuildOutline(Tandrel::Shape2D& shape, const std::vector<vec2>& positions, bool closed)
{
    using Tandrel::Line;
    using Tandrel::Point;
    Tandrel::PointList& points = shape.GetPointList();
    for (const vec2& p : positions)
        points.PushBack(new Point(p, false, 0));
    const std::size_t n = points.Size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        shape.GetLineList().PushBack(new Line(points[i], points[i + 1], false, 0));
    if (closed && n > 1)
        shape.GetLineList().PushBack(new Line(points[n - 1], points[0], false, 0));
    shape.AdoptOutlineLists();
    shape.UpdateGeometry();
}

inline const std::vector<vec2> UNIT_TRIANGLE = {{0, 0}, {10, 0}, {0, 10}};
inline const std::vector<vec2> SQUARE = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Selection state of the outline as one string: 's' selected, '.' not,
// points first, then '|' and the lines.
inline std::string SelectionString(const Tandrel::Shape2D& shape)
{
    std::string s;
    for (const Tandrel::Point* p : shape.GetPointList())
        s += p->IsSelected() ? 's' : '.';
    s += '|';
    for (const Tandrel::Line* l : shape.GetLineList())
        s += l->IsSelected() || l->IsPicked() ? 's' : '.';
    return s;
}

} // namespace TandrelTest
