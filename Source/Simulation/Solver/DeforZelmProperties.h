// The cloth solver's settings, with the wind settings embedded. The solver
// derives from it; the simulation settings object keeps the user's copy and
// hands it to the solver before every simulation call. Units: mm, s, g.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Solver/WindProperties.h"

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class DeforZelmProperties {
public:
    static constexpr int32_t CGStopAfterIterations = 0;
    static constexpr int32_t CGStopAtResidual = 1;

    DeforZelmProperties() = default;
    DeforZelmProperties(const DeforZelmProperties&) = default;
    DeforZelmProperties& operator=(const DeforZelmProperties&) = default;
    virtual ~DeforZelmProperties() = default;

    // Writes the one-line text form of the settings (the wind settings are
    // not part of it); '.' is the decimal separator in every locale.
    void Print(FILE* file) const;
    // Reads the line as written by a simulation preset file of the given
    // version. Fields the version does not carry keep their values, as do
    // the fields after a failed scan; false when the line was incomplete.
    bool Read(FILE* file, int version);

    // Seconds; the cloth controller writes the substep length here.
    float m_TimeStep = 1.0f / 30.0f;
    // Stored in the seam and thickness springs when the solver is built.
    float m_SeamStiffness = 500000.0f;
    float m_AirDamping = 1.0f;
    // Carried in copies and in the settings line; nothing computes with them.
    float m_ReservedScalar = 0.0f;
    vec3 m_ReservedVector {500.0f, 0.0f, 300.0f};
    // mm/s².
    vec3 m_Gravity {0.0f, -9800.0f, 0.0f};
    int32_t m_CGIterationCount = 50;
    // Kept within 1 to 5 by the simulation settings object.
    int32_t m_SelfCollisionIterationCount = 1;
    int32_t m_CGFinishingCondition = CGStopAfterIterations;
    float m_CGResidual = 0.0001f;
    // The eight detection switches, in their stored order.
    bool m_ProximityVertexTriangle = true;
    bool m_ProximityEdgeEdge = true;
    bool m_IntersectionResolution = true;
    bool m_ExtraIntersectionPass = false;
    bool m_SelfCollisionVertexTriangle = true;
    bool m_SelfCollisionEdgeEdge = true;
    bool m_AvatarTriangleVertex = true;
    bool m_AvatarVertexTriangle = false;
    // Stiffness factor of the proximity and intersection springs.
    float m_AvoidanceStiffness = 0.000176f;
    // Collision sides are chosen by pattern layer.
    bool m_LayerBasedCollision = true;
    WindProperties m_Wind;
    bool m_GroundCollision = true;
    // y of the ground plane, mm.
    float m_GroundHeight = 0.0f;
};

} // namespace Tandrel
