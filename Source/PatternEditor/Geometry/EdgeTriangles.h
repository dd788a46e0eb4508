// The triangles on one edge of a pattern mesh, by the edge's number in the
// pattern's edge hash. Kept by value in the pattern's edge triangle list.
#pragma once

#include <cstdint>

namespace Tandrel {

struct EdgeTriangles {
    // 1 on the outline or a hole's boundary, 2 inside (inner lines too).
    std::int32_t m_Count = 0;
    // In increasing order; -1 where there is none.
    std::int32_t m_Triangles[2] = {-1, -1};
};

} // namespace Tandrel
