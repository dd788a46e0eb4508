#include "Shell/TDTitleBar.h"

#include "Dialogs/TitleBar.h"
#include "Shell/TitleFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

namespace {

const char* const kLogoPicture = ":/TandrelKeldar/Resources/Icon/logo_icon.png";
const char* const kMinimizePicture = ":/TandrelKeldar/Resources/Icon/icon_windows_min.png";
const char* const kNormalPicture = ":/TandrelKeldar/Resources/Icon/icon_windows_max2.png";
const char* const kMaximizedPicture = ":/TandrelKeldar/Resources/Icon/icon_windows_max.png";
const char* const kClosePicture = ":/TandrelKeldar/Resources/Icon/icon_windows_close.png";
constexpr int kEndLabelWidth = 5;

QToolButton* MakeButton(QWidget* parent, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    return button;
}

} // namespace

TDTitleBar::TDTitleBar(TitleFrame* frame)
    : QWidget(frame)
    , m_Frame(frame)
    , m_MaximizedPicture(QString::fromLatin1(kMaximizedPicture))
    , m_NormalPicture(QString::fromLatin1(kNormalPicture))
{
    auto* logo = new QLabel(this);
    logo->setPixmap(QPixmap(QString::fromLatin1(kLogoPicture)));
    logo->setStyleSheet(QStringLiteral("padding: -1px 2px 0px 0px;"));
    m_SecondLabel = new QLabel(this);
    m_SecondLabel->setAlignment(Qt::AlignLeft);
    m_SecondLabel->setStyleSheet(QStringLiteral("padding: 0px 0px;"));
    m_TitleLabel = new QLabel(this);
    m_TitleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_TitleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_TitleLabel->setStyleSheet(QStringLiteral("padding: -100px -100px;"));
    auto* spacer = new QLabel(QString(20, QLatin1Char(' ')), this);
    m_MinimizeButton = MakeButton(this, QIcon(QString::fromLatin1(kMinimizePicture)));
    m_MaximizeButton = MakeButton(this, m_NormalPicture);
    m_CloseButton = MakeButton(this, QIcon(QString::fromLatin1(kClosePicture)));
    auto* end = new QLabel(QStringLiteral(" "), this);
    end->setFixedWidth(kEndLabelWidth);
    end->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(logo);
    layout->addWidget(m_SecondLabel);
    layout->addWidget(m_TitleLabel);
    layout->addWidget(spacer, 0, Qt::AlignRight);
    layout->addWidget(m_MinimizeButton, 0, Qt::AlignRight);
    layout->addWidget(m_MaximizeButton, 0, Qt::AlignRight);
    layout->addWidget(m_CloseButton, 0, Qt::AlignRight);
    layout->addWidget(end, 0, Qt::AlignRight);

    setAutoFillBackground(true);
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>())
        child->setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(m_CloseButton, &QToolButton::clicked, m_Frame, &QWidget::close);
    connect(m_MinimizeButton, &QToolButton::clicked, m_Frame, &QWidget::showMinimized);
    connect(m_MaximizeButton, &QToolButton::clicked, m_Frame, &TitleFrame::ShowMaxRestore);
}

void TDTitleBar::SetTitleText(const QString& text)
{
    m_TitleLabel->setText(text);
}

QString TDTitleBar::GetTitleText() const
{
    return m_TitleLabel->text();
}

void TDTitleBar::ShowMaximizedPicture(bool maximized)
{
    m_MaximizeButton->setIcon(maximized ? m_MaximizedPicture : m_NormalPicture);
}

void TDTitleBar::TestCorners(const QPoint& globalPosition, bool leftHeld)
{
    m_NearLeft = false;
    m_NearRight = false;
    m_NearTop = false;
    if (m_Frame->IsMaximized()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const Tandrel::FrameCorners corners = Tandrel::TestFrameCorners(
        *this, m_Frame->geometry(), globalPosition, kCornerDistance, leftHeld, m_Resizing);
    m_NearLeft = corners.nearLeft;
    m_NearRight = corners.nearRight;
    m_NearTop = corners.nearTop;
}

void TDTitleBar::mousePressEvent(QMouseEvent* event)
{
    m_PressPosition = event->position().toPoint();
    m_PressGeometry = m_Frame->geometry();
    m_PressOffset = event->globalPosition().toPoint() - m_PressGeometry.topLeft();
    TestCorners(event->globalPosition().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
}

void TDTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void TDTitleBar::mouseDoubleClickEvent(QMouseEvent*)
{
    m_Frame->ShowMaxRestore();
}

void TDTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_Frame->IsMaximized())
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        TestCorners(global, false);
        return;
    }
    if (!m_Resizing) {
        m_Frame->move(global - m_PressOffset);
        return;
    }
    const QPoint delta = event->position().toPoint() - m_PressPosition;
    const QRect before = m_Frame->geometry();
    if (m_NearLeft && m_NearTop) {
        m_Frame->resize(before.width() - delta.x(), before.height() - delta.y());
        const QRect after = m_Frame->geometry();
        m_Frame->move(before.right() - after.width() + 1, before.bottom() - after.height() + 1);
    } else if (m_NearRight && m_NearTop) {
        m_Frame->resize(m_PressGeometry.width() + delta.x(), before.height() - delta.y());
        const QRect after = m_Frame->geometry();
        m_Frame->move(before.left(), before.bottom() - after.height() + 1);
    }
}

void TDTitleBar::leaveEvent(QEvent*)
{
    unsetCursor();
}
