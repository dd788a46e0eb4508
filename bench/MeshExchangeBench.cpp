// The mesh files at scale, beside plain reads and writes of as many bytes:
// an OBJ file of a million vertices (a grid with
// texture coordinates, one normal and two million triangles) and a text STL
// file of a million facets (the same kind of grid, its shared corners welded,
// every other row's z written "-0") read through their loaders, with the
// peak memory the read adds; and the three vertex-cache exports of a
// recording of 50,176 vertices x 300 frames, as bytes written per second.
#include "Files/Mesh/MeshExportOptions.h"
#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/StlLoader.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Common/NumericLocale.h"

#include "SheetScene.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjSide = 1000; // vertices a side: 1,000,000
constexpr int kStlSquares = 707; // squares a side: 999,698 facets
constexpr uint32_t kSheetSide = 224; // 50,176 vertices
constexpr int kCacheFrames = 300;

QString TempPath(const char* name)
{
    return QDir::temp().filePath(QString::fromUtf8(name));
}

// A line of /proc/self/status in kB ("VmHWM:", "VmRSS:").
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0)
            return std::stol(line.substr(length));
    }
    return 0;
}

// Starts the peak resident size afresh at the present size (Linux).
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident size above the size before, in MB, of one call.
template <typename Step> double PeakGrowthMb(Step step)
{
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    step();
    return static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0;
}

const QString& LargeObjPath()
{
    static const QString path = [] {
        const QString file = TempPath("tandrel-mesh-bench.obj");
        FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        std::fputs("# grid\nvn 0 0 1\n", out);
        for (int j = 0; j < kObjSide; ++j)
            for (int i = 0; i < kObjSide; ++i)
                std::fprintf(out, "v %d.25 %d.5 0.125\n", i, j);
        for (int j = 0; j < kObjSide; ++j)
            for (int i = 0; i < kObjSide; ++i)
                std::fprintf(out, "vt %.4f %.4f\n", i / 1000.0, j / 1000.0);
        std::fputs("g grid\n", out);
        for (int j = 0; j + 1 < kObjSide; ++j) {
            for (int i = 0; i + 1 < kObjSide; ++i) {
                const int a = j * kObjSide + i + 1;
                const int b = a + 1;
                const int c = a + kObjSide + 1;
                const int d = a + kObjSide;
                std::fprintf(
                    out, "f %d/%d/1 %d/%d/1 %d/%d/1\nf %d/%d/1 %d/%d/1 %d/%d/1\n", a, a, b, b, c, c, a, a, c, c, d, d);
            }
        }
        std::fclose(out);
        return file;
    }();
    return path;
}

const QString& LargeStlPath()
{
    static const QString path = [] {
        const QString file = TempPath("tandrel-mesh-bench.stl");
        FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        std::fputs("solid grid\n", out);
        const auto corner
            = [out](int i, int j) { std::fprintf(out, "vertex %d.5 %d.25 %s\n", i, j, j % 2 == 0 ? "0" : "-0"); };
        for (int j = 0; j < kStlSquares; ++j) {
            for (int i = 0; i < kStlSquares; ++i) {
                std::fputs("facet normal 0 0 1\nouter loop\n", out);
                corner(i, j);
                corner(i + 1, j);
                corner(i + 1, j + 1);
                std::fputs("endloop\nendfacet\nfacet normal 0 0 1\nouter loop\n", out);
                corner(i, j);
                corner(i + 1, j + 1);
                corner(i, j + 1);
                std::fputs("endloop\nendfacet\n", out);
            }
        }
        std::fputs("endsolid grid\n", out);
        std::fclose(out);
        return file;
    }();
    return path;
}

void BM_ReadLargeObj(benchmark::State& state)
{
    const QString& path = LargeObjPath();
    double peak = 0.0;
    size_t faces = 0;
    for (auto _ : state) {
        peak = PeakGrowthMb([&] {
            const Tandrel::ObjLoader reader(path, 1.0f, false, false, 0, 1, 2, false, false, false, nullptr);
            if (!reader.IsLoaded())
                state.SkipWithError("not read");
            faces = reader.Meshes().empty() ? 0 : reader.Meshes().front().FaceSizes().size();
        });
    }
    state.counters["vertices"] = kObjSide * kObjSide;
    state.counters["faces"] = static_cast<double>(faces);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peak;
}

void BM_ReadLargeStl(benchmark::State& state)
{
    const QString& path = LargeStlPath();
    double peak = 0.0;
    size_t positions = 0;
    for (auto _ : state) {
        peak = PeakGrowthMb([&] {
            const Tandrel::StlLoader reader(path, 1.0f, false, 0, 1, 2, false, false, false);
            if (!reader.IsLoaded())
                state.SkipWithError("not read");
            positions = reader.Positions().size();
        });
    }
    state.counters["facets"] = 2.0 * kStlSquares * kStlSquares;
    state.counters["welded_vertices"] = static_cast<double>(positions);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peak;
}

// Baselines of the same run: the file's bytes read in 1 MiB blocks, and as
// many bytes as a cache holds written in 1 MiB blocks.
void BM_ReadFileBytes(benchmark::State& state)
{
    const QString& path = state.range(0) == 0 ? LargeObjPath() : LargeStlPath();
    std::vector<char> block(1 << 20);
    for (auto _ : state) {
        FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
        size_t total = 0;
        for (size_t read; (read = std::fread(block.data(), 1, block.size(), in)) > 0;)
            total += read;
        std::fclose(in);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(path).size());
}

void BM_WriteBytes(benchmark::State& state)
{
    const QString path = TempPath("tandrel-mesh-bench.raw");
    const size_t bytes = size_t(12) * kSheetSide * kSheetSide * kCacheFrames;
    std::vector<char> block(1 << 20, 1);
    for (auto _ : state) {
        FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
        for (size_t written = 0; written < bytes; written += block.size())
            std::fwrite(block.data(), 1, std::min(block.size(), bytes - written), out);
        std::fclose(out);
    }
    QFile::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// A sheet of 50,176 vertices rising 1 mm a frame for 300 frames at 1/30 s,
// and a one-triangle shape to carry the export (the caches take the frames'
// vertices; the shape gives the channel name and the OBJ beside the cache).
struct Recording {
    Tandrel::DeforZelm sheet;
    std::unique_ptr<Tandrel::DeformableBodyAnimation> frames;
    Tandrel::MatShape* shape = nullptr;
    Tandrel::MainFrameBase frame;

    Recording()
    {
        TandrelBench::BuildSheet(sheet, kSheetSide);
        frames = std::make_unique<Tandrel::DeformableBodyAnimation>(&sheet);
        for (int k = 0; k < kCacheFrames; ++k) {
            for (vec3& p : sheet.m_Positions)
                p.z += 1.0f;
            frames->RecordFrame(static_cast<float>(k) / 30.0f);
        }
        std::fflush(frames->GetCacheFile());
        Tandrel::ObjLoader triangle;
        triangle.Positions() = {vec3(0, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0)};
        triangle.Meshes().emplace_back();
        triangle.Meshes().back().FaceSizes() = {3};
        triangle.Meshes().back().PositionIndices() = {0, 1, 2};
        shape = new Tandrel::MatShape(triangle);
        shape->SetName(QStringLiteral("sheet"));
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording() { delete shape; }
};

// Made by the first export, released before the scene root goes.
std::unique_ptr<Recording> s_Recording;

Recording& SharedRecording()
{
    if (!s_Recording)
        s_Recording = std::make_unique<Recording>();
    return *s_Recording;
}

enum CacheKind { Maya, PointCache2, Mdd };

void BM_ExportCache(benchmark::State& state)
{
    Recording& recording = SharedRecording();
    const auto kind = static_cast<CacheKind>(state.range(0));
    const char* names[] = {"tandrel-mesh-bench.mc", "tandrel-mesh-bench.pc2", "tandrel-mesh-bench.mdd"};
    const QString path = TempPath(names[kind]);
    const Tandrel::MeshExportOptions options;
    const std::vector<Tandrel::MatShape*> shapes {recording.shape};
    for (auto _ : state) {
        bool written = false;
        if (kind == Maya)
            written
                = recording.frame.ExportMayaCache(path, shapes, recording.frames.get(), 0, kCacheFrames - 1, options);
        else if (kind == PointCache2)
            written
                = recording.frame.ExportPointCache2(path, shapes, recording.frames.get(), 0, kCacheFrames - 1, options);
        else
            written = recording.frame.ExportMdd(path, shapes, recording.frames.get(), 0, kCacheFrames - 1, options);
        if (!written)
            state.SkipWithError("not written");
    }
    const int64_t bytes = QFileInfo(path).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["vertices"] = kSheetSide * kSheetSide;
    state.counters["frames"] = kCacheFrames;
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

} // namespace

BENCHMARK(BM_ReadLargeObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLargeStl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadFileBytes)->Arg(0)->Arg(1)->ArgName("stl")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportCache)
    ->Arg(Maya)
    ->Arg(PointCache2)
    ->Arg(Mdd)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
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
    s_Recording.reset();
    for (const char* name : {"tandrel-mesh-bench.obj", "tandrel-mesh-bench.stl", "tandrel-mesh-bench.mc",
             "tandrel-mesh-bench.xml", "tandrel-mesh-bench.pc2", "tandrel-mesh-bench.mdd", "tandrel-mesh-bench.mtl"})
        QFile::remove(TempPath(name));
    return 0;
}
