// The fabric values plus the per-pattern simulation switches (shrinkage,
// active, frozen, layer, thickness); base of every solver triangle.
#pragma once

#include "Simulation/Solver/PhysicalProperty.h"

#include <cstdint>

namespace Tandrel {

class DynamicsProperties : public PhysicalProperty {
public:
    DynamicsProperties() = default;
    DynamicsProperties(const DynamicsProperties&) = default;
    DynamicsProperties& operator=(const DynamicsProperties&) = default;
    ~DynamicsProperties() override = default;

    float m_ShrinkageWeft = 1.0f;
    float m_ShrinkageWarp = 1.0f;
    bool m_SimulationActive = true;
    bool m_Frozen = false;
    int32_t m_Layer = 0;
    // Simulation thickness, mm.
    float m_Thickness = 3.0f;
};

} // namespace Tandrel
