#include "Shell/TitleFrame.h"

#include "ApplicationIdentity.h"
#include "Common/SettingsStore.h"
#include "Dialogs/ScreenPlacement.h"
#include "Shell/TDTitleBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char* const kStatusArea = "Status";
// Frameless, with the minimise hint so that the task bar can still
// minimise the window.
const Qt::WindowFlags kFrameFlags = Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint;
// The version of the dock, tool-bar and pane states.
constexpr int kStateVersion = 0;

QSplitter* Splitter(QMainWindow* window)
{
    return window != nullptr ? window->findChild<QSplitter*>(QStringLiteral("splitter")) : nullptr;
}

QMainWindow* Pane(QMainWindow* window, const char* name)
{
    return window != nullptr ? window->findChild<QMainWindow*>(QLatin1String(name)) : nullptr;
}

// The docks and tool bars the states put back as windows of their own.
void KeepFloatingBarsOnScreen(QMainWindow& window)
{
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow()
            && (qobject_cast<QDockWidget*>(child) != nullptr || qobject_cast<QToolBar*>(child) != nullptr))
            Tandrel::KeepOnScreen(*child);
    }
}

} // namespace

TitleFrame::TitleFrame()
    : QFrame(nullptr)
{
    setWindowTitle(g_ProductName);
    setFrameShape(QFrame::Panel);
    setObjectName(QStringLiteral("TitleFrame"));
    setWindowFlags(kFrameFlags);
    m_TitleBar = new TDTitleBar(this);
    m_InnerFrame = new QFrame(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_TitleBar);
    layout->addWidget(m_InnerFrame);
    m_NormalGeometry = geometry();
}

TitleFrame::~TitleFrame() = default;

void TitleFrame::ShowMaxRestore()
{
    if (m_Maximized)
        RestoreNormal();
    else
        MaximizeToDesktop();
}

void TitleFrame::MaximizeToDesktop()
{
    if (!m_Maximized)
        m_NormalGeometry = geometry();
    m_Maximized = true;
    m_TitleBar->ShowMaximizedPicture(true);
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    area.setHeight(area.height() - 1);
    setGeometry(area);
    showNormal();
}

void TitleFrame::RestoreNormal()
{
    m_Maximized = false;
    m_TitleBar->ShowMaximizedPicture(false);
    setGeometry(m_NormalGeometry);
    showNormal();
}

void TitleFrame::RestoreWindowState()
{
    Tandrel::SettingsArea status(kStatusArea);
    if (status.allKeys().isEmpty()) {
        MaximizeToDesktop();
        return;
    }
    if (m_MainWindow != nullptr) {
        m_MainWindow->restoreState(status.value(QStringLiteral("windowState")).toByteArray(), kStateVersion);
        if (QMainWindow* pane = Pane(m_MainWindow, "dummyWin1")) {
            pane->restoreGeometry(status.value(QStringLiteral("3DwindowGeometry")).toByteArray());
            pane->restoreState(status.value(QStringLiteral("3DwindowState")).toByteArray(), kStateVersion);
        }
        if (QMainWindow* pane = Pane(m_MainWindow, "dummyWin2")) {
            pane->restoreGeometry(status.value(QStringLiteral("2DwindowGeometry")).toByteArray());
            pane->restoreState(status.value(QStringLiteral("2DwindowState")).toByteArray(), kStateVersion);
        }
        KeepFloatingBarsOnScreen(*m_MainWindow);
    }
    if (status.value(QStringLiteral("Maximized")).toBool()) {
        MaximizeToDesktop();
    } else {
        restoreGeometry(status.value(QStringLiteral("geometry")).toByteArray());
        // Stored on another screen layout, it may lie off every screen.
        Tandrel::KeepOnScreen(*this);
        m_TitleBar->ShowMaximizedPicture(false);
        showNormal();
    }
    // The pane widths once the frame has its size: restored into a splitter
    // that is not laid out yet, they are squeezed away.
    if (QSplitter* splitter = Splitter(m_MainWindow)) {
        if (QLayout* frameLayout = layout())
            frameLayout->activate();
        splitter->restoreState(status.value(QStringLiteral("splitterState")).toByteArray());
    }
}

void TitleFrame::StoreWindowState()
{
    Tandrel::SettingsArea status(kStatusArea);
    status.setValue(QStringLiteral("geometry"), saveGeometry());
    QSplitter* splitter = Splitter(m_MainWindow);
    QMainWindow* pane3D = Pane(m_MainWindow, "dummyWin1");
    QMainWindow* pane2D = Pane(m_MainWindow, "dummyWin2");
    status.setValue(
        QStringLiteral("windowState"), m_MainWindow != nullptr ? m_MainWindow->saveState(kStateVersion) : QByteArray());
    status.setValue(QStringLiteral("splitterState"), splitter != nullptr ? splitter->saveState() : QByteArray());
    status.setValue(QStringLiteral("3DwindowGeometry"), pane3D != nullptr ? pane3D->saveGeometry() : QByteArray());
    status.setValue(QStringLiteral("3DwindowState"), pane3D != nullptr ? pane3D->saveState(kStateVersion) : QByteArray());
    status.setValue(QStringLiteral("2DwindowGeometry"), pane2D != nullptr ? pane2D->saveGeometry() : QByteArray());
    status.setValue(QStringLiteral("2DwindowState"), pane2D != nullptr ? pane2D->saveState(kStateVersion) : QByteArray());
    status.setValue(QStringLiteral("Maximized"), m_Maximized);
}

void TitleFrame::closeEvent(QCloseEvent* event)
{
    StoreWindowState();
    if (m_MainWindow != nullptr)
        QCoreApplication::sendEvent(m_MainWindow, event);
}
