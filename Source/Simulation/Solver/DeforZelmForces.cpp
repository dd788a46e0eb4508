// Assembly of the implicit step's system A Δx = b: external forces, BDF2
// inertia, seam and thickness springs, stretch and shear with buckling,
// bending wings, damping history and contact springs. A stays in block form:
// one block per vertex and one per spring. Each triangle and wing writes
// its own terms; each spring then gathers the blocks that reach it and each
// vertex its forces (the lists of the system layout), so no two threads
// write one place and the sums run in the same order at any thread count.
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
// The wing's coefficients c7 to c12 weigh its six spring blocks.
constexpr uint32_t BendingWingBlockCoefficient = 6;

const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

// (1 - L/l) I + (L/l) n nᵀ when stretched, n nᵀ alone when compressed (so
// the block stays positive semi-definite), I for the simplified step.
inline void AddStretchJacobian(
    SymmetricBlock& m, const vec3& n, float length, float restLength, bool identity, float s)
{
    if (identity) {
        AddDiagonal(m, s);
    } else if (length < restLength) {
        AddOuter(m, n, s);
    } else {
        const float ratio = restLength / length;
        AddDiagonal(m, s * (1.0f - ratio));
        AddOuter(m, n, s * ratio);
    }
}

inline bool HasPressure(const DeforZelmTriangle& triangle)
{
    return triangle.m_Pressure != 0.0f && triangle.m_RestArea != 0.0f;
}

inline vec3 UnitNormal(const vec3& x0, const vec3& x1, const vec3& x2)
{
    vec3 n = (x1 - x0).Cross(x2 - x0);
    n.Normalize();
    return n;
}

// Elements per chunk that a thread of the force assembly claims.
constexpr uint32_t ElementsPerChunk = 512;

// Part `part` of `parts` of the springs, cut where the running cost is
// an equal part of the whole: a spring costs one plus its triangle and wing
// terms (the starts of its source lists count those before it), so every
// part sums about as many blocks.
WorkRange SpringShareOf(
    uint32_t count, uint32_t part, uint32_t parts, const std::vector<uint32_t>& triangleStart, const std::vector<uint32_t>& wingStart)
{
    if (triangleStart.size() <= count || wingStart.size() <= count)
        return ShareOf(count, static_cast<int>(part), static_cast<int>(parts));
    const auto cost = [&](uint32_t s) { return static_cast<uint64_t>(s) + triangleStart[s] + wingStart[s]; };
    const uint64_t total = cost(count);
    const uint64_t pieces = std::max<uint64_t>(1, parts);
    const auto boundary = [&](uint64_t t) {
        const uint64_t target = total * t / pieces;
        uint32_t low = 0, high = count;
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (cost(middle) < target)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    return {boundary(part), boundary(uint64_t {part} + 1)};
}

} // namespace

void DeforZelm::AddExternalForces(bool gravity)
{
    const ThreadChoice::Run run(m_ThreadChoices[ExternalForceRegion], StepThreadCount());
    const int threads = run.Threads();
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
    const float dt = m_TimeStep;
    const float damping = m_AirDamping;
    const vec3 g = gravity ? m_Gravity : ZeroVector;
    const WindProperties& wind = m_Wind;
    const int32_t triangleCount = static_cast<int32_t>(GetTriangleCount());
    // Few garments carry pressure: the triangles are searched in parallel
    // and added on one thread only when one does.
    bool pressure = false;

#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(dynamic, VertexChunk) reduction(|| : pressure) nowait
        for (int32_t t = 0; t < triangleCount; ++t)
            pressure = pressure || HasPressure(m_Triangles[t]);
#pragma omp for schedule(dynamic, VertexChunk)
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
    }

    for (int32_t t = 0; pressure && t < triangleCount; ++t) {
        const DeforZelmTriangle& triangle = m_Triangles[t];
        if (!HasPressure(triangle))
            continue;
        const vec3 f = m_TriangleNormals[t] * (triangle.m_Pressure * triangle.m_RestArea);
        for (int k = 0; k < 3; ++k)
            m_RightHandSide[m_Indices[3 * t + k]] += f;
    }
}

void DeforZelm::AddOwnSpringTerms(const Spring& spring, bool identityBlocks, SymmetricBlock& stiffness,
    SymmetricBlock& damping, vec3& force) const
{
    const bool pairSpring = spring.m_Type == Spring::Seam || spring.m_Type == Spring::Thickness;
    if (!pairSpring && !spring.m_Elastic)
        return;
    const uint32_t a = spring.m_VertexA;
    const uint32_t b = spring.m_VertexB;
    vec3 n = m_PreviousPositions[a] - m_PreviousPositions[b];
    const float length = n.Normalize();
    if (length < MinSpringLength)
        return;

    const float dt = m_TimeStep;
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
    force -= n * (k * stretch);

    AddStretchJacobian(stiffness, n, length, restLength, identityBlocks, (4.0f / 9.0f) * dt * dt * k);
    const float c = spring.m_Damping;
    AddOuter(stiffness, n, (2.0f / 3.0f) * dt * k * c);
    AddOuter(damping, n, k * c);
}

bool DeforZelm::ComputeTriangleTerms(uint32_t t, bool identityBlocks, bool buckling)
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

    TriangleTerms& terms = m_TriangleTerms[t];
    terms = TriangleTerms {};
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
        for (int m = 0; m < 3; ++m)
            terms.forces[m] += scaled * alpha[m];

        const vec3 n = w / length;
        SymmetricBlock block;
        AddStretchJacobian(block, n, length, restLength, identityBlocks, stiffnessScale * k);
        AddOuter(block, n, (2.0f / 3.0f) * dt * area * k * damping);
        const float dampingScale = area * k * damping;
        const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (int e = 0; e < 3; ++e) {
            const float weight = -alpha[pairs[e][0]] * alpha[pairs[e][1]];
            AddScaled(terms.edges[e].stiffness, block, weight);
            AddOuter(terms.edges[e].damping, n, weight * dampingScale);
        }
        any = true;
    }
    return any;
}

void DeforZelm::ComputeWingTerms(uint32_t index)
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

    const float dt = m_TimeStep;
    const float mu = (t1.m_InternalDamping + t2.m_InternalDamping) / 2.0f;
    const float force = Pi * delta * kappa;
    const float* c = wing.m_Coefficients;
    WingTerms& terms = m_WingTerms[index];
    terms.forces[0] = n1 * (force * c[0]);
    terms.forces[1] = n2 * (force * c[1]);
    terms.forces[2] = n1 * (force * c[2]) + n2 * (force * c[3]);
    terms.forces[3] = n1 * (force * c[4]) + n2 * (force * c[5]);
    terms.normal1 = n1;
    terms.normal2 = n2;
    terms.stiffness = ((4.0f / 9.0f) * dt * dt + (2.0f / 3.0f) * dt * mu) * kappa;
    terms.damping = mu * kappa;
    for (int j = 0; j < SystemLayout::WingBlockCount; ++j)
        terms.blockCoefficients[j] = c[BendingWingBlockCoefficient + j];
}

void DeforZelm::SumSpringTerms(WorkRange springs, const AssemblyOptions& options)
{
    const std::vector<uint32_t>& springSlot = m_Layout.SpringSlot();
    const std::vector<uint32_t>& triangleStart = m_Layout.SpringTriangleStart();
    const std::vector<uint32_t>& triangleSources = m_Layout.SpringTriangles();
    const std::vector<uint32_t>& wingStart = m_Layout.SpringWingStart();
    const std::vector<uint32_t>& wingSources = m_Layout.SpringWings();
    const float historyScale = 1.0f / (2.0f * m_TimeStep);
    for (uint32_t s = springs.begin; s < springs.end; ++s) {
        Spring& spring = m_Springs[s];
        const uint32_t slot = springSlot[s];
        m_SlotBlocks[slot] = SymmetricBlock {};
        m_SlotForces[slot] = ZeroVector;
        if (!spring.m_Active && !options.everySpring)
            continue;
        SymmetricBlock stiffness, damping;
        vec3 force = ZeroVector;
        if (spring.m_Active && options.ownSpringTerms)
            AddOwnSpringTerms(spring, options.identityBlocks, stiffness, damping, force);
        for (uint32_t k = triangleStart[s]; k < triangleStart[s + 1]; ++k) {
            const uint32_t t = triangleSources[k] / 3;
            if (!m_TriangleTermsSet[t])
                continue;
            const auto& edge = m_TriangleTerms[t].edges[triangleSources[k] % 3];
            AddBlock(stiffness, edge.stiffness);
            AddBlock(damping, edge.damping);
        }
        for (uint32_t k = wingStart[s]; k < wingStart[s + 1]; ++k) {
            const uint32_t w = wingSources[k] / SystemLayout::WingBlockCount;
            if (!m_WingTermsSet[w])
                continue;
            const uint32_t j = wingSources[k] % SystemLayout::WingBlockCount;
            const WingTerms& terms = m_WingTerms[w];
            const vec3& n = SystemLayout::WingBlockSecondNormal[j] ? terms.normal2 : terms.normal1;
            const float coefficient = terms.blockCoefficients[j];
            AddOuter(stiffness, n, terms.stiffness * coefficient);
            AddOuter(damping, n, terms.damping * coefficient);
        }
        spring.m_StiffnessBlock = ToMatrix(stiffness);
        spring.m_DampingBlock = ToMatrix(damping);
        if (!spring.m_Active)
            continue;
        m_SlotBlocks[slot] = stiffness;
        // Most cross springs have no damping: their ends' history is not
        // read.
        if (IsZero(damping)) {
            m_SlotForces[slot] = force;
            continue;
        }
        const vec3 r
            = (m_PreviousDisplacement[spring.m_VertexA] - m_PreviousDisplacement[spring.m_VertexB]) * historyScale;
        m_SlotForces[slot] = force + MultiplyBlock(damping, r);
    }
}

void DeforZelm::TakeSpringBlocks(WorkRange slots)
{
    const std::vector<uint32_t>& slotSpring = m_Layout.SlotSpring();
    for (uint32_t slot = slots.begin; slot < slots.end; ++slot) {
        const Spring& spring = m_Springs[slotSpring[slot]];
        m_SlotBlocks[slot] = spring.m_Active ? ToSymmetric(spring.m_StiffnessBlock) : SymmetricBlock {};
        m_SlotForces[slot] = ZeroVector;
    }
}

void DeforZelm::BuildExtraRows()
{
    const std::vector<uint32_t>& rank = m_Layout.Rank();
    const uint32_t vertexCount = m_Layout.VertexCount();
    uint32_t count = 0;
    const auto add = [&](uint32_t a, uint32_t b, const SymmetricBlock& block, uint32_t forceSlot) {
        if (count >= m_ExtraSprings.size())
            m_ExtraSprings.resize(std::max<size_t>(2 * m_ExtraSprings.size(), ContactSpringChunk));
        m_ExtraSprings[count++] = ExtraSpring {rank[a], rank[b], block, forceSlot};
    };
    // Bending cross springs have a block only on elastic lines.
    for (uint32_t slot = m_Layout.RowSlotCount(); slot < m_Layout.SlotCount(); ++slot) {
        if (IsZero(m_SlotBlocks[slot]) && m_SlotForces[slot] == ZeroVector)
            continue;
        const Spring& spring = m_Springs[m_Layout.SlotSpring()[slot]];
        if (spring.m_VertexA != spring.m_VertexB)
            add(spring.m_VertexA, spring.m_VertexB, m_SlotBlocks[slot], slot);
    }
    for (uint32_t c = 0; c < m_ContactSpringCount; ++c) {
        const Spring& spring = m_ContactSprings[c];
        if (spring.m_VertexA != spring.m_VertexB)
            add(spring.m_VertexA, spring.m_VertexB, ToSymmetric(spring.m_StiffnessBlock), NoSlot);
    }
    m_ExtraSpringCount = count;
    if (count == 0)
        return;
    m_ExtraRowStart.assign(vertexCount + 1, 0);
    for (uint32_t k = 0; k < count; ++k) {
        ++m_ExtraRowStart[m_ExtraSprings[k].a + 1];
        ++m_ExtraRowStart[m_ExtraSprings[k].b + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        m_ExtraRowStart[v + 1] += m_ExtraRowStart[v];
    // Two row entries per spring the list has room for, so that the rows
    // grow only with it.
    if (m_ExtraRows.size() < 2 * m_ExtraSprings.size())
        m_ExtraRows.resize(2 * m_ExtraSprings.size());
    // The starts become the fill positions and are restored after.
    for (uint32_t k = 0; k < count; ++k) {
        const ExtraSpring& spring = m_ExtraSprings[k];
        m_ExtraRows[m_ExtraRowStart[spring.a]++] = SystemLayout::Entry {spring.b, k};
        m_ExtraRows[m_ExtraRowStart[spring.b]++] = SystemLayout::Entry {spring.a, k | SystemLayout::FlagOtherEnd};
    }
    for (uint32_t v = vertexCount; v > 0; --v)
        m_ExtraRowStart[v] = m_ExtraRowStart[v - 1];
    m_ExtraRowStart[0] = 0;
}

void DeforZelm::FinishVertexTerms(WorkRange vertices, const AssemblyOptions& options)
{
    const std::vector<uint32_t>& order = m_Layout.Order();
    const std::vector<uint32_t>& rowStart = m_Layout.RowStart();
    const std::vector<SystemLayout::Entry>& rows = m_Layout.Rows();
    const std::vector<uint32_t>& triangleStart = m_Layout.VertexTriangleStart();
    const std::vector<uint32_t>& triangleSources = m_Layout.VertexTriangles();
    const std::vector<uint32_t>& wingStart = m_Layout.VertexWingStart();
    const std::vector<uint32_t>& wingSources = m_Layout.VertexWings();
    const float scale = (4.0f / 9.0f) * m_TimeStep * m_TimeStep;
    const bool extra = m_ExtraSpringCount > 0;
    for (uint32_t v = vertices.begin; v < vertices.end; ++v) {
        const uint32_t i = order[v];
        const bool active = m_Vertices[i].m_Active;
        vec3 force = ZeroVector;
        m_RowDiagonal[v] = ToSymmetric(m_DiagonalBlocks[i]);
        if (!options.vertexForces && !options.preconditioner)
            continue;
        SymmetricBlock preconditioner = m_RowDiagonal[v];
        for (uint32_t k = rowStart[v]; k < rowStart[v + 1]; ++k) {
            const uint32_t slot = rows[k].slot & SystemLayout::SlotMask;
            AddBlock(preconditioner, m_SlotBlocks[slot]);
            if (rows[k].slot & SystemLayout::FlagOtherEnd)
                force -= m_SlotForces[slot];
            else
                force += m_SlotForces[slot];
        }
        if (extra) {
            for (uint32_t k = m_ExtraRowStart[v]; k < m_ExtraRowStart[v + 1]; ++k) {
                const ExtraSpring& spring = m_ExtraSprings[m_ExtraRows[k].slot & SystemLayout::SlotMask];
                AddBlock(preconditioner, spring.block);
                if (spring.forceSlot == NoSlot)
                    continue;
                if (m_ExtraRows[k].slot & SystemLayout::FlagOtherEnd)
                    force -= m_SlotForces[spring.forceSlot];
                else
                    force += m_SlotForces[spring.forceSlot];
            }
        }
        if (options.preconditioner)
            m_Preconditioner[v] = active ? ToSymmetric(ToMatrix(preconditioner).Inverse()) : preconditioner;
        if (!options.vertexForces || (!active && !options.everyVertex))
            continue;
        for (uint32_t k = triangleStart[v]; k < triangleStart[v + 1]; ++k) {
            const uint32_t t = triangleSources[k] / 3;
            if (m_TriangleTermsSet[t])
                force += m_TriangleTerms[t].forces[triangleSources[k] % 3];
        }
        for (uint32_t k = wingStart[v]; k < wingStart[v + 1]; ++k) {
            const uint32_t w = wingSources[k] / SystemLayout::WingRoleCount;
            if (m_WingTermsSet[w])
                force += m_WingTerms[w].forces[wingSources[k] % SystemLayout::WingRoleCount];
        }
        m_RightHandSide[i] = (m_RightHandSide[i] + force) * scale;
    }
}

void DeforZelm::AssembleInRegion(const AssemblyOptions& options)
{
    const uint32_t triangleCount = GetTriangleCount();
    const uint32_t wingCount = options.bending ? GetWingCount() : 0;
    const uint32_t springCount = GetSpringCount();
    const uint32_t vertexCount = m_Layout.VertexCount();
    if (!options.bending)
        std::fill(m_WingTermsSet.begin(), m_WingTermsSet.end(), 0);
    const ThreadChoice::Run run(m_ThreadChoices[InternalForceRegion], StepThreadCount());
    // The threads claim chunks of each loop as they come; every element's
    // terms go to its own slots.
    const uint32_t triangleChunks = ChunksOf(triangleCount, ElementsPerChunk);
    const uint32_t wingChunks = ChunksOf(wingCount, ElementsPerChunk);
    const uint32_t springChunks = ChunksOf(springCount, ElementsPerChunk);
    const uint32_t vertexChunks = ChunksOf(vertexCount, ElementsPerChunk);
    const uint64_t firstPass = m_ClaimPass;
    m_ClaimPass += 3;
#pragma omp parallel num_threads(run.Threads())
    {
        uint32_t chunk = 0;
        while (m_BlockClaims.Claim(firstPass + 1, triangleChunks + wingChunks, chunk)) {
            if (chunk < triangleChunks) {
                const WorkRange triangles = ChunkOf(triangleCount, chunk, ElementsPerChunk);
                for (uint32_t t = triangles.begin; t < triangles.end; ++t) {
                    const DeforZelmTriangle& triangle = m_Triangles[t];
                    const bool taken = (options.everyTriangle || triangle.m_SimulationActive)
                        && triangle.m_RestArea >= MinTriangleArea;
                    m_TriangleTermsSet[t] = taken && ComputeTriangleTerms(t, options.identityBlocks, options.buckling);
                }
                continue;
            }
            const WorkRange wings = ChunkOf(wingCount, chunk - triangleChunks, ElementsPerChunk);
            for (uint32_t w = wings.begin; w < wings.end; ++w) {
                m_WingTermsSet[w] = m_Wings[w].m_Active;
                if (m_Wings[w].m_Active)
                    ComputeWingTerms(w);
            }
        }
#pragma omp barrier
        while (m_BlockClaims.Claim(firstPass + 2, springChunks, chunk)) {
            SumSpringTerms(
                SpringShareOf(springCount, chunk, springChunks, m_Layout.SpringTriangleStart(), m_Layout.SpringWingStart()),
                options);
        }
#pragma omp barrier
#pragma omp single
        {
            if (options.contactTerms
                && (m_ProximityVertexTriangle || m_ProximityEdgeEdge || m_IntersectionResolution))
                RunContactPhase(ContactPhase::ContactForces);
            BuildExtraRows();
        }
        while (m_BlockClaims.Claim(firstPass + 3, vertexChunks, chunk))
            FinishVertexTerms(ChunkOf(vertexCount, chunk, ElementsPerChunk), options);
    }
}

void DeforZelm::ClearContactSpringLists()
{
    for (uint32_t c = 0; c < m_ContactSpringCount && c < m_ContactSprings.size(); ++c) {
        const Spring& spring = m_ContactSprings[c];
        for (uint32_t vertex : {spring.m_VertexA, spring.m_VertexB}) {
            if (vertex < m_VertexContactSprings.size())
                m_VertexContactSprings[vertex].clear();
        }
    }
    m_ContactSpringCount = 0;
}

void DeforZelm::AddInternalForces(bool identityBlocks, bool bending)
{
    PrepareStepBuffers();
    // Emptied here as well as by the proximity response, so that no list
    // holds an index of a spring discarded with the last step.
    ClearContactSpringLists();
    AssemblyOptions options;
    options.identityBlocks = identityBlocks;
    options.buckling = !identityBlocks;
    options.bending = bending;
    AssembleInRegion(options);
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
