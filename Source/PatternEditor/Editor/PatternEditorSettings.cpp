#include "PatternEditor/Editor/PatternEditor.h"

#include <algorithm>
#include <limits>

namespace Tandrel {

float PatternEditor::SetGridSize(float size)
{
    m_GridSize = std::max(size, MINIMUM_STEP);
    m_MajorGridSize = MAJOR_GRID_FACTOR * m_GridSize;
    BuildGridDisplayList();
    return m_GridSize;
}

float PatternEditor::SetKeyMoveUnitDistance(float step)
{
    m_KeyMoveUnitDistance = std::max(step, MINIMUM_STEP);
    return m_KeyMoveUnitDistance;
}

void PatternEditor::SetBackgroundTextureWidth(std::uint32_t width)
{
    const std::uint32_t newWidth = std::max<std::uint32_t>(width, 1);
    // Width x height of a large image does not fit 32 bits; the quotient
    // is capped where a huge width over a tiny old width would overflow.
    const std::uint64_t height
        = std::uint64_t(newWidth) * std::uint64_t(m_BackgroundTextureHeight) / m_BackgroundTextureWidth;
    m_BackgroundTextureHeight
        = static_cast<std::uint32_t>(std::min<std::uint64_t>(height, std::numeric_limits<std::uint32_t>::max()));
    m_BackgroundTextureWidth = newWidth;
}

void PatternEditor::SetGridActive(bool active)
{
    m_GridActive = active;
    BuildGridDisplayList();
}

void PatternEditor::SetViewDummyShape(bool view)
{
    m_ViewDummyShape = view;
    for (Pattern* pattern : m_PatternList)
        pattern->SetShowDummyShapes(view);
}

void PatternEditor::SetSnapping(bool snapping)
{
    m_Snapping = snapping;
    if (snapping && m_PickedShape != nullptr && m_LineEdges.empty())
        CollectSnapEdges(FindParentPattern(m_PickedShape), false);
}

} // namespace Tandrel
