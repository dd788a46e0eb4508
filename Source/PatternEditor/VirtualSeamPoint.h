// A point on a line where it crosses a line of another shape; the cloth
// build merges the mesh vertices found at the two points of a pair. Held by
// value in a VirtualSeamPointPair.
#pragma once

namespace Tandrel {

class Line;
class Shape2D;

class VirtualSeamPoint {
public:
    VirtualSeamPoint() = default;
    VirtualSeamPoint(Shape2D* shape, Line* line, float parameter)
        : m_shape(shape)
        , m_parameter(parameter)
        , m_line(line)
    {
    }

    Shape2D* GetShape() const { return m_shape; }
    // Line-local parameter of the point.
    float GetParameter() const { return m_parameter; }
    Line* GetLine() const { return m_line; }

private:
    Shape2D* m_shape = nullptr;
    float m_parameter = 0.0f;
    Line* m_line = nullptr;
};

} // namespace Tandrel
