// The display choices of a cloth (display mode and show switches) that
// travel from one cloth controller to the next when the cloth is rebuilt.
// The third base of the cloth controller; callers also keep free-standing
// copies while they rebuild, filling the hidden-pattern lists so that a new
// render shape keeps those patterns hidden. The lists do not own the
// patterns.
#pragma once

#include <vector>

namespace Tandrel {

class Pattern;

class ClothControllerDisplayState {
public:
    // Display modes; 4 and other values are never chosen.
    static constexpr int DisplayThick = 0;
    static constexpr int DisplayTexture = 1;
    static constexpr int DisplayFill = 2;
    static constexpr int DisplayWireframe = 3;
    static constexpr int DisplayStressMap = 5;
    static constexpr int DisplayStrainMap = 6;

    ClothControllerDisplayState() = default;
    ClothControllerDisplayState(const ClothControllerDisplayState&) = default;
    ClothControllerDisplayState& operator=(const ClothControllerDisplayState&) = default;
    virtual ~ClothControllerDisplayState();

    // Copies the seven show switches and the display mode; the hidden
    // pattern lists stay as they are.
    void Assign(const ClothControllerDisplayState& other);

    bool m_ShowFixedPoints = true;
    bool m_ShowContactPoints = false;
    bool m_ShowSeamLines = true;
    bool m_ShowSeamLineSprings = true;
    bool m_ShowLineLength = false;
    bool m_ShowMemo = false;
    bool m_ShowPatternName = false;
    // Patterns hidden in the 3D view when the caller filled the record, and
    // parallel to it the visibility each one's render mesh gets after a
    // rebuild.
    std::vector<Pattern*> m_HiddenPatterns;
    std::vector<bool> m_HiddenPatternShownFlags;
    // 0 thick, 1 textured, 2 filled, 3 wireframe, 5 stress map, 6 strain map.
    int m_DisplayMode = DisplayTexture;
};

} // namespace Tandrel
