/*
 * Draws a title bar inside a frameless dialog and does the moving, corner resizing and closing
 * that a system frame would offer. A press records the pointer position and the dialog's geometry
 * and decides between moving and resizing; later moves with the button held work from that record.
 * Moves without the button only refresh the corner flags and the cursor. Resizing works from the
 * two top corners.
 */
#include "Dialogs/TitleBar.h"

#include "GuiResources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <cstdlib>

namespace Tandrel {

namespace {

const char* const kCloseIcon = ":TandrelKeldar/Resources/Icon/icon_windows_close.png";
constexpr int kTrailingWidth = 5;

// The main frame's title-bar style with the label font named.
const char* const kStyleSheet
    = "QLabel {background-clip: margin; background-origin :content; margin: 6px 0px 0px 9px; font: 13px \"Arial\"; "
      "color: palette(highlight);}"
      "QWidget {icon-size: 20px; background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(66,66,66), "
      "stop:1 rgb(48,48,48)); border: none;}"
      "QToolButton {background-clip: margin; background-origin :margin; margin-top: 7px; padding: 0px; border: none;}";

QLabel* MakeSpacerLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral(" "), parent);
    // Tracking is set on the children as well as the bar: without it, hovering over a label would
    // send no move events for the bar's corner test.
    label->setMouseTracking(true);
    return label;
}

} // namespace

TitleBar::TitleBar(QWidget* parent, const QString& title)
    : QWidget(parent)
{
    InitGuiResources();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setMouseTracking(true);

    m_CloseButton = new QToolButton(this);
    m_CloseButton->setIcon(QIcon(QString::fromLatin1(kCloseIcon)));
    m_CloseButton->setMouseTracking(true);
    m_TitleLabel = new QLabel(title, this);
    m_TitleLabel->setAlignment(Qt::AlignCenter);
    m_TitleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_TitleLabel->setMouseTracking(true);
    QLabel* leading = MakeSpacerLabel(this);
    QLabel* trailing = MakeSpacerLabel(this);
    trailing->setFixedWidth(kTrailingWidth);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leading, 0, Qt::AlignLeft);
    layout->addWidget(m_TitleLabel);
    layout->addWidget(m_CloseButton, 0, Qt::AlignRight);
    layout->addWidget(trailing, 0, Qt::AlignRight);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QString::fromLatin1(kStyleSheet));
    // On a QDialog, close() ends in reject(), so this button counts as a cancel.
    if (parent)
        connect(m_CloseButton, &QToolButton::clicked, parent, &QWidget::close);
}

void TitleBar::SetTitle(const QString& title)
{
    if (m_TitleLabel)
        m_TitleLabel->setText(title);
}

QString TitleBar::GetTitle() const
{
    return m_TitleLabel ? m_TitleLabel->text() : QString();
}

// QRect::right() is left + width - 1. For a frame at (100, 50), 400 wide, and distance 4, the
// pointer at (497, 53) is 2 from the right edge 499 and 3 from the top, so it is on the top-right
// corner. The resizing flag is written only while the left button is held; hovering leaves it
// alone.
FrameCorners TestFrameCorners(
    QWidget& bar, const QRect& frame, const QPoint& globalPosition, int distance, bool leftHeld, bool& resizing)
{
    FrameCorners corners;
    corners.nearLeft = std::abs(globalPosition.x() - frame.left()) <= distance;
    corners.nearRight = std::abs(globalPosition.x() - frame.right()) <= distance;
    corners.nearTop = std::abs(globalPosition.y() - frame.top()) <= distance;
    const bool onCorner = corners.nearTop && (corners.nearLeft || corners.nearRight);
    if (onCorner)
        bar.setCursor(corners.nearLeft ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    else
        bar.setCursor(Qt::ArrowCursor);
    if (leftHeld)
        resizing = onCorner;
    return corners;
}

void TitleBar::TestCorners(const QPoint& globalPosition, bool leftHeld)
{
    const QRect frame = parentWidget() ? parentWidget()->geometry() : geometry();
    const FrameCorners corners = TestFrameCorners(*this, frame, globalPosition, kCornerDistance, leftHeld, m_Resizing);
    m_NearLeft = corners.nearLeft;
    m_NearRight = corners.nearRight;
    m_NearTop = corners.nearTop;
}

void TitleBar::mousePressEvent(QMouseEvent* event)
{
    QWidget* dialog = parentWidget();
    m_PressPos = event->position().toPoint();
    m_PressPosInParent = dialog ? mapTo(dialog, m_PressPos) : m_PressPos;
    m_PressGeometry = dialog ? dialog->geometry() : geometry();
    TestCorners(event->globalPosition().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

void TitleBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* dialog = parentWidget();
    const bool leftHeld = event->buttons().testFlag(Qt::LeftButton);
    // A drag skips the corner test, so what the press chose holds until release, even when the
    // pointer strays from the corner.
    if (!leftHeld || !dialog) {
        TestCorners(event->globalPosition().toPoint(), leftHeld);
        return;
    }
    const int dx = event->position().toPoint().x() - m_PressPos.x();
    const int dy = event->position().toPoint().y() - m_PressPos.y();
    const QRect current = dialog->geometry();
    if (m_Resizing) {
        if (m_NearTop && m_NearLeft) {
            // The bar moves with the dialog's top-left corner, so dx and dy
            // are the steps since the last move.
            const QPoint bottomRight = current.bottomRight();
            dialog->resize(current.width() - dx, current.height() - dy);
            // The size is read back because a minimum size may have limited the resize. With left
            // 100, width 400 and dx 10, the right edge 499 stays put: 499 - 390 + 1 gives a new
            // left of 110.
            dialog->move(bottomRight.x() - dialog->width() + 1, bottomRight.y() - dialog->height() + 1);
        } else if (m_NearTop && m_NearRight) {
            const int bottom = current.bottom();
            // The left edge stays still here, so dx is the whole distance since the press and is
            // added to the pressed width; the top edge moves, so dy is only the latest step and is
            // taken from the current height.
            dialog->resize(m_PressGeometry.width() + dx, current.height() - dy);
            dialog->move(m_PressGeometry.left(), bottom - dialog->height() + 1);
        }
        return;
    }
    // Keeps the pressed point of the dialog under the pointer.
    dialog->move(event->globalPosition().toPoint() - m_PressPosInParent);
}

void TitleBar::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

// Call it before the dialog is shown, since setWindowFlags hides a visible window. The title is
// copied once; later changes go through SetTitle. The dialog owns the bar as its child.
TitleBar* InstallTitleBar(QWidget* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* bar = new TitleBar(dialog, dialog->windowTitle());
    if (QLayout* layout = dialog->layout())
        layout->setMenuBar(bar);
    return bar;
}

} // namespace Tandrel
