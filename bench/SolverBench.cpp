// Micro-benchmarks of the cloth step's hot loops on the hanging sheet:
// the system product, the force assembly and one CG iteration, at three
// grid sizes and at one thread and every thread.
#include "SheetScene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <omp.h>

namespace {

// A sheet a few steps into its fall, so that every spring block is set.
std::unique_ptr<Tandrel::DeforZelm> FallingSheet(const benchmark::State& state)
{
    omp_set_num_threads(state.range(1) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1)));
    auto solver = std::make_unique<Tandrel::DeforZelm>();
    TandrelBench::BuildSheet(*solver, static_cast<uint32_t>(state.range(0)));
    for (int k = 0; k < 3; ++k)
        solver->Step(2);
    return solver;
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {51, 101, 201}) {
        for (int threads : {1, 0})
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

// One iteration together with the start-up product and residual.
void BM_ConjugateGradientIteration(benchmark::State& state)
{
    auto solver = FallingSheet(state);
    solver->AddExternalForces(true);
    solver->AddInternalForces(false, true);
    const std::vector<vec3> start = solver->m_Displacement;
    for (auto _ : state) {
        solver->m_Displacement = start;
        solver->SolveDisplacement(1, 0.0f, false);
        benchmark::DoNotOptimize(solver->m_Displacement.data());
    }
}
BENCHMARK(BM_ConjugateGradientIteration)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
