// Per-step cost of the garment's render shape: copying the solver's vertices
// (ClothShape::UpdateVertices, which also recomputes the normals) and the
// normal computation alone, over a grid cloth of 10k, 100k and 500k
// vertices on 1, 2 and all threads. The allocations counter counts
// operator new calls per iteration; it must stay 0.
#include "Ingredient/Content/ClothShape.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Tandrel::ClothShape;

// A wavy square grid of about the vertex count, two triangles per cell.
struct GridCloth {
    explicit GridCloth(int vertices)
    {
        const int side = static_cast<int>(std::lround(std::sqrt(double(vertices))));
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                positions.emplace_back(float(i), float(j), std::sin(0.1f * i) * std::cos(0.07f * j));
                normals.emplace_back(0.0f, 0.0f, 1.0f);
            }
        }
        for (int j = 0; j + 1 < side; ++j) {
            for (int i = 0; i + 1 < side; ++i) {
                const uint32_t v = uint32_t(j * side + i);
                const uint32_t s = uint32_t(side);
                indices.insert(indices.end(), {v, v + 1, v + s + 1, v, v + s + 1, v + s});
            }
        }
        const std::vector<uint32_t> counts {uint32_t(indices.size())};
        shape = std::make_unique<ClothShape>(uint32_t(positions.size()), positions.data(), normals.data(), nullptr,
            nullptr, counts, counts, std::vector<const uint32_t*> {indices.data()});
    }

    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<uint32_t> indices;
    std::unique_ptr<ClothShape> shape;
};

int ThreadsOf(const benchmark::State& state)
{
    return state.range(1) == 0 ? omp_get_num_procs() : int(state.range(1));
}

template <typename Step> void RunStep(benchmark::State& state, Step step)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(ThreadsOf(state));
    GridCloth cloth(int(state.range(0)));
    step(cloth); // the first call sizes the per-thread buffers
    const long before = TandrelBench::AllocationCount();
    for (auto _ : state) {
        step(cloth);
        benchmark::ClobberMemory();
    }
    // Read before the counters below allocate their entries.
    const long allocations = TandrelBench::AllocationCount() - before;
    state.counters["threads"] = ThreadsOf(state);
    state.counters["vertices"] = double(cloth.positions.size());
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * int64_t(cloth.positions.size()));
    omp_set_num_threads(saved);
}

void UpdateVertices(benchmark::State& state)
{
    RunStep(state, [](GridCloth& cloth) { cloth.shape->UpdateVertices(cloth.positions.data(), cloth.normals.data()); });
}

void ComputeNormals(benchmark::State& state)
{
    RunStep(state, [](GridCloth& cloth) { cloth.shape->ComputeNormals(); });
}

// Vertex counts by thread counts; 0 threads stands for all cores.
void Sizes(benchmark::internal::Benchmark* bench)
{
    for (int vertices : {10000, 100000, 500000}) {
        for (int threads : {1, 2, 0})
            bench->Args({vertices, threads});
    }
    bench->ArgNames({"vertices", "threads"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK(UpdateVertices)->Apply(Sizes);
BENCHMARK(ComputeNormals)->Apply(Sizes);

BENCHMARK_MAIN();
