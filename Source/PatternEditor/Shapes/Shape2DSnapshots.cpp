// The shape-side pieces of undo records: outline copies for deletes and the
// rubber-band flags of the lines.
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Shapes/ShapeOutlineCopy.h"

namespace Tandrel {

void Shape2D::AppendOutlineCopy(Shape2D* shape, std::vector<ShapeOutlineCopy>& copies)
{
    if (!shape)
        return;
    const bool goesWhole = shape->m_PointList.AllSelected() && shape->m_LineList.AllSelected();
    if (goesWhole)
        return;
    if (shape->HasSelection()) {
        const bool tooFew = shape->DeleteLeavesTooFewPoints();
        // The check numbers the points it would delete; a snapshot keeps
        // the numbering.
        shape->m_PointList.Renumber();
        if (tooFew)
            return;
    }
    bool touched = false;
    for (const Point* point : shape->m_PointList)
        touched = touched || point->IsSelected();
    for (const Line* line : shape->m_LineList)
        touched = touched || line->IsSelected() || line->IsPicked();
    if (!touched)
        return;
    ShapeOutlineCopy copy(shape);
    if (copy.GetPoints().Size() != 0 || copy.GetLines().Size() != 0)
        copies.push_back(copy);
}

std::vector<bool> Shape2D::GetRubberBandFlags() const
{
    std::vector<bool> flags;
    for (const Line* line : m_LineList)
        flags.push_back(line->IsRubberBand());
    return flags;
}

void Shape2D::SetSelectedRubberBandFlag(bool value)
{
    std::vector<bool> flags;
    for (const Line* line : m_LineList)
        flags.push_back(line->IsSelected() ? value : line->IsRubberBand());
    SetRubberBandFlags(flags);
}

void Shape2D::SetRubberBandFlags(const std::vector<bool>& flags)
{
    TD_CHECK(flags.size() == m_LineList.Size());
    for (std::size_t i = 0; i < flags.size(); ++i)
        m_LineList[i]->SetRubberBand(flags[i]);
}

} // namespace Tandrel
