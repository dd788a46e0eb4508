// The animation editor dock of the shown main window with 20 motions of
// 5,000 frames each (30 frames a second, the instances a second apart), in
// animation mode with the 3D pane closed so that only the dock draws:
//  - the dock's paint (every widget of it) and the two time-line cells'
//    paint alone (what the views' repaint requests repaint), into an image,
//    at zoom 1 (480 px/s, every frame a mark) and zoom 6 (15 px/s, two
//    frames a pixel); and the track cell's paint right after a scroll,
//    which draws the ruler anew;
//  - one scrub step on screen: a mouse move of the dragged time cursor, the
//    20 motions set to the new time and the paint it asks for, with the
//    share of the track cell's pixels painted per step.
// Needs a display (DISPLAY, or run under xvfb-run). Settings go to a
// private temporary folder.
#include "AnimationEditor/AnimationEditor.h"
#include "AnimationEditor/TimeLineCell.h"
#include "Common/SettingsStore.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"

#include "MainWindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kMotions = 20;
constexpr int kFrames = 5000;
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 1000;
constexpr int kDockHeight = 560; // the ruler and 20 rows with room to spare

QTemporaryDir* g_Folder = nullptr;

// A root joint swaying over kFrames frames of 1/30 s.
QString WriteMotion()
{
    const QString path = g_Folder->filePath(QStringLiteral("long.bvh"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QByteArray text = "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 0 0\n"
                      "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
                      "\tEnd Site\n\t{\n\t\tOFFSET 0 100 0\n\t}\n}\nMOTION\n";
    text += "Frames: " + QByteArray::number(kFrames) + "\nFrame Time: 0.0333333\n";
    for (int f = 0; f < kFrames; ++f)
        text += "0 " + QByteArray::number(900 + f % 40) + " 0 0 0 " + QByteArray::number(f % 90) + "\n";
    file.write(text);
    return path;
}

// The window in animation mode with the motions on the motion controller's
// time line; deleted (with its dock) at the end.
class LongTimeLine {
public:
    LongTimeLine()
    {
        // No graphic-options question at the first start.
        Tandrel::SettingsArea graphic("Graphic Option");
        graphic.setValue(QStringLiteral("registryVersion"), 1);
        graphic.setValue(QStringLiteral("turnOffOption"), true);
        m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
        m_Window->resize(kWindowWidth, kWindowHeight);
        m_Window->show();
        m_Shown = QTest::qWaitForWindowExposed(m_Window.get());
        m_Window->actionChange_to_Animation_Mode->trigger();
        if (m_Window->action_WindowCloth->isChecked())
            m_Window->action_WindowCloth->trigger();
        AnimationEditor* editor = m_Window->GetAnimationEditor();
        m_Window->resizeDocks({editor}, {kDockHeight}, Qt::Vertical);

        const Tandrel::BvhData data(WriteMotion());
        Tandrel::JointNameMap joints;
        Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
        for (int i = 0; i < kMotions && data.IsLoaded(); ++i) {
            auto* animation = new Tandrel::ArticulatedBodyAnimation(data, 1.0f, 0, 1, 2, false, false, false, joints);
            motion.AddInstanceAt(animation, static_cast<float>(i), true);
        }
        m_Window->UpdateToolBar();
        QApplication::processEvents();
    }
    ~LongTimeLine() { Tandrel::g_Library.GetMotion().DeleteAllInstances(); }

    // False, with the benchmark skipped, without a display or the motions.
    bool IsReady(benchmark::State& state) const
    {
        if (m_Shown && Tandrel::g_Library.GetMotion().GetInstanceCount() == static_cast<size_t>(kMotions))
            return true;
        state.SkipWithError("no display or no motion");
        return false;
    }
    AnimationEditor* Editor() const { return m_Window->GetAnimationEditor(); }
    TimeLineCell* Cell(const char* name) const
    {
        return Editor()->findChild<TimeLineCell*>(QLatin1String(name));
    }
    void Zoom(int value) const { Editor()->findChild<QSlider*>()->setValue(value); }

private:
    std::unique_ptr<TandrelKeldar> m_Window;
    bool m_Shown = false;
};

void BM_DockPaint(benchmark::State& state)
{
    const LongTimeLine timeLine;
    if (!timeLine.IsReady(state))
        return;
    timeLine.Zoom(static_cast<int>(state.range(0)));
    AnimationEditor* editor = timeLine.Editor();
    QImage image(editor->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        editor->render(&image);
    state.counters["rows_shown"] = static_cast<double>((timeLine.Cell("track")->height() - 20) / 20);
}
BENCHMARK(BM_DockPaint)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_TimeLineCellsPaint(benchmark::State& state)
{
    const LongTimeLine timeLine;
    if (!timeLine.IsReady(state))
        return;
    timeLine.Zoom(static_cast<int>(state.range(0)));
    TimeLineCell* track = timeLine.Cell("track");
    TimeLineCell* layer = timeLine.Cell("layer");
    QImage trackImage(track->size(), QImage::Format_ARGB32_Premultiplied);
    QImage layerImage(layer->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        track->render(&trackImage);
        layer->render(&layerImage);
    }
    state.counters["track_width"] = track->width();
}
BENCHMARK(BM_TimeLineCellsPaint)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// The track cell's paint right after the view moved (a scroll-bar drag a
// pixel a step), which draws its ruler anew.
void BM_TrackCellPaintAfterScroll(benchmark::State& state)
{
    const LongTimeLine timeLine;
    if (!timeLine.IsReady(state))
        return;
    timeLine.Zoom(static_cast<int>(state.range(0)));
    TimeLineCell* track = timeLine.Cell("track");
    QImage image(track->size(), QImage::Format_ARGB32_Premultiplied);
    int position = 0;
    for (auto _ : state) {
        track->OnHScrollChange(++position % 1000);
        track->render(&image);
    }
}
BENCHMARK(BM_TrackCellPaintAfterScroll)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// Sums the pixels a widget is asked to paint.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    double m_Pixels = 0.0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                m_Pixels += static_cast<double>(rect.width()) * rect.height();
        }
        return false;
    }
};

void BM_ScrubStep(benchmark::State& state)
{
    const LongTimeLine timeLine;
    if (!timeLine.IsReady(state))
        return;
    timeLine.Zoom(1);
    TimeLineCell* track = timeLine.Cell("track");
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    QApplication::processEvents();
    const PaintedArea painted(track);
    const PaintedArea layerPainted(timeLine.Cell("layer"));
    const int span = track->width() - 80;
    int step = 0;
    for (auto _ : state) {
        // Back and forth over the cell, a few frames a step.
        const int x = 40 + (step * 7) % span;
        ++step;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 60), track->mapToGlobal(QPointF(x, 60)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(track, &move);
        QApplication::processEvents();
    }
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    const double cellArea = static_cast<double>(track->width()) * track->height();
    state.counters["painted_share"] = painted.m_Pixels / cellArea / static_cast<double>(step);
    state.counters["layer_paints"] = layerPainted.m_Pixels;
}
BENCHMARK(BM_ScrubStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunMainWindowBenchmarks(argc, argv, g_Folder);
}
