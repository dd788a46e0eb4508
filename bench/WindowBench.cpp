// The main window while its view timer simulates the start-up scene (the
// sample skirt), on the machine's OpenGL (Mesa's llvmpipe under Xvfb here):
// for each thread count ("Number of CPU in Use") and background load, the
// length of a tick (the step and the drawing it causes: the time the event
// loop is busy from one timer tick to the next), the step alone (from the
// status line) and the wait of a click posted from another thread at random
// moments until the 3D view receives it. Then, with the simulation stopped,
// the processor time of the idle window with "Show Frame Rate" off and on.
// Prints CSV lines; needs a display (DISPLAY, or run under xvfb-run).
// Settings go to a private temporary folder.
#include "BackgroundLoad.h"
#include "ParseList.h"

#include "Cloth/SimulationProperties.h"
#include "Common/HeadlessMessageBackend.h"
#include "Common/MessageBoxBackend.h"
#include "Common/NumericLocale.h"
#include "Common/SettingsStore.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"
#include "Simulation/Solver/ThreadWaits.h"
#include "Views/GraphicsView.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <omp.h>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

struct Options {
    // 0 stands for every processor.
    std::vector<int> threads {1, 4, 0};
    std::vector<int> backgrounds {0, -1};
    int ticks = 150;
    int warmupTicks = 30;
    int idleSeconds = 5;
    bool header = true;
};

constexpr int kWidth = 1280;
constexpr int kHeight = 900;
// The click lands on the 3D view's background, away from the scene.
const QPoint kClickPoint(8, 8);
// Clicks come at random, this far apart (ms).
constexpr int kClickGapMin = 40;
constexpr int kClickGapMax = 120;

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--no-header") {
            options.header = false;
            continue;
        }
        if (k + 1 >= argc)
            return false;
        const char* value = argv[++k];
        if (arg == "--threads" || arg == "--background") {
            std::vector<int>& list = arg == "--threads" ? options.threads : options.backgrounds;
            list.clear();
            for (long n : TandrelBench::ParseList(value)) {
                if (n < -1 || n > 1024)
                    return false;
                list.push_back(static_cast<int>(n));
            }
            if (list.empty())
                return false;
        } else if (arg == "--ticks") {
            options.ticks = std::atoi(value);
        } else if (arg == "--idle-seconds") {
            options.idleSeconds = std::atoi(value);
        } else {
            return false;
        }
    }
    return options.ticks > 1 && options.idleSeconds >= 0;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[k];
}

double ProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The event loop's busy time from the end of one timer tick to the end of
// the next: the drawing and input the previous tick left, then the tick's
// own step. Runs the loop until a number of ticks have passed.
class TickClock : public QObject {
public:
    explicit TickClock(QTimer& timer)
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            m_Mark = Now();
            m_Awake = true;
        });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_Awake)
                m_Busy += Now() - m_Mark;
            m_Awake = false;
        });
        // Connected after the view's own tick, so this runs when it ended.
        connect(&timer, &QTimer::timeout, this, [this] { Tick(); });
    }

    // Runs the event loop until `ticks` more ticks have ended.
    void RunTicks(int ticks)
    {
        m_Until = m_Ticks + ticks;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &m_Loop, &QEventLoop::quit);
        limit.start(600000);
        m_Loop.exec();
        m_Until = -1;
    }

    std::vector<double> m_TickMs;
    int m_Ticks = 0;

private:
    void Tick()
    {
        const double now = Now();
        m_Busy += now - m_Mark;
        m_Mark = now;
        m_Awake = true;
        if (m_Ticks > 0)
            m_TickMs.push_back(1000.0 * m_Busy);
        m_Busy = 0.0;
        ++m_Ticks;
        if (m_Until >= 0 && m_Ticks >= m_Until)
            m_Loop.quit();
    }

    QEventLoop m_Loop;
    int m_Until = -1;
    double m_Mark = Now();
    double m_Busy = 0.0;
    bool m_Awake = true;
};

// Runs the event loop for `milliseconds`.
void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Posts a click to the widget from another thread at random moments and
// notes how long each press waited for the widget to receive it.
class ClickProbe : public QObject {
public:
    explicit ClickProbe(QWidget& widget)
        : m_Widget(widget)
        , m_Device(QPointingDevice::primaryPointingDevice())
    {
        widget.installEventFilter(this);
        m_Thread = std::thread([this] { Run(); });
    }
    ~ClickProbe() override
    {
        m_Stop = true;
        m_Thread.join();
        m_Widget.removeEventFilter(this);
    }

    std::vector<double> m_WaitMs;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_Widget && event->type() == QEvent::MouseButtonPress) {
            const double posted = m_PostedAt.exchange(0.0);
            if (posted > 0.0)
                m_WaitMs.push_back(1000.0 * (Now() - posted));
        }
        return false;
    }

private:
    void Run()
    {
        std::mt19937 random(49);
        std::uniform_int_distribution<int> gap(kClickGapMin, kClickGapMax);
        while (!m_Stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
            if (m_Stop || m_PostedAt.load() > 0.0)
                continue;
            const QPointF local(kClickPoint);
            const QPointF global = local;
            m_PostedAt = Now();
            QCoreApplication::postEvent(&m_Widget, new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, m_Device));
            QCoreApplication::postEvent(&m_Widget, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier, m_Device));
        }
    }

    QWidget& m_Widget;
    const QPointingDevice* m_Device;
    std::atomic<bool> m_Stop {false};
    std::atomic<double> m_PostedAt {0.0};
    std::thread m_Thread;
};

// The step of the latest tick from the status line: T minus R (tenths of
// milliseconds).
double StepMsOf(const QString& status)
{
    static const QRegularExpression figures(QStringLiteral(R"(R +(\d+) T +(\d+))"));
    const QRegularExpressionMatch match = figures.match(status);
    if (!match.hasMatch())
        return 0.0;
    return (match.captured(2).toDouble() - match.captured(1).toDouble()) / 10.0;
}

void MeasureTicks(const Options& options, TandrelKeldar& window, int threads, int background)
{
    View3D& scene = *window.GetView3DWidget()->GetScene();
    const unsigned used = Tandrel::g_Library.GetSimulationProperties().SetCpuCount(static_cast<unsigned>(threads));
    const TandrelBench::BackgroundLoad load(background);
    TickClock clock(*scene.GetTimer());
    clock.RunTicks(options.warmupTicks);
    clock.m_TickMs.clear();
    std::vector<double> stepMs;
    QObject stepReader;
    QObject::connect(scene.GetTimer(), &QTimer::timeout, &stepReader,
        [&] { stepMs.push_back(StepMsOf(scene.GetStatusText())); });
    QElapsedTimer wall;
    wall.start();
    std::vector<double> waits;
    {
        ClickProbe clicks(*window.GetView3DWidget()->GetGraphicsView()->viewport());
        clock.RunTicks(options.ticks);
        waits = clicks.m_WaitMs;
    }
    const double seconds = wall.elapsed() / 1000.0;
    std::printf("window,%u,%d,%zu,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%zu\n", used, background, clock.m_TickMs.size(),
        Percentile(clock.m_TickMs, 0.5), Percentile(clock.m_TickMs, 0.9), Percentile(stepMs, 0.5),
        options.ticks / seconds, Percentile(waits, 0.5), Percentile(waits, 0.9), Percentile(waits, 1.0),
        waits.size());
    std::fflush(stdout);
}

void MeasureIdle(const Options& options, TandrelKeldar& window, bool frameRateShown)
{
    if (window.actionShow_Frame_Rate->isChecked() != frameRateShown)
        window.actionShow_Frame_Rate->trigger();
    RunFor(500);
    const View3D& scene3D = *window.GetView3DWidget()->GetScene();
    const View2D& scene2D = *window.GetView2DWidget()->GetScene();
    const int paints3D = scene3D.GetPaintCount();
    const int paints2D = scene2D.GetPaintCount();
    const double before = ProcessorSeconds();
    QElapsedTimer wall;
    wall.start();
    RunFor(1000 * options.idleSeconds);
    const double used = ProcessorSeconds() - before;
    const double seconds = wall.elapsed() / 1000.0;
    std::printf("idle,%d,%.1f,%.2f,%.1f,%.1f\n", frameRateShown ? 1 : 0, seconds, 100.0 * used / seconds,
        (scene3D.GetPaintCount() - paints3D) / seconds, (scene2D.GetPaintCount() - paints2D) / seconds);
    std::fflush(stdout);
}

int Run(const Options& options)
{
    {
        Tandrel::SettingsArea graphic("Graphic Option");
        graphic.setValue(QStringLiteral("registryVersion"), 1);
        graphic.setValue(QStringLiteral("turnOffOption"), true);
        Tandrel::SettingsArea avatarEditor("AvatarEditor");
        avatarEditor.setValue(QStringLiteral("dialogOpenCheckBox"), true);
    }
    auto window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    window->resize(kWidth, kHeight);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    View3D& scene = *window->GetView3DWidget()->GetScene();
    // The program's start: the timer's first tick loads the start-up scene,
    // which simulates the sample skirt.
    Tandrel::g_StartupPending = true;
    scene.CreateTimer();
    if (!QTest::qWaitFor([] { return Tandrel::g_Library.GetClothController() != nullptr; }, 120000)) {
        std::fprintf(stderr, "the start-up scene brought no garment\n");
        return 1;
    }
    if (!window->actionChange_to_Simulation_Mode->isChecked())
        window->actionChange_to_Simulation_Mode->trigger();
    if (!scene.IsSimulating())
        window->action_SimStop->trigger();
    if (options.header)
        std::printf("kind,threads,background,ticks,tick_ms_median,tick_ms_p90,step_ms_median,ticks_per_s,"
                    "click_wait_ms_median,click_wait_ms_p90,click_wait_ms_max,clicks\n");
    const int processors = omp_get_num_procs();
    for (int background : options.backgrounds) {
        for (int threads : options.threads) {
            MeasureTicks(options, *window, threads == 0 ? processors : threads,
                background < 0 ? processors : background);
        }
    }
    window->action_SimStop->trigger();
    if (options.header)
        std::printf("kind,frame_rate_shown,seconds,cpu_percent_of_one_core,paints_3d_per_s,paints_2d_per_s\n");
    MeasureIdle(options, *window, false);
    MeasureIdle(options, *window, true);
    scene.StartTimer(false);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: WindowBench [--threads 1,4,0] [--background 0,-1] [--ticks 150] [--idle-seconds 5] "
            "[--no-header]\n"
            "  --threads     \"Number of CPU in Use\" settings; 0 means every processor\n"
            "  --background  busy processes beside the window; -1 means one per processor\n");
        return 2;
    }
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
    // GLEW loads its entry points through GLX.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::HeadlessMessageBackend messages;
    // Yes to the questions of the mode switch.
    messages.SetAnswer(0);
    Tandrel::SetMessageBoxBackend(&messages);
    Tandrel::g_Library.InitScene();
    const int result = Run(options);
    Tandrel::g_Library.Clear();
    Tandrel::SetMessageBoxBackend(nullptr);
    return result;
}
