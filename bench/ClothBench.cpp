// Runs named cloth scenes and prints one CSV line per run: scene, vertices,
// triangles, threads, frames, substeps, the median milliseconds per frame,
// the mean CG iterations per step, the median milliseconds per frame of
// each phase of the step (as for the whole frame, so that the one-off work
// of the first step, building the layout and the collision hierarchy, does
// not count as a step's) and the mean heap allocations per step over the second
// half of the frames; the garment scene adds the seconds of a rebuild after
// a change that needs a new cloth (meshing again and a new cloth
// controller), which the other scenes leave at 0. Then the mean ratio of
// the CG residual r·P r at the end of a step's solve to its start, the
// measure the "stop at residual" setting compares; with --cg-residual the
// solve stops there (its iterations then show what that accuracy costs).
// Then the busy processes that ran beside it (--background), and how the
// drape ended: the simulated seconds until the fastest vertex stayed below
// the settle speed for the settle ticks (from the first step, the garment's
// preparation included; -1 when it did not within the run), the vertices
// inside the body, the widest seam gap before the weld (mm) and the cloth
// triangles an edge of the cloth crosses.
#include "AllocationCounter.h"
#include "BackgroundLoad.h"
#include "ParseList.h"
#include "SheetScene.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothDraping.h"
#include "Avatar/Avatar.h"
#include "Avatar/AvatarSet.h"
#include "Avatar/SkinController.h"
#include "Cloth/SampleDrape.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Solver/FreeCores.h"
#include "Simulation/Solver/ThreadChoice.h"
#include "Simulation/Solver/ThreadWaits.h"

#include <QApplication>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <omp.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    std::string scene = "sheet";
    std::vector<uint32_t> resolutions {51, 101, 201};
    // 0 stands for every available thread.
    std::vector<int> threads {1, 0};
    int frames = 60;
    int substeps = 1;
    bool header = true;
    // Every parallel region runs at the run's thread count instead of its
    // timed choice.
    bool fixedThreads = false;
    // Every region runs at one thread until the middle frame and at the
    // run's thread count from there on.
    bool risingThreads = false;
    // The sheet's and the drape's runs at the listed thread counts step in
    // turn, a frame each.
    bool interleave = false;
    // Above 0: the solve stops at this residual ratio instead of after the
    // default iteration count.
    float cgResidual = 0.0f;
    // Busy processes of the benchmark's own beside every run.
    int background = 0;
    // The garment: vertex counts to mesh it for, or else one particle
    // distance (mm).
    std::vector<uint32_t> garmentVertices;
    float particleDistance = Tandrel::SampleGarment::DefaultParticleDistance;
};

// The avatar the garment drapes on, from the program's data folder.
const char* const GarmentAvatar = "woman_west";
// A vertex counts as inside the body deeper than this (mm).
constexpr float InsideTolerance = 1.0f;


constexpr float FrameTime = 1.0f / 30.0f;

// The regions' thread counts for a run's frame (its first by default).
void FixThreadCounts(const Options& options, int frame = 0)
{
    int fixed = 0;
    if (options.fixedThreads || options.risingThreads)
        fixed = options.risingThreads && frame < options.frames / 2 ? 1 : omp_get_max_threads();
    Tandrel::ThreadChoice::FixCount(fixed);
}

void PrintUsage()
{
    std::fprintf(stderr,
        "usage: cloth-bench [--scene sheet|drape|garment] [--n 51,101,201] [--threads 1,0] [--frames 60] "
        "[--substeps 1] [--cg-residual 1e-4] [--background 0] [--vertices 20000,80000 | --distance 30] "
        "[--fixed-threads | --rising-threads] [--interleave] [--no-header]\n"
        "  --n        grid resolutions (vertices per side) of the sheet and the drape\n"
        "  --vertices the garment meshed for about these vertex counts\n"
        "  --distance the garment's particle distance, mm (30 by default)\n"
        "  --threads  thread counts; 0 means every available thread\n"
        "  --cg-residual  each solve stops at this ratio of r.Pr to its start (the solver caps it at 1000 iterations)\n"
        "  --background   this many busy processes run beside the benchmark and end with it\n"
        "  --fixed-threads  every parallel region runs at the run's thread count, not at its timed choice\n"
        "  --rising-threads every parallel region runs at one thread until the middle frame, then at the run's count\n"
        "  --interleave   the sheet's or the drape's runs at the listed thread counts step in turn, a frame each\n"
        "  sheet: hanging from two corners; drape: falling flat onto a sphere skin on the ground;\n"
        "  garment: the sample skirt draped on the avatar woman_west, its skin the collider, stepped after the "
        "draping\n");
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
        if (arg == "--no-header") {
            options.header = false;
            continue;
        }
        if (arg == "--fixed-threads") {
            options.fixedThreads = true;
            continue;
        }
        if (arg == "--rising-threads") {
            options.risingThreads = true;
            continue;
        }
        if (arg == "--interleave") {
            options.interleave = true;
            continue;
        }
        if (!value)
            return false;
        ++k;
        if (arg == "--scene") {
            options.scene = value;
        } else if (arg == "--n") {
            options.resolutions.clear();
            for (long n : TandrelBench::ParseList(value)) {
                if (n < 2 || n > 2000)
                    return false;
                options.resolutions.push_back(static_cast<uint32_t>(n));
            }
            if (options.resolutions.empty())
                return false;
        } else if (arg == "--threads") {
            options.threads.clear();
            for (long t : TandrelBench::ParseList(value)) {
                if (t < 0 || t > 1024)
                    return false;
                options.threads.push_back(static_cast<int>(t));
            }
            if (options.threads.empty())
                return false;
        } else if (arg == "--frames") {
            options.frames = std::atoi(value);
            if (options.frames < 1)
                return false;
        } else if (arg == "--cg-residual") {
            options.cgResidual = std::strtof(value, nullptr);
            if (!(options.cgResidual > 0.0f && options.cgResidual < 1.0f))
                return false;
        } else if (arg == "--vertices") {
            options.garmentVertices.clear();
            for (long n : TandrelBench::ParseList(value)) {
                if (n < 100 || n > 10000000)
                    return false;
                options.garmentVertices.push_back(static_cast<uint32_t>(n));
            }
            if (options.garmentVertices.empty())
                return false;
        } else if (arg == "--distance") {
            options.particleDistance = std::strtof(value, nullptr);
            if (!(options.particleDistance >= 0.5f && options.particleDistance <= 500.0f))
                return false;
        } else if (arg == "--background") {
            options.background = std::atoi(value);
            if (options.background < 0 || options.background > 1024)
                return false;
        } else if (arg == "--substeps") {
            options.substeps = std::atoi(value);
            if (options.substeps < 1)
                return false;
        } else {
            return false;
        }
    }
    return options.scene == "sheet" || options.scene == "drape" || options.scene == "garment";
}

struct Timings {
    std::vector<double> frameMs;
    // Per frame, the milliseconds of each phase.
    std::vector<double> phaseMs[5];
    long iterations = 0;
    double residualRatios = 0.0;
    long allocations = 0;
    // Of the solver that was stepped.
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    int threads = 0;
    // How the drape ended (see the file's head).
    double settledSeconds = -1.0;
    int inside = 0;
    float seamGap = 0.0f;
    int crossed = 0;
};

// Counts the frames until the cloth settles: its fastest vertex below the
// settle speed for the settle ticks in a row.
struct SettleClock {
    int frames = 0;
    int calm = 0;
    double settledSeconds = -1.0;

    void Count(const std::vector<vec3>& velocities)
    {
        ++frames;
        float fastest = 0.0f;
        for (const vec3& v : velocities)
            fastest = std::max(fastest, v.Length());
        calm = fastest < Tandrel::SampleDrape::SettleSpeed ? calm + 1 : 0;
        if (settledSeconds < 0.0 && calm >= Tandrel::SampleDrape::SettleTicks)
            settledSeconds = frames * static_cast<double>(FrameTime);
    }
};

// Steps the solver a frame at a time, frames x substeps steps in all (by
// step, which defaults to the solver's own full step), counting allocations
// over the second half of the frames.
class FrameStepper {
public:
    FrameStepper(const Options& options, Tandrel::DeforZelm& solver, std::function<void()> step = {})
        : m_Options(options)
        , m_Solver(solver)
        , m_Step(std::move(step))
    {
        m_Timings.vertices = solver.GetVertexCount();
        m_Timings.triangles = solver.GetTriangleCount();
        m_Timings.threads = solver.StepThreadCount();
    }

    void Frame(int frame, SettleClock& settle)
    {
        const int countedFrom = m_Options.frames / 2;
        if (m_Options.risingThreads && frame == countedFrom)
            FixThreadCounts(m_Options, frame);
        const long allocationsBefore = TandrelBench::AllocationCount();
        double phaseSeconds[5] = {0, 0, 0, 0, 0};
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < m_Options.substeps; ++s) {
            if (m_Step)
                m_Step();
            else
                m_Solver.Step(2);
            m_Timings.iterations += m_Solver.GetLastIterationCount();
            m_Timings.residualRatios += m_Solver.GetLastResidualRatio();
            for (int p = 0; p < 5; ++p)
                phaseSeconds[p] += m_Solver.m_PhaseDurations[p];
        }
        const auto stop = std::chrono::steady_clock::now();
        if (frame >= countedFrom)
            m_Timings.allocations += TandrelBench::AllocationCount() - allocationsBefore;
        m_Timings.frameMs.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        for (int p = 0; p < 5; ++p)
            m_Timings.phaseMs[p].push_back(1000.0 * phaseSeconds[p]);
        settle.Count(m_Solver.m_Velocities);
    }

    Timings& Finish(const SettleClock& settle)
    {
        m_Timings.settledSeconds = settle.settledSeconds;
        m_Timings.crossed = static_cast<int>(m_Solver.m_CrossedTriangles.size());
        return m_Timings;
    }

private:
    const Options& m_Options;
    Tandrel::DeforZelm& m_Solver;
    std::function<void()> m_Step;
    Timings m_Timings;
};

Timings StepFrames(const Options& options, Tandrel::DeforZelm& solver, SettleClock& settle,
    const std::function<void()>& step = {})
{
    FrameStepper stepper(options, solver, step);
    for (int frame = 0; frame < options.frames; ++frame)
        stepper.Frame(frame, settle);
    return stepper.Finish(settle);
}

void PrintRun(const Options& options, Timings& timings, double rebuildMs)
{
    const auto medianOf = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
    };
    const double median = medianOf(timings.frameMs);
    const double steps = static_cast<double>(options.frames) * options.substeps;
    const auto perFrame = [&](int p) { return medianOf(timings.phaseMs[p]); };
    const double countedSteps = static_cast<double>(options.frames - options.frames / 2) * options.substeps;
    std::printf("%s,%u,%u,%d,%d,%d,%.3f,%.2f,%.3f,%.3f,%.3f,%.3f,%.3f,%.1f,%.3f,%.3g,%d,%.2f,%d,%.2f,%d\n",
        options.scene.c_str(),
        timings.vertices, timings.triangles, timings.threads, options.frames,
        options.substeps, median, static_cast<double>(timings.iterations) / steps, perFrame(0), perFrame(1),
        perFrame(2), perFrame(3), perFrame(4), static_cast<double>(timings.allocations) / countedSteps, rebuildMs,
        timings.residualRatios / steps, options.background, timings.settledSeconds, timings.inside,
        static_cast<double>(timings.seamGap), timings.crossed);
    std::fflush(stdout);
}

// The seconds the host of a virtual machine took from its processors so
// far ("steal" in the system's processor table), negative when unknown.
double StolenSeconds()
{
    std::FILE* file = std::fopen("/proc/stat", "re");
    if (!file)
        return -1.0;
    std::vector<char> text(1 << 16);
    const size_t length = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    const long ticks = sysconf(_SC_CLK_TCK);
    double stolen = 0.0;
    if (Tandrel::FreeCores::IdleSeconds(text.data(), length, {}, ticks > 0 ? ticks : 100, &stolen) < 0.0)
        return -1.0;
    return stolen;
}

// The load averages over 1, 5 and 15 minutes, to the error stream, so that
// the figures can be read against what else ran; after the run, also the
// cores the host took on average meanwhile.
void PrintLoad(const char* when)
{
    static double stolenBefore = -1.0;
    static auto start = std::chrono::steady_clock::now();
    double load[3] = {0.0, 0.0, 0.0};
    if (getloadavg(load, 3) == 3)
        std::fprintf(stderr, "# load %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
    const double stolen = StolenSeconds();
    const auto now = std::chrono::steady_clock::now();
    if (stolenBefore >= 0.0 && stolen >= 0.0) {
        const double seconds = std::chrono::duration<double>(now - start).count();
        std::fprintf(stderr, "# host steal: %.2f cores over %.1f s\n", (stolen - stolenBefore) / seconds, seconds);
    }
    stolenBefore = stolen;
    start = now;
}

void SetAccuracy(const Options& options, Tandrel::DeforZelmProperties& settings)
{
    if (options.cgResidual <= 0.0f)
        return;
    settings.m_CGFinishingCondition = Tandrel::DeforZelmProperties::CGStopAtResidual;
    settings.m_CGResidual = options.cgResidual;
}

// The particle distance (mm) that meshes the garment for about `vertices`
// vertices: the count goes with the inverse square of the distance; two
// corrections from the counts meshed.
float FitParticleDistance(Tandrel::SampleDrape& drape, uint32_t vertices)
{
    float distance = Tandrel::SampleGarment::DefaultParticleDistance;
    for (int pass = 0; pass < 3; ++pass) {
        drape.GetGarment().SetParticleDistance(distance);
        if (!drape.Build())
            return distance;
        const double meshed = drape.GetCloth()->GetVertexCount();
        distance *= static_cast<float>(std::sqrt(meshed / static_cast<double>(vertices)));
    }
    return distance;
}

void RunGarment(const Options& options, uint32_t vertices, int threads)
{
    omp_set_num_threads(threads);
    FixThreadCounts(options);
    Tandrel::SampleDrape drape(options.particleDistance, true);
    const float distance = vertices > 0 ? FitParticleDistance(drape, vertices) : options.particleDistance;
    drape.GetGarment().SetParticleDistance(distance);
    if (!drape.Build()) {
        std::fprintf(stderr, "the sample garment could not be meshed\n");
        return;
    }
    std::fprintf(stderr, "# garment: %.2f mm particle distance, %u vertices before the weld\n",
        static_cast<double>(distance), drape.GetCloth()->GetVertexCount());
    // Through the preparation and a few ordinary ticks, so that the timed
    // frames step a sewn, settling cloth.
    const bool settled = drape.Run(
        Tandrel::ClothDraping::FoldingFrames + Tandrel::ClothDraping::DrapingFrames + 5, [](const QString&) {});
    SettleClock settle;
    settle.frames = Tandrel::ClothDraping::DrapingFrames + drape.GetSettleTicks();
    if (settled)
        settle.settledSeconds = settle.frames * static_cast<double>(FrameTime);
    // Each step as a tick makes it: the controller's update, which also
    // refreshes the render data.
    Tandrel::ClothController& cloth = *drape.GetCloth();
    Tandrel::DeforZelmProperties settings(cloth);
    SetAccuracy(options, settings);
    cloth.SetEnabled(true);
    const double dt = FrameTime / static_cast<double>(options.substeps);
    Timings timings = StepFrames(options, cloth, settle, [&] { cloth.Update(dt, &settings); });
    timings.inside = drape.CountVerticesInsideBody(InsideTolerance);
    timings.seamGap = drape.GetDrapedSeamGap();
    timings.crossed = drape.CountCrossedTriangles();

    // A change that needs a new cloth: mesh again and rebuild, the way
    // the synchronisation does after such an edit.
    drape.GetGarment().SetParticleDistance(distance);
    drape.Build();
    PrintRun(options, timings, 1000.0 * drape.GetBuildSeconds());
}

// The avatar of the garment scene, its skin the cloth's collider.
bool LoadGarmentAvatar()
{
    const QString folder = QStringLiteral(TANDREL_BENCH_DATA_DIR "/Model/Avatar/Body/") + QLatin1String(GarmentAvatar);
    if (!Tandrel::LoadAvatarFromFolder(folder, QLatin1String(GarmentAvatar))) {
        std::fprintf(stderr, "the avatar %s could not be loaded from %s\n", GarmentAvatar, qPrintable(folder));
        return false;
    }
    const Tandrel::SkinController* skin = Tandrel::g_Library.GetAvatar().GetMainSkinController();
    if (skin) {
        std::fprintf(stderr, "# avatar %s: skin of %u vertices and %u triangles\n", GarmentAvatar,
            skin->GetVertexCount(), skin->GetIndexCount() / 3);
    }
    return true;
}

// A sheet or drape scene of n x n vertices, stepped at its thread count.
struct SceneRun {
    int threads = 1;
    std::unique_ptr<Tandrel::DeforZelm> solver;
    std::unique_ptr<TandrelBench::DrapeScene> drape;
    std::unique_ptr<FrameStepper> stepper;
    SettleClock settle;

    // Sets the process's thread count and the regions' fixed count for
    // this run's frame.
    void UseThreads(const Options& options, int frame = 0) const
    {
        omp_set_num_threads(threads);
        FixThreadCounts(options, frame);
    }

    SceneRun(const Options& options, uint32_t n, int threadCount)
        : threads(threadCount)
        , solver(std::make_unique<Tandrel::DeforZelm>())
    {
        UseThreads(options);
        if (options.scene == "drape") {
            drape = std::make_unique<TandrelBench::DrapeScene>();
            TandrelBench::BuildSheet(
                *solver, n, Tandrel::DeforZelmProperties(), false, TandrelBench::DrapeScene::SheetHeight);
            drape->Attach(*solver);
        } else {
            TandrelBench::BuildSheet(*solver, n);
        }
        solver->m_TimeStep = FrameTime / static_cast<float>(options.substeps);
        SetAccuracy(options, *solver);
        stepper = std::make_unique<FrameStepper>(options, *solver);
    }
};

// The scene at every thread count of the options: one run after another,
// or with --interleave all at once, a frame of each in turn, so that what
// else the machine runs meanwhile weighs on every count alike.
void RunScenes(const Options& options, uint32_t n, int available)
{
    std::vector<std::unique_ptr<SceneRun>> runs;
    const auto countOf = [available](int threads) { return threads == 0 ? available : threads; };
    const auto report = [&](SceneRun& run) { PrintRun(options, run.stepper->Finish(run.settle), 0.0); };
    if (!options.interleave) {
        for (int threads : options.threads) {
            SceneRun run(options, n, countOf(threads));
            for (int frame = 0; frame < options.frames; ++frame)
                run.stepper->Frame(frame, run.settle);
            report(run);
        }
        return;
    }
    for (int threads : options.threads)
        runs.push_back(std::make_unique<SceneRun>(options, n, countOf(threads)));
    for (int frame = 0; frame < options.frames; ++frame) {
        for (std::unique_ptr<SceneRun>& run : runs) {
            run->UseThreads(options, frame);
            run->stepper->Frame(frame, run->settle);
        }
    }
    for (std::unique_ptr<SceneRun>& run : runs)
        report(*run);
}

} // namespace

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    const int available = omp_get_num_procs();
    if (options.header) {
        std::printf(
            "scene,vertices,triangles,threads,frames,substeps,ms_per_frame,cg_iterations_per_step,"
            "proximity_ms,force_ms,integration_ms,object_collision_ms,self_collision_ms,allocations_per_step,"
            "rebuild_ms,cg_residual_ratio,background,settled_s,inside_vertices,seam_gap_mm,crossed_triangles\n");
    }
    PrintLoad("before");
    {
        const TandrelBench::BackgroundLoad background(options.background);
        if (options.scene == "garment") {
            // The garment's editor and progress bar need the application
            // object; nothing is shown.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication application(argc, argv);
            Tandrel::g_Library.InitScene();
            if (!LoadGarmentAvatar())
                return 1;
            std::vector<uint32_t> sizes = options.garmentVertices;
            if (sizes.empty())
                sizes.push_back(0);
            for (uint32_t vertices : sizes) {
                for (int threads : options.threads)
                    RunGarment(options, vertices, threads == 0 ? available : threads);
            }
            Tandrel::g_Library.GetAvatar().Clear();
        } else {
            for (uint32_t n : options.resolutions)
                RunScenes(options, n, available);
        }
    }
    PrintLoad("after");
    return 0;
}
