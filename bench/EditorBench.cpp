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
//
// BM_AddDeletePattern: one pattern added (CreatePatternsFromShapes) and
// deleted again (DeleteSelection), each with its undo record, two tree
// snapshots and copies of the pattern and pair lists, in an editor that
// holds 10 and 50 patterns. stack_kib_per_1000_edits is the heap the undo
// stack has grown by after 1,000 of these edits (500 adds, 500 deletes).
//
// BM_DrawPatternWindow: one paint of the pattern window (Set2DGLState and
// PatternEditor::Draw, then glFinish) at 1280 x 800 into a framebuffer on
// the machine's OpenGL, for 10 and 50 meshed panels with their seams, line
// lengths and names shown, in the edit tool; 0 panels is the empty window
// (clear and grid), the baseline. BM_BuildGridDisplayList: the
// grid list compiled at grid size 0.1 (80,002 segments), and
// BM_CallGridDisplayList that list drawn once. These need a display (run
// under xvfb-run where there is none); without an OpenGL context they are
// skipped.
#include "Common/TDGL.h"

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
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Undo/UnReFunction.h"
#include "GuiBase/Text.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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

void BM_AddDeletePattern(benchmark::State& state)
{
    InstallShapeHooks();
    PatternEditor editor;
    const auto square = [](float x) {
        return std::vector<vec2> {vec2(x, 0.0f), vec2(x + 100.0f, 0.0f), vec2(x + 100.0f, 100.0f), vec2(x, 100.0f)};
    };
    for (int i = 0; i < state.range(0); ++i)
        editor.CreatePatternsFromShapes(square(150.0f * static_cast<float>(i)), {});
    const std::vector<vec2> added = square(-200.0f);
    const auto addAndDelete = [&editor, &added] {
        editor.CreatePatternsFromShapes(added, {});
        editor.DeleteSelection();
    };
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < 500; ++i)
        addAndDelete();
    const std::size_t heapAfter = mallinfo2().uordblks;
    for (auto _ : state)
        addAndDelete();
    state.counters["stack_kib_per_1000_edits"]
        = static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / 1024.0;
    editor.Clear();
}

namespace {

// A compatibility-profile context on an offscreen surface with a window-
// sized framebuffer, made once for the run; null without OpenGL.
class DrawingContext {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    static DrawingContext* Get()
    {
        // Never destroyed: the GL objects must not outlive the application
        // object in a static destructor.
        static DrawingContext* context = new DrawingContext;
        return context->m_Framebuffer ? context : nullptr;
    }
    void Bind() { m_Framebuffer->bind(); }

private:
    DrawingContext()
    {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        format.setDepthBufferSize(24);
        m_Surface.setFormat(format);
        m_Surface.create();
        m_Context.setFormat(format);
        if (!m_Context.create() || !m_Context.makeCurrent(&m_Surface))
            return;
        glewExperimental = GL_TRUE;
        if (glewInit() != GLEW_OK)
            return;
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_Framebuffer = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, fboFormat);
        // The labels through the program's bitmap fonts, as its start-up
        // installs them.
        Tandrel::LoadProgramFonts();
        Tandrel::SetLabelRenderer([](const vec3& position, const QString& text, int pointSize) {
            Tandrel::Text& font = pointSize <= Tandrel::LENGTH_LABEL_POINT_SIZE ? Tandrel::g_Text10
                : pointSize <= Tandrel::CLOTH_LABEL_POINT_SIZE                   ? Tandrel::g_Text12
                                                                                 : Tandrel::g_Text15;
            const float at[3] = {position.x, position.y, position.z};
            font.RenderWide3D(at, reinterpret_cast<const char16_t*>(text.utf16()));
        });
    }

    QOffscreenSurface m_Surface;
    QOpenGLContext m_Context;
    std::unique_ptr<QOpenGLFramebufferObject> m_Framebuffer;
};

// The run's context with its framebuffer bound; false (the benchmark
// skipped) without OpenGL.
bool BindDrawingContext(benchmark::State& state)
{
    DrawingContext* context = DrawingContext::Get();
    if (!context) {
        state.SkipWithError("no OpenGL context");
        return false;
    }
    context->Bind();
    return true;
}

// Panels of 300 x 450 mm in rows of ten, each sewn to the next along its
// sides, meshed at 30 mm as a synchronised garment is.
struct DrawScene {
    explicit DrawScene(int panels)
    {
        constexpr int perRow = 10;
        for (int i = 0; i < panels; ++i) {
            const float x = static_cast<float>(i % perRow) * 400.0f;
            const float y = static_cast<float>(i / perRow) * 550.0f;
            auto pattern = std::make_unique<Pattern>(
                std::vector<vec2> {{x, y}, {x + 300.0f, y}, {x + 250.0f, y + 450.0f}, {x + 50.0f, y + 450.0f}},
                &editor);
            pattern->SetName(QStringLiteral("Panel %1").arg(i));
            pattern->SetMeshResolution(PanelScene::ParticleDistance);
            editor.AddChild(pattern.get());
            editor.GetPatternList().PushBack(pattern.get());
            patterns.push_back(std::move(pattern));
        }
        for (std::size_t i = 0; i + 1 < patterns.size(); ++i) {
            Tandrel::SeamLine first;
            Tandrel::SeamLine second;
            Tandrel::Line* right = patterns[i]->GetLineList()[1];
            Tandrel::Line* left = patterns[i + 1]->GetLineList()[3];
            first.Setup(patterns[i].get(), Tandrel::SeamLine::DefaultColour(), right, right, 0.0f, 1.0f, true);
            second.Setup(patterns[i + 1].get(), Tandrel::SeamLine::DefaultColour(), left, left, 1.0f, 0.0f, false);
            seams.push_back(std::make_unique<Tandrel::SeamLinePair>(first, second));
            editor.GetSeamLinePairList().PushBack(seams.back().get());
        }
        meshed = editor.BuildClothMeshes(false, false);
        editor.SetShow2DSeamLine(true);
        editor.SetShowLineLength(true);
        editor.SetShowPatternName(true);
        editor.FitScreen();
    }
    ~DrawScene()
    {
        editor.Clear();
        for (const std::unique_ptr<Pattern>& pattern : patterns)
            pattern->ClearSegments();
        seams.clear();
        patterns.clear();
    }

    PatternEditor editor;
    std::vector<std::unique_ptr<Pattern>> patterns;
    std::vector<std::unique_ptr<Tandrel::SeamLinePair>> seams;
    bool meshed = false;
};

void BM_DrawPatternWindow(benchmark::State& state)
{
    if (!BindDrawingContext(state))
        return;
    InstallShapeHooks();
    DrawScene scene(static_cast<int>(state.range(0)));
    long triangles = 0;
    for (const std::unique_ptr<Pattern>& pattern : scene.patterns)
        triangles += pattern->GetTriangleCount();
    for (auto _ : state) {
        Tandrel::Set2DGLState();
        scene.editor.Draw(DrawingContext::kWidth, DrawingContext::kHeight);
        glFinish();
    }
    state.counters["meshed"] = scene.meshed ? 1.0 : 0.0;
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_BuildGridDisplayList(benchmark::State& state)
{
    if (!BindDrawingContext(state))
        return;
    PatternEditor editor;
    editor.SetGridSize(0.1f);
    for (auto _ : state) {
        editor.BuildGridDisplayList();
        glFinish();
    }
    state.counters["segments"] = 2.0 * std::floor(2.0 * PatternEditor::GRID_EXTENT / editor.GetMajorGridSize() + 1.0) + 2.0;
}

void BM_CallGridDisplayList(benchmark::State& state)
{
    if (!BindDrawingContext(state))
        return;
    PatternEditor editor;
    editor.SetGridSize(0.1f);
    editor.FitScreen();
    for (auto _ : state) {
        Tandrel::Set2DGLState();
        editor.Draw(DrawingContext::kWidth, DrawingContext::kHeight);
        glFinish();
    }
}

} // namespace

BENCHMARK(BM_DrawPatternWindow)->ArgName("patterns")->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGridDisplayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallGridDisplayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStep)->ArgName("target_edges")->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SynchronisedPush)->ArgName("patterns")->Arg(2)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddDeletePattern)->ArgName("patterns")->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The editor's settings, its progress bar calls and the cloth's render
    // shape need the application object; nothing is shown.
    // The drawing benchmarks take the display's OpenGL (GLX, which GLEW
    // loads its entry points through) when there is a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
