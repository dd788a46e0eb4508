#include "Dialogs/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace Tandrel {

namespace {

qint64 OverlapArea(const QRect& a, const QRect& b)
{
    const QRect overlap = a.intersected(b);
    return overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
}

// How far the frame's centre lies outside the area (0 inside), in pixels
// squared.
qint64 DistanceOutside(const QRect& frame, const QRect& area)
{
    const QPoint centre = frame.center();
    const qint64 dx = std::max({area.left() - centre.x(), 0, centre.x() - area.right()});
    const qint64 dy = std::max({area.top() - centre.y(), 0, centre.y() - area.bottom()});
    return dx * dx + dy * dy;
}

QRect ScreenAreaFor(const QRect& frame)
{
    QRect best;
    qint64 bestOverlap = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const qint64 overlap = OverlapArea(frame, area);
        const qint64 distance = DistanceOutside(frame, area);
        if (overlap > bestOverlap || (overlap == bestOverlap && bestOverlap == 0 && distance < bestDistance)) {
            best = area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

// The start of a span of that length inside [first, first + room): as near
// to start as it can be, at first when the span is longer.
int KeptStart(int start, int length, int first, int room)
{
    return std::max(first, std::min(start, first + room - length));
}

} // namespace

void KeepOnScreen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect area = ScreenAreaFor(frame);
    if (area.isEmpty() || area.contains(frame))
        return;
    // The frame's decoration keeps its size; the window gives what the
    // frame is too large by, as far as its minimum size lets it.
    const int tooWide = std::max(0, frame.width() - area.width());
    const int tooTall = std::max(0, frame.height() - area.height());
    if (tooWide > 0 || tooTall > 0)
        window.resize(window.width() - tooWide, window.height() - tooTall);
    const QRect sized = window.frameGeometry();
    window.move(KeptStart(sized.left(), sized.width(), area.left(), area.width()),
        KeptStart(sized.top(), sized.height(), area.top(), area.height()));
}

} // namespace Tandrel
