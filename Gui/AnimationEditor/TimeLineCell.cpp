/*
 * Converts between time and pixel columns and does the painting and mouse handling for both cells.
 * A time t lies at cell column scale * (t - m_TimeOffset), with the scale taken from the dock;
 * painting translates the painter by the offset and then works in scale * t. A press is classified
 * by HitTest into m_DragMode, and later moves act on that mode by scrubbing, dragging a region
 * edge or panning until the release clears it. Edits go into the motion controller, and the next
 * paint reads them back from there. Painting the cursor also records its column, which
 * SetCurrentTime needs for its partial repaint.
 */
#include "AnimationEditor/TimeLineCell.h"

#include "AnimationEditor/AnimationEditor.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Scene/Element.h"
#include "Ingredient/Scene/Library.h"
#include "MainWindow/TandrelKeldar.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

using Tandrel::AnimationController;
using Tandrel::g_Library;

// The ruler strip's bands, in cell pixels from the top.
constexpr int kLongMarkTop = 13;
constexpr int kShortMarkTop = 15;
constexpr int kMarkBottom = 18;
constexpr int kRulerTextBaseline = 11;
constexpr int kRulerFontPoints = 8;
// Frames per numbered and per long mark.
constexpr int kFramesPerNumber = 30;
constexpr int kFramesPerLongMark = 10;
// Short marks appear once a frame is this wide (px).
constexpr float kShortMarkFrameWidth = 2.0f;
// The play-region band and the grab distance of its edges (px).
constexpr int kRegionTop = 13;
constexpr int kRegionBottom = 17;
// Used in pixels by HitTest and, divided by the scale, as the smallest gap in seconds that
// DragPlayRegionEdge leaves between the two edges.
constexpr int kEdgeGrab = 3;
// The eye of a row: columns, and its picture's offset in the row.
constexpr int kEyeLeft = 5;
constexpr int kEyeRight = 15;
constexpr int kEyeOffset = 5;
constexpr int kLabelLeft = 20;
constexpr int kLabelBaseline = 13;
// A label reaching right of its mark: marks this far left of an exposed
// area are drawn too (px).
constexpr int kLabelReach = 40;
// Ruler numbers laid out and kept, per unit: over an hour of frames.
constexpr int kCachedRulerNumbers = 4096;

const QColor kBackground(45, 45, 45);
const QColor kRowColour(55, 55, 55);
const QColor kLabelColour(153, 153, 153);
const QColor kRegionColour(220, 220, 0, 150);
const QColor kEdgeMarkerColour(0, 100, 200, 150);
const QColor kCursorLineColour(255, 0, 0);

// Pixel columns stay far inside int's range whatever the controller holds:
// an empty time line's start is the largest float.
constexpr float kPixelLimit = 1.0e8f;

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. Converting a NaN or an out-of-range
// float to int is undefined in C++, hence the test and the clamp; NaN has to be caught first
// because clamp would pass it through. The limit also leaves room for adding widths to the result.
int Pixel(float value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

// A null animation fails both tests and gets the last label, so rows without an animation can
// still be drawn.
QString RowLabel(const Tandrel::Animation* animation)
{
    if (dynamic_cast<const Tandrel::ArticulatedBodyAnimation*>(animation) != nullptr)
        return QStringLiteral("Motion");
    if (animation != nullptr && animation->IsClothAnimation())
        return QStringLiteral("Cloth");
    return QStringLiteral("Deformable Body");
}

// The colour is held over the top 15% of the bar and then blends to the bottom one. A disabled bar
// is plain grey whether it is cloth or not.
QLinearGradient BarGradient(int y, int height, bool enabled, bool cloth)
{
    QLinearGradient gradient(0, y, 0, y + height);
    QColor top(130, 130, 130);
    QColor bottom(130, 130, 130);
    if (enabled && cloth) {
        top = QColor(235, 120, 120);
        bottom = QColor(245, 130, 130);
    } else if (enabled) {
        top = QColor(120, 120, 235);
        bottom = QColor(130, 130, 245);
    }
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.15, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

} // namespace

// The name decides the cell's role: "track" makes the time line, any other name the label column.
TimeLineCell::TimeLineCell(AnimationEditor* editor, const QString& name)
    : QWidget(editor)
    , m_Editor(editor)
    , m_Name(name)
    , m_IsTrack(name == QLatin1String("track"))
    , m_CursorPixmap(QStringLiteral(":/TandrelKeldar/Resources/Icon/point.png"))
    , m_EyeOnImage(QStringLiteral(":/TandrelKeldar/Resources/Icon/eye01.png"))
    , m_EyeOffImage(QStringLiteral(":/TandrelKeldar/Resources/Icon/eye02.png"))
{
    setObjectName(name);
    // Delivers moves without a pressed button, which mouseMoveEvent needs to change the pointer
    // over eyes and region edges.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

float TimeLineCell::Scale() const
{
    return m_Editor->GetTimeScale();
}

// The + 1 leaves the top row to the ruler strip. With 20 px rows and an offset of 2, instance 2
// lies at y = 20 and instance 1 at y = 0, behind the strip, where DrawTracks skips it.
int TimeLineCell::RowTop(int instance) const
{
    return m_RowHeight * (instance - m_RowOffset + 1);
}

// The bar counts pixels and the offset seconds: at 30 px/s a value of 90 scrolls by 3 s.
void TimeLineCell::OnHScrollChange(int value)
{
    m_TimeOffset = static_cast<float>(value) / Scale();
    update();
}

void TimeLineCell::OnVScrollChange(int value)
{
    m_RowOffset = value;
    update();
}

// The range is set before the position, since the bar clamps a position to its range, and
// UpdateScrollOffset then reads the clamped result. The label cell returns at once because the bar
// belongs to the track's view.
void TimeLineCell::UpdateScrollRange()
{
    if (!m_IsTrack)
        return;
    QScrollBar* bar = m_Editor->GetHScrollBar();
    const float end = g_Library.GetMotion().GetEndTime();
    const float scale = Scale();
    const float width = static_cast<float>(this->width());
    // The whole length counts: an end truncated to whole seconds would leave
    // up to a second of the motion beyond the reach of the bar.
    if (end == -1.0f || width >= end * scale) {
        bar->setRange(0, 0);
    } else {
        // The extra scale / 3 is a third of a second in pixels. With an end of 40 s, 30 px/s and a
        // 700 px cell, the maximum is 1200 - 700 + 10 = 510.
        bar->setRange(0, Pixel(scale * end - width + scale / 3.0f));
        bar->setSliderPosition(Pixel(scale * m_TimeOffset));
    }
    UpdateScrollOffset();
}

// A maximum of 0 means the whole motion fits, so the offset is dropped. At the maximum the offset
// is computed from the end time instead of the truncated bar position: 40 s at 30 px/s in 700 px
// gives 40.33 - 23.33 = 17 s. Between the two, m_TimeOffset stays as the caller left it.
void TimeLineCell::UpdateScrollOffset()
{
    const QScrollBar* bar = m_Editor->GetHScrollBar();
    if (bar->maximum() == 0)
        m_TimeOffset = 0.0f;
    else if (bar->sliderPosition() == bar->maximum())
        m_TimeOffset = g_Library.GetMotion().GetEndTime() + 1.0f / 3.0f - static_cast<float>(width()) / Scale();
}

// The column is centred on x and spans the cell's full height, covering both handle and line. A
// handle 11 px wide gives half = 7 and 15 columns.
QRect TimeLineCell::CursorColumn(int x) const
{
    // One pixel more on each side for the rounding of the painter's
    // fractional translation.
    const int half = m_CursorPixmap.width() / 2 + 2;
    return QRect(x - half, 0, 2 * half + 1, height());
}

// Moves the controller first, then updates the skin controllers and redraws the 3D view, so that
// the view shows the new pose.
void TimeLineCell::SetCurrentTime(float t)
{
    t = Tandrel::RoundToNearestMultiple(t, m_FrameStep);
    AnimationController& motion = g_Library.GetMotion();
    motion.SetTime(AnimationController::AllAnimations, t, m_FrameStep);
    g_Library.UpdateControllersOfType(Tandrel::ElementTypeSkinController, m_FrameStep);
    if (motion.m_RealTime)
        motion.RestartTimer();
    if (Tandrel::View3DBase* view = m_Editor->GetMainWindow()->GetView3D())
        view->Redraw(false);
    // Only the cursor moved: the column it leaves and the one it reaches.
    if (!m_CursorDrawn) {
        // The last paint did not cover the whole cursor column, so where the old cursor stands is
        // not known and the full cell is repainted.
        update();
        return;
    }
    const float scale = Scale();
    // Truncates twice, in the same order as DrawTimeCursor, and uses the controller's time rather
    // than t; otherwise the column repainted here could differ from the one drawn. m_DrawnCursorX
    // changes at paint time, so several scrubs between two paints still clear the column that is
    // really on screen.
    const int x = Pixel(static_cast<float>(Pixel(motion.GetCurrentTime() * scale)) - scale * m_TimeOffset);
    update(CursorColumn(m_DrawnCursorX));
    update(CursorColumn(x));
}

// Edges are tested first, then the band between them, then the cursor's handle, so at y = 13,
// where band and handle overlap, the band wins. Points below the band give DragNone, which a left
// press turns into a scrub.
int TimeLineCell::HitTest(int x, int y) const
{
    const AnimationController& motion = g_Library.GetMotion();
    const float scale = Scale();
    const float shift = scale * m_TimeOffset;
    const int xs = Pixel(scale * motion.GetStartTime() - shift);
    const int xe = Pixel(scale * motion.GetEndTime() - shift);
    const int xc = Pixel(scale * motion.GetCurrentTime() - shift);
    const bool onBand = y >= kRegionTop && y <= kMarkBottom;
    // Only the nearer edge is tried, so both stay reachable in a narrow region. With edges at 100
    // and 104, x = 101 takes the start; x = 102 is a tie and takes the end.
    if (std::abs(x - xs) < std::abs(x - xe)) {
        if (onBand && x >= xs - kEdgeGrab && x <= xs + kEdgeGrab)
            return DragStartEdge;
    } else if (onBand && x >= xe - kEdgeGrab && x <= xe + kEdgeGrab) {
        return DragEndEdge;
    }
    if (onBand && x >= xs && x <= xe)
        return PressInsidePlayRegion;
    const float halfHandle = static_cast<float>(m_CursorPixmap.width()) * 0.5f;
    const float fx = static_cast<float>(x);
    if (fx >= static_cast<float>(xc) - halfHandle && fx <= static_cast<float>(xc) + halfHandle && y <= kLongMarkTop)
        return DragTimeCursor;
    return DragNone;
}

// Serves both clicks and hovering: the event type tells a press, which toggles, from a move, which
// merely asks whether an eye is there. A row without an animation still answers true but has
// nothing to toggle.
bool TimeLineCell::ToggleTrackVisibility(int x, int y, const QMouseEvent* event)
{
    if (x < kEyeLeft || x > kEyeRight)
        return false;
    const AnimationController& motion = g_Library.GetMotion();
    const int count = static_cast<int>(motion.GetInstanceCount());
    for (int i = 0; i < count; ++i) {
        const int top = RowTop(i);
        if (y <= top || y > top + m_RowHeight)
            continue;
        Tandrel::Animation* animation = motion.GetInstance(static_cast<size_t>(i)).m_Animation;
        if (animation != nullptr && event != nullptr && event->type() == QEvent::MouseButtonPress) {
            animation->SetEnabled(!animation->IsEnabled());
            if (m_Editor->isVisible())
                m_Editor->UpdateTimeLine();
        }
        return true;
    }
    return false;
}

// Keeps the start below the end by refusing a move that would cross the other edge or come within
// 3 px of it. At 30 px/s that is 0.1 s: with the end at 2 s, a start at frame 58 (1.93 s) is
// refused and one at frame 56 (1.87 s) accepted. A move that stays on the same frame also returns,
// which saves a repaint.
void TimeLineCell::DragPlayRegionEdge(float t, bool startEdge)
{
    t = std::max(0.0f, Tandrel::RoundToNearestMultiple(t, m_FrameStep));
    const float tolerance = static_cast<float>(kEdgeGrab) / Scale();
    AnimationController& motion = g_Library.GetMotion();
    if (startEdge) {
        const float end = motion.GetEndTime();
        if (std::fabs(end - t) < tolerance || t > end || t == motion.GetStartTime())
            return;
        motion.SetStartTime(t);
    } else {
        const float start = motion.GetStartTime();
        if (std::fabs(start - t) < tolerance || t < start || t == motion.GetEndTime())
            return;
        motion.SetEndTime(t);
    }
    update();
}

void TimeLineCell::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!m_IsTrack) {
        ToggleTrackVisibility(at.x(), at.y(), event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_DragMode = HitTest(at.x(), at.y());
        if (m_DragMode == DragNone) {
            // A press on an empty place jumps the cursor there and goes on as a scrub. A press on
            // the handle itself leaves the time alone until the mouse moves.
            m_DragMode = DragTimeCursor;
            SetCurrentTime(static_cast<float>(at.x()) / Scale() + m_TimeOffset);
        } else if (m_DragMode == DragStartEdge || m_DragMode == DragEndEdge) {
            update(); // the edge's marker line
        }
    } else if (event->button() == Qt::MiddleButton) {
        setCursor(QCursor(QPixmap(QStringLiteral(":/TandrelKeldar/Resources/Cursor/3d_04_PAN.png")), 0, 0));
        // The pan is measured from this position and offset, both fixed for the whole drag.
        m_PressX = static_cast<float>(at.x());
        m_PressTimeOffset = m_TimeOffset;
        m_DragMode = DragPan;
    }
}

void TimeLineCell::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!m_IsTrack) {
        setCursor(ToggleTrackVisibility(at.x(), at.y(), event) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    const float scale = Scale();
    const float x = static_cast<float>(at.x());
    const float t = x / scale + m_TimeOffset;
    switch (m_DragMode) {
    case DragTimeCursor:
        SetCurrentTime(t);
        break;
    case DragStartEdge:
    case DragEndEdge:
        DragPlayRegionEdge(t, m_DragMode == DragStartEdge);
        break;
    case DragPan:
        // Computed from the press rather than added up move by move, so rounding does not
        // accumulate. Pressed at x = 300 with a 2 s offset and moved to 240 at 30 px/s, the offset
        // becomes 60 / 30 + 2 = 4 s.
        m_TimeOffset = (m_PressX - x) / scale + m_PressTimeOffset;
        UpdateScrollRange();
        // The bar clamps this position to its range. UpdateScrollOffset then holds the view at the
        // end of the motion, or at 0 when everything fits, and the test after it stops a pan to
        // before time 0.
        m_Editor->GetHScrollBar()->setSliderPosition(Pixel(m_PressX - x + scale * m_PressTimeOffset));
        UpdateScrollOffset();
        if (m_TimeOffset <= 0.0f)
            m_TimeOffset = 0.0f;
        update();
        break;
    default:
        break;
    }
    // Asked after the drag has been applied, so the pointer's shape follows the edges at their new
    // places.
    const int hit = HitTest(at.x(), at.y());
    setCursor(hit == DragStartEdge || hit == DragEndEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TimeLineCell::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_IsTrack)
        return;
    if (m_DragMode == DragStartEdge || m_DragMode == DragEndEdge)
        update(); // the edge's marker line goes
    m_DragMode = DragNone;
    setCursor(Qt::ArrowCursor);
}

// SetCurrentTime snaps the result to the frame grid, so repeated steps do not drift off it.
void TimeLineCell::keyPressEvent(QKeyEvent* event)
{
    const float current = g_Library.GetMotion().GetCurrentTime();
    if (event->key() == Qt::Key_Right)
        SetCurrentTime(current + m_FrameStep);
    else if (event->key() == Qt::Key_Left)
        SetCurrentTime(current - m_FrameStep);
}

void TimeLineCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateScrollRange();
}

void TimeLineCell::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The region is passed, not its bounding rectangle: a scrub exposes two separate columns, and
    // DrawTracks has to know exactly what was covered.
    DrawTracks(painter, event->region());
}

void TimeLineCell::DrawTracks(QPainter& painter, const QRegion& exposed)
{
    const QRect bounds = exposed.boundingRect();
    // Drawn before the translation below, because the strip applies the scroll shift itself.
    DrawRulerStrip(painter, bounds);
    const float shift = Scale() * m_TimeOffset;
    painter.translate(-shift, 0.0);
    painter.setPen(Qt::NoPen);
    if (!m_IsTrack)
        painter.setRenderHint(QPainter::Antialiasing, true);

    // The background shows between the rows and below the last: each pixel
    // is filled once.
    const AnimationController& motion = g_Library.GetMotion();
    const int count = static_cast<int>(motion.GetInstanceCount());
    const int right = Pixel(static_cast<float>(width()) + shift) - 1;
    // With three 20 px rows and no row offset the rows end at y = 80. Without rows, or scrolled
    // past the last one, the value stays at the strip's lower edge.
    const int rowsBottom = std::max(m_RowHeight, RowTop(count));
    painter.fillRect(QRect(QPoint(0, rowsBottom), QPoint(right, height() - 1)), kBackground);
    for (int i = 0; i < count; ++i) {
        const int y = RowTop(i);
        if (y <= 0 || y + m_RowHeight <= bounds.top() || y > bounds.bottom())
            continue;
        const Tandrel::Animation* animation = motion.GetInstance(static_cast<size_t>(i)).m_Animation;
        const bool enabled = animation == nullptr || animation->IsEnabled();
        const bool cloth = animation != nullptr && animation->IsClothAnimation();
        DrawTrackLabels(painter, y, RowLabel(animation), motion.GetInstanceStartTime(static_cast<unsigned>(i)),
            motion.GetInstanceEndTime(static_cast<unsigned>(i)), enabled, cloth);
        // The row's last pixel line, which DrawTrackLabels leaves free, separates it from the next
        // row.
        painter.fillRect(QRect(QPoint(0, y + m_RowHeight - 1), QPoint(right, y + m_RowHeight - 1)), kBackground);
    }
    if (!m_IsTrack)
        return;
    // Region and cursor come after the rows to lie on top of them. DrawTimeCursor also sets
    // m_DrawnCursorX, which the lines below read.
    DrawPlayRegion(painter);
    DrawTimeCursor(painter);
    // The cursor's column is known on screen only when this paint covered
    // all of it.
    const QRect column = CursorColumn(m_DrawnCursorX) & rect();
    // Parts of the column outside the cell do not count, so a cursor scrolled out of sight is also
    // taken as drawn.
    m_CursorDrawn = (QRegion(column) - exposed).isEmpty();
}

void TimeLineCell::DrawRulerStrip(QPainter& painter, const QRect& exposed)
{
    if (!m_IsTrack) {
        PaintRulerStrip(painter, exposed);
        return;
    }
    // The track's ruler changes only with the view: drawn once per view
    // into a picture the paints copy.
    const RulerView view {Scale(), m_TimeOffset, width(), m_DisplayMode, devicePixelRatioF()};
    // Whatever the ruler's look depends on has to be a member of RulerView, or a stale picture
    // would be copied. Scrubbing changes none of them and costs just the copy.
    if (m_RulerPicture.isNull() || !(view == m_RulerView)) {
        m_RulerPicture = QPixmap(QSize(width(), m_RowHeight) * view.pixelRatio);
        m_RulerPicture.setDevicePixelRatio(view.pixelRatio);
        QPainter picture(&m_RulerPicture);
        // A painter on a pixmap does not start with the widget's font, unlike one on the widget.
        picture.setFont(font());
        // The full cell is passed, since the picture must also serve later paints that expose
        // other columns.
        PaintRulerStrip(picture, rect());
        m_RulerView = view;
    }
    painter.drawPixmap(0, 0, m_RulerPicture);
}

void TimeLineCell::PaintRulerStrip(QPainter& painter, const QRect& exposed)
{
    const float shift = Scale() * m_TimeOffset;
    const int right = Pixel(static_cast<float>(width()) + shift) - 1;
    // The label cell passes in the painter DrawTracks goes on using, so the translation and pen
    // set here have to be undone at the end.
    painter.save();
    painter.translate(-shift, 0.0);
    painter.setPen(Qt::NoPen);
    // The strip's last pixel row keeps the background.
    painter.fillRect(QRect(QPoint(0, m_RowHeight - 1), QPoint(right, m_RowHeight - 1)), kBackground);
    QLinearGradient strip(0, 0, 0, m_RowHeight - 1);
    strip.setColorAt(0, QColor(86, 86, 86));
    strip.setColorAt(0.2, QColor(110, 110, 110));
    strip.setColorAt(1, QColor(75, 75, 75));
    painter.fillRect(QRect(QPoint(0, 0), QPoint(right, m_RowHeight - 2)), strip);
    if (m_IsTrack)
        DrawRuler(painter, exposed);
    painter.restore();
}

void TimeLineCell::DrawRuler(QPainter& painter, const QRect& exposed)
{
    const float scale = Scale();
    const float shift = scale * m_TimeOffset;
    const float w = static_cast<float>(width());
    QFont font = painter.font();
    font.setPointSize(kRulerFontPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const float ascent = static_cast<float>(QFontMetricsF(font).ascent());
    m_RulerMarks.clear();
    // Marks whose line or label can reach the exposed columns.
    const float exposedFrom = static_cast<float>(exposed.left() - kLabelReach) + shift;
    const float exposedTo = static_cast<float>(exposed.right() + kEdgeGrab) + shift;

    if (m_DisplayMode == DisplaySeconds) {
        const float last = w / scale + m_TimeOffset;
        // Truncation starts at the mark on or left of the view's edge, whose label may still reach
        // in. With an offset of 2.5 s at 30 px/s the loop starts at second 2.
        int s = std::max(Pixel(m_TimeOffset), Pixel(exposedFrom / scale));
        for (; static_cast<float>(s) < last; ++s) {
            const float x = static_cast<float>(s) * scale;
            if (x > exposedTo)
                break;
            m_RulerMarks.emplace_back(QPointF(x, kLongMarkTop), QPointF(x, kMarkBottom));
            DrawRulerNumber(painter, m_SecondNumbers, s, s, QPointF(x - 2.0f, kRulerTextBaseline), ascent);
        }
        painter.drawLines(m_RulerMarks.data(), static_cast<int>(m_RulerMarks.size()));
        return;
    }
    const float frameWidth = scale * m_FrameStep;
    // At 30 px/s a frame is 1 px wide and just the marks at multiples of ten frames appear; from
    // 60 px/s, 2 px per frame, the short ones join them.
    const bool shortMarks = frameWidth >= kShortMarkFrameWidth;
    const float last = w / frameWidth + m_TimeOffset / m_FrameStep;
    int f = std::max(Pixel(m_TimeOffset / m_FrameStep), Pixel(exposedFrom / frameWidth));
    for (; static_cast<float>(f) < last; ++f) {
        const float x = static_cast<float>(f) * m_FrameStep * scale;
        if (x > exposedTo)
            break;
        if (f % kFramesPerLongMark == 0)
            m_RulerMarks.emplace_back(QPointF(x, kLongMarkTop), QPointF(x, kMarkBottom));
        else if (shortMarks)
            m_RulerMarks.emplace_back(QPointF(x, kShortMarkTop), QPointF(x, kMarkBottom));
        // The label shows the frame number while the cache is indexed by its multiple: frame 90
        // uses slot 3. Seconds use the number itself as the index, so the two units need separate
        // caches.
        if (f % kFramesPerNumber == 0)
            DrawRulerNumber(
                painter, m_FrameNumbers, f / kFramesPerNumber, f, QPointF(x - 1.0f, kRulerTextBaseline), ascent);
    }
    painter.drawLines(m_RulerMarks.data(), static_cast<int>(m_RulerMarks.size()));
}

void TimeLineCell::DrawRulerNumber(QPainter& painter, std::vector<QStaticText>& cache, int index, int number,
    QPointF baseline, float ascent)
{
    // Numbers beyond the cache are laid out afresh at each drawing, which bounds the memory a very
    // long time line can take: 4096 slots reach frame 122,850.
    if (index < 0 || index >= kCachedRulerNumbers) {
        painter.drawText(baseline, QString::number(number));
        return;
    }
    if (static_cast<size_t>(index) >= cache.size())
        cache.resize(static_cast<size_t>(index) + 1);
    // Taken after the resize, which may move the elements. Slots skipped by the resize hold empty
    // text and are filled when their number is first drawn.
    QStaticText& text = cache[static_cast<size_t>(index)];
    if (text.text().isEmpty()) {
        text.setText(QString::number(number));
        text.setTextFormat(Qt::PlainText);
    }
    // A static text is placed by its top-left corner.
    painter.drawStaticText(QPointF(baseline.x(), baseline.y() - ascent), text);
}

void TimeLineCell::DrawTrackLabels(
    QPainter& painter, int y, const QString& label, float start, float end, bool enabled, bool cloth)
{
    const int rowHeight = m_RowHeight - 1;
    if (m_IsTrack) {
        // The row's colour around the bar, the bar over its own columns.
        const float scale = Scale();
        // The row is split into three rectangles that do not overlap. With a bar from 1 s to 4 s
        // at 30 px/s, an offset of 0 and a 700 px cell, they cover columns 0 to 29, 30 to 119 and
        // 120 to 699.
        const int rowWidth = Pixel(scale * m_TimeOffset + static_cast<float>(width()));
        const int left = std::clamp(Pixel(scale * start), 0, rowWidth);
        // Using left as the lower bound gives an end before the start an empty bar, and the two
        // row fills still cover the whole row.
        const int barEnd = std::clamp(Pixel(scale * end), left, rowWidth);
        painter.fillRect(QRect(0, y, left, rowHeight), kRowColour);
        painter.fillRect(QRect(barEnd, y, rowWidth - barEnd, rowHeight), kRowColour);
        if (barEnd > left)
            painter.fillRect(QRect(left, y, barEnd - left, rowHeight), BarGradient(y, rowHeight, enabled, cloth));
        return;
    }
    // The dock's width is at least enough for the cell; the painter clips the rest.
    painter.fillRect(QRect(0, y, m_Editor->width(), rowHeight), kRowColour);
    painter.setFont(QFont(QStringLiteral("Gulim"), kRulerFontPoints, QFont::Normal, false));
    painter.setPen(kLabelColour);
    painter.drawImage(QPoint(kEyeLeft, y + kEyeOffset), enabled ? m_EyeOnImage : m_EyeOffImage);
    painter.drawText(QPoint(kLabelLeft, y + kLabelBaseline), label);
}

void TimeLineCell::DrawPlayRegion(QPainter& painter)
{
    const AnimationController& motion = g_Library.GetMotion();
    const float scale = Scale();
    const int xs = Pixel(scale * motion.GetStartTime());
    const int xe = Pixel(scale * motion.GetEndTime());
    // QRect built from two points includes both corners, so xe - 1 ends the band just before the
    // end edge. A region without width, or with its start past its end, draws nothing.
    if (xe - 1 >= xs)
        painter.fillRect(QRect(QPoint(xs, kRegionTop), QPoint(xe - 1, kRegionBottom)), kRegionColour);
    const int markerTop = kMarkBottom;
    if (m_DragMode == DragStartEdge)
        painter.fillRect(QRect(xs, markerTop, 1, m_Editor->height()), kEdgeMarkerColour);
    else if (m_DragMode == DragEndEdge)
        painter.fillRect(QRect(xe, markerTop, 1, m_Editor->height()), kEdgeMarkerColour);
}

void TimeLineCell::DrawTimeCursor(QPainter& painter)
{
    const float scale = Scale();
    const float current = g_Library.GetMotion().GetCurrentTime() * scale;
    // Subtracts half the picture's width to centre the handle on the cursor's line.
    const int handleLeft = Pixel(current - static_cast<float>(m_CursorPixmap.width() / 2));
    painter.drawPixmap(handleLeft, 0, m_CursorPixmap);
    const int x = Pixel(current);
    painter.fillRect(QRect(x, m_CursorPixmap.height(), 1, m_Editor->height()), kCursorLineColour);
    // Converts back from scrolled coordinates to cell pixels: 4 s at 30 px/s with a 1.5 s offset
    // is drawn at x = 120 and recorded as 120 - 45 = 75. A change to this rounding has to be made
    // in SetCurrentTime too.
    m_DrawnCursorX = Pixel(static_cast<float>(x) - scale * m_TimeOffset);
}
