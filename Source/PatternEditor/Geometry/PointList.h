// An ordered list of pattern points with the owning flag of SuperVector: a
// shape's outline points (owning) or a selection gathered from its lines
// (non-owning). Also the point-list record of garment files.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/Point.h"

#include <cstdio>
#include <list>
#include <vector>

namespace Tandrel {

class LineList;

class PointList : public SelectionVector<Point*> {
public:
    explicit PointList(bool owns = false)
        : SelectionVector<Point*>(owns)
    {
    }

    // Point lists are copied by CopyFrom (new points); the base copy would
    // share them.
    PointList(const PointList&) = delete;
    PointList& operator=(const PointList&) = delete;

    void Renumber();
    // Position of the pointer (identity), -1 for null or absent.
    int IndexOf(Point* const& point) const;
    // Nearest point to the position, the earliest on ties; null when empty.
    Point* Nearest(const vec2& position) const;
    bool AllSelected() const;

    void AddPoint(const vec2& position);
    void AddPoints(std::vector<vec2> positions);
    // Replaces the content by copies of the other list's points.
    void CopyFrom(const PointList& other);

    // The distinct end points a selection of lines moves; non-owning.
    void CollectLineEndPoints(const LineList& lines);
    // Curve control points by mode: 0 those moved with a selection, 1 those
    // of selected lines, 2 the first selected one; non-owning.
    void CollectPointsOfKind(const LineList& lines, int mode);

    void WriteBinary(FILE* file) const;
    // Deletes every point (owning or not), then reads the record of the
    // garment-file version. A truncated or inconsistent record leaves the
    // list empty and returns false.
    bool Read(FILE* file, unsigned version);
};

// True when a position of the list lies strictly closer than the radius.
bool IsNearAnyPoint(const std::list<vec2>& positions, const vec2& position, float radius);

} // namespace Tandrel
