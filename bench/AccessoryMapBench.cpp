// The accessory map maker on a body of 50,000 triangles (an open tube of
// 25,100 vertices, 1,700 mm tall, standing in for the avatar's skin) and an
// accessory of 20,000 vertices lying 10 mm off it, the program-wide progress
// bar shown (offscreen) as the maker reports to it.
//
// BM_MakeMap: the grid build (Prepare) and the nearest-triangle search of
// every vertex (MapPositions) with the dialog's "Calculate" progress; the
// counter "progress_ms" is the time spent in progress updates per map.
// BM_ProgressPerVertex: the cost the same map would pay setting the
// progress once per vertex instead of once per change of its value.
#include "Avatar/AccessoryMapMaker.h"
#include "Avatar/SkinController.h"
#include "Common/ErrorReport.h"
#include "Common/NumericLocale.h"
#include "Common/TDProgressBar.h"
#include "Ingredient/Content/Shape.h"

#include <QApplication>

#include "BenchShape.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace Tandrel;

// 251 rings of 100 vertices: 2 x 250 x 100 = 50,000 triangles.
constexpr int kRings = 251;
constexpr int kSegments = 100;
constexpr float kRadius = 150.0f;
constexpr float kHeight = 1700.0f;
constexpr int kAccessoryVertices = 20000;
constexpr float kLift = 10.0f;

struct Tube {
    Tube()
    {
        std::vector<vec3> positions;
        for (int r = 0; r < kRings; ++r) {
            const float y = kHeight * float(r) / float(kRings - 1);
            // A waist, so that the triangles are not all alike.
            const float radius = kRadius * (1.0f - 0.3f * std::sin(3.14159265f * y / kHeight));
            for (int s = 0; s < kSegments; ++s) {
                const float a = 2.0f * 3.14159265f * float(s) / float(kSegments);
                positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
            }
        }
        std::vector<uint32_t> indices;
        for (int r = 0; r + 1 < kRings; ++r) {
            for (int s = 0; s < kSegments; ++s) {
                const auto v = uint32_t(r * kSegments + s);
                const auto next = uint32_t(r * kSegments + (s + 1) % kSegments);
                indices.insert(indices.end(), {v, next, next + kSegments, v, next + kSegments, v + kSegments});
            }
        }
        TandrelBench::FillShape(shape, positions, indices);
        body.BindShape(&shape);
        // The accessory: points spread over the surface, lifted off it.
        for (int k = 0; k < kAccessoryVertices; ++k) {
            const uint32_t v = uint32_t((k * 7919) % int(body.GetVertexCount()));
            const vec3& p = body.m_Positions[v];
            const vec3 out = vec3(p.x, 0.0f, p.z) / std::sqrt(p.x * p.x + p.z * p.z);
            accessory.push_back(p + out * kLift);
        }
    }

    Shape shape;
    SkinController body;
    std::vector<vec3> accessory;
};

Tube& TheTube()
{
    static Tube tube;
    return tube;
}

void BM_MakeMap(benchmark::State& state)
{
    Tube& tube = TheTube();
    const QString calculate = QStringLiteral("Calculate");
    ShowProgressBar(true);
    double progressSeconds = 0.0;
    size_t entries = 0;
    for (auto _ : state) {
        AccessoryMapMaker maker;
        maker.Prepare(tube.body, float(AccessoryMapMaker::kDefaultOffset));
        std::vector<AccessoryMapEntry> map;
        maker.MapPositions(tube.body, tube.accessory, map, [&](int percent) {
            const auto start = std::chrono::steady_clock::now();
            SetProgress(calculate, percent);
            progressSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        entries = map.size();
        benchmark::DoNotOptimize(map.data());
    }
    ShowProgressBar(false);
    state.counters["triangles"] = double(tube.body.GetTriangleCount());
    state.counters["vertices"] = double(tube.accessory.size());
    state.counters["entries"] = double(entries);
    state.counters["progress_ms"] = 1000.0 * progressSeconds / double(state.iterations());
}

void BM_ProgressPerVertex(benchmark::State& state)
{
    const QString calculate = QStringLiteral("Calculate");
    ShowProgressBar(true);
    for (auto _ : state) {
        for (int k = 0; k < kAccessoryVertices; ++k)
            SetProgress(calculate, 80 + k * 15 / kAccessoryVertices);
    }
    ShowProgressBar(false);
    state.counters["updates"] = kAccessoryVertices;
}

} // namespace

BENCHMARK(BM_MakeMap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProgressPerVertex)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    TDProgressBar bar;
    g_ProgressBar = &bar;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ProgressBar = nullptr;
    return 0;
}
