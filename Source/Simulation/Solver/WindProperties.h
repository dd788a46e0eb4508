// The wind settings: one is embedded in every solver settings record, and
// the scene's wind controller derives from it.
#pragma once

#include "Common/Vector.h"

#include <cstdint>

namespace Tandrel {

class WindProperties {
public:
    static constexpr uint8_t Spherical = 0;
    static constexpr uint8_t Planar = 1;

    WindProperties();
    WindProperties(const WindProperties&) = default;
    WindProperties& operator=(const WindProperties&) = default;
    virtual ~WindProperties() = default;

    bool m_Active = false;
    // Spherical wind blows radially from the position, planar wind along
    // the direction.
    uint8_t m_Type = Planar;
    vec3 m_Position {-700.0f, 1000.0f, 300.0f};
    // Unit vector.
    vec3 m_Direction {1.0f, 0.0f, -1.0f};
    float m_Strength = 1000.0f;
    // Attenuation with the distance (spherical) or the cosine to the
    // direction (planar), [0, 100].
    float m_Decay = 0.0f;
    // Period of the strength oscillation, s; below 0.1 the strength is
    // constant.
    float m_Frequency = 0.0f;
    // Random variation of the strength, [0, 100].
    float m_Turbulence = 30.0f;
    // What blows now; kept by the wind controller.
    vec3 m_CurrentDirection {1.0f, 0.0f, -1.0f};
    float m_CurrentStrength = 1000.0f;
};

} // namespace Tandrel
