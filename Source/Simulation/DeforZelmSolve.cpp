// The filtered, block-Jacobi preconditioned conjugate gradient for the
// step's displacement, the system product on the spring blocks and the
// reaction forces the constraint filters held back. Every reduction adds
// per-thread partials in thread order, so a solve with a given thread count
// gives the same result on every run.
#include "Simulation/DeforZelm.h"

#include "Simulation/BlockMath.h"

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
    return ClampThreadCount(omp_get_max_threads());
}

void DeforZelm::PrepareStepBuffers()
{
    const size_t threads = static_cast<size_t>(std::max(1, GetThreadBufferCount()));
    if (m_ThreadSums.size() != threads)
        m_ThreadSums.assign(threads, ThreadSum());
    const size_t springs = m_Springs.size() + m_ContactSprings.size();
    if (m_SystemSprings.size() < springs)
        m_SystemSprings.resize(springs);
}

float DeforZelm::SumThreadPartials(int threadCount) const
{
    float sum = 0.0f;
    for (int t = 0; t < threadCount; ++t)
        sum += m_ThreadSums[t].value;
    return sum;
}

void DeforZelm::MultiplyInRegion(const std::vector<vec3>& p, std::vector<vec3>& y, int threadCount)
{
    const int thread = omp_get_thread_num();
    std::vector<vec3>& own = m_ThreadForces[thread];
    std::fill(own.begin(), own.end(), ZeroVector);
    const int32_t springCount = static_cast<int32_t>(m_SystemSpringCount);
#pragma omp for schedule(static)
    for (int32_t s = 0; s < springCount; ++s) {
        const SystemSpring& spring = m_SystemSprings[s];
        const vec3 g = MultiplyBlock(spring.block, p[spring.a] - p[spring.b]);
        own[spring.a] += g;
        own[spring.b] -= g;
    }
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
#pragma omp for schedule(static)
    for (int32_t i = 0; i < vertexCount; ++i) {
        if (!IsSolveIncluded(i))
            continue;
        vec3 sum = MultiplyBlock(m_DiagonalBlocks[i], p[i]);
        for (int t = 0; t < threadCount; ++t)
            sum += m_ThreadForces[t][i];
        y[i] = sum;
    }
}

void DeforZelm::MultiplySystem(const std::vector<vec3>& p, std::vector<vec3>& y)
{
    PrepareStepBuffers();
    const int threads = StepThreadCount();
#pragma omp parallel num_threads(threads)
    MultiplyInRegion(p, y, omp_get_num_threads());
}

int DeforZelm::SolveDisplacement(int iterationCount, float residualRatio, bool residualMode)
{
    PrepareStepBuffers();
    std::vector<vec3>& r = m_SolveVectors[0];
    std::vector<vec3>& z = m_SolveVectors[1];
    std::vector<vec3>& d = m_SolveVectors[2];
    std::vector<vec3>& y = m_SolveVectors[3];
    std::vector<vec3>& x = m_Displacement;
    const int32_t vertexCount = static_cast<int32_t>(GetVertexCount());
    const int threads = StepThreadCount();

    // Shared by the team; written in single sections only.
    float delta = 0.0f;
    float delta0 = 0.0f;
    float alpha = 0.0f;
    float beta = 0.0f;
    float previousDelta = 0.0f;
    int iterations = 0;

#pragma omp parallel num_threads(threads)
    {
        const int thread = omp_get_thread_num();
        const int count = omp_get_num_threads();
        MultiplyInRegion(x, y, count);

        float partial = 0.0f;
#pragma omp for schedule(static)
        for (int32_t i = 0; i < vertexCount; ++i) {
            if (!IsSolveIncluded(i)) {
                r[i] = ZeroVector;
                z[i] = ZeroVector;
                d[i] = ZeroVector;
                continue;
            }
            const bool sliding = m_ConstraintKinds[i] == ConstraintSliding;
            vec3 residual = m_RightHandSide[i] - y[i];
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
        m_ThreadSums[thread].value = partial;
#pragma omp barrier
#pragma omp single
        {
            delta = SumThreadPartials(count);
            delta0 = delta;
        }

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
#pragma omp for schedule(static)
                for (int32_t v = 0; v < vertexCount; ++v) {
                    if (!IsSolveIncluded(v))
                        continue;
                    vec3 direction = z[v] + d[v] * beta;
                    if (m_ConstraintKinds[v] == ConstraintSliding)
                        FilterToPlane(direction, m_PlaneNormals[v]);
                    d[v] = direction;
                }
            }
            MultiplyInRegion(d, y, count);

            partial = 0.0f;
#pragma omp for schedule(static)
            for (int32_t v = 0; v < vertexCount; ++v) {
                if (!IsSolveIncluded(v))
                    continue;
                if (m_ConstraintKinds[v] == ConstraintSliding)
                    FilterToPlane(y[v], m_PlaneNormals[v]);
                partial += d[v].Dot(y[v]);
            }
            m_ThreadSums[thread].value = partial;
#pragma omp barrier
#pragma omp single
            {
                alpha = delta / SumThreadPartials(count);
                previousDelta = delta;
            }

            partial = 0.0f;
#pragma omp for schedule(static)
            for (int32_t v = 0; v < vertexCount; ++v) {
                if (!IsSolveIncluded(v))
                    continue;
                x[v] += d[v] * alpha;
                r[v] -= y[v] * alpha;
                z[v] = MultiplyBlock(m_Preconditioner[v], r[v]);
                partial += r[v].Dot(z[v]);
            }
            m_ThreadSums[thread].value = partial;
#pragma omp barrier
#pragma omp single
            {
                delta = SumThreadPartials(count);
                beta = delta / previousDelta;
                iterations = i + 1;
            }
            ++i;
            if (delta < RelativeTolerance * delta0)
                break;
        }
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
