// One triangle of the cloth solver: its own fabric values and switches, its
// rest shape and the indices of its structural springs. The solver owns the
// array of them, one per mesh triangle.
#pragma once

#include "Simulation/Solver/DynamicsProperties.h"

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class DeforZelmTriangle : public DynamicsProperties {
public:
    DeforZelmTriangle() = default;
    DeforZelmTriangle(const DeforZelmTriangle&) = default;
    DeforZelmTriangle& operator=(const DeforZelmTriangle&) = default;
    ~DeforZelmTriangle() override = default;

    // The garment-file record: binary from version 50 (68 bytes, growing to
    // 80 by version 73), text before. Bending stiffness, thickness, preset index
    // and the switches are not stored. Read returns false for a short
    // record.
    void Write(FILE* file) const;
    bool Read(FILE* file, int version);
    static int64_t BinarySize(int version);

    // Springs of the edges (first, second), (second, third), (third, first).
    uint32_t m_EdgeSprings[3] = {0, 0, 0};
    // Area in the pattern plane, mm²; 0 marks a degenerate triangle that
    // contributes no stretch, shear, pressure or mass.
    float m_RestArea = 0.0f;
    // (du0, du1, dv0, dv1): the weft direction of the deformed triangle is
    // du0 (X1 - X0) + du1 (X2 - X0), the warp direction dv0 (X1 - X0) +
    // dv1 (X2 - X0).
    float m_InverseRest[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // A collider vertex has hit the triangle.
    bool m_Contact = false;
};

} // namespace Tandrel
