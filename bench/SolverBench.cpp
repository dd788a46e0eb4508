// Micro-benchmarks of the cloth step's hot loops on the hanging sheet:
// the system product, the force assembly and one CG iteration, at four
// grid sizes and at one, eight and every thread, beside a triad (a = b + s
// c over arrays far larger than the caches) that gives the memory
// bandwidth of the same run. The CG iteration reports its bytes moved, as
// the data layout gives them, and the rate achieved.
#include "SheetScene.h"

#include "Simulation/Solver/ThreadChoice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <omp.h>
#include <vector>

namespace {

// A sheet a few steps into its fall, so that every spring block is set.
// Every region runs at the benchmark's thread count: the CG benchmark
// alternates solves of different lengths, which would mislead the
// regions' own choice.
std::unique_ptr<Tandrel::DeforZelm> FallingSheet(const benchmark::State& state)
{
    const int threads = state.range(1) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1));
    omp_set_num_threads(threads);
    Tandrel::ThreadChoice::FixCount(threads);
    auto solver = std::make_unique<Tandrel::DeforZelm>();
    TandrelBench::BuildSheet(*solver, static_cast<uint32_t>(state.range(0)));
    for (int k = 0; k < 3; ++k)
        solver->Step(2);
    return solver;
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {51, 101, 201, 401}) {
        for (int threads : {1, 8, 0})
            b->Args({n, threads});
    }
    b->ArgNames({"n", "threads"})->Unit(benchmark::kMicrosecond);
}

void BM_MultiplySystem(benchmark::State& state)
{
    auto solver = FallingSheet(state);
    std::vector<vec3> p = solver->m_Displacement;
    std::vector<vec3> y(p.size());
    for (auto _ : state) {
        solver->MultiplySystem(p, y);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_MultiplySystem)->Apply(Sizes);

void BM_ForceAssembly(benchmark::State& state)
{
    auto solver = FallingSheet(state);
    for (auto _ : state) {
        solver->AddExternalForces(true);
        solver->AddInternalForces(false, true);
        benchmark::DoNotOptimize(solver->m_RightHandSide.data());
    }
}
BENCHMARK(BM_ForceAssembly)->Apply(Sizes);

// The bytes one CG iteration streams, each array once per sweep: the
// product sweep reads per vertex the diagonal block (24), z and d (12
// each), the flags (1) and the far-row start (4), writes d and A d (12
// each), and reads per row slot its ends (8) and block (24); the update
// sweep reads the flags, x, d, r, A d and the preconditioner block and
// writes x, r and z (109 per vertex).
double IterationBytes(const Tandrel::DeforZelm& solver)
{
    const Tandrel::SystemLayout& layout = solver.GetSystemLayout();
    return 186.0 * layout.VertexCount() + 32.0 * layout.RowSlotCount();
}

// One iteration alone: the time of a solve of ten iterations less that of
// the solve's start-up (the first product and residual), over ten.
void BM_ConjugateGradientIteration(benchmark::State& state)
{
    constexpr int Iterations = 10;
    auto solver = FallingSheet(state);
    solver->AddExternalForces(true);
    solver->AddInternalForces(false, true);
    const std::vector<vec3> start = solver->m_Displacement;
    const auto timeSolve = [&](int iterations) {
        solver->m_Displacement = start;
        const auto begin = std::chrono::steady_clock::now();
        solver->SolveDisplacement(iterations, 0.0f, false);
        benchmark::DoNotOptimize(solver->m_Displacement.data());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    };
    for (auto _ : state) {
        const double startUp = timeSolve(0);
        const double solve = timeSolve(Iterations);
        state.SetIterationTime(std::max(1e-9, (solve - startUp) / Iterations));
    }
    const double bytes = IterationBytes(*solver);
    state.counters["bytes"] = bytes;
    state.counters["GB/s"] = benchmark::Counter(
        bytes * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConjugateGradientIteration)->Apply(Sizes)->UseManualTime();

// a = b + s c over three arrays of 64 MB.
void BM_Triad(benchmark::State& state)
{
    const int threads = state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
    const int64_t n = int64_t(1) << 24;
    std::vector<float> a(n), b(n, 1.0f), c(n, 2.0f);
    // Each thread first touches the part it streams.
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int64_t i = 0; i < n; ++i)
        a[i] = 0.0f;
    const float scale = 3.0f;
    for (auto _ : state) {
#pragma omp parallel for schedule(static) num_threads(threads)
        for (int64_t i = 0; i < n; ++i)
            a[i] = b[i] + scale * c[i];
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    const double bytes = 3.0 * sizeof(float) * static_cast<double>(n);
    state.counters["GB/s"] = benchmark::Counter(
        bytes * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Triad)->Arg(1)->Arg(8)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
