// The display choices of a cloth (display mode and show switches) that
// travel from one cloth controller to the next when the cloth is rebuilt.
// The third base of the cloth controller; callers also keep free-standing
// copies while they rebuild.
#pragma once

namespace Tandrel {

class ClothControllerDisplayState {
public:
    ClothControllerDisplayState() = default;
    ClothControllerDisplayState(const ClothControllerDisplayState&) = default;
    ClothControllerDisplayState& operator=(const ClothControllerDisplayState&) = default;
    virtual ~ClothControllerDisplayState() = default;

    // Copies the seven show switches and the display mode.
    void Assign(const ClothControllerDisplayState& other)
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

    bool m_ShowFixedPoints = true;
    bool m_ShowContactPoints = false;
    bool m_ShowSeamLines = true;
    bool m_ShowSeamLineSprings = true;
    bool m_ShowLineLength = false;
    bool m_ShowMemo = false;
    bool m_ShowPatternName = false;
    // 0 thick, 1 textured, 2 filled, 3 wireframe, 5 pressure map, 6 strain map.
    int m_DisplayMode = 1;
};

} // namespace Tandrel
