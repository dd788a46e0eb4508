// Per-edge data of the cloth solver, in the edge order of the
// collision-aware mesh.
#pragma once

#include <cstdint>

namespace Tandrel {

class DeforZelmEdge {
public:
    DeforZelmEdge() = default;
    DeforZelmEdge(const DeforZelmEdge&) = default;
    DeforZelmEdge& operator=(const DeforZelmEdge&) = default;
    virtual ~DeforZelmEdge() = default;

    // Layer of the edge's pattern.
    int32_t m_Layer = 0;
};

} // namespace Tandrel
