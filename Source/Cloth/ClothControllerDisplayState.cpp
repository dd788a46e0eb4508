#include "Cloth/ClothControllerDisplayState.h"

namespace Tandrel {

ClothControllerDisplayState::~ClothControllerDisplayState() = default;

void ClothControllerDisplayState::Assign(const ClothControllerDisplayState& other)
{
    m_ShowFixedPoints = other.m_ShowFixedPoints;
    m_ShowContactPoints = other.m_ShowContactPoints;
    m_ShowSeamLines = other.m_ShowSeamLines;
    m_ShowSeamLineSprings = other.m_ShowSeamLineSprings;
    m_ShowLineLength = other.m_ShowLineLength;
    m_ShowMemo = other.m_ShowMemo;
    m_ShowPatternName = other.m_ShowPatternName;
    m_DisplayMode = other.m_DisplayMode;
}

} // namespace Tandrel
