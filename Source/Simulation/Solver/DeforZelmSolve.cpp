// The filtered, block-Jacobi preconditioned conjugate gradient for the
// step's displacement, the system product on the block rows and the
// reaction forces the constraint filters held back. The solve runs in the
// layout's internal vertex order; each row gathers its springs' blocks, and
// every dot product adds fixed blocks of vertices in order, so a solve gives
// the same result on every run and at every thread count.
#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/BlockMath.h"

#include <algorithm>
#include <cmath>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float AbsoluteTolerance = 1e-7f;
constexpr float RelativeTolerance = 1e-7f;
constexpr int MaxIterations = 1000;
// The residual rule does not stop before this many iterations.
constexpr int MinResidualIterations = 10;

// Solve flags of an internal vertex.
constexpr uint8_t ActiveFlag = 1;
// Active and neither stuck nor pinned: the iteration moves it.
constexpr uint8_t IncludedFlag = 2;
// Included and moving within its constraint plane.
constexpr uint8_t SlidingFlag = 4;

const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

inline void FilterToPlane(vec3& u, const vec3& n)
{
    u -= n * u.Dot(n);
}

} // namespace

int DeforZelm::StepThreadCount() const
{
    return ClampThreadCount(omp_get_max_threads());
}

void DeforZelm::SetVertexReordering(bool reorder)
{
    if (reorder != m_ReorderVertices)
        TopologyChanged();
    m_ReorderVertices = reorder;
}

void DeforZelm::PrepareStepBuffers()
{
    const uint32_t n = GetVertexCount();
    if (!m_Layout.Matches(m_TopologyVersion, n, m_Springs.size(), m_Triangles.size(), m_Wings.size())) {
        m_Layout.Build(n, m_Indices, m_Springs, m_Triangles, m_Wings, m_ReorderVertices);
        m_Layout.SetVersion(m_TopologyVersion);
    }
    // Sized once per layout; assignments of the same size keep their
    // memory.
    const auto size = [](auto& vector, size_t count) {
        if (vector.size() != count)
            vector.resize(count);
    };
    size(m_TriangleTerms, m_Triangles.size());
    size(m_TriangleTermsSet, m_Triangles.size());
    size(m_WingTerms, m_Wings.size());
    size(m_WingTermsSet, m_Wings.size());
    size(m_SlotBlocks, m_Layout.SlotCount());
    size(m_SlotForces, m_Layout.SlotCount());
    size(m_RowDiagonal, n);
    size(m_Preconditioner, n);
    for (std::vector<vec3>& vector : m_SolveVectors)
        size(vector, n);
    size(m_NextDirection, n);
    size(m_SolveFlags, n);
    size(m_SolveNormals, n);
    size(m_SolveNormalOffsets, n);
    size(m_SolveRightHandSide, n);
    size(m_SolveDisplacement, n);
    size(m_Reactions, n);
    for (std::vector<float>& sums : m_BlockSums)
        size(sums, ReductionBlockCount(n));
    if (m_ExtraRowStart.size() != n + 1)
        m_ExtraRowStart.assign(n + 1, 0);
    if (m_ExtraSprings.empty())
        m_ExtraSprings.resize(ContactSpringChunk);
}

template <typename Value> vec3 DeforZelm::RowProduct(uint32_t v, const Value& value) const
{
    const std::vector<uint32_t>& rowStart = m_Layout.RowStart();
    const std::vector<SystemLayout::Entry>& rows = m_Layout.Rows();
    const vec3 own = value(v);
    vec3 sum = MultiplyBlock(m_RowDiagonal[v], own);
    for (uint32_t k = rowStart[v]; k < rowStart[v + 1]; ++k) {
        const SystemLayout::Entry& entry = rows[k];
        sum -= MultiplyBlock(m_SlotBlocks[entry.slot & SystemLayout::SlotMask], value(entry.neighbour));
    }
    if (m_ExtraSpringCount > 0) {
        for (uint32_t k = m_ExtraRowStart[v]; k < m_ExtraRowStart[v + 1]; ++k) {
            const SystemLayout::Entry& entry = m_ExtraRows[k];
            const ExtraSpring& spring = m_ExtraSprings[entry.slot & SystemLayout::SlotMask];
            sum += MultiplyBlock(spring.block, own - value(entry.neighbour));
        }
    }
    return sum;
}

void DeforZelm::GatherSolveInputs(WorkRange vertices)
{
    const std::vector<uint32_t>& order = m_Layout.Order();
    for (uint32_t v = vertices.begin; v < vertices.end; ++v) {
        const uint32_t i = order[v];
        uint8_t flags = 0;
        if (m_Vertices[i].m_Active) {
            flags = ActiveFlag;
            if (IsSolveIncluded(i))
                flags |= IncludedFlag;
            if ((flags & IncludedFlag) && m_ConstraintKinds[i] == ConstraintSliding)
                flags |= SlidingFlag;
        }
        m_SolveFlags[v] = flags;
        m_SolveNormals[v] = m_PlaneNormals[i];
        m_SolveRightHandSide[v] = m_RightHandSide[i];
        m_SolveDisplacement[v] = m_Displacement[i];
        m_SolveNormalOffsets[v] = m_Displacement[i].Dot(m_PlaneNormals[i]);
    }
}

void DeforZelm::MultiplySystem(const std::vector<vec3>& p, std::vector<vec3>& y)
{
    PrepareStepBuffers();
    const std::vector<uint32_t>& order = m_Layout.Order();
    const std::vector<uint32_t>& rank = m_Layout.Rank();
    const uint32_t n = m_Layout.VertexCount();
    std::vector<vec3>& internal = m_SolveVectors[2];
    for (uint32_t v = 0; v < n; ++v)
        internal[v] = p[order[v]];
    const auto value = [&internal](uint32_t k) { return internal[k]; };
    for (uint32_t i = 0; i < n; ++i) {
        if (IsSolveIncluded(i))
            y[i] = RowProduct(rank[i], value);
    }
}

int DeforZelm::SolveDisplacement(int iterationCount, float residualRatio, bool residualMode)
{
    PrepareStepBuffers();
    std::vector<vec3>& r = m_SolveVectors[0];
    std::vector<vec3>& z = m_SolveVectors[1];
    std::vector<vec3>& y = m_SolveVectors[3];
    std::vector<vec3>& x = m_SolveDisplacement;
    const uint32_t n = m_Layout.VertexCount();
    const uint32_t blockCount = ReductionBlockCount(n);
    const std::vector<uint32_t>& order = m_Layout.Order();
    int iterations = 0;
    float delta0 = 0.0f;
    float finalDelta = 0.0f;

    ThreadChoice::Run run(m_ThreadChoices[SolveRegion], std::min<int>(StepThreadCount(), std::max(1u, blockCount)));
    // Every thread computes the scalars itself from the same block sums in
    // the same order, so all take the same path and no single section is
    // needed. The sums of d·(A d) and of r·z go to two arrays: each is
    // written only after a barrier that follows every read of it.
#pragma omp parallel num_threads(run.Threads())
    {
        // d is read while the next direction is written; the two swap after
        // each product.
        std::vector<vec3>* d = &m_SolveVectors[2];
        std::vector<vec3>* next = &m_NextDirection;
        const int thread = omp_get_thread_num();
        const int threads = omp_get_num_threads();
        const WorkRange blocks = ShareOf(blockCount, thread, threads);
        const WorkRange vertices {std::min(n, blocks.begin * ReductionBlockSize),
            std::min(n, blocks.end * ReductionBlockSize)};
        float* curvatureSums = m_BlockSums[0].data();
        float* residualSums = m_BlockSums[1].data();
        const auto sumBlocks = [blockCount](const float* sums) {
            float sum = 0.0f;
            for (uint32_t b = 0; b < blockCount; ++b)
                sum += sums[b];
            return sum;
        };

        GatherSolveInputs(vertices);
#pragma omp barrier
        const auto displacement = [&x](uint32_t k) { return x[k]; };
        for (uint32_t b = blocks.begin; b < blocks.end; ++b) {
            float partial = 0.0f;
            const WorkRange block = ReductionBlock(b, n);
            for (uint32_t v = block.begin; v < block.end; ++v) {
                const uint8_t flags = m_SolveFlags[v];
                if (!(flags & IncludedFlag)) {
                    r[v] = ZeroVector;
                    z[v] = ZeroVector;
                    (*d)[v] = ZeroVector;
                    continue;
                }
                vec3 residual = m_SolveRightHandSide[v] - RowProduct(v, displacement);
                if (flags & SlidingFlag)
                    FilterToPlane(residual, m_SolveNormals[v]);
                vec3 preconditioned = MultiplyBlock(m_Preconditioner[v], residual);
                if (flags & SlidingFlag)
                    FilterToPlane(preconditioned, m_SolveNormals[v]);
                r[v] = residual;
                z[v] = preconditioned;
                (*d)[v] = preconditioned;
                partial += residual.Dot(preconditioned);
            }
            residualSums[b] = partial;
        }
#pragma omp barrier
        float delta = sumBlocks(residualSums);
        const float start = delta;
        float beta = 0.0f;

        // A negative start means an indefinite preconditioner: no
        // iteration.
        int i = 0;
        const bool iterate = !(start < RelativeTolerance * start);
        while (iterate) {
            if (delta < AbsoluteTolerance || i > MaxIterations)
                break;
            if (residualMode ? (delta < residualRatio * start && i >= MinResidualIterations) : (i + 1 > iterationCount))
                break;
            // The new direction z + β d of every vertex, own and neighbours,
            // is formed where the product reads it; z of a sliding vertex
            // lies in its plane, and so does d.
            const std::vector<vec3>& previous = *d;
            const auto direction = [&z, &previous, beta, i](uint32_t k) {
                return i > 0 ? z[k] + previous[k] * beta : z[k];
            };
            for (uint32_t b = blocks.begin; b < blocks.end; ++b) {
                float partial = 0.0f;
                const WorkRange block = ReductionBlock(b, n);
                for (uint32_t v = block.begin; v < block.end; ++v) {
                    const uint8_t flags = m_SolveFlags[v];
                    if (!(flags & IncludedFlag)) {
                        (*next)[v] = ZeroVector;
                        continue;
                    }
                    const vec3 dv = direction(v);
                    vec3 product = RowProduct(v, direction);
                    if (flags & SlidingFlag)
                        FilterToPlane(product, m_SolveNormals[v]);
                    (*next)[v] = dv;
                    y[v] = product;
                    partial += dv.Dot(product);
                }
                curvatureSums[b] = partial;
            }
#pragma omp barrier
            const float curvature = sumBlocks(curvatureSums);
            // d·(A d) not positive (or not a number): the system is not
            // positive definite along d; stop with the present result.
            const float alpha = delta / curvature;
            if (!(curvature > 0.0f) || !std::isfinite(alpha))
                break;
            std::swap(d, next);
            for (uint32_t b = blocks.begin; b < blocks.end; ++b) {
                float partial = 0.0f;
                const WorkRange block = ReductionBlock(b, n);
                for (uint32_t v = block.begin; v < block.end; ++v) {
                    const uint8_t flags = m_SolveFlags[v];
                    if (!(flags & IncludedFlag))
                        continue;
                    x[v] += (*d)[v] * alpha;
                    r[v] -= y[v] * alpha;
                    vec3 preconditioned = MultiplyBlock(m_Preconditioner[v], r[v]);
                    if (flags & SlidingFlag)
                        FilterToPlane(preconditioned, m_SolveNormals[v]);
                    z[v] = preconditioned;
                    partial += r[v].Dot(preconditioned);
                }
                residualSums[b] = partial;
            }
#pragma omp barrier
            const float previousDelta = delta;
            delta = sumBlocks(residualSums);
            beta = delta / previousDelta;
            ++i;
            if (delta < RelativeTolerance * start)
                break;
        }

        // The displacement back in the callers' order; a sliding vertex
        // keeps the normal part of its prediction exactly.
        for (uint32_t v = vertices.begin; v < vertices.end; ++v) {
            const uint8_t flags = m_SolveFlags[v];
            if (!(flags & IncludedFlag))
                continue;
            vec3 dx = x[v];
            if (flags & SlidingFlag)
                dx += m_SolveNormals[v] * (m_SolveNormalOffsets[v] - dx.Dot(m_SolveNormals[v]));
            m_Displacement[order[v]] = dx;
        }
        if (thread == 0) {
            iterations = i;
            delta0 = start;
            finalDelta = delta;
        }
    }
    run.SetWork(iterations + 1);
    m_LastIterationCount = iterations;
    m_LastResidualRatio = delta0 > 0.0f ? finalDelta / delta0 : 0.0f;
    return iterations;
}

void DeforZelm::ComputeReactions()
{
    PrepareStepBuffers();
    const uint32_t n = m_Layout.VertexCount();
    const std::vector<uint32_t>& order = m_Layout.Order();
    const ThreadChoice::Run run(m_ThreadChoices[ReactionRegion], StepThreadCount());
#pragma omp parallel num_threads(run.Threads())
    {
        const WorkRange vertices = ShareOf(n, omp_get_thread_num(), omp_get_num_threads());
        for (uint32_t v = vertices.begin; v < vertices.end; ++v)
            m_SolveDisplacement[v] = m_Displacement[order[v]];
#pragma omp barrier
        const auto displacement = [this](uint32_t k) { return m_SolveDisplacement[k]; };
        for (uint32_t v = vertices.begin; v < vertices.end; ++v) {
            const uint32_t i = order[v];
            vec3 reaction = m_RightHandSide[i];
            if (m_Vertices[i].m_Active)
                reaction -= RowProduct(v, displacement);
            m_Reactions[i] = reaction;
        }
    }
}

} // namespace Tandrel
