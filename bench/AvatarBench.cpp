// The avatar's per-step costs: linear blend skinning of a skin of 13k, 50k
// and 100k vertices with four influences each (a joint moved before every
// update) on 1, 2, 4 and 8 threads, and the pass over a skeleton that did
// not move; the blend of two cached garment frames with its cache read per
// tick at 10k and 50k vertices, playing forward and scrubbing back; and one
// evaluation pass over 60 key-pose tracks of 10k keys. The allocations
// counter counts operator new calls per iteration; it must stay 0.
#include "Avatar/SkinController.h"
#include "Common/TransformMatrices.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Animation/TransformerAnimation.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Simulation/Meshes/InteractiveMesh.h"

#include "AllocationCounter.h"
#include "BenchShape.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <QString>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Tandrel;

// Builds skins, garment recordings and key tracks in memory and times how the avatar code updates
// them. Every benchmark finishes its set-up before it reads the allocation counter and takes the
// difference before it fills in its results, so only the timed loop is counted. The skin
// benchmarks share SkinScene, whose grid comes from GridMesh, as does the garment mesh of
// FrameBlend. The OpenMP thread count belongs to the whole process, so a benchmark that sets it
// puts the old one back at its end. The arguments registered at the bottom arrive as
// state.range(0), range(1) and range(2), in that order.
constexpr int kJoints = 8;
constexpr int kInfluences = 4;
constexpr float kFrameTime = 1.0f / 30.0f;

mat4 Translation(float x, float y, float z)
{
    return TranslationMatrix(vec3(x, y, z));
}

// A square grid of about the vertex count, two triangles per cell.
void GridMesh(int vertices, std::vector<vec3>& positions, std::vector<uint32_t>& indices)
{
    // The side is rounded, so the mesh only comes near the count asked for: 13000 gives a side of
    // 114 and 12996 vertices.
    const int side = static_cast<int>(std::lround(std::sqrt(double(vertices))));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i)
            positions.emplace_back(float(i), float(j), std::sin(0.1f * float(i)));
    }
    // The last row and column start no cell, so a side of n gives 2 (n - 1)² triangles, and a side
    // of 1 gives none.
    for (int j = 0; j + 1 < side; ++j) {
        for (int i = 0; i + 1 < side; ++i) {
            const uint32_t v = uint32_t(j * side + i), s = uint32_t(side);
            // Vertices are numbered row by row. With a side of 3 the first cell has v = 0 and s =
            // 3, which gives the triangles 0, 1, 4 and 0, 4, 3.
            indices.insert(indices.end(), {v, v + 1, v + s + 1, v, v + s + 1, v + s});
        }
    }
}

// A grid skin over a chain of joints, four influences per vertex.
struct SkinScene {
    // Hangs each joint 10 above its parent, so joint 0 rests at y = 10 and joint 7 at y = 80, then
    // binds the skin in that pose.
    explicit SkinScene(int vertices)
    {
        std::vector<vec3> positions;
        std::vector<uint32_t> indices;
        GridMesh(vertices, positions, indices);
        Transformer3D* parent = &root;
        std::vector<QString> names;
        std::vector<mat4> inverseBinds;
        for (int j = 0; j < kJoints; ++j) {
            joints.push_back(std::make_unique<Transformer3D>());
            joints.back()->SetLocalMatrix(Translation(0, 10, 0));
            parent->AddChild(joints.back().get());
            parent = joints.back().get();
        }
        // The inverse binds below are taken from the joints' world matrices, so these must be up
        // to date first.
        root.UpdateWorldMatrix();
        for (int j = 0; j < kJoints; ++j) {
            names.push_back(QStringLiteral("J%1").arg(j));
            inverseBinds.push_back(joints[static_cast<size_t>(j)]->WorldMatrix().Inverse());
        }
        TandrelBench::FillShape(shape, positions, indices);
        skin.BindShape(&shape);
        skin.SetJointBindings(names, inverseBinds, true);
        for (uint32_t j = 0; j < kJoints; ++j)
            skin.SetJoint(j, joints[j].get());
        std::vector<SkinController::JointWeight> weights(positions.size());
        for (size_t v = 0; v < weights.size(); ++v) {
            weights[v].m_Count = kInfluences;
            for (uint32_t k = 0; k < kInfluences; ++k) {
                // The joints wrap around the chain: vertex 6 takes joints 6, 7, 0 and 1 at 0.25
                // each. The weights of a vertex sum to 1.
                weights[v].m_JointIndices.push_back(uint32_t(v + k) % kJoints);
                weights[v].m_Weights.push_back(1.0f / kInfluences);
            }
        }
        skin.SetJointWeights(weights);
        skin.AddSkeletonRoot(&root);
        skin.FinishJointResolution();
    }
    // The joints belong to the unique_ptrs, so the root lets go of the first one before the
    // members are destroyed.
    ~SkinScene() { root.GetChildren().Clear(false); }

    // Members are destroyed in reverse order, so the skin goes before the shape, the joints and
    // the root it was given pointers to.
    Transformer3D root;
    std::vector<std::unique_ptr<Transformer3D>> joints;
    Shape shape;
    SkinController skin;
};

int ThreadsOf(const benchmark::State& state)
{
    // 0 stands for the number of processors.
    return state.range(1) == 0 ? omp_get_num_procs() : int(state.range(1));
}

void Skinning(benchmark::State& state)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(ThreadsOf(state));
    SkinScene scene(int(state.range(0)));
    // The first update runs untimed and ahead of the allocation count, which keeps its one-off
    // work out of both.
    scene.skin.ForceUpdateSkinning();
    const long before = TandrelBench::AllocationCount();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        // The angle grows every iteration, so joint 2 gets a new matrix each time, and joints 3 to
        // 7 hang below it.
        scene.joints[2]->SetLocalMatrix(Translation(std::sin(angle), 10, 0));
        scene.skin.UpdateSkinning(false);
        scene.skin.ClearRebuildFlag();
        scene.skin.ResetJointsChanged();
        benchmark::ClobberMemory();
    }
    const long allocations = TandrelBench::AllocationCount() - before;
    state.counters["threads"] = ThreadsOf(state);
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    // Counts the vertices the grid really has, not the rounded number asked for.
    state.SetItemsProcessed(state.iterations() * int64_t(scene.skin.GetVertexCount()));
    omp_set_num_threads(saved);
}

void StillSkeleton(benchmark::State& state)
{
    SkinScene scene(int(state.range(0)));
    scene.skin.ForceUpdateSkinning();
    // Clears what the first update left behind, so that the loop starts with no change pending.
    scene.skin.ClearRebuildFlag();
    scene.skin.ResetJointsChanged();
    const long before = TandrelBench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.skin.Update(0.0, nullptr));
        scene.skin.ClearRebuildFlag();
        scene.skin.ResetJointsChanged();
    }
    const long allocations = TandrelBench::AllocationCount() - before;
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * int64_t(scene.skin.GetVertexCount()));
}

// Playing a recording of 60 frames: range(1) 0 forward, 1 scrubbing back
// (each tick a segment before the previous one); range(2) threads.
void FrameBlend(benchmark::State& state)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(int(state.range(2)));
    InteractiveMesh mesh;
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    GridMesh(int(state.range(0)), positions, indices);
    mesh.Build(uint32_t(positions.size()), &positions[0].x, 3, uint32_t(indices.size() / 3), indices.data());
    constexpr int kFrames = 60;
    DeformableBodyAnimation animation(&mesh);
    for (int k = 0; k < kFrames; ++k) {
        // Every vertex moves between recordings, so two neighbouring frames never hold the same
        // positions.
        for (vec3& p : mesh.m_Positions)
            p.z += 1.0f;
        animation.RecordFrame(float(k) * kFrameTime);
    }
    const bool back = state.range(1) != 0;
    const long before = TandrelBench::AllocationCount();
    int tick = 0;
    for (auto _ : state) {
        // 60 frames have 59 segments, 0 to 58. Forward runs 0, 1, 2 and so on; back runs 58, 57,
        // 56 and so on; both start over after 59 ticks.
        const int segment = back ? (kFrames - 2) - tick % (kFrames - 1) : tick % (kFrames - 1);
        // The half places the time midway between two recorded frames, so neither alone gives the
        // result: segment 3 is 3.5 / 30 s, between frames 3 and 4.
        animation.SetTime((float(segment) + 0.5f) * kFrameTime, kFrameTime);
        animation.ApplyToTargets();
        ++tick;
        benchmark::ClobberMemory();
    }
    const long allocations = TandrelBench::AllocationCount() - before;
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["reads_per_tick"]
        = benchmark::Counter(double(animation.GetFrameReadCount()), benchmark::Counter::kAvgIterations);
    state.counters["threads"] = double(state.range(2));
    state.SetItemsProcessed(state.iterations() * int64_t(mesh.GetVertexCount()));
    omp_set_num_threads(saved);
}

void TrackPass(benchmark::State& state)
{
    constexpr int kTracks = 60;
    const int keys = int(state.range(0));
    // Sized once and never grown, since the tracks keep pointers to these nodes.
    std::vector<Transformer3D> nodes(kTracks);
    std::vector<TransformerAnimation> tracks(kTracks);
    for (int t = 0; t < kTracks; ++t) {
        tracks[size_t(t)].m_Kind = TransformerAnimation::KindLocalMatrix;
        tracks[size_t(t)].m_Target = &nodes[size_t(t)];
        for (int k = 0; k < keys; ++k)
            tracks[size_t(t)].m_Keys.emplace_back(float(k) * kFrameTime, Translation(float(k), float(t), 0));
    }
    const float end = float(keys - 1) * kFrameTime;
    const long before = TandrelBench::AllocationCount();
    float t = 0.0f;
    for (auto _ : state) {
        // A step of 7.3 frames puts most passes between two keys rather than on one.
        t += 7.3f * kFrameTime;
        // One subtraction is enough while the step is shorter than the track: 10000 keys span 9999
        // frames against a step of 7.3.
        if (t > end)
            t -= end;
        for (TransformerAnimation& track : tracks)
            track.Evaluate(t);
        for (Transformer3D& node : nodes)
            node.ApplyAnimatedMatrix();
    }
    const long allocations = TandrelBench::AllocationCount() - before;
    state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kTracks);
}

void SkinSizes(benchmark::internal::Benchmark* bench)
{
    for (int vertices : {13000, 50000, 100000}) {
        for (int threads : {1, 2, 4, 8})
            bench->Args({vertices, threads});
    }
    // Wall time is reported because the CPU time measured by default is the main thread's alone
    // and would miss the work of the other OpenMP threads.
    bench->ArgNames({"vertices", "threads"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

} // namespace

BENCHMARK(Skinning)->Apply(SkinSizes);
BENCHMARK(StillSkeleton)->Arg(13000)->Arg(100000)->ArgName("vertices")->Unit(benchmark::kMicrosecond);
// Every combination runs, 2 x 2 x 2 = 8 in all; the lists and names must keep the order in which
// FrameBlend reads its ranges.
BENCHMARK(FrameBlend)
    ->ArgsProduct({{10000, 50000}, {0, 1}, {1, 8}})
    ->ArgNames({"vertices", "back", "threads"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(TrackPass)->Arg(10000)->ArgName("keys")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
