// Runs named cloth scenes and prints one CSV line per run: scene, vertices,
// triangles, threads, frames, substeps, the median milliseconds per frame,
// the mean CG iterations per step, the median milliseconds per frame of
// each phase of the step (as for the whole frame, so that the one-off work
// of the first step, building the layout and the collision hierarchy, does
// not count as a step's) and the mean heap allocations per step over the second
// half of the frames; the garment scene adds the seconds of a rebuild after
// a change that needs a new cloth (meshing again and a new cloth
// controller), which the other scenes leave at 0. The last column is the
// mean ratio of the CG residual r·P r at the end of a step's solve to its
// start, the measure the "stop at residual" setting compares; with
// --cg-residual the solve stops there (its iterations then show what that
// accuracy costs).
#include "AllocationCounter.h"
#include "BackgroundLoad.h"
#include "SheetScene.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothDraping.h"
#include "Cloth/SampleDrape.h"
#include "Simulation/Solver/DeforZelm.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <omp.h>
#include <string>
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
    // Above 0: the solve stops at this residual ratio instead of after the
    // default iteration count.
    float cgResidual = 0.0f;
    // Busy processes of the benchmark's own beside every run.
    int background = 0;
};


constexpr float FrameTime = 1.0f / 30.0f;

std::vector<long> ParseList(const char* text)
{
    std::vector<long> values;
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        values.push_back(std::strtol(p, &end, 10));
        if (end == p)
            return {};
        p = *end == ',' ? end + 1 : end;
    }
    return values;
}

void PrintUsage()
{
    std::fprintf(stderr,
        "usage: cloth-bench [--scene sheet|drape|garment] [--n 51,101,201] [--threads 1,0] [--frames 60] "
        "[--substeps 1] [--cg-residual 1e-4] [--background 0] [--no-header]\n"
        "  --n        grid resolutions (vertices per side); the garment has its own mesh\n"
        "  --threads  thread counts; 0 means every available thread\n"
        "  --cg-residual  each solve stops at this ratio of r.Pr to its start (the solver caps it at 1000 iterations)\n"
        "  --background   this many busy processes run beside the benchmark and end with it\n"
        "  sheet: hanging from two corners; drape: falling flat onto a sphere skin on the ground;\n"
        "  garment: the sample skirt draped on its stand-in body, stepped after the draping\n");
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
        if (!value)
            return false;
        ++k;
        if (arg == "--scene") {
            options.scene = value;
        } else if (arg == "--n") {
            options.resolutions.clear();
            for (long n : ParseList(value)) {
                if (n < 2 || n > 2000)
                    return false;
                options.resolutions.push_back(static_cast<uint32_t>(n));
            }
            if (options.resolutions.empty())
                return false;
        } else if (arg == "--threads") {
            options.threads.clear();
            for (long t : ParseList(value)) {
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
};

// Steps the solver frames x substeps times (by step, which defaults to the
// solver's own full step), counting allocations over the second half of the
// frames.
Timings StepFrames(const Options& options, Tandrel::DeforZelm& solver, const std::function<void()>& step = {})
{
    Timings timings;
    timings.vertices = solver.GetVertexCount();
    timings.triangles = solver.GetTriangleCount();
    timings.threads = solver.StepThreadCount();
    const int countedFrom = options.frames / 2;
    for (int frame = 0; frame < options.frames; ++frame) {
        const long allocationsBefore = TandrelBench::AllocationCount();
        double phaseSeconds[5] = {0, 0, 0, 0, 0};
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < options.substeps; ++s) {
            if (step)
                step();
            else
                solver.Step(2);
            timings.iterations += solver.GetLastIterationCount();
            timings.residualRatios += solver.GetLastResidualRatio();
            for (int p = 0; p < 5; ++p)
                phaseSeconds[p] += solver.m_PhaseDurations[p];
        }
        const auto stop = std::chrono::steady_clock::now();
        if (frame >= countedFrom)
            timings.allocations += TandrelBench::AllocationCount() - allocationsBefore;
        timings.frameMs.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        for (int p = 0; p < 5; ++p)
            timings.phaseMs[p].push_back(1000.0 * phaseSeconds[p]);
    }
    return timings;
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
    std::printf("%s,%u,%u,%d,%d,%d,%.3f,%.2f,%.3f,%.3f,%.3f,%.3f,%.3f,%.1f,%.3f,%.3g,%d\n", options.scene.c_str(),
        timings.vertices, timings.triangles, timings.threads, options.frames,
        options.substeps, median, static_cast<double>(timings.iterations) / steps, perFrame(0), perFrame(1),
        perFrame(2), perFrame(3), perFrame(4), static_cast<double>(timings.allocations) / countedSteps, rebuildMs,
        timings.residualRatios / steps, options.background);
    std::fflush(stdout);
}

// The load averages over 1, 5 and 15 minutes, to the error stream, so that
// the figures can be read against what else ran.
void PrintLoad(const char* when)
{
    double load[3] = {0.0, 0.0, 0.0};
    if (getloadavg(load, 3) == 3)
        std::fprintf(stderr, "# load %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

void SetAccuracy(const Options& options, Tandrel::DeforZelmProperties& settings)
{
    if (options.cgResidual <= 0.0f)
        return;
    settings.m_CGFinishingCondition = Tandrel::DeforZelmProperties::CGStopAtResidual;
    settings.m_CGResidual = options.cgResidual;
}

void RunGarment(const Options& options, int threads)
{
    omp_set_num_threads(threads);
    Tandrel::SampleDrape drape;
    if (!drape.Build()) {
        std::fprintf(stderr, "the sample garment could not be meshed\n");
        return;
    }
    // Through the preparation and a few ordinary ticks, so that the timed
    // frames step a sewn, settling cloth.
    drape.Run(Tandrel::ClothDraping::FoldingFrames + Tandrel::ClothDraping::DrapingFrames + 5, [](const QString&) {});
    // Each step as a tick makes it: the controller's update, which also
    // refreshes the render data.
    Tandrel::ClothController& cloth = *drape.GetCloth();
    Tandrel::DeforZelmProperties settings(cloth);
    SetAccuracy(options, settings);
    cloth.SetEnabled(true);
    const double dt = FrameTime / static_cast<double>(options.substeps);
    Timings timings = StepFrames(options, cloth, [&] { cloth.Update(dt, &settings); });

    // A change that needs a new cloth: mesh again and rebuild, the way
    // the synchronisation does after such an edit.
    drape.GetGarment().SetParticleDistance(Tandrel::SampleGarment::DefaultParticleDistance);
    drape.Build();
    PrintRun(options, timings, 1000.0 * drape.GetBuildSeconds());
}

void RunScene(const Options& options, uint32_t n, int threads)
{
    omp_set_num_threads(threads);
    auto solver = std::make_unique<Tandrel::DeforZelm>();
    std::unique_ptr<TandrelBench::DrapeScene> drape;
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
    Timings timings = StepFrames(options, *solver);
    PrintRun(options, timings, 0.0);
}

} // namespace

int main(int argc, char** argv)
{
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
            "rebuild_ms,cg_residual_ratio,background\n");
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
            for (int threads : options.threads)
                RunGarment(options, threads == 0 ? available : threads);
        } else {
            for (uint32_t n : options.resolutions) {
                for (int threads : options.threads)
                    RunScene(options, n, threads == 0 ? available : threads);
            }
        }
    }
    PrintLoad("after");
    return 0;
}
