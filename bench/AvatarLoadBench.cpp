// The shipped avatars (Data/Model/Avatar/Body/NAME), loaded headless the way
// the program loads them.
//
// BM_ColladaLoad: reading one avatar's ".dae" into the scene root's lists
// and a node tree; the tree and the assets it made are deleted untimed.
// BM_AvatarLoad: the whole avatar as the program loads it (the ".dae", the
// size file and the pose file), cleared untimed.
// BM_UpdateSize: one Avatar::UpdateSize of the loaded avatar, the rebuild
// every tick of the size morph runs, the waist alternating by 10 mm between
// ticks, on one thread, on eight and on as many as the program takes (the
// scene's set-up sets the thread count to the core count); the allocations
// counter counts operator new calls per call and must stay 0.
// BM_SetTargetWaist: a keystroke of the size page's Width, the target waist
// alternating by 10 mm: the blend of the presets and the rebuild.
// BM_BodyChange: a tick of a change of avatar, the body going from
// woman_west's shape to the loaded avatar's own; it must allocate nothing
// either.
// The OpenMP waits are the program's (ApplyThreadWaitPolicy), unless
// OMP_WAIT_POLICY or GOMP_SPINCOUNT is set.
#include "Avatar/Avatar.h"
#include "Avatar/AvatarSet.h"
#include "Avatar/SkinController.h"
#include "Common/Collada/ColladaLoader.h"
#include "Common/NumericLocale.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Simulation/Solver/ThreadWaits.h"

#include <QApplication>
#include <QString>

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <array>

namespace {

constexpr std::array<const char*, 5> kAvatars = {"woman_west", "woman_east", "man_west", "man_east", "kid"};

QString AvatarName(const benchmark::State& state)
{
    return QLatin1String(kAvatars[static_cast<size_t>(state.range(0))]);
}

QString AvatarFolder(const QString& name)
{
    return QStringLiteral(TANDREL_BENCH_DATA_DIR "/Model/Avatar/Body/") + name;
}

void BM_ColladaLoad(benchmark::State& state)
{
    const QString name = AvatarName(state);
    const QString path = AvatarFolder(name) + QLatin1Char('/') + name + QStringLiteral(".dae");
    state.SetLabel(name.toStdString());
    for (auto _ : state) {
        ColladaLoader loader;
        Tandrel::Transformer3D* model = loader.LoadFile(path, false, 1.0f, false);
        state.PauseTiming();
        if (!model) {
            state.SkipWithError("the .dae did not load");
            break;
        }
        Tandrel::DeleteTransformerChildren(model);
        Tandrel::g_Library.DeleteUnreferencedAssets();
        state.ResumeTiming();
    }
}

void BM_AvatarLoad(benchmark::State& state)
{
    const QString name = AvatarName(state);
    state.SetLabel(name.toStdString());
    for (auto _ : state) {
        const bool loaded = Tandrel::LoadAvatarFromFolder(AvatarFolder(name), name);
        state.PauseTiming();
        Tandrel::g_Library.GetAvatar().Clear();
        if (!loaded) {
            state.SkipWithError("the avatar did not load");
            break;
        }
        state.ResumeTiming();
    }
}

// The benchmark's avatar loaded and its thread count set for the scope; the
// avatar is cleared and the count put back when it goes.
class SizingRun {
public:
    explicit SizingRun(benchmark::State& state)
        : m_Saved(omp_get_max_threads())
        , m_Threads(state.range(1) == 0 ? omp_get_num_procs() : int(state.range(1)))
    {
        const QString name = AvatarName(state);
        state.SetLabel(name.toStdString());
        omp_set_num_threads(m_Threads);
        m_Loaded = Tandrel::LoadAvatarFromFolder(AvatarFolder(name), name) && TheAvatar().HasSizePresets();
        if (!m_Loaded)
            state.SkipWithError("the avatar did not load");
    }
    SizingRun(const SizingRun&) = delete;
    SizingRun& operator=(const SizingRun&) = delete;
    ~SizingRun()
    {
        TheAvatar().Clear();
        omp_set_num_threads(m_Saved);
    }
    bool IsLoaded() const { return m_Loaded; }
    // The allocations per iteration since start and the thread count.
    void Count(benchmark::State& state, long start) const
    {
        const long allocations = TandrelBench::AllocationCount() - start;
        state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
        state.counters["threads"] = m_Threads;
    }
    static Tandrel::Avatar& TheAvatar() { return Tandrel::g_Library.GetAvatar(); }

private:
    int m_Saved;
    int m_Threads;
    bool m_Loaded = false;
};

void BM_UpdateSize(benchmark::State& state)
{
    const SizingRun run(state);
    if (!run.IsLoaded())
        return;
    Tandrel::Avatar& avatar = SizingRun::TheAvatar();
    Tandrel::Body& body = avatar.GetBody();
    const float waist = body.GetWaistWidth();
    const long before = TandrelBench::AllocationCount();
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        body.SetWaistWidth(wider ? waist + 10.0f : waist);
        benchmark::DoNotOptimize(avatar.UpdateSize());
    }
    run.Count(state, before);
    state.counters["vertices"] = double(avatar.GetMainSkinController()->GetVertexCount());
}

// A keystroke in the size page's Width: the target waist set, the body
// blended from the presets and the skin rebuilt.
void BM_SetTargetWaist(benchmark::State& state)
{
    const SizingRun run(state);
    if (!run.IsLoaded())
        return;
    Tandrel::Avatar& avatar = SizingRun::TheAvatar();
    const float waist = avatar.GetTargetWaist();
    avatar.SetTargetWaist(waist + 10.0f);
    const long before = TandrelBench::AllocationCount();
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        avatar.SetTargetWaist(wider ? waist + 10.0f : waist);
    }
    run.Count(state, before);
}

// A tick of a change of avatar: woman_west's shape taken, the avatar of
// the run loaded in her place, and one step of its body from her shape to
// its own (the change is made too long to end within the run).
void BM_BodyChange(benchmark::State& state)
{
    const QString from = QLatin1String(kAvatars[0]);
    if (!Tandrel::LoadAvatarFromFolder(AvatarFolder(from), from)) {
        state.SkipWithError("the avatar did not load");
        return;
    }
    const std::vector<Tandrel::Avatar::SkinShape> shape = SizingRun::TheAvatar().CaptureBodyShape();
    SizingRun::TheAvatar().Clear();
    const SizingRun run(state);
    if (!run.IsLoaded())
        return;
    Tandrel::Avatar& avatar = SizingRun::TheAvatar();
    constexpr float kEndlessFrames = 1e9f;
    if (!avatar.StartBodyChange(shape, kEndlessFrames, 0)) {
        state.SkipWithError("the body change did not start");
        return;
    }
    avatar.StepBodyChange();
    const long before = TandrelBench::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(avatar.StepBodyChange());
    run.Count(state, before);
}

void EachAvatar(benchmark::internal::Benchmark* bench)
{
    for (size_t i = 0; i < kAvatars.size(); ++i)
        bench->Arg(static_cast<int64_t>(i));
    bench->ArgName("avatar")->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ColladaLoad)->Apply(EachAvatar);
BENCHMARK(BM_AvatarLoad)->Apply(EachAvatar);
BENCHMARK(BM_UpdateSize)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 8, 0}})
    ->ArgNames({"avatar", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_SetTargetWaist)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 8}})
    ->ArgNames({"avatar", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_BodyChange)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 8}})
    ->ArgNames({"avatar", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // The threads wait for one another as the program's do.
    Tandrel::ApplyThreadWaitPolicy(argv);
    // Headless, as the program loads its avatar without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::g_Library.InitScene();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The avatar's nodes hold its skin controllers: they go before the scene
    // root releases its lists.
    Tandrel::g_Library.GetAvatar().Clear();
    return 0;
}
