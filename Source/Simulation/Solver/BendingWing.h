// A bending element over two triangles that share a hinge edge (or whose
// edges are sewn together across a seam). The solver owns the array of
// them; every reference is an index into the solver's arrays.
#pragma once

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class BendingWing {
public:
    static constexpr int CoefficientCount = 13;
    static constexpr int EdgeSpringCount = 5;

    BendingWing() = default;
    BendingWing(const BendingWing&) = default;
    BendingWing& operator=(const BendingWing&) = default;
    virtual ~BendingWing() = default;

    // The garment-file record: 113 bytes from version 50 (109 in version
    // 67), text before; the active flag is not stored. Read returns false
    // for a short record.
    void Write(FILE* file) const;
    bool Read(FILE* file, int version);
    static int64_t BinarySize(int version) { return version == 67 ? 109 : 113; }

    // True while at least one of its triangles is active.
    bool m_Active = true;
    // Signed sqrt((1 - N1·N2) / 2) at rest; 0 is flat.
    float m_RestBend = 0.0f;
    float m_StiffnessScale = 1.0f;
    // Share of the weft bending stiffness; the warp share is 1 minus it.
    float m_WeftWeight = 1.0f;
    // In triangle 1 the cyclic vertex order is tip 1, hinge 2, hinge 1.
    uint32_t m_Tip1 = 0;
    uint32_t m_Tip2 = 0;
    uint32_t m_Hinge1 = 0;
    uint32_t m_Hinge2 = 0;
    uint32_t m_Triangle1 = 0;
    uint32_t m_Triangle2 = 0;
    // (tip 1, hinge 1), (tip 1, hinge 2), (hinge 2, hinge 1) of triangle 1,
    // then (tip 2, hinge 1), (tip 2, hinge 2) of triangle 2.
    uint32_t m_EdgeSprings[EdgeSpringCount] = {0, 0, 0, 0, 0};
    // The type-2 spring between the tips.
    uint32_t m_CrossSpring = 0;
    // Six force weights, six spring block coefficients and one stored value.
    float m_Coefficients[CoefficientCount] = {};
    // Triangle 2 is wound against triangle 1: its normal is negated when
    // bends are measured.
    bool m_Flipped = false;
};

} // namespace Tandrel
