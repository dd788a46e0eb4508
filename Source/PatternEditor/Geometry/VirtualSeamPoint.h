// A point on a line where it crosses a line of another shape; the cloth
// build merges the mesh vertices found at the two points of a pair. Held by
// value in a VirtualSeamPointPair.
#pragma once

namespace Tandrel {

class Line;
class Shape2D;
class UBP;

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
    // The vertex of the segment of the line that starts or ends at the
    // point; the segments of a built outline always end at its crossings.
    UBP* FindUBP() const;

private:
    Shape2D* m_shape = nullptr;
    float m_parameter = 0.0f;
    Line* m_line = nullptr;
};

inline Shape2D* GetLeadingPointer(const VirtualSeamPoint& point)
{
    return point.GetShape();
}

} // namespace Tandrel
