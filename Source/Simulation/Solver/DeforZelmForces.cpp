// Assembly of the implicit step's system A Δx = b: external forces, BDF2
// inertia, seam and thickness springs, stretch and shear with buckling,
// bending wings, damping history and contact springs. A stays in block form:
// one block per vertex and one per spring.
#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/BlockMath.h"

#include <algorithm>
#include <cmath>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float MinSpringLength = 1e-6f;
constexpr float MinTriangleArea = 1e-6f;
constexpr float MinDirectionLength = 1e-6f;
// Seam and thickness springs pull no harder than at this stretch, mm.
constexpr float MaxSpringStretch = 50.0f;
// Seam and thickness springs take their stiffness from the fabric.
constexpr float SeamStiffnessFactor = 2.5f;
constexpr float Pi = 3.1415927f;
// A fold past this bend counts from the other side of the wrap at ±1.
constexpr float WrapBend = 0.9f;
constexpr float ContactSpringDamping = 0.0001f;
constexpr float WindDecayScale = 0.001f;

const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

// (1 - L/l) I + (L/l) n nᵀ when stretched, n nᵀ alone when compressed (so
// the block stays positive semi-definite), I for the simplified step.
inline void AddStretchJacobian(mat3& m, const vec3& n, float length, float restLength, bool identity, float s)
{
    if (identity) {
        AddDiagonal(m, s);
    } else if (length < restLength) {
        AddOuter(m, n, n, s);
    } else {
        const float ratio = restLength / length;
        AddDiagonal(m, s * (1.0f - ratio));
        AddOuter(m, n, n, s * ratio);
    }
}

inline vec3 UnitNormal(const vec3& x0, const vec3& x1, const vec3& x2)
{
    vec3 n = (x1 - x0).Cross(x2 - x0);
    n.Normalize();
    return n;
}

} // namespace

void DeforZelm::AddExternalForces(bool gravity)
{
    const int threads = StepThreadCount();
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
    const float dt = m_TimeStep;
    const float damping = m_AirDamping;
    const vec3 g = gravity ? m_Gravity : ZeroVector;
    const WindProperties& wind = m_Wind;

#pragma omp parallel for schedule(static) num_threads(threads)
    for (int32_t i = 0; i < vertexCount; ++i) {
        if (!m_Vertices[i].m_Active)
            continue;
        const float m = m_Masses[i];
        const vec3& n = m_VertexNormals[i];
        vec3 f = g * m;
        if (wind.m_Active) {
            vec3 u = m_Positions[i] - wind.m_Position;
            const float distance = u.Normalize();
            vec3 w;
            if (wind.m_Type == WindProperties::Spherical) {
                w = u * (wind.m_CurrentStrength / (1.0f + WindDecayScale * wind.m_Decay * distance));
            } else {
                const float cosine = std::fabs(u.Dot(wind.m_CurrentDirection));
                w = wind.m_CurrentDirection
                    * (wind.m_CurrentStrength / (1.0f + WindDecayScale * wind.m_Decay * cosine));
            }
            f += n * w.Dot(n);
        }
        f -= n * (m_Velocities[i].Dot(n) * m * damping);

        mat3& block = m_DiagonalBlocks[i];
        block = ZeroBlock;
        AddDiagonal(block, m);
        AddOuter(block, n, n, (2.0f / 3.0f) * dt * m * damping);

        m_RightHandSide[i] = f + m_PreviousDisplacement[i] * (0.75f / (dt * dt) * m)
            + (m_Velocities[i] * 4.0f - m_PreviousVelocities[i]) * (0.5f / dt * m);
    }

    const uint32_t triangleCount = GetTriangleCount();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const DeforZelmTriangle& triangle = m_Triangles[t];
        if (triangle.m_Pressure == 0.0f || triangle.m_RestArea == 0.0f)
            continue;
        const vec3 f = m_TriangleNormals[t] * (triangle.m_Pressure * triangle.m_RestArea);
        for (int k = 0; k < 3; ++k)
            m_RightHandSide[m_Indices[3 * t + k]] += f;
    }
}

void DeforZelm::ZeroThreadBuffers(int thread)
{
    std::fill(m_ThreadForces[thread].begin(), m_ThreadForces[thread].end(), ZeroVector);
    std::fill(m_ThreadSpringBlocks[thread].begin(), m_ThreadSpringBlocks[thread].end(), ZeroBlock);
    std::fill(m_ThreadDampingBlocks[thread].begin(), m_ThreadDampingBlocks[thread].end(), ZeroBlock);
}

void DeforZelm::AddStaticSpringTerms(bool identityBlocks)
{
    const float dt = m_TimeStep;
    const float stiffnessScale = (4.0f / 9.0f) * dt * dt;
    for (Spring& spring : m_Springs) {
        if (!spring.m_Active)
            continue;
        spring.m_StiffnessBlock = ZeroBlock;
        spring.m_DampingBlock = ZeroBlock;
        const bool pairSpring = spring.m_Type == Spring::Seam || spring.m_Type == Spring::Thickness;
        if (!pairSpring && !spring.m_Elastic)
            continue;
        const uint32_t a = spring.m_VertexA;
        const uint32_t b = spring.m_VertexB;
        vec3 n = m_PreviousPositions[a] - m_PreviousPositions[b];
        const float length = n.Normalize();
        if (length < MinSpringLength)
            continue;

        float restLength = spring.m_RestLength;
        float k = spring.m_ElasticityStrength;
        if (spring.m_Elastic) {
            restLength = spring.m_ElasticityRatio * spring.m_RestLength;
        } else {
            const auto fabricStiffness = [this](uint32_t vertex) {
                const std::vector<uint32_t>& triangles = m_VertexRecords[vertex].m_Triangles;
                return triangles.empty() ? 0.0f : m_Triangles[triangles[0]].m_StretchWeft;
            };
            k = SeamStiffnessFactor * (fabricStiffness(a) + fabricStiffness(b));
        }
        float stretch = length - restLength;
        if (pairSpring)
            stretch = std::clamp(stretch, -MaxSpringStretch, MaxSpringStretch);
        const vec3 f = n * (k * stretch);
        m_RightHandSide[a] -= f;
        m_RightHandSide[b] += f;

        AddStretchJacobian(spring.m_StiffnessBlock, n, length, restLength, identityBlocks, stiffnessScale * k);
        const float c = spring.m_Damping;
        AddOuter(spring.m_StiffnessBlock, n, n, (2.0f / 3.0f) * dt * k * c);
        AddOuter(spring.m_DampingBlock, n, n, k * c);
    }
}

void DeforZelm::AddTriangleTerms(uint32_t t, int thread, bool identityBlocks, bool buckling)
{
    const DeforZelmTriangle& triangle = m_Triangles[t];
    const float area = triangle.m_RestArea;
    const uint32_t* corner = &m_Indices[3 * t];
    const vec3& x0 = m_PreviousPositions[corner[0]];
    const vec3& x1 = m_PreviousPositions[corner[1]];
    const vec3& x2 = m_PreviousPositions[corner[2]];
    const float dt = m_TimeStep;
    const float stiffnessScale = (4.0f / 9.0f) * dt * dt * area;
    const float damping = triangle.m_InternalDamping;
    const float* d = triangle.m_InverseRest;

    struct Direction {
        float d, c, restLength, stiffness;
    };
    const float diagonalRest = std::sqrt(
        triangle.m_ShrinkageWeft * triangle.m_ShrinkageWeft + triangle.m_ShrinkageWarp * triangle.m_ShrinkageWarp);
    const Direction directions[4] = {
        {d[0], d[1], triangle.m_ShrinkageWeft, triangle.m_StretchWeft},
        {d[2], d[3], triangle.m_ShrinkageWarp, triangle.m_StretchWarp},
        {d[0] + d[2], d[1] + d[3], diagonalRest, triangle.m_Shear},
        {d[0] - d[2], d[1] - d[3], diagonalRest, triangle.m_Shear},
    };

    vec3* forces = m_ThreadForces[thread].data();
    vec3 f0 = ZeroVector, f1 = ZeroVector, f2 = ZeroVector;
    // Blocks of the edge springs (0,1), (1,2), (2,0).
    mat3 stiffness[3] = {ZeroBlock, ZeroBlock, ZeroBlock};
    mat3 dampingOnly[3] = {ZeroBlock, ZeroBlock, ZeroBlock};
    bool any = false;
    for (const Direction& direction : directions) {
        const float alpha[3] = {-(direction.d + direction.c), direction.d, direction.c};
        const vec3 w = x0 * alpha[0] + x1 * alpha[1] + x2 * alpha[2];
        const float length = w.Length();
        if (length < MinDirectionLength)
            continue;
        const float restLength = direction.restLength;
        float k = direction.stiffness;
        if (buckling && length <= restLength * triangle.m_BucklingRatio) {
            const float ratio = length / restLength;
            k = std::sqrt(1.0f - ratio * ratio) * triangle.m_BendingWeft / area;
        }
        const vec3 scaled = w * (-k * area * (1.0f - restLength / length));
        f0 += scaled * alpha[0];
        f1 += scaled * alpha[1];
        f2 += scaled * alpha[2];

        const vec3 n = w / length;
        mat3 block = ZeroBlock;
        AddStretchJacobian(block, n, length, restLength, identityBlocks, stiffnessScale * k);
        AddOuter(block, n, n, (2.0f / 3.0f) * dt * area * k * damping);
        const float dampingScale = area * k * damping;
        const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (int e = 0; e < 3; ++e) {
            const float weight = -alpha[pairs[e][0]] * alpha[pairs[e][1]];
            AddScaled(stiffness[e], block, weight);
            AddOuter(dampingOnly[e], n, n, weight * dampingScale);
        }
        any = true;
    }
    if (!any)
        return;
    forces[corner[0]] += f0;
    forces[corner[1]] += f1;
    forces[corner[2]] += f2;
    mat3* blocks = m_ThreadSpringBlocks[thread].data();
    mat3* dampingBlocks = m_ThreadDampingBlocks[thread].data();
    for (int e = 0; e < 3; ++e) {
        AddBlock(blocks[triangle.m_EdgeSprings[e]], stiffness[e]);
        AddBlock(dampingBlocks[triangle.m_EdgeSprings[e]], dampingOnly[e]);
    }
}

void DeforZelm::AddWingTerms(uint32_t index, int thread)
{
    const BendingWing& wing = m_Wings[index];
    const DeforZelmTriangle& t1 = m_Triangles[wing.m_Triangle1];
    const DeforZelmTriangle& t2 = m_Triangles[wing.m_Triangle2];
    const uint32_t* v1 = &m_Indices[3 * wing.m_Triangle1];
    const uint32_t* v2 = &m_Indices[3 * wing.m_Triangle2];
    const std::vector<vec3>& x = m_PreviousPositions;
    const vec3 n1 = UnitNormal(x[v1[0]], x[v1[1]], x[v1[2]]);
    vec3 n2 = UnitNormal(x[v2[0]], x[v2[1]], x[v2[2]]);
    if (wing.m_Flipped)
        n2 = -n2;

    const float cosine = 1.0f - n1.Dot(n2);
    float bend = cosine < 0.0f ? 0.0f : std::sqrt(cosine / 2.0f);
    if ((x[wing.m_Hinge2] - x[wing.m_Hinge1]).Dot(n1.Cross(n2)) < 0.0f)
        bend = -bend;
    const float weft = wing.m_WeftWeight;
    float kappa = ((t1.m_BendingWarp + t2.m_BendingWarp) * (1.0f - weft) + (t1.m_BendingWeft + t2.m_BendingWeft) * weft)
        * wing.m_StiffnessScale * 0.5f;
    const float restBend = wing.m_RestBend;
    float delta = bend - restBend;
    if (std::fabs(delta) > 1.0f - (t1.m_BucklingRatio + t2.m_BucklingRatio) / 2.0f)
        kappa *= (t1.m_BucklingStiffness + t2.m_BucklingStiffness) / 2.0f;
    if (restBend < -WrapBend && bend > WrapBend)
        delta = bend - (restBend - 2.0f);
    else if (restBend > WrapBend && bend < -WrapBend)
        delta = bend - (restBend + 2.0f);
    const float force = Pi * delta * kappa;

    const float* c = wing.m_Coefficients;
    vec3* forces = m_ThreadForces[thread].data();
    forces[wing.m_Tip1] += n1 * (force * c[0]);
    forces[wing.m_Tip2] += n2 * (force * c[1]);
    forces[wing.m_Hinge1] += n1 * (force * c[2]) + n2 * (force * c[3]);
    forces[wing.m_Hinge2] += n1 * (force * c[4]) + n2 * (force * c[5]);

    const float dt = m_TimeStep;
    const float mu = (t1.m_InternalDamping + t2.m_InternalDamping) / 2.0f;
    const float stiffness = ((4.0f / 9.0f) * dt * dt + (2.0f / 3.0f) * dt * mu) * kappa;
    const float damping = mu * kappa;
    mat3* blocks = m_ThreadSpringBlocks[thread].data();
    mat3* dampingBlocks = m_ThreadDampingBlocks[thread].data();
    const auto add = [&](uint32_t spring, const vec3& n, float coefficient) {
        AddOuter(blocks[spring], n, n, stiffness * coefficient);
        AddOuter(dampingBlocks[spring], n, n, damping * coefficient);
    };
    add(wing.m_EdgeSprings[0], n1, c[6]);
    add(wing.m_EdgeSprings[1], n1, c[7]);
    add(wing.m_EdgeSprings[2], n1, c[8]);
    add(wing.m_EdgeSprings[2], n2, c[9]);
    add(wing.m_EdgeSprings[3], n2, c[10]);
    add(wing.m_EdgeSprings[4], n2, c[11]);
}

void DeforZelm::SumThreadBlocks(bool activeOnly)
{
    const int threads = omp_get_num_threads();
    const int32_t springCount = static_cast<int32_t>(GetSpringCount());
#pragma omp for schedule(static)
    for (int32_t s = 0; s < springCount; ++s) {
        Spring& spring = m_Springs[s];
        if (activeOnly && !spring.m_Active)
            continue;
        for (int t = 0; t < threads; ++t) {
            AddBlock(spring.m_StiffnessBlock, m_ThreadSpringBlocks[t][s]);
            AddBlock(spring.m_DampingBlock, m_ThreadDampingBlocks[t][s]);
        }
    }
}

void DeforZelm::AddDampingHistory(int thread, int threadCount)
{
    const float scale = 1.0f / (2.0f * m_TimeStep);
    vec3* forces = m_ThreadForces[thread].data();
    const uint32_t springCount = GetSpringCount();
    for (uint32_t s = static_cast<uint32_t>(thread); s < springCount; s += static_cast<uint32_t>(threadCount)) {
        const Spring& spring = m_Springs[s];
        if (!spring.m_Active)
            continue;
        const vec3 r = (m_PreviousDisplacement[spring.m_VertexA] - m_PreviousDisplacement[spring.m_VertexB]) * scale;
        const vec3 f = MultiplyBlock(spring.m_DampingBlock, r);
        forces[spring.m_VertexA] += f;
        forces[spring.m_VertexB] -= f;
    }
}

void DeforZelm::AddInternalForces(bool identityBlocks, bool bending)
{
    PrepareStepBuffers();
    const int threads = StepThreadCount();
    m_ContactSpringCount = 0;
    // Emptied here as well as by the proximity response, so that no list
    // holds an index of a spring discarded with the last step.
    for (std::vector<uint32_t>& list : m_VertexContactSprings)
        list.clear();
    AddStaticSpringTerms(identityBlocks);

    const float scale = (4.0f / 9.0f) * m_TimeStep * m_TimeStep;
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
#pragma omp parallel num_threads(threads)
    {
        const int thread = omp_get_thread_num();
        const int count = omp_get_num_threads();
        ZeroThreadBuffers(thread);
        const uint32_t triangleCount = GetTriangleCount();
        for (uint32_t t = static_cast<uint32_t>(thread); t < triangleCount; t += static_cast<uint32_t>(count)) {
            if (m_Triangles[t].m_SimulationActive && m_Triangles[t].m_RestArea >= MinTriangleArea)
                AddTriangleTerms(t, thread, identityBlocks, !identityBlocks);
        }
#pragma omp barrier
        if (bending) {
            const uint32_t wingCount = GetWingCount();
            for (uint32_t w = static_cast<uint32_t>(thread); w < wingCount; w += static_cast<uint32_t>(count)) {
                if (m_Wings[w].m_Active)
                    AddWingTerms(w, thread);
            }
        }
#pragma omp barrier
        SumThreadBlocks(true);
        AddDampingHistory(thread, count);
#pragma omp barrier
#pragma omp single
        {
            if (m_ProximityVertexTriangle || m_ProximityEdgeEdge || m_IntersectionResolution)
                RunContactPhase(ContactPhase::ContactForces);
        }
#pragma omp for schedule(static)
        for (int32_t i = 0; i < vertexCount; ++i) {
            if (!m_Vertices[i].m_Active)
                continue;
            vec3 sum = m_RightHandSide[i];
            for (int t = 0; t < count; ++t)
                sum += m_ThreadForces[t][i];
            m_RightHandSide[i] = sum * scale;
        }
    }
    BuildPreconditioner(true);
    PackSystemSprings(true);
}

void DeforZelm::BuildPreconditioner(bool activeOnly)
{
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i)
        m_Preconditioner[i] = m_DiagonalBlocks[i];
    for (const Spring& spring : m_Springs) {
        if (activeOnly && !spring.m_Active)
            continue;
        AddBlock(m_Preconditioner[spring.m_VertexA], spring.m_StiffnessBlock);
        AddBlock(m_Preconditioner[spring.m_VertexB], spring.m_StiffnessBlock);
    }
    for (uint32_t s = 0; s < m_ContactSpringCount; ++s) {
        const Spring& spring = m_ContactSprings[s];
        if (spring.m_VertexA == spring.m_VertexB)
            continue;
        AddBlock(m_Preconditioner[spring.m_VertexA], spring.m_StiffnessBlock);
        AddBlock(m_Preconditioner[spring.m_VertexB], spring.m_StiffnessBlock);
    }
    const int threads = StepThreadCount();
    const int32_t count = static_cast<int32_t>(vertexCount);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int32_t i = 0; i < count; ++i) {
        if (!activeOnly || m_Vertices[i].m_Active)
            m_Preconditioner[i] = m_Preconditioner[i].Inverse();
    }
}

void DeforZelm::PackSystemSprings(bool activeOnly)
{
    const size_t capacity = m_Springs.size() + m_ContactSpringCount;
    if (m_SystemSprings.size() < capacity)
        m_SystemSprings.resize(capacity);
    uint32_t next = 0;
    const auto isZero = [](const mat3& m) {
        for (float value : m.m) {
            if (value != 0.0f)
                return false;
        }
        return true;
    };
    // A spring with a zero block adds nothing to the product.
    for (const Spring& spring : m_Springs) {
        if ((activeOnly && !spring.m_Active) || isZero(spring.m_StiffnessBlock))
            continue;
        m_SystemSprings[next++] = {spring.m_VertexA, spring.m_VertexB, spring.m_StiffnessBlock};
    }
    for (uint32_t s = 0; s < m_ContactSpringCount; ++s) {
        const Spring& spring = m_ContactSprings[s];
        m_SystemSprings[next++] = {spring.m_VertexA, spring.m_VertexB, spring.m_StiffnessBlock};
    }
    m_SystemSpringCount = next;
}

void DeforZelm::AddContactSpring(
    uint32_t a, uint32_t b, float stiffness, const vec3& n, float thickness, bool outerProduct, float friction)
{
    if (a > b)
        std::swap(a, b);
    const float h = (4.0f / 9.0f) * m_TimeStep * m_TimeStep * stiffness;
    const float t = h * friction;
    for (uint32_t index : m_VertexContactSprings[a]) {
        if (index >= m_ContactSpringCount)
            continue;
        Spring& spring = m_ContactSprings[index];
        if (spring.m_VertexA == a && spring.m_VertexB == b) {
            AddSpringBlock(spring.m_StiffnessBlock, n, h, t);
            return;
        }
    }
    ReserveContactSpring();
    if (m_ContactSpringCount >= m_ContactSprings.size())
        m_ContactSprings.resize(m_ContactSpringCount + ContactSpringChunk);
    Spring& spring = m_ContactSprings[m_ContactSpringCount];
    spring = Spring();
    spring.m_Type = Spring::Contact;
    spring.m_VertexA = a;
    spring.m_VertexB = b;
    spring.m_Stiffness = stiffness;
    spring.m_Damping = ContactSpringDamping;
    spring.m_RestLength = thickness;
    if (outerProduct) {
        const vec3 hn = n * h;
        AddOuter(spring.m_StiffnessBlock, hn, hn, 1.0f);
    } else {
        AddSpringBlock(spring.m_StiffnessBlock, n, h, t);
    }
    m_VertexContactSprings[a].push_back(m_ContactSpringCount);
    m_VertexContactSprings[b].push_back(m_ContactSpringCount);
    ++m_ContactSpringCount;
}

} // namespace Tandrel
