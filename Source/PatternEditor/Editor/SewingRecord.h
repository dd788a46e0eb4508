// One sewing of an imported garment document: the two sides of a seam,
// each named by file ids (pattern, optional inner shape, start and end
// line) with the parameters on those lines and a reverse flag.
#pragma once

#include <array>
#include <cstdint>

namespace Tandrel {

struct SewingSide {
    std::int32_t m_PatternId = 0;
    bool m_OnInnerShape = false;
    std::int32_t m_InnerShapeId = 0;
    std::int32_t m_StartLineId = 0;
    std::int32_t m_EndLineId = 0;
    float m_StartParameter = 0.0f;
    float m_EndParameter = 0.0f;
    bool m_Reverse = false;
};

struct SewingRecord {
    std::array<SewingSide, 2> m_Sides;
};

} // namespace Tandrel
