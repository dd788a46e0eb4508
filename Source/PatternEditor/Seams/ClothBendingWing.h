// One bending wing across a seam: the two solver triangles whose sewn edges
// face each other. The cloth controller creates them for a seam line pair
// whose sides both run on pattern outlines or both on hole outlines; the
// pair holds them by value.
#pragma once

#include <cstdint>
#include <vector>

namespace Tandrel {

class ClothBendingWing {
public:
    ClothBendingWing() = default;
    ClothBendingWing(const ClothBendingWing&) = default;
    ClothBendingWing& operator=(const ClothBendingWing&) = default;
    virtual ~ClothBendingWing() = default;

    // Solver triangles: the pattern triangle plus the pattern's triangle
    // offset in the cloth controller.
    std::int32_t m_FirstTriangle = 0;
    std::int32_t m_SecondTriangle = 0;
    // Corner (0, 1, 2) at which the sewn edge starts; edge k runs from
    // corner k to corner k + 1 modulo 3.
    std::int32_t m_FirstCorner = 0;
    std::int32_t m_SecondCorner = 0;
    // The pair's fold value when the wing was created.
    float m_FoldValue = 0.0f;
    // Kept in the record; 0 when created.
    float m_SecondValue = 0.0f;
};

// Shifts both triangles of every wing, for a garment appended to a solver.
void OffsetBendingWingIndices(std::vector<ClothBendingWing>& wings, std::int32_t offset);

} // namespace Tandrel
