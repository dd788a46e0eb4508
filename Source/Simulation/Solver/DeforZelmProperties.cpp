#include "Simulation/Solver/DeforZelmProperties.h"

#include "Common/CNumericLocaleScope.h"

namespace Tandrel {

namespace {

// The detection switches in the order of the settings line (layer-based
// collision follows them).
constexpr int DetectionFlagCount = 8;

bool* DetectionFlags(DeforZelmProperties& p, int index)
{
    bool* const flags[DetectionFlagCount] = {
        &p.m_ProximityVertexTriangle,
        &p.m_ProximityEdgeEdge,
        &p.m_IntersectionResolution,
        &p.m_ExtraIntersectionPass,
        &p.m_SelfCollisionVertexTriangle,
        &p.m_SelfCollisionEdgeEdge,
        &p.m_AvatarTriangleVertex,
        &p.m_AvatarVertexTriangle,
    };
    return flags[index];
}

int AsInt(bool flag)
{
    return flag ? 1 : 0;
}

} // namespace

void DeforZelmProperties::Print(FILE* file) const
{
    const CNumericLocaleScope cLocale;
    std::fprintf(file, "%f %f %f %f %f %f %f %f %f %f %d %d %d %f %d %d %d %d %d %d %d %d %d %d %f %f\n", m_TimeStep,
        m_SeamStiffness, m_AirDamping, m_ReservedScalar, m_ReservedVector.x, m_ReservedVector.y, m_ReservedVector.z,
        m_Gravity.x, m_Gravity.y, m_Gravity.z, m_CGIterationCount, m_SelfCollisionIterationCount,
        m_CGFinishingCondition, m_CGResidual, AsInt(m_ProximityVertexTriangle), AsInt(m_ProximityEdgeEdge),
        AsInt(m_IntersectionResolution), AsInt(m_ExtraIntersectionPass), AsInt(m_SelfCollisionVertexTriangle),
        AsInt(m_SelfCollisionEdgeEdge), AsInt(m_AvatarTriangleVertex), AsInt(m_AvatarVertexTriangle),
        AsInt(m_LayerBasedCollision), AsInt(m_GroundCollision), m_GroundHeight, m_AvoidanceStiffness);
}

bool DeforZelmProperties::Read(FILE* file, int version)
{
    const CNumericLocaleScope cLocale;

    // Scanned into copies of the current values, so that the fields after a
    // failed conversion keep theirs.
    float values[10] = {m_TimeStep, m_SeamStiffness, m_AirDamping, m_ReservedScalar, m_ReservedVector.x,
        m_ReservedVector.y, m_ReservedVector.z, m_Gravity.x, m_Gravity.y, m_Gravity.z};
    int cgIterations = m_CGIterationCount;
    int selfCollisionIterations = m_SelfCollisionIterationCount;
    int cgFinishing = m_CGFinishingCondition;
    float cgResidual = m_CGResidual;
    // Version 1 has no avatar vertex-triangle switch: seven switches, then
    // layer-based collision.
    const int switchCount = version <= 1 ? DetectionFlagCount - 1 : DetectionFlagCount;
    int flags[DetectionFlagCount + 1];
    for (int i = 0; i < switchCount; ++i)
        flags[i] = AsInt(*DetectionFlags(*this, i));
    flags[switchCount] = AsInt(m_LayerBasedCollision);

    int expected = 0;
    int scanned = 0;
    if (version <= 1) {
        expected = 22;
        scanned = std::fscanf(file, "%f %f %f %f %f %f %f %f %f %f %d %d %d %f %d %d %d %d %d %d %d %d", &values[0],
            &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8], &values[9],
            &cgIterations, &selfCollisionIterations, &cgFinishing, &cgResidual, &flags[0], &flags[1], &flags[2],
            &flags[3], &flags[4], &flags[5], &flags[6], &flags[7]);
    } else {
        expected = 23;
        scanned = std::fscanf(file, "%f %f %f %f %f %f %f %f %f %f %d %d %d %f %d %d %d %d %d %d %d %d %d", &values[0],
            &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8], &values[9],
            &cgIterations, &selfCollisionIterations, &cgFinishing, &cgResidual, &flags[0], &flags[1], &flags[2],
            &flags[3], &flags[4], &flags[5], &flags[6], &flags[7], &flags[8]);
    }

    m_TimeStep = values[0];
    m_SeamStiffness = values[1];
    m_AirDamping = values[2];
    m_ReservedScalar = values[3];
    m_ReservedVector = vec3(values[4], values[5], values[6]);
    m_Gravity = vec3(values[7], values[8], values[9]);
    m_CGIterationCount = cgIterations;
    m_SelfCollisionIterationCount = selfCollisionIterations;
    m_CGFinishingCondition = cgFinishing;
    m_CGResidual = cgResidual;
    for (int i = 0; i < switchCount; ++i)
        *DetectionFlags(*this, i) = flags[i] != 0;
    m_LayerBasedCollision = flags[switchCount] != 0;
    if (version <= 1)
        m_AvatarVertexTriangle = false;
    bool complete = scanned == expected;

    if (version <= 2) {
        std::fscanf(file, "\n");
        m_GroundCollision = true;
        m_GroundHeight = 0.0f;
    } else if (complete) {
        int groundCollision = AsInt(m_GroundCollision);
        float groundHeight = m_GroundHeight;
        float avoidance = m_AvoidanceStiffness;
        if (version == 3) {
            complete = std::fscanf(file, " %d %f\n", &groundCollision, &groundHeight) == 2 && complete;
        } else {
            complete = std::fscanf(file, " %d %f %f\n", &groundCollision, &groundHeight, &avoidance) == 3 && complete;
        }
        m_GroundCollision = groundCollision != 0;
        m_GroundHeight = groundHeight;
        m_AvoidanceStiffness = avoidance;
    }
    return complete;
}

} // namespace Tandrel
