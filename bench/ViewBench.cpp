// Benchmarks of the 3D window on the machine's OpenGL (Mesa's llvmpipe under
// Xvfb here): the frame of the default scene with the sample skirt on the
// stand-in body at 1280 x 720, with and without shadows and with a 4096 or a
// 1024 shadow map; the paints per second while the real view timer steps
// the simulation (one paint per tick is the aim); one view-control binding
// test, which reads the settings store on every call; and the selection
// pass a hover runs over the skirt (cloth only, as a sewing tool in 3D
// does) against the skirt's triangle count. Needs a display (DISPLAY, or
// run under xvfb-run).
#include "Common/TDGL.h"

#include "Cloth/ClothController.h"
#include "Cloth/SampleGarment.h"
#include "Cloth/StandInBodyShape.h"
#include "Common/InputState.h"
#include "Common/NumericLocale.h"
#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/SceneGraph.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Views/GraphicsView.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSurfaceFormat>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The default scene in a shown 3D view: camera, lights, the stand-in body
// and the sample skirt built on it.
class DressedView {
public:
    DressedView(
        bool shadow, int largestShadowMap, float particleDistance = Tandrel::SampleGarment::DefaultParticleDistance)
        : m_Garment(particleDistance)
    {
        Tandrel::SceneGraph::SetFramebufferCheck([largestShadowMap](int size) {
            return size > largestShadowMap ? GL_FRAMEBUFFER_UNSUPPORTED_EXT
                                           : glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        });
        m_Widget = new View3DWidget(View3DWidget::CompatibilityFormat(), nullptr, nullptr, true, shadow);
        m_View = m_Widget->GetGraphicsView();
        m_View->resize(kWidth, kHeight);
        m_View->show();
        if (!QTest::qWaitForWindowExposed(m_View) || !QTest::qWaitFor([this] { return m_Widget->IsRendererReady(); }, 10000))
            std::fprintf(stderr, "The 3D view did not come up.\n");
        Tandrel::SceneGraph::SetFramebufferCheck(nullptr);
        View3D& scene = *m_Widget->GetScene();
        scene.BuildDefaultScene();
        m_Body = std::make_unique<Tandrel::StandInBodyShape>(m_Garment.GetBody());
        scene.GetRoot()->AddSceneObject(m_Body.get());
        if (m_Garment.MeshPatterns()) {
            scene.RebuildCloth(m_Garment.GetEditor(), false);
            if (Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController())
                m_Garment.AddBodyCollider(*cloth);
        }
    }
    ~DressedView()
    {
        m_Widget->GetScene()->StartTimer(false);
        m_Widget->GetScene()->ClearCloth();
        m_Body->DetachFromParent();
        delete m_View;
    }

    View3D& Scene() { return *m_Widget->GetScene(); }
    View3DWidget& Widget() { return *m_Widget; }

private:
    Tandrel::SampleGarment m_Garment;
    std::unique_ptr<Tandrel::StandInBodyShape> m_Body;
    View3DWidget* m_Widget = nullptr;
    GraphicsView* m_View = nullptr;
};

// Args: shadows (0, 1), largest shadow map.
void BM_DefaultSceneFrame(benchmark::State& state)
{
    DressedView view(state.range(0) != 0, static_cast<int>(state.range(1)));
    View3D& scene = view.Scene();
    view.Widget().makeCurrent();
    // The first frames upload textures and build the cloth's buffers.
    for (int k = 0; k < 3; ++k)
        scene.DrawGL(kWidth, kHeight);
    glFinish();
    for (auto _ : state) {
        scene.DrawGL(kWidth, kHeight);
        glFinish();
    }
    view.Widget().doneCurrent();
    state.counters["shadow_map"] = scene.AreShadowsActive() ? scene.GetShadowMapWidth() : 0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DefaultSceneFrame)
    ->Args({1, 4096})
    ->Args({1, 1024})
    ->Args({0, 4096})
    ->ArgNames({"shadow", "map"})
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The real 15 ms timer steps the skirt for two seconds per iteration.
void BM_PaintsWhileSimulating(benchmark::State& state)
{
    DressedView view(true, 4096);
    View3D& scene = view.Scene();
    Tandrel::g_RunMode = 1;
    scene.SetSimulating(true);
    scene.CreateTimer();
    double ticks = 0;
    double paints = 0;
    double seconds = 0;
    for (auto _ : state) {
        const QString before = scene.GetStatusText();
        const int paintsBefore = scene.GetPaintCount();
        int tickCount = 0;
        QObject counter;
        QObject::connect(scene.GetTimer(), &QTimer::timeout, &counter, [&tickCount] { ++tickCount; });
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(2000);
        seconds += clock.elapsed() / 1000.0;
        ticks += tickCount;
        paints += scene.GetPaintCount() - paintsBefore;
    }
    scene.StartTimer(false);
    scene.SetSimulating(false);
    Tandrel::g_RunMode = 0;
    state.counters["ticks_per_s"] = ticks / seconds;
    state.counters["paints_per_s"] = paints / seconds;
    state.counters["paints_per_tick"] = ticks > 0 ? paints / ticks : 0.0;
}
BENCHMARK(BM_PaintsWhileSimulating)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

void BM_RotateBindingTest(benchmark::State& state)
{
    {
        Tandrel::SettingsArea settings("preference");
        Tandrel::MainFrameBase::InitViewControlSettings(settings);
    }
    const Tandrel::MainFrameBase frame;
    Tandrel::g_MouseButtons = Tandrel::MOUSE_BUTTON_RIGHT;
    for (auto _ : state)
        benchmark::DoNotOptimize(frame.IsRotateBinding());
    Tandrel::g_MouseButtons = 0;
}
BENCHMARK(BM_RotateBindingTest)->Unit(benchmark::kMicrosecond);

// Arg: the skirt's particle distance (mm); a finer skirt has more triangles.
// One hover's selection pass at the middle of the front piece, cloth only.
void BM_HoverPickOnCloth(benchmark::State& state)
{
    DressedView view(false, 4096, static_cast<float>(state.range(0)));
    View3D& scene = view.Scene();
    view.Widget().makeCurrent();
    scene.DrawGL(kWidth, kHeight);
    const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
    if (!cloth || !scene.GetCamera()) {
        state.SkipWithError("no cloth");
        return;
    }
    // The front-most particle near the middle of the skirt's height, inside
    // the front piece rather than on its edge.
    float low = 1e9f;
    float high = -1e9f;
    for (const vec3& p : cloth->m_Positions) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    const float middle = 0.5f * (low + high);
    vec3 front(0, 0, -1e9f);
    for (const vec3& p : cloth->m_Positions) {
        if (std::fabs(p.x) < 40.0f && std::fabs(p.y - middle) < 40.0f && p.z > front.z)
            front = p;
    }
    const vec2 pixel = scene.GetCamera()->WorldToScreen(front);
    // The first selection pass also sets the driver's select path up.
    int hits = scene.PickAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), Tandrel::PickCloth);
    for (auto _ : state)
        hits = scene.PickAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), Tandrel::PickCloth);
    view.Widget().doneCurrent();
    state.counters["triangles"] = static_cast<double>(cloth->GetTriangleCount());
    state.counters["hits"] = hits;
}
BENCHMARK(BM_HoverPickOnCloth)
    ->Arg(30)
    ->Arg(15)
    ->Arg(8)
    ->ArgNames({"mm"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // GLEW loads its entry points through GLX.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::g_Library.InitScene();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tandrel::g_Library.Clear();
    return 0;
}
