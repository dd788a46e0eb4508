// The step modes without collisions: explicit relaxation with strain
// limiting (mode 3), linear springs only (mode 4) and triangles only
// (mode 5).
#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/BlockMath.h"

#include <algorithm>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr int ExplicitSubsteps = 5;
constexpr int StrainLimitPasses = 5;
constexpr float StrainLimit = 1.05f;
// Relaxation uses its own gravity and spring constants, not the settings.
const vec3 RelaxationGravity(0.0f, -1000.0f, 0.0f);
constexpr float RelaxationStiffness = 10.0f;
constexpr float RelaxationDamping = 0.099999994f;
constexpr float MaxSpringStretch = 50.0f;
constexpr float MinSpringLength = 1e-6f;
constexpr float MinRestLength = 1e-5f;
// Strain-limiting weights of constrained vertices: stuck and pinned ones
// barely move, sliding ones a little more.
constexpr float FixedWeight = 8.5070587e37f;
constexpr float SlidingWeight = 8.5070586e34f;


bool IsRelaxedSpring(const Spring& spring)
{
    return spring.m_Active
        && (spring.m_Type == Spring::Structural || spring.m_Type == Spring::BendingCross
            || spring.m_Type == Spring::Thickness);
}

} // namespace

void DeforZelm::StepExplicit()
{
    PrepareStepBuffers();
    m_PhaseTimer.GetElapsedSeconds();
    PredictDisplacement();
    const float h = m_TimeStep / static_cast<float>(ExplicitSubsteps);
    const uint32_t vertexCount = GetVertexCount();
    for (int k = 0; k < ExplicitSubsteps; ++k) {
        AddRelaxationForces(h);
        IntegrateExplicit(h);
        LimitStrain(StrainLimitPasses, StrainLimit);
        for (uint32_t i = 0; i < vertexCount; ++i)
            m_Velocities[i] = (m_Positions[i] - m_PreviousPositions[i]) / h;
    }
    m_PhaseDurations[IntegrationPhase] = m_PhaseTimer.GetElapsedSeconds();
    m_PhaseDurations[ObjectCollisionPhase] = m_PhaseTimer.GetElapsedSeconds();
    m_PreviousPositions = m_Positions;
    UpdateNormals();
}

void DeforZelm::AddRelaxationForces(float h)
{
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (m_Vertices[i].m_Active)
            m_RightHandSide[i] = RelaxationGravity * m_Masses[i];
    }
    for (const Spring& spring : m_Springs) {
        if (!IsRelaxedSpring(spring))
            continue;
        const uint32_t a = spring.m_VertexA;
        const uint32_t b = spring.m_VertexB;
        vec3 n = m_PreviousPositions[a] - m_PreviousPositions[b];
        const float length = n.Normalize();
        if (length < MinSpringLength)
            continue;
        const float restLength
            = spring.m_Elastic ? spring.m_ElasticityRatio * spring.m_RestLength : spring.m_RestLength;
        float stretch = length - restLength;
        if (spring.m_Type == Spring::Thickness)
            stretch = std::clamp(stretch, -MaxSpringStretch, MaxSpringStretch);
        const vec3 f = n * (RelaxationStiffness * stretch);
        m_RightHandSide[a] -= f;
        m_RightHandSide[b] += f;
        const float g = (m_Velocities[a] - m_Velocities[b]).Dot(n) * h * RelaxationDamping;
        m_RightHandSide[a] -= n * g;
        m_RightHandSide[b] += n * g;
    }
}

void DeforZelm::IntegrateExplicit(float h)
{
    const ThreadChoice::Run run(m_ThreadChoices[ExplicitUpdateRegion], StepThreadCount());
    const int threads = run.Threads();
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
#pragma omp parallel for schedule(dynamic, VertexChunk) num_threads(threads)
    for (int32_t i = 0; i < vertexCount; ++i) {
        if (!m_Vertices[i].m_Active)
            continue;
        const int32_t kind = m_ConstraintKinds[i];
        if (kind == ConstraintFree) {
            m_Displacement[i] = (m_RightHandSide[i] * (h / m_Masses[i]) + m_Velocities[i]) * h;
        } else if (kind == ConstraintSliding) {
            const vec3 w = (m_RightHandSide[i] * (h / m_Masses[i]) + m_Velocities[i]) * h;
            const vec3& n = m_PlaneNormals[i];
            m_Displacement[i] += w - n * w.Dot(n);
        } else {
            m_Displacement[i] = m_Positions[i] - m_PreviousPositions[i];
        }
        m_Positions[i] = m_PreviousPositions[i] + m_Displacement[i];
        m_Velocities[i] = m_Displacement[i] / h;
    }
}

void DeforZelm::LimitStrain(int passCount, float limit)
{
    const float maxStrain = limit - 1.0f;
    const auto weight = [this](uint32_t vertex) {
        const int32_t kind = m_ConstraintKinds[vertex];
        if (kind == ConstraintFree)
            return m_Masses[vertex];
        return (kind & ConstraintStuck) != 0 ? FixedWeight : SlidingWeight;
    };
    for (int pass = 0; pass < passCount; ++pass) {
        for (const Spring& spring : m_Springs) {
            if (!IsRelaxedSpring(spring))
                continue;
            const uint32_t a = spring.m_VertexA;
            const uint32_t b = spring.m_VertexB;
            vec3 n = m_Positions[a] - m_Positions[b];
            const float length = n.Normalize();
            const float restLength = spring.m_RestLength;
            if (restLength >= MinRestLength && (length - restLength) / restLength <= maxStrain)
                continue;
            const float wa = weight(a);
            const float wb = weight(b);
            const vec3 correction = n * (length - restLength);
            vec3 ca = correction * (wb / (wa + wb));
            vec3 cb = correction * (wa / (wa + wb));
            if (m_ConstraintKinds[a] == ConstraintSliding)
                ca = m_PlaneNormals[a] * ca.Dot(m_PlaneNormals[a]);
            if (m_ConstraintKinds[b] == ConstraintSliding)
                cb = m_PlaneNormals[b] * cb.Dot(m_PlaneNormals[b]);
            m_Positions[a] -= ca;
            m_Positions[b] += cb;
        }
    }
}

// The inertia terms of the simplified modes: the right-hand side and the
// diagonal blocks start from the masses alone, and no contact spring acts.
void DeforZelm::ResetInertiaTerms()
{
    const float dt = m_TimeStep;
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const float m = m_Masses[i];
        m_RightHandSide[i] = m_PreviousDisplacement[i] * (0.75f / (dt * dt) * m)
            + (m_Velocities[i] * 4.0f - m_PreviousVelocities[i]) * (0.5f / dt * m);
        m_DiagonalBlocks[i] = ZeroBlock;
        AddDiagonal(m_DiagonalBlocks[i], m);
    }
    ClearContactSpringLists();
}

void DeforZelm::AssembleSpringsOnly()
{
    const float dt = m_TimeStep;
    const uint32_t vertexCount = GetVertexCount();
    ResetInertiaTerms();

    const float stiffnessScale = (4.0f / 9.0f) * dt * dt;
    for (Spring& spring : m_Springs) {
        spring.m_StiffnessBlock = ZeroBlock;
        spring.m_DampingBlock = ZeroBlock;
        vec3 n = m_PreviousPositions[spring.m_VertexA] - m_PreviousPositions[spring.m_VertexB];
        const float length = n.Normalize();
        if (length < MinSpringLength)
            continue;
        const float k = spring.m_Stiffness;
        const float restLength = spring.m_RestLength;
        const vec3 f = n * (k * (length - restLength));
        m_RightHandSide[spring.m_VertexA] -= f;
        m_RightHandSide[spring.m_VertexB] += f;
        if (length >= restLength) {
            const float ratio = restLength / length;
            AddDiagonal(spring.m_StiffnessBlock, stiffnessScale * k * (1.0f - ratio));
            AddOuter(spring.m_StiffnessBlock, n, n, stiffnessScale * k * ratio);
        } else {
            AddOuter(spring.m_StiffnessBlock, n, n, stiffnessScale * k);
        }
        AddOuter(spring.m_StiffnessBlock, n, n, (2.0f / 3.0f) * dt * k * spring.m_Damping);
        AddOuter(spring.m_DampingBlock, n, n, k * spring.m_Damping);
    }

    const float scale = 1.0f / (2.0f * dt);
    for (const Spring& spring : m_Springs) {
        const vec3 r = (m_PreviousDisplacement[spring.m_VertexA] - m_PreviousDisplacement[spring.m_VertexB]) * scale;
        const vec3 f = MultiplyBlock(spring.m_DampingBlock, r);
        m_RightHandSide[spring.m_VertexA] += f;
        m_RightHandSide[spring.m_VertexB] -= f;
    }
    const float rhsScale = stiffnessScale;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (m_Vertices[i].m_Active)
            m_RightHandSide[i] *= rhsScale;
    }

    // The product takes the active springs, the preconditioner every one.
    PrepareStepBuffers();
    TakeSpringBlocks({0, m_Layout.SlotCount()});
    BuildExtraRows();
    AssemblyOptions options;
    options.vertexForces = false;
    options.preconditioner = false;
    FinishVertexTerms({0, m_Layout.VertexCount()}, options);
    const std::vector<uint32_t>& rank = m_Layout.Rank();
    for (uint32_t i = 0; i < vertexCount; ++i)
        m_Preconditioner[rank[i]] = ToSymmetric(m_DiagonalBlocks[i]);
    for (const Spring& spring : m_Springs) {
        const SymmetricBlock block = ToSymmetric(spring.m_StiffnessBlock);
        AddBlock(m_Preconditioner[rank[spring.m_VertexA]], block);
        AddBlock(m_Preconditioner[rank[spring.m_VertexB]], block);
    }
    for (SymmetricBlock& block : m_Preconditioner)
        block = ToSymmetric(ToMatrix(block).Inverse());
}

void DeforZelm::AssembleTrianglesOnly()
{
    // The inertia terms are rebuilt rather than taken over from the step
    // before, whose right-hand side is already scaled. Every spring gets
    // its triangles' blocks (and nothing else); every vertex its forces.
    ResetInertiaTerms();
    PrepareStepBuffers();
    AssemblyOptions options;
    options.buckling = false;
    options.bending = false;
    options.everyTriangle = true;
    options.ownSpringTerms = false;
    options.everySpring = true;
    options.contactTerms = false;
    options.everyVertex = true;
    AssembleInRegion(options);
}

} // namespace Tandrel
