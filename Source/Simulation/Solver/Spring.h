// A spring between two solver vertices: structural, bending cross, seam,
// contact or thickness. The solver owns its spring arrays; triangles and
// bending wings refer to springs by index.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class Spring {
public:
    static constexpr int32_t Structural = 0;
    static constexpr int32_t BendingCross = 2;
    static constexpr int32_t Seam = 3;
    static constexpr int32_t Contact = 4;
    static constexpr int32_t Thickness = 5;

    Spring() = default;
    Spring(const Spring&) = default;
    Spring& operator=(const Spring&) = default;
    virtual ~Spring() = default;

    // The garment-file record: 34 bytes from version 75, 33 from 50 (no
    // active flag), text before. Read returns false for a short record.
    void Write(FILE* file) const;
    bool Read(FILE* file, int version);
    static int64_t BinarySize(int version) { return version >= 75 ? 34 : 33; }

    // Inactive springs exert no force.
    bool m_Active = true;
    int32_t m_Type = Structural;
    uint32_t m_VertexA = 0;
    uint32_t m_VertexB = 0;
    float m_Stiffness = 0.0f;
    float m_Damping = 0.0f;
    // mm.
    float m_RestLength = 0.0f;
    // Force and damping Jacobians, filled by the time step.
    mat3 m_StiffnessBlock {{0, 0, 0, 0, 0, 0, 0, 0, 0}};
    mat3 m_DampingBlock {{0, 0, 0, 0, 0, 0, 0, 0, 0}};
    // The spring lies on an elastic line; its force then uses the
    // elasticity strength and ratio.
    bool m_Elastic = false;
    float m_ElasticityStrength = 100000.0f;
    float m_ElasticityRatio = 0.8f;
};

// block += along * n nᵀ + across * (I - n nᵀ), n a unit vector.
void AddSpringBlock(mat3& block, const vec3& n, float along, float across);

} // namespace Tandrel
