// The pattern window's input under load and the edit-to-cloth round trip.
//
// BM_DragStep: one mouse-move step of a vertex drag in the edit tool, as
// the editor runs it: the preview on the working copies, the edge snapping
// with the refine search and the hover pick, over a pattern whose outline
// gives 1k, 5k and 10k target edges. The allocations counter counts
// operator new calls per step.
//
// BM_SynchronisedPush: the time from pushing an edit of change level 3 with
// auto-synchronisation on until the 3D view has built the new cloth (every
// pattern meshed, seams matched, a new cloth controller with its render
// shape), for 2, 10 and 30 sewn panels around a board.
#include "Cloth/ClothController.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <QApplication>

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Tandrel::Pattern;
using Tandrel::PatternEditor;

constexpr float PI_F = 3.14159265f;

// The scene hooks the scene root installs at start-up that shapes use to
// pick: the editor's camera and the scene-wide deselection.
void InstallShapeHooks()
{
    Tandrel::ShapeSceneHooks hooks;
    hooks.editorCamera = [](const PatternEditor* editor) { return editor ? editor->GetCamera() : nullptr; };
    hooks.deselectAll = [] { Tandrel::g_Library.DeselectAll(); };
    hooks.currentClothController = [] { return Tandrel::g_Library.GetClothController(); };
    Tandrel::ClothController::FillShapeHooks(hooks);
    Tandrel::Shape2D::SetSceneHooks(hooks);
}

// A pattern on a circle with one corner per target edge (and the few lines
// next to the dragged corner, which are not targets), the corner at angle 0
// selected and picked as a press of the edit tool leaves it.
struct DragScene {
    explicit DragScene(int targetEdges)
    {
        const int corners = targetEdges + 4;
        const float radius = static_cast<float>(corners);
        std::vector<vec2> outline;
        for (int i = 0; i < corners; ++i) {
            const float a = 2.0f * PI_F * static_cast<float>(i) / static_cast<float>(corners);
            outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
        }
        pattern = std::make_unique<Pattern>(outline, &editor);
        editor.AddChild(pattern.get());
        editor.GetPatternList().PushBack(pattern.get());
        start = vec2(radius, 0.0f);
        pattern->PickTopmost(
            start, editor.GetCamera()->PixelsToWorld(PatternEditor::PICK_PIXELS), false, Tandrel::Shape2D::PICK_POINTS);
        pattern->ClickSelect(false, false);
        editor.SetPickedShape(pattern.get());
        editor.CollectSnapEdges(pattern.get(), false);
        editor.RebuildSelectedShapeList();
    }
    ~DragScene() { editor.Clear(); }

    PatternEditor editor;
    std::unique_ptr<Pattern> pattern;
    vec2 start {0.0f, 0.0f};
};

void BM_DragStep(benchmark::State& state)
{
    InstallShapeHooks();
    DragScene scene(static_cast<int>(state.range(0)));
    PatternEditor& editor = scene.editor;
    int cursor = 0;
    long steps = 0;
    long allocations = 0;
    for (auto _ : state) {
        // Back and forth 2 to 4 units inwards, near the neighbouring edges.
        const float inwards = 2.0f + static_cast<float>(steps % 3);
        const vec2 offset(-inwards, 0.5f);
        const long before = TandrelBench::AllocationCount();
        editor.TransformSelectedPatterns(0, PatternEditor::POINT_MODE_SELECTION, offset);
        editor.CollectCurveEdgesOfShape(scene.pattern.get());
        const vec2 snapped = offset + editor.SnapPointToEdges(0, PatternEditor::POINT_MODE_SELECTION, offset, true);
        editor.TransformSelectedPatterns(0, PatternEditor::POINT_MODE_SELECTION, snapped);
        editor.HoverPick(scene.start + snapped, &cursor, false);
        allocations += TandrelBench::AllocationCount() - before;
        ++steps;
        benchmark::DoNotOptimize(snapped);
    }
    state.counters["target_edges"] = static_cast<double>(editor.GetLineEdges().size());
    state.counters["moving_edges"] = static_cast<double>(editor.GetSegmentEdges().size());
    state.counters["allocations_per_step"]
        = steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0.0;
}

// A main window with a 2D and a 3D view and nothing to show.
class BenchFrame : public Tandrel::MainFrameBase {
public:
    BenchFrame()
    {
        m_View2D.SetMainFrame(this);
        m_View3D.SetMainFrame(this);
    }
    Tandrel::View2DBase* GetView2D() override { return &m_View2D; }
    Tandrel::View3DBase* GetView3D() override { return &m_View3D; }
    void RebuildSceneTree(Tandrel::Element*) override { }
    void RefreshSceneTree() override { }

    Tandrel::View2DBase m_View2D;
    Tandrel::View3DBase m_View3D;
};

// An edit that changed the outline of one pattern.
class OutlineEdit : public Tandrel::UnReFunction {
public:
    explicit OutlineEdit(Tandrel::Shape2D* shape)
        : m_Shape(shape)
    {
    }
    int GetUpdateLevel() override { return LEVEL_OUTLINE; }
    int MarkUpdateLevel() override
    {
        MarkShape(m_Shape, LEVEL_OUTLINE);
        return LEVEL_OUTLINE;
    }

private:
    Tandrel::Shape2D* m_Shape;
};

// Panels side by side around a board, each sewn to the next along its side
// lines, as a skirt of that many gores.
struct PanelScene {
    static constexpr float PanelHeight = 450.0f;
    static constexpr float HemWidth = 300.0f;
    static constexpr float WaistWidth = 200.0f;
    static constexpr float BoardHeight = 1000.0f;
    static constexpr float ParticleDistance = 30.0f;
    static constexpr int RightSide = 1;
    static constexpr int LeftSide = 3;

    explicit PanelScene(int panels)
        : board(std::make_unique<Tandrel::Pan>())
    {
        const float radius = std::max(200.0f, static_cast<float>(panels) * HemWidth / (2.0f * PI_F));
        board->SetName(QStringLiteral("Bench Board"));
        board->SetRadiusX(radius);
        board->SetRadiusZ(radius);
        board->SetHeight(BoardHeight);
        Tandrel::g_Library.GetPans().PushBack(board.get());
        for (int i = 0; i < panels; ++i)
            AddPanel(i, panels);
        for (int i = 0; i < panels; ++i)
            AddSeam(*patterns[static_cast<std::size_t>(i)], *patterns[static_cast<std::size_t>((i + 1) % panels)]);
        view.m_View2D.SetPatternEditor(&editor);
        editor.SetView(&view.m_View2D);
        // The first cloth, then every push synchronises.
        editor.Synchronize(true, false);
        editor.SetAutoSync(true);
    }
    ~PanelScene()
    {
        Tandrel::g_Library.RemoveClothController(Tandrel::g_Library.GetClothController());
        editor.Clear();
        for (const std::unique_ptr<Pattern>& pattern : patterns)
            pattern->ClearSegments();
        seams.clear();
        patterns.clear();
        Tandrel::g_Library.GetPans().Remove(board.get());
    }

    void AddPanel(int index, int panels)
    {
        const float x = static_cast<float>(index) * (HemWidth + 100.0f);
        const float hem = 0.5f * HemWidth;
        const float waist = 0.5f * WaistWidth;
        const float half = 0.5f * PanelHeight;
        auto pattern = std::make_unique<Pattern>(
            std::vector<vec2> {{x - hem, -half}, {x + hem, -half}, {x + waist, half}, {x - waist, half}}, &editor);
        Tandrel::Arrangement arrangement;
        arrangement.SetBoardName(QStringLiteral("Bench Board"));
        arrangement.SetArrangementType(Tandrel::Arrangement::ArrangementCurved);
        arrangement.SetPositionX(static_cast<float>(index) / static_cast<float>(panels));
        arrangement.SetPositionY(0.5f);
        pattern->SetArrangement(arrangement);
        pattern->SetMeshResolution(ParticleDistance);
        editor.AddChild(pattern.get());
        editor.GetPatternList().PushBack(pattern.get());
        patterns.push_back(std::move(pattern));
    }

    void AddSeam(Pattern& first, Pattern& second)
    {
        const auto along = [](Pattern& pattern, int line, bool forward) {
            Tandrel::SeamLine seam;
            Tandrel::Line* l = pattern.GetLineList()[static_cast<std::size_t>(line)];
            seam.Setup(&pattern, Tandrel::SeamLine::DefaultColour(), l, l, forward ? 0.0f : 1.0f, forward ? 1.0f : 0.0f,
                forward);
            return seam;
        };
        auto pair
            = std::make_unique<Tandrel::SeamLinePair>(along(first, RightSide, true), along(second, LeftSide, false));
        editor.GetSeamLinePairList().PushBack(pair.get());
        seams.push_back(std::move(pair));
    }

    BenchFrame view;
    PatternEditor editor;
    std::unique_ptr<Tandrel::Pan> board;
    std::vector<std::unique_ptr<Pattern>> patterns;
    std::vector<std::unique_ptr<Tandrel::SeamLinePair>> seams;
};

void BM_SynchronisedPush(benchmark::State& state)
{
    InstallShapeHooks();
    PanelScene scene(static_cast<int>(state.range(0)));
    long rebuilt = 0;
    for (auto _ : state) {
        const int before
            = Tandrel::g_Library.GetClothController() ? Tandrel::g_Library.GetClothController()->GetId() : 0;
        scene.editor.PushUndo(new OutlineEdit(scene.patterns.front().get()));
        const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
        rebuilt += cloth != nullptr && cloth->GetId() != before;
    }
    const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
    state.counters["patterns"] = static_cast<double>(scene.patterns.size());
    state.counters["vertices"] = cloth ? static_cast<double>(scene.editor.GetPatternList().GetTotalVertexCount()) : 0.0;
    state.counters["rebuilt_fraction"]
        = state.iterations() ? static_cast<double>(rebuilt) / static_cast<double>(state.iterations()) : 0.0;
}

} // namespace

BENCHMARK(BM_DragStep)->ArgName("target_edges")->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SynchronisedPush)->ArgName("patterns")->Arg(2)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The editor's settings, its progress bar calls and the cloth's render
    // shape need the application object; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
