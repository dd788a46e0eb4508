// Rest geometry of the bending wings: weft weights, rest bends and the
// coefficients the bending force multiplies with the current positions.
#include "Simulation/Solver/DeforZelm.h"

#include "Common/ErrorReport.h"

#include <cmath>

namespace Tandrel {

namespace {

// Below these a wing exerts no bending force.
constexpr float MinWingArea = 1e-4f;
constexpr float MinHingeLength = 1e-6f;
// Rest length of a new seam wing's cross spring, mm.
constexpr float SeamCrossRestLength = 0.1f;

vec3 TriangleNormal(const vec3& x0, const vec3& x1, const vec3& x2)
{
    vec3 normal = (x1 - x0).Cross(x2 - x0);
    normal.Normalize();
    return normal;
}

} // namespace

float DeforZelm::WeftWeight(const vec3& g2, const vec3& g1)
{
    const float dx = std::fabs(g2.x - g1.x);
    const float dy = std::fabs(g2.y - g1.y);
    return dy / (dx + dy);
}

void DeforZelm::ComputeWingRest(
    BendingWing& wing, const RestGeometry& rest, uint32_t tip1Corner, uint32_t tip2Corner) const
{
    // Triangle 1 runs tip 1, hinge 2, hinge 1.
    const vec3 t = rest.Corner(wing.m_Triangle1, tip1Corner);
    const vec3 g2 = rest.Corner(wing.m_Triangle1, (tip1Corner + 1) % 3);
    const vec3 g1 = rest.Corner(wing.m_Triangle1, (tip1Corner + 2) % 3);
    wing.m_WeftWeight = WeftWeight(g2, g1);

    // Triangle 2's own points of the same hinge vertices: a flipped
    // triangle 2 runs tip 2, hinge 2, hinge 1, an unflipped one tip 2,
    // hinge 1, hinge 2.
    const vec3 u = rest.Corner(wing.m_Triangle2, tip2Corner);
    const uint32_t next = (tip2Corner + 1) % 3;
    const uint32_t last = (tip2Corner + 2) % 3;
    const vec3 k2 = rest.Corner(wing.m_Triangle2, wing.m_Flipped ? next : last);
    const vec3 k1 = rest.Corner(wing.m_Triangle2, wing.m_Flipped ? last : next);

    const float a1 = m_Triangles[wing.m_Triangle1].m_RestArea;
    const float a2 = m_Triangles[wing.m_Triangle2].m_RestArea;
    const float l1 = (g2 - g1).Length();
    const float l2 = (k2 - k1).Length();
    float* c = wing.m_Coefficients;
    if (a1 < MinWingArea || a2 < MinWingArea || l1 < MinHingeLength || l2 < MinHingeLength) {
        for (int i = 0; i < BendingWing::CoefficientCount; ++i)
            c[i] = 0.0f;
        return;
    }

    const float w = l2 * l2 / (2.0f * a2) + l1 * l1 / (2.0f * a1);
    const float r1 = a1 / l1;
    const float r2 = a2 / l2;
    const vec3 e1 = (g2 - g1) / a1;
    const vec3 e2 = (k2 - k1) / a2;
    const float q1 = e1.LengthSquared();
    const float q2 = e2.LengthSquared();
    const float s1 = w * ((t - g2) / a1).Dot(e1);
    const float s2 = w * ((u - k2) / a2).Dot(e2);
    const float u1 = ((t - g1) / a1).Dot(e1);
    const float u2 = ((u - k1) / a2).Dot(e2);

    c[0] = -w * l1 / a1;
    c[1] = -w * l2 / a2;
    c[2] = -s1 * r1;
    c[3] = -s2 * r2;
    c[4] = w * u1 * r1;
    c[5] = w * u2 * r2;
    c[6] = -s1;
    c[7] = w * u1;
    c[8] = u1 * s1 * r1 * r1;
    c[9] = u2 * s2 * r2 * r2;
    c[10] = -q2 * s2 * r2 * r2;
    c[11] = w * u2 * q2 * r2 * r2;
    c[12] = -(w / 2.0f) * q1 * q2 * r1 * r2;
}

void DeforZelm::InitBendingWingRest(const vec2* patternPoints, const uint32_t* trianglePatternPoints)
{
    const RestGeometry rest {patternPoints, trianglePatternPoints, m_Positions.data(), m_Indices.data()};
    for (BendingWing& wing : m_Wings) {
        const uint32_t tipCorner = CornerOf(wing.m_Triangle1, wing.m_Tip1);
        wing.m_WeftWeight = WeftWeight(
            rest.Corner(wing.m_Triangle1, (tipCorner + 1) % 3), rest.Corner(wing.m_Triangle1, (tipCorner + 2) % 3));
    }
}

void DeforZelm::AddSeamBendingWings(uint32_t, const vec2* patternPoints, const uint32_t* trianglePatternPoints,
    uint32_t pairCount, const uint32_t* corners, const uint32_t* triangles, const int32_t*, const float* restBends)
{
    if (pairCount == 0)
        return;
    const RestGeometry rest {patternPoints, trianglePatternPoints, m_Positions.data(), m_Indices.data()};
    const uint32_t oldWingCount = GetWingCount();
    const uint32_t oldSpringCount = GetSpringCount();
    m_Wings.resize(oldWingCount + pairCount);
    m_Springs.resize(oldSpringCount + pairCount);

    for (uint32_t k = 0; k < pairCount; ++k) {
        const uint32_t triangle1 = triangles[2 * k];
        const uint32_t triangle2 = triangles[2 * k + 1];
        const uint32_t corner1 = corners[2 * k];
        const uint32_t corner2 = corners[2 * k + 1];
        TD_CHECK(triangle1 < GetTriangleCount() && triangle2 < GetTriangleCount() && corner1 < 3 && corner2 < 3);
        const uint32_t* v1 = &m_Indices[3 * triangle1];
        const uint32_t* v2 = &m_Indices[3 * triangle2];

        BendingWing& wing = m_Wings[oldWingCount + k];
        wing = BendingWing();
        wing.m_Triangle1 = triangle1;
        wing.m_Triangle2 = triangle2;
        wing.m_RestBend = restBends[k];
        wing.m_Tip1 = v1[(corner1 + 2) % 3];
        wing.m_Tip2 = v2[(corner2 + 2) % 3];
        wing.m_Hinge2 = v1[corner1];
        wing.m_Hinge1 = v1[(corner1 + 1) % 3];
        wing.m_Flipped = wing.m_Hinge1 != v2[corner2];

        Spring& spring = m_Springs[oldSpringCount + k];
        spring = Spring();
        spring.m_Type = Spring::BendingCross;
        spring.m_VertexA = wing.m_Tip1;
        spring.m_VertexB = wing.m_Tip2;
        spring.m_Stiffness = DefaultSpringStiffness;
        spring.m_Damping = DefaultSpringDamping;
        spring.m_RestLength = SeamCrossRestLength;
        wing.m_CrossSpring = oldSpringCount + k;
    }
    for (uint32_t k = 0; k < pairCount; ++k) {
        BendingWing& wing = m_Wings[oldWingCount + k];
        // An unwelded pair would not find its hinge among triangle 2's
        // springs and falls back to triangle 2's first edge spring.
        AssignWingEdgeSprings(wing, true);
        ComputeWingRest(wing, rest, (corners[2 * k] + 2) % 3, (corners[2 * k + 1] + 2) % 3);
    }
    TopologyChanged();
}

float DeforZelm::GetCurrentBend(const BendingWing& wing) const
{
    const vec3 n1 = TriangleNormal(
        GetCorner(wing.m_Triangle1, 0), GetCorner(wing.m_Triangle1, 1), GetCorner(wing.m_Triangle1, 2));
    vec3 n2 = TriangleNormal(
        GetCorner(wing.m_Triangle2, 0), GetCorner(wing.m_Triangle2, 1), GetCorner(wing.m_Triangle2, 2));
    if (wing.m_Flipped)
        n2 = -n2;
    const float b = 1.0f - n1.Dot(n2);
    const float bend = b < 0.0f ? 0.0f : std::sqrt(b / 2.0f);
    const vec3 hinge = m_Positions[wing.m_Hinge2] - m_Positions[wing.m_Hinge1];
    return n1.Cross(n2).Dot(hinge) < 0.0f ? -bend : bend;
}

void DeforZelm::SetBendingRestToCurrent(uint32_t count, const uint32_t* triangles)
{
    std::vector<bool> listed(GetTriangleCount(), false);
    for (uint32_t i = 0; i < count; ++i)
        listed[triangles[i]] = true;
    for (BendingWing& wing : m_Wings) {
        if (listed[wing.m_Triangle1] && listed[wing.m_Triangle2])
            wing.m_RestBend = GetCurrentBend(wing);
    }
}

} // namespace Tandrel
