#include "PatternEditor/Shapes/ShapePointLine.h"

#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>

namespace Tandrel {

ShapePointLine::ShapePointLine(Shape2D* source)
    : m_Source(source)
{
    if (!source)
        return;
    source->GetPointList().Renumber();
    m_PointList.CopyFrom(source->GetPointList());
    m_LineList.CopyWithPoints(source->GetLineList(), &m_PointList);
    AdoptOutlineLists();
}

ShapePointLine::ShapePointLine(Shape2D* source, const PointList* endPoints, const PointList* controlPoints,
    const LineList* lines, const std::vector<vec2>& offsets)
    : m_Source(source)
    , m_Offsets(offsets)
{
    if (endPoints) {
        m_EndPoints.Items() = endPoints->Items();
        m_EndPoints.SetOwns(endPoints->Owns());
    }
    if (controlPoints) {
        m_ControlPoints.Items() = controlPoints->Items();
        m_ControlPoints.SetOwns(controlPoints->Owns());
    }
    if (lines) {
        m_Lines.Items() = lines->Items();
        m_Lines.SetOwns(lines->Owns());
        m_Lines.SetPointList(lines->GetPointList());
        m_Lines.SetMeshOutlineLength(lines->GetMeshOutlineLength());
    }
}

// The line list goes first: its lines may end at points the point lists own.
ShapePointLine::~ShapePointLine() = default;

void ShapePointLine::Transform(int kind, const float* amounts, int option, const vec2& pivot)
{
    if (m_Source)
        m_Source->Transform(kind, amounts, option, pivot);
}

void ExpandBoundsByShapePoints(const ShapePointLine& snapshot, vec2& min, vec2& max)
{
    const Shape2D* source = snapshot.GetSource();
    if (!source)
        return;
    const mat3 world = source->GetWorldMatrix();
    for (const Point* point : snapshot.GetPointList()) {
        const vec2 p = LineGeometry::Transform(world, point->GetPosition());
        min = vec2(std::min(min.x, p.x), std::min(min.y, p.y));
        max = vec2(std::max(max.x, p.x), std::max(max.y, p.y));
    }
}

} // namespace Tandrel
