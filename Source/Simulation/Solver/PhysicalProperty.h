// The fabric values of one pattern or one solver triangle. Patterns, fabric
// presets and the solver's triangles each hold their own copy; nothing is
// shared by reference. Units: density g/mm², stiffness g/s², pressure kPa.
#pragma once

#include <cstdint>

namespace Tandrel {

class PhysicalProperty {
public:
    PhysicalProperty() = default;
    PhysicalProperty(const PhysicalProperty&) = default;
    PhysicalProperty& operator=(const PhysicalProperty&) = default;
    virtual ~PhysicalProperty() = default;

    // Index of the fabric preset the values came from.
    int32_t m_PresetIndex = 0;
    float m_Density = 0.0003f;
    // Along the weft (pattern u) and the warp (pattern v) direction.
    float m_StretchWeft = 100000.0f;
    float m_StretchWarp = 100000.0f;
    float m_Shear = 10000.0f;
    float m_BendingWeft = 2000.0f;
    float m_BendingWarp = 2000.0f;
    // Compression ratio below which the fabric buckles; kept below 1.
    float m_BucklingRatio = 0.8f;
    // Damping of the stretch and shear forces.
    float m_InternalDamping = 0.0001f;
    float m_Friction = 0.03f;
    // Along the triangle normal, kPa.
    float m_Pressure = 0.0f;
    // Stiffness factor in the buckled regime, [0, 1].
    float m_BucklingStiffness = 0.8f;
};

} // namespace Tandrel
