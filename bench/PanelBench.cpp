// Benchmarks of the property panels and the object browser: the panel
// refresh for 1, 50 and 500 selected patterns (it must stay under one 15 ms
// view tick for 500), the cost of one move of a slider drag against the
// number of shown objects (the "Shininess" row over the patterns'
// materials, applied without a record as during a drag), and the build of a
// 5,000-node scene tree. The allocations per iteration are reported as a
// counter. Needs a display (DISPLAY, or run under xvfb-run).
#include "AllocationCounter.h"

#include "Common/NumericLocale.h"
#include "Form/TandrelKeldarClass.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer.h"
#include "Panels/PropertyPanels.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"
#include "SceneTree/SelectTreeCtrl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

#include <memory>
#include <vector>

namespace {

// The main window's form with its two panels, and patterns to show: 100 mm
// squares side by side in an editor of their own.
class PanelScene {
public:
    explicit PanelScene(int patternCount)
        : m_Editor(nullptr)
    {
        m_Form.setupUi(&m_Window);
        m_Panels = new Tandrel::PropertyPanels(&m_Window, m_Form);
        m_Panels->BuildPropertyTrees();
        for (int i = 0; i < patternCount; ++i) {
            const float x = 150.0f * static_cast<float>(i);
            const std::vector<vec2> square {{x, 0.0f}, {x + 100.0f, 0.0f}, {x + 100.0f, 100.0f}, {x, 100.0f}};
            m_Patterns.push_back(std::make_unique<Tandrel::Pattern>(square, &m_Editor));
            m_Patterns.back()->OnSuKChanged(1000.0f + static_cast<float>(i % 7) * 5000.0f);
            m_Elements.push_back(m_Patterns.back().get());
        }
    }

    Tandrel::PropertyPanels& Panels() { return *m_Panels; }
    const std::vector<Tandrel::Element*>& Elements() const { return m_Elements; }

private:
    QMainWindow m_Window;
    Ui::TandrelKeldarClass m_Form;
    Tandrel::PropertyPanels* m_Panels = nullptr;
    Tandrel::PatternEditor m_Editor;
    std::vector<std::unique_ptr<Tandrel::Pattern>> m_Patterns;
    std::vector<Tandrel::Element*> m_Elements;
};

void BM_RefreshForSelectedPatterns(benchmark::State& state)
{
    PanelScene scene(static_cast<int>(state.range(0)));
    const long allocationsBefore = TandrelBench::AllocationCount();
    for (auto _ : state)
        scene.Panels().UpdatePropertyBrowser(scene.Elements());
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(TandrelBench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RefreshForSelectedPatterns)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// One move of a pressed slider: the manager's value (as the slider's move
// sets it) reaches every shown material without a record.
void BM_SliderDragMove(benchmark::State& state)
{
    PanelScene scene(static_cast<int>(state.range(0)));
    Tandrel::PropertyPanels& panels = scene.Panels();
    panels.UpdatePropertyBrowser(scene.Elements());
    QtProperty* shininess = panels.PropertyOfKey(QStringLiteral("Shininess"));
    panels.SetSliderPressed(true);
    panels.SliderValueChanged(shininess, 10, 1);
    int position = 10;
    const long allocationsBefore = TandrelBench::AllocationCount();
    for (auto _ : state) {
        position = position == 90 ? 10 : position + 1;
        panels.m_SliderIntManager->setValue(shininess, position);
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(TandrelBench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
    panels.SliderValueChanged(shininess, position, 0);
    panels.SetSliderPressed(false);
}
BENCHMARK(BM_SliderDragMove)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// 100 nodes of 49 children each: 5,000 nodes under the root.
void BM_SceneTreeBuild(benchmark::State& state)
{
    Tandrel::Transformer root;
    root.SetName(QStringLiteral("Root"));
    std::vector<std::unique_ptr<Tandrel::Transformer>> nodes;
    for (int group = 0; group < 100; ++group) {
        nodes.push_back(std::make_unique<Tandrel::Transformer>());
        Tandrel::Transformer* parent = nodes.back().get();
        parent->SetName(QStringLiteral("Group %1").arg(group));
        root.AddChild(parent);
        for (int child = 0; child < 49; ++child) {
            nodes.push_back(std::make_unique<Tandrel::Transformer>());
            nodes.back()->SetName(QStringLiteral("Node %1").arg(child));
            parent->AddChild(nodes.back().get());
        }
    }
    SelectTreeCtrl tree(nullptr, nullptr);
    tree.setColumnCount(2);
    for (auto _ : state)
        tree.BuildSceneTree(&root, nullptr);
    state.counters["nodes"] = static_cast<double>(nodes.size() + 1);
    tree.clear();
    for (auto& node : nodes)
        node->DetachFromParent();
}
BENCHMARK(BM_SceneTreeBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::g_Library.InitScene();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tandrel::g_Library.Clear();
    return 0;
}
