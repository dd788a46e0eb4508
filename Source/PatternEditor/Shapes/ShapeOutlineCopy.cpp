#include "PatternEditor/Shapes/ShapeOutlineCopy.h"

#include "PatternEditor/Shapes/Shape2D.h"

namespace Tandrel {

ShapeOutlineCopy::ShapeOutlineCopy(Shape2D* shape)
    : m_Shape(shape)
{
    if (shape)
        CopyLists(shape->GetPointList(), shape->GetLineList());
}

ShapeOutlineCopy::ShapeOutlineCopy(const ShapeOutlineCopy& other)
    : m_Shape(other.m_Shape)
    , m_Extra(other.m_Extra)
{
    CopyLists(other.m_Points, other.m_Lines);
}

ShapeOutlineCopy::~ShapeOutlineCopy()
{
    m_Lines.Clear();
    m_Points.Clear();
}

void ShapeOutlineCopy::CopyLists(const PointList& points, const LineList& lines)
{
    m_Points.Items() = points.Items();
    m_Points.SetOwns(points.Owns());
    m_Lines.AssignView(lines);
}

} // namespace Tandrel
