// The exchange readers at scale: a 50 MB DXF of a million entities read
// into a drawing and sorted into pattern records; the curve-point marking
// of 10,000 polyline vertices against 1,000 layer-3 points; a PacX
// document of 20,000 lines whose every GID is already in use (the
// renumbering).
#include "Files/Dxf/DxfBlock.h"
#include "Files/Dxf/DxfModel.h"
#include "Files/Pacx/PacxFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr int DXF_ENTITIES = 1000000;

// One block of LINEs and POINTs on AAMA layers, about 50 bytes an entity,
// written once per run.
const QString& LargeDxfPath()
{
    static const QString path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("tandrel-exchange-bench.dxf"));
        FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        std::fputs("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n"
                   "  2\nBIG\n 70\n0\n 10\n0\n 20\n0\n",
            out);
        for (int i = 0; i < DXF_ENTITIES; ++i) {
            if (i % 2 == 0)
                std::fprintf(out, "  0\nLINE\n  8\n8\n 10\n%d.5\n 20\n%d.25\n 11\n%d.5\n 21\n%d\n", i, i, i + 1, i);
            else
                std::fprintf(out, "  0\nPOINT\n  8\n4\n 10\n%d.5\n 20\n%d.75\n 50\n90\n", i, i);
        }
        std::fputs("  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n", out);
        std::fclose(out);
        return file;
    }();
    return path;
}

void BM_ReadLargeDxf(benchmark::State& state)
{
    const QString& path = LargeDxfPath();
    for (auto _ : state) {
        Tandrel::DxfModel model(1.0f, false);
        if (!model.LoadFile(path))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(model.m_drawing);
    }
    state.counters["entities"] = DXF_ENTITIES;
    state.counters["MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}

void BM_ReadAndSortLargeDxf(benchmark::State& state)
{
    const QString& path = LargeDxfPath();
    for (auto _ : state) {
        Tandrel::DxfModel model(25.4f, false);
        model.LoadFile(path);
        model.ImportDrawing();
        benchmark::DoNotOptimize(model.m_blocks.size());
    }
}

void BM_MarkCoincidentPoints(benchmark::State& state)
{
    Tandrel::DxfBlock block;
    std::vector<vec2> points;
    for (int i = 0; i < 10000; ++i) {
        const float angle = static_cast<float>(i) * 0.001f;
        points.push_back({500.0f * std::cos(angle), 500.0f * std::sin(angle)});
    }
    // Every tenth vertex lies on a curve point.
    for (int i = 0; i < 1000; ++i)
        block.m_curvePoints.push_back(points[static_cast<std::size_t>(i) * 10]);
    const Tandrel::DxfPolyline polyline(points, true, 14, 0);
    for (auto _ : state) {
        std::vector<Tandrel::DxfPolyline> list {polyline};
        block.MarkCoincidentPoints(list);
        benchmark::DoNotOptimize(list[0].m_pointKinds.data());
    }
}

void BM_ReadPacxWithUsedGids(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QByteArray xml = "<Pacx Version=\"1.2\"><Pattern><Instance GID=\"1\" PatternName=\"P\" R0=\"1\" R1=\"0\" R2=\"0\" R3=\"1\" X=\"0\" Y=\"0\"/><BoundaryShape>";
    for (int i = 0; i < lines; ++i) {
        const int next = (i + 1) % lines;
        xml += "<Line GID=\"" + QByteArray::number(i + 1) + "\" Type=\"0\"><Point X=\"" + QByteArray::number(i)
            + "\" Y=\"0\"/><Point X=\"" + QByteArray::number(next) + "\" Y=\"0\"/></Line>";
    }
    xml += "</BoundaryShape></Pattern></Pacx>";
    std::vector<std::int32_t> used;
    for (int i = 1; i <= 2 * lines; ++i)
        used.push_back(i);
    for (auto _ : state) {
        Tandrel::PacxFile file(nullptr, used, true);
        QBuffer buffer(&xml);
        buffer.open(QIODevice::ReadOnly);
        file.ReadDevice(buffer);
        benchmark::DoNotOptimize(file.maxGid);
    }
}

} // namespace

BENCHMARK(BM_ReadLargeDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndSortLargeDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkCoincidentPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPacxWithUsedGids)->ArgName("lines")->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
