// The filtered, block-Jacobi preconditioned conjugate gradient for the
// step's displacement, the system product on the spring blocks and the
// reaction forces the constraint filters held back. Every reduction adds
// per-thread partials in thread order, so a solve with a given thread count
// gives the same result on every run.
#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/BlockMath.h"

#include <algorithm>
#include <omp.h>

namespace Tandrel {

namespace {

constexpr float AbsoluteTolerance = 1e-7f;
constexpr float RelativeTolerance = 1e-7f;
constexpr int MaxIterations = 1000;
// The residual rule does not stop before this many iterations.
constexpr int MinResidualIterations = 10;

const vec3 ZeroVector(0.0f, 0.0f, 0.0f);

inline void FilterToPlane(vec3& u, const vec3& n)
{
    u -= n * u.Dot(n);
}

} // namespace

int DeforZelm::StepThreadCount() const
{
    // Below this share a thread costs more in barriers than it saves.
    const int byWork = static_cast<int>(GetVertexCount() / MinVerticesPerThread);
    return ClampThreadCount(std::min(omp_get_max_threads(), std::max(1, byWork)));
}

void DeforZelm::PrepareStepBuffers()
{
    const size_t threads = static_cast<size_t>(std::max(1, GetThreadBufferCount()));
    for (std::vector<ThreadSum>& sums : m_ThreadSums) {
        if (sums.size() != threads)
            sums.assign(threads, ThreadSum());
    }
    const size_t springs = m_Springs.size() + m_ContactSprings.size();
    if (m_SystemSprings.size() < springs)
        m_SystemSprings.resize(springs);
}

namespace {

// The share of [0, count) that a static schedule gives the thread.
struct Chunk {
    int32_t begin;
    int32_t end;
};

Chunk ChunkOf(uint32_t count, int thread, int threadCount)
{
    const uint64_t n = count;
    return {static_cast<int32_t>(n * static_cast<uint64_t>(thread) / static_cast<uint64_t>(threadCount)),
        static_cast<int32_t>(n * static_cast<uint64_t>(thread + 1) / static_cast<uint64_t>(threadCount))};
}

} // namespace

void DeforZelm::ScatterInRegion(const std::vector<vec3>& p, int thread, int threadCount)
{
    std::vector<vec3>& own = m_ThreadForces[thread];
    std::fill(own.begin(), own.end(), ZeroVector);
    const Chunk springs = ChunkOf(m_SystemSpringCount, thread, threadCount);
    for (int32_t s = springs.begin; s < springs.end; ++s) {
        const SystemSpring& spring = m_SystemSprings[s];
        const vec3 g = MultiplyBlock(spring.block, p[spring.a] - p[spring.b]);
        own[spring.a] += g;
        own[spring.b] -= g;
    }
}

vec3 DeforZelm::GatherProduct(const std::vector<vec3>& p, uint32_t vertex, int threadCount) const
{
    vec3 sum = MultiplyBlock(m_DiagonalBlocks[vertex], p[vertex]);
    for (int t = 0; t < threadCount; ++t)
        sum += m_ThreadForces[t][vertex];
    return sum;
}

float DeforZelm::SumThreadPartials(int slot, int threadCount) const
{
    float sum = 0.0f;
    for (int t = 0; t < threadCount; ++t)
        sum += m_ThreadSums[slot][t].value;
    return sum;
}

void DeforZelm::MultiplySystem(const std::vector<vec3>& p, std::vector<vec3>& y)
{
    PrepareStepBuffers();
    const int threads = StepThreadCount();
#pragma omp parallel num_threads(threads)
    {
        const int thread = omp_get_thread_num();
        const int count = omp_get_num_threads();
        ScatterInRegion(p, thread, count);
#pragma omp barrier
        const Chunk vertices = ChunkOf(GetVertexCount(), thread, count);
        for (int32_t i = vertices.begin; i < vertices.end; ++i) {
            if (IsSolveIncluded(i))
                y[i] = GatherProduct(p, i, count);
        }
    }
}

int DeforZelm::SolveDisplacement(int iterationCount, float residualRatio, bool residualMode)
{
    PrepareStepBuffers();
    std::vector<vec3>& r = m_SolveVectors[0];
    std::vector<vec3>& z = m_SolveVectors[1];
    std::vector<vec3>& d = m_SolveVectors[2];
    std::vector<vec3>& y = m_SolveVectors[3];
    std::vector<vec3>& x = m_Displacement;
    const int threads = StepThreadCount();
    int iterations = 0;

    // Every thread computes the scalars itself from the same partials in
    // the same order, so all take the same path and no single section is
    // needed. Slot 0 holds the d·(A d) partials, slot 1 the r·z partials;
    // between two writes of a slot lie at least two barriers.
#pragma omp parallel num_threads(threads)
    {
        const int thread = omp_get_thread_num();
        const int count = omp_get_num_threads();
        const Chunk vertices = ChunkOf(GetVertexCount(), thread, count);
        ScatterInRegion(x, thread, count);
#pragma omp barrier
        float partial = 0.0f;
        for (int32_t i = vertices.begin; i < vertices.end; ++i) {
            if (!IsSolveIncluded(i)) {
                r[i] = ZeroVector;
                z[i] = ZeroVector;
                d[i] = ZeroVector;
                continue;
            }
            const bool sliding = m_ConstraintKinds[i] == ConstraintSliding;
            vec3 residual = m_RightHandSide[i] - GatherProduct(x, i, count);
            if (sliding)
                FilterToPlane(residual, m_PlaneNormals[i]);
            vec3 preconditioned = MultiplyBlock(m_Preconditioner[i], residual);
            if (sliding)
                FilterToPlane(preconditioned, m_PlaneNormals[i]);
            r[i] = residual;
            z[i] = preconditioned;
            d[i] = preconditioned;
            partial += residual.Dot(preconditioned);
        }
        m_ThreadSums[1][thread].value = partial;
#pragma omp barrier
        float delta = SumThreadPartials(1, count);
        const float delta0 = delta;
        float beta = 0.0f;

        // A negative start means an indefinite preconditioner: no
        // iteration.
        int i = 0;
        const bool start = !(delta0 < RelativeTolerance * delta0);
        while (start) {
            if (delta < AbsoluteTolerance || i > MaxIterations)
                break;
            if (residualMode ? (delta < residualRatio * delta0 && i >= MinResidualIterations)
                             : (i + 1 > iterationCount))
                break;
            if (i > 0) {
                for (int32_t v = vertices.begin; v < vertices.end; ++v) {
                    if (!IsSolveIncluded(v))
                        continue;
                    vec3 direction = z[v] + d[v] * beta;
                    if (m_ConstraintKinds[v] == ConstraintSliding)
                        FilterToPlane(direction, m_PlaneNormals[v]);
                    d[v] = direction;
                }
#pragma omp barrier
            }
            ScatterInRegion(d, thread, count);
#pragma omp barrier
            partial = 0.0f;
            for (int32_t v = vertices.begin; v < vertices.end; ++v) {
                if (!IsSolveIncluded(v))
                    continue;
                vec3 product = GatherProduct(d, v, count);
                if (m_ConstraintKinds[v] == ConstraintSliding)
                    FilterToPlane(product, m_PlaneNormals[v]);
                y[v] = product;
                partial += d[v].Dot(product);
            }
            m_ThreadSums[0][thread].value = partial;
#pragma omp barrier
            // d·(A d) not positive (a fully pinned or fully filtered system)
            // leaves no direction to move along: the result so far stands
            // and counts as converged, instead of a division by zero.
            const float curvature = SumThreadPartials(0, count);
            if (!(curvature > 0.0f))
                break;
            const float alpha = delta / curvature;

            partial = 0.0f;
            for (int32_t v = vertices.begin; v < vertices.end; ++v) {
                if (!IsSolveIncluded(v))
                    continue;
                x[v] += d[v] * alpha;
                r[v] -= y[v] * alpha;
                z[v] = MultiplyBlock(m_Preconditioner[v], r[v]);
                partial += r[v].Dot(z[v]);
            }
            m_ThreadSums[1][thread].value = partial;
#pragma omp barrier
            const float previousDelta = delta;
            delta = SumThreadPartials(1, count);
            beta = delta / previousDelta;
            ++i;
            if (delta < RelativeTolerance * delta0)
                break;
        }
        if (thread == 0)
            iterations = i;
    }
    m_LastIterationCount = iterations;
    return iterations;
}

void DeforZelm::ComputeReactions()
{
    PrepareStepBuffers();
    std::vector<vec3>& y = m_SolveVectors[3];
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
    const int threads = StepThreadCount();
#pragma omp parallel num_threads(threads)
    {
        const int thread = omp_get_thread_num();
        const int count = omp_get_num_threads();
        std::vector<vec3>& own = m_ThreadForces[thread];
        std::fill(own.begin(), own.end(), ZeroVector);
        for (uint32_t s = static_cast<uint32_t>(thread); s < m_SystemSpringCount; s += static_cast<uint32_t>(count)) {
            const SystemSpring& spring = m_SystemSprings[s];
            const vec3 g = MultiplyBlock(spring.block, m_Displacement[spring.a] - m_Displacement[spring.b]);
            own[spring.a] -= g;
            own[spring.b] += g;
        }
#pragma omp barrier
#pragma omp for schedule(static)
        for (int32_t i = 0; i < vertexCount; ++i) {
            vec3 reaction = m_RightHandSide[i];
            if (m_Vertices[i].m_Active) {
                reaction -= MultiplyBlock(m_DiagonalBlocks[i], m_Displacement[i]);
                for (int t = 0; t < count; ++t)
                    reaction += m_ThreadForces[t][i];
            }
            y[i] = reaction;
        }
    }
}

} // namespace Tandrel
