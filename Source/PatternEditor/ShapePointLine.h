// An undo snapshot of a shape's geometry: a shape holding copies of another
// shape's outline points and lines, and a pointer to that shape (not owned).
// Transforms of the snapshot go to the shape it copies. Owned by the undo
// record that made it.
#pragma once

#include "PatternEditor/Shape2D.h"

namespace Tandrel {

class ShapePointLine : public Shape2D {
public:
    explicit ShapePointLine(Shape2D* source);

    void Transform(int kind, const float* amounts, int option, const vec2& pivot) override;

    Shape2D* GetSource() const { return m_Source; }

private:
    Shape2D* m_Source;
};

// Grows the box by the world positions (under the copied shape's world
// matrix) of the snapshot's outline points.
void ExpandBoundsByShapePoints(const ShapePointLine& snapshot, vec2& min, vec2& max);

} // namespace Tandrel
