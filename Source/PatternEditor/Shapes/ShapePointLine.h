// An undo snapshot of a shape's geometry: a shape holding copies of another
// shape's outline points and lines, and a pointer to that shape (not owned).
// Transforms of the snapshot go to the shape it copies. Owned by the undo
// record that made it.
#pragma once

#include "PatternEditor/Shapes/Shape2D.h"

namespace Tandrel {

class ShapePointLine : public Shape2D {
public:
    explicit ShapePointLine(Shape2D* source);
    // The record of a point move: the same point and line objects as the
    // source (each list keeps the owning flag of the list it copies) and
    // one offset per moved point, end points first.
    ShapePointLine(Shape2D* source, const PointList* endPoints, const PointList* controlPoints, const LineList* lines,
        const std::vector<vec2>& offsets);
    ~ShapePointLine() override;

    void Transform(int kind, const float* amounts, int option, const vec2& pivot) override;

    Shape2D* GetSource() const { return m_Source; }
    const PointList& GetMovedEndPoints() const { return m_EndPoints; }
    const PointList& GetMovedControlPoints() const { return m_ControlPoints; }
    const LineList& GetMovedLines() const { return m_Lines; }
    const std::vector<vec2>& GetOffsets() const { return m_Offsets; }

private:
    Shape2D* m_Source;
    PointList m_EndPoints;
    PointList m_ControlPoints;
    LineList m_Lines;
    std::vector<vec2> m_Offsets;
};

// Grows the box by the world positions (under the copied shape's world
// matrix) of the snapshot's outline points.
void ExpandBoundsByShapePoints(const ShapePointLine& snapshot, vec2& min, vec2& max);

} // namespace Tandrel
