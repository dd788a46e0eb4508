// The command line's batch images on the machine's OpenGL (Mesa's llvmpipe
// under Xvfb here): seconds for one batch of eight 600 x 800 images around
// the start-up scene (the sample skirt on its body, or the start-up
// project's avatar when it is there), each rendered through the 3D widget's
// frame buffer and written as PNG, with the status file. Needs a display
// (DISPLAY, or run under xvfb-run). Settings and files go to a private
// temporary folder.
#include "Common/SettingsStore.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"

#include "MainWindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 800;

QTemporaryDir* g_Folder = nullptr;

void BM_BatchOfEightImages(benchmark::State& state)
{
    {
        Tandrel::SettingsArea graphic("Graphic Option");
        graphic.setValue(QStringLiteral("registryVersion"), 1);
        graphic.setValue(QStringLiteral("turnOffOption"), true);
        Tandrel::SettingsArea path("Path");
        path.setValue(QStringLiteral("batchStatusFile"), g_Folder->filePath(QStringLiteral("workingstatus.txt")));
    }
    auto window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    window->resize(1000, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        state.SkipWithError("no display");
        return;
    }
    window->LoadStartupProject();
    const QString folder = g_Folder->filePath(QStringLiteral("images"));
    for (auto _ : state)
        window->SaveBatchImages(folder, kWidth, kHeight, 0.0f, true, QString(), 0, 0);
    state.counters["images"] = static_cast<double>(QDir(folder).entryList({QStringLiteral("*.png")}).size());
}
BENCHMARK(BM_BatchOfEightImages)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunMainWindowBenchmarks(argc, argv, g_Folder);
}
