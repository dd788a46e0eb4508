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
// Reduction blocks per chunk that a thread of the solve claims.
constexpr uint32_t BlocksPerChunk = 4;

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
        m_ThicknessSprings.clear();
        for (uint32_t s = 0; s < m_Springs.size(); ++s) {
            if (m_Springs[s].m_Type == Spring::Thickness)
                m_ThicknessSprings.push_back(s);
        }
        m_AgedTriangles.clear();
        for (uint32_t t = 0; t < m_TriangleRecords.size(); ++t) {
            if (m_TriangleRecords[t].m_IntersectionAge != 1)
                m_AgedTriangles.push_back(t);
        }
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
    size(m_SolveFlags, n);
    size(m_SolveNormals, n);
    size(m_SolveNormalOffsets, n);
    size(m_SolveRightHandSide, n);
    size(m_SolveDisplacement, n);
    size(m_Reactions, n);
    for (std::vector<float>& sums : m_BlockSums)
        size(sums, ReductionBlockCount(n));
    m_ProductMarks.Resize((m_Layout.PartitionCount() + 1) / 2, m_ProductCount + 1);
    if (m_ExtraRowStart.size() != n + 1)
        m_ExtraRowStart.assign(n + 1, 0);
    if (m_ExtraSprings.empty())
        m_ExtraSprings.resize(ContactSpringChunk);
}

template <typename Value> vec3 DeforZelm::GatheredTerms(uint32_t v, const Value& value) const
{
    vec3 sum = ZeroVector;
    const std::vector<uint32_t>& farStart = m_Layout.FarRowStart();
    if (farStart[v] != farStart[v + 1]) {
        const vec3 own = value(v);
        const std::vector<SystemLayout::Entry>& far = m_Layout.FarRows();
        for (uint32_t k = farStart[v]; k < farStart[v + 1]; ++k)
            sum += MultiplyBlock(m_SlotBlocks[far[k].slot & SystemLayout::SlotMask], own - value(far[k].neighbour));
    }
    if (m_ExtraSpringCount > 0 && m_ExtraRowStart[v] != m_ExtraRowStart[v + 1]) {
        const vec3 own = value(v);
        for (uint32_t k = m_ExtraRowStart[v]; k < m_ExtraRowStart[v + 1]; ++k) {
            const SystemLayout::Entry& entry = m_ExtraRows[k];
            const ExtraSpring& spring = m_ExtraSprings[entry.slot & SystemLayout::SlotMask];
            sum += MultiplyBlock(spring.block, own - value(entry.neighbour));
        }
    }
    return sum;
}

template <typename Prepare, typename Value, typename Finish>
void DeforZelm::PartitionedProduct(
    uint64_t& product, std::vector<vec3>& y, const Prepare& prepare, const Value& value, const Finish& finish)
{
    ++product;
    const uint32_t partitions = m_Layout.PartitionCount();
    if (partitions == 0)
        return;
    const uint32_t n = m_Layout.VertexCount();
    const uint32_t size = m_Layout.PartitionSize();
    const std::vector<uint32_t>& slotStart = m_Layout.PartitionSlotStart();
    const std::vector<SystemLayout::Ends>& ends = m_Layout.SlotEnds();
    // The slots come by lower end; each lower end's run adds to a register
    // in slot order, so the sums are those of adding to y[lower] slot by
    // slot (no upper end is the lower one), without a store and reload per
    // slot.
    const auto scatter = [&](uint32_t q) {
        const uint32_t end = slotStart[q + 1];
        for (uint32_t s = slotStart[q]; s < end;) {
            const uint32_t lower = ends[s].lower;
            const vec3 own = value(lower);
            vec3 sum = y[lower];
            for (; s < end && ends[s].lower == lower; ++s) {
                const uint32_t upper = ends[s].upper;
                if (upper & SystemLayout::FlagFar)
                    continue;
                const vec3 g = MultiplyBlock(m_SlotBlocks[s], own - value(upper));
                sum += g;
                y[upper] -= g;
            }
            y[lower] = sum;
        }
    };
    const auto finishPartition = [&](uint32_t q) {
        if (q >= partitions)
            return;
        const uint32_t first = q * size / ReductionBlockSize;
        const uint32_t last = ReductionBlockCount(std::min(n, (q + 1) * size));
        for (uint32_t b = first; b < last; ++b)
            finish(b);
    };

    // Phase one: each even partition starts its rows and those of the next
    // one, then scatters its springs (which reach no further).
    uint32_t claim = 0;
    while (m_ProductClaims[0].Claim(product, (partitions + 1) / 2, claim)) {
        const uint32_t q = 2 * claim;
        const uint32_t last = std::min(n, (q + 2) * size);
        for (uint32_t v = q * size; v < last; ++v)
            y[v] = MultiplyBlock(m_RowDiagonal[v], prepare(v));
        scatter(q);
        m_ProductMarks.Set(claim, product);
    }
    // The far and contact springs read p anywhere, prepared by every even
    // partition.
    if (!m_Layout.FarRows().empty() || m_ExtraSpringCount > 0)
        m_ProductMarks.WaitAll(product);
    // Phase two: each odd partition scatters its springs once the even ones
    // beside it are done; its rows and the next partition's are then
    // complete. The first claim finishes the first partition, which
    // receives nothing in this phase.
    while (m_ProductClaims[1].Claim(product, partitions / 2 + 1, claim)) {
        if (claim == 0) {
            m_ProductMarks.Wait(0, product);
            finishPartition(0);
            continue;
        }
        const uint32_t q = 2 * claim - 1;
        m_ProductMarks.Wait(q / 2, product);
        if (q + 1 < partitions)
            m_ProductMarks.Wait((q + 1) / 2, product);
        scatter(q);
        finishPartition(q);
        finishPartition(q + 1);
    }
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
    std::vector<vec3>& internal = m_SolveVectors[2];
    std::vector<vec3>& product = m_SolveVectors[3];
    const auto prepare = [&](uint32_t v) { return internal[v] = p[order[v]]; };
    const auto value = [&internal](uint32_t k) { return internal[k]; };
    const uint32_t n = m_Layout.VertexCount();
    const auto finish = [&](uint32_t b) {
        const WorkRange block = ReductionBlock(b, n);
        for (uint32_t v = block.begin; v < block.end; ++v) {
            const uint32_t i = order[v];
            if (IsSolveIncluded(i))
                y[i] = product[v] + GatheredTerms(v, value);
        }
    };
    uint64_t number = m_ProductCount;
#pragma omp parallel num_threads(1)
    PartitionedProduct(number, product, prepare, value, finish);
    m_ProductCount = number;
}

int DeforZelm::SolveDisplacement(int iterationCount, float residualRatio, bool residualMode)
{
    PrepareStepBuffers();
    std::vector<vec3>& r = m_SolveVectors[0];
    std::vector<vec3>& z = m_SolveVectors[1];
    std::vector<vec3>& d = m_SolveVectors[2];
    std::vector<vec3>& y = m_SolveVectors[3];
    std::vector<vec3>& x = m_SolveDisplacement;
    const uint32_t n = m_Layout.VertexCount();
    const uint32_t blockCount = ReductionBlockCount(n);
    const std::vector<uint32_t>& order = m_Layout.Order();
    int iterations = 0;
    float delta0 = 0.0f;
    float finalDelta = 0.0f;
    const uint64_t firstProduct = m_ProductCount;
    uint64_t productCount = firstProduct;
    const uint64_t firstPass = m_ClaimPass;
    uint64_t passCount = firstPass;
    const uint32_t chunkCount = ChunksOf(blockCount, BlocksPerChunk);

    const int limit = std::min<int>(StepThreadCount(), std::max<uint32_t>(1, m_Layout.PartitionCount()));
    ThreadChoice::Run run(m_ThreadChoices[SolveRegion], limit);
    // Every thread computes the scalars itself from the same block sums in
    // the same order, so all take the same path and no single section is
    // needed. The sums of d·(A d) and of r·z go to two arrays: each is
    // written only after a barrier that follows every read of it.
#pragma omp parallel num_threads(run.Threads())
    {
        uint64_t product = firstProduct;
        uint64_t pass = firstPass;
        // body(b) for every reduction block, in chunks that the threads
        // claim as they come.
        const auto forBlocks = [&](const auto& body) {
            ++pass;
            uint32_t chunk = 0;
            while (m_BlockClaims.Claim(pass, chunkCount, chunk)) {
                const WorkRange blocks = ChunkOf(blockCount, chunk, BlocksPerChunk);
                for (uint32_t b = blocks.begin; b < blocks.end; ++b)
                    body(b);
            }
        };
        float* curvatureSums = m_BlockSums[0].data();
        float* residualSums = m_BlockSums[1].data();
        const auto sumBlocks = [blockCount](const float* sums) {
            float sum = 0.0f;
            for (uint32_t b = 0; b < blockCount; ++b)
                sum += sums[b];
            return sum;
        };

        forBlocks([&](uint32_t b) { GatherSolveInputs(ReductionBlock(b, n)); });
#pragma omp barrier
        // r = b - A Δx from the prediction, filtered; z = P r; d = z.
        const auto displacement = [&x](uint32_t k) { return x[k]; };
        PartitionedProduct(
            product, y, displacement, displacement, [&](uint32_t b) {
                float partial = 0.0f;
                const WorkRange block = ReductionBlock(b, n);
                for (uint32_t v = block.begin; v < block.end; ++v) {
                    const uint8_t flags = m_SolveFlags[v];
                    if (!(flags & IncludedFlag)) {
                        r[v] = ZeroVector;
                        z[v] = ZeroVector;
                        d[v] = ZeroVector;
                        continue;
                    }
                    vec3 residual = m_SolveRightHandSide[v] - (y[v] + GatheredTerms(v, displacement));
                    if (flags & SlidingFlag)
                        FilterToPlane(residual, m_SolveNormals[v]);
                    vec3 preconditioned = MultiplyBlock(m_Preconditioner[v], residual);
                    if (flags & SlidingFlag)
                        FilterToPlane(preconditioned, m_SolveNormals[v]);
                    r[v] = residual;
                    z[v] = preconditioned;
                    d[v] = preconditioned;
                    partial += residual.Dot(preconditioned);
                }
                residualSums[b] = partial;
            });
#pragma omp barrier
        float delta = sumBlocks(residualSums);
        const float start = delta;
        float beta = 0.0f;
        // x += α d of the latest iteration waits for the next pass that
        // reads d (the product's first read, or the copy-out), so the update
        // pass neither reads nor writes x.
        float pendingAlpha = 0.0f;

        // A negative start means an indefinite preconditioner: no
        // iteration.
        int i = 0;
        const bool iterate = !(start < RelativeTolerance * start);
        while (iterate) {
            if (delta < AbsoluteTolerance || i > MaxIterations)
                break;
            if (residualMode ? (delta < residualRatio * start && i >= MinResidualIterations) : (i + 1 > iterationCount))
                break;
            // d = z + β d where the product first reads it; z of a sliding
            // vertex lies in its plane, and so does d.
            // The scalars by value: the stores to x and d cannot change them.
            const float stepAlpha = pendingAlpha;
            const float stepBeta = beta;
            const bool first = i == 0;
            const auto direction = [this, &d, &z, &x, stepAlpha, stepBeta, first](uint32_t v) {
                if (!(m_SolveFlags[v] & IncludedFlag))
                    return d[v] = ZeroVector;
                if (first)
                    return d[v] = z[v];
                const vec3 previous = d[v];
                x[v] += previous * stepAlpha;
                return d[v] = z[v] + previous * stepBeta;
            };
            const auto value = [&d](uint32_t k) { return d[k]; };
            PartitionedProduct(product, y, direction, value, [&](uint32_t b) {
                float partial = 0.0f;
                const WorkRange block = ReductionBlock(b, n);
                for (uint32_t v = block.begin; v < block.end; ++v) {
                    const uint8_t flags = m_SolveFlags[v];
                    if (!(flags & IncludedFlag))
                        continue;
                    vec3 product = y[v] + GatheredTerms(v, value);
                    if (flags & SlidingFlag)
                        FilterToPlane(product, m_SolveNormals[v]);
                    y[v] = product;
                    partial += d[v].Dot(product);
                }
                curvatureSums[b] = partial;
            });
            pendingAlpha = 0.0f;
#pragma omp barrier
            const float curvature = sumBlocks(curvatureSums);
            // d·(A d) not positive (or not a number): the system is not
            // positive definite along d; stop with the present result.
            const float alpha = delta / curvature;
            if (!(curvature > 0.0f) || !std::isfinite(alpha))
                break;
            forBlocks([&](uint32_t b) {
                float partial = 0.0f;
                const WorkRange block = ReductionBlock(b, n);
                for (uint32_t v = block.begin; v < block.end; ++v) {
                    const uint8_t flags = m_SolveFlags[v];
                    if (!(flags & IncludedFlag))
                        continue;
                    r[v] -= y[v] * alpha;
                    vec3 preconditioned = MultiplyBlock(m_Preconditioner[v], r[v]);
                    if (flags & SlidingFlag)
                        FilterToPlane(preconditioned, m_SolveNormals[v]);
                    z[v] = preconditioned;
                    partial += r[v].Dot(preconditioned);
                }
                residualSums[b] = partial;
            });
            pendingAlpha = alpha;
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
        forBlocks([&](uint32_t b) {
            const WorkRange block = ReductionBlock(b, n);
            for (uint32_t v = block.begin; v < block.end; ++v) {
                const uint8_t flags = m_SolveFlags[v];
                if (!(flags & IncludedFlag))
                    continue;
                vec3 dx = x[v] + d[v] * pendingAlpha;
                if (flags & SlidingFlag)
                    dx += m_SolveNormals[v] * (m_SolveNormalOffsets[v] - dx.Dot(m_SolveNormals[v]));
                m_Displacement[order[v]] = dx;
            }
        });
        if (omp_get_thread_num() == 0) {
            productCount = product;
            passCount = pass;
            iterations = i;
            delta0 = start;
            finalDelta = delta;
        }
    }
    m_ProductCount = productCount;
    m_ClaimPass = passCount;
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
    std::vector<vec3>& x = m_SolveDisplacement;
    std::vector<vec3>& y = m_SolveVectors[3];
    const ThreadChoice::Run run(m_ThreadChoices[ReactionRegion],
        std::min<int>(StepThreadCount(), std::max<uint32_t>(1, m_Layout.PartitionCount())));
    const uint64_t firstProduct = m_ProductCount;
#pragma omp parallel num_threads(run.Threads())
    {
        const int thread = omp_get_thread_num();
        const int threads = omp_get_num_threads();
        uint64_t product = firstProduct;
        const WorkRange vertices = ShareOf(n, thread, threads);
        for (uint32_t v = vertices.begin; v < vertices.end; ++v)
            x[v] = m_Displacement[order[v]];
#pragma omp barrier
        const auto displacement = [&x](uint32_t k) { return x[k]; };
        PartitionedProduct(product, y, displacement, displacement, [&](uint32_t b) {
            const WorkRange block = ReductionBlock(b, n);
            for (uint32_t v = block.begin; v < block.end; ++v) {
                const uint32_t i = order[v];
                vec3 reaction = m_RightHandSide[i];
                if (m_Vertices[i].m_Active)
                    reaction -= y[v] + GatheredTerms(v, displacement);
                m_Reactions[i] = reaction;
            }
        });
    }
    m_ProductCount = firstProduct + 1;
}

} // namespace Tandrel
