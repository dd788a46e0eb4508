// The undo record of a selected control point deleted from a multi-point
// curve: the line's control points and curve kind from before the
// deletion. Undo and redo exchange them with the line's. The line is found
// again by its index in the shape's line list, which must keep its order
// while the record can be undone; the points stay in the line's owner list.
#pragma once

#include "PatternEditor/Undo/UnReFunction.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class Line;
class Point;
class PointList;

// A line's control points with the owning flag of their list, and its
// curve kind, as one exchangeable value.
struct StoredCurve {
    std::vector<Point*> points;
    bool owns = false;
    std::int32_t kind = 0;

    StoredCurve() = default;
    StoredCurve(const PointList& controlPoints, std::int32_t curveKind);
    // The line takes these points and this kind; this takes the line's.
    // The line's control points all end unselected.
    void ExchangeWith(Line& line);
};

class UnReDeleteCubicControlPoint : public UnReFunction {
public:
    UnReDeleteCubicControlPoint(
        PatternEditor* editor, Shape2D* shape, const PointList& before, std::uint64_t lineIndex, std::int32_t kind);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override;

    const StoredCurve& GetStoredCurve() const { return m_Stored; }

private:
    void Exchange(PatternEditor* editor);

    Shape2D* m_Shape;
    StoredCurve m_Stored;
    std::uint64_t m_LineIndex;
};

// The line at the index of the shape's line list; null beyond its end.
Line* LineAtIndex(Shape2D& shape, std::uint64_t index);

} // namespace Tandrel
