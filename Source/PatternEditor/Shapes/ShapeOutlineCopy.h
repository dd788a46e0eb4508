// A snapshot of one shape's outline taken before an editing step: the same
// point and line objects as the shape held (not copies), in order, with the
// owning flags of the shape's lists. Kept by undo records and editing steps;
// the lists delete their elements only when their owning flag is set.
#pragma once

#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/PointList.h"

namespace Tandrel {

class Shape2D;

class ShapeOutlineCopy {
public:
    explicit ShapeOutlineCopy(Shape2D* shape);
    // The same shape, pointers, flags and extra pointer. The shape's outline
    // lists never own their elements, so two snapshots never both delete.
    ShapeOutlineCopy(const ShapeOutlineCopy& other);
    ShapeOutlineCopy& operator=(const ShapeOutlineCopy&) = delete;
    // The lines go before the points they end at.
    ~ShapeOutlineCopy();

    Shape2D* GetShape() const { return m_Shape; }
    PointList& GetPoints() { return m_Points; }
    const PointList& GetPoints() const { return m_Points; }
    LineList& GetLines() { return m_Lines; }
    const LineList& GetLines() const { return m_Lines; }
    void* GetExtra() const { return m_Extra; }
    void SetExtra(void* extra) { m_Extra = extra; }

private:
    void CopyLists(const PointList& points, const LineList& lines);

    Shape2D* m_Shape;
    PointList m_Points;
    LineList m_Lines;
    void* m_Extra = nullptr;
};

} // namespace Tandrel
