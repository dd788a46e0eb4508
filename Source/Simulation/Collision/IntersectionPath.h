// A chain of edge-triangle crossings traced through the cloth; the
// collision-aware mesh keeps the paths of the current step.
#pragma once

#include "Simulation/Collision/Intersection.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class IntersectionPath : public std::vector<Intersection> {
public:
    IntersectionPath() = default;
    IntersectionPath(const IntersectionPath&) = default;
    IntersectionPath& operator=(const IntersectionPath&) = default;
    // Moves keep the crossings' storage.
    IntersectionPath(IntersectionPath&&) noexcept = default;
    IntersectionPath& operator=(IntersectionPath&&) noexcept = default;
    virtual ~IntersectionPath() = default;

    // How each end of the path closes.
    int32_t m_EndKinds[2] = {0, 0};
    uint32_t m_SharedVertexCount = 0;
    uint32_t m_SharedVertices[2] = {0, 0};
    // Set by the time step.
    bool m_Ignored = false;
};

} // namespace Tandrel
