/*
 * Builds a window that stands in for the main frame around a live 3D and 2D view, and gives tests
 * the helpers to drive it. The constructor resets the global scene library before it creates the
 * widgets, and lends the window's own progress bar to the global pointer until destruction. Calls
 * from the views come back through the overridden frame methods, which record them for tests to
 * read. The fixture shows the window and clears the global input state around each test.
 */
#include "Views/ViewWindow.h"

#include "Common/InputState.h"
#include "Common/SettingsStore.h"
#include "Common/TDProgressBar.h"
#include "Ingredient/Scene/Library.h"
#include "Views/DummyMainFrame.h"
#include "Views/GraphicsView.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSurfaceFormat>
#include <QTest>

namespace TandrelTest {

namespace {

// The layout reparents the view to the new central widget, which the pane owns, so deleting the
// pane deletes the view as well.
void PlaceInPane(DummyMainFrame& pane, QWidget& view)
{
    auto* central = new QWidget(&pane);
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&view);
    pane.setCentralWidget(central);
}

} // namespace

QString ScreenshotPath(const char* name)
{
    const QString folder = QStringLiteral(TANDREL_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

ViewWindow::ViewWindow(bool useShader, bool shadow)
{
    // The scene root as start-up leaves it: image library, hooks, presets.
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
    Tandrel::g_Library.InitScene();
    {
        Tandrel::SettingsArea settings("preference");
        InitViewControlSettings(settings);
    }
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_Pane3D = new DummyMainFrame(central);
    m_Pane3D->setObjectName(QStringLiteral("dummyWin1"));
    m_Pane2D = new DummyMainFrame(central);
    m_Pane2D->setObjectName(QStringLiteral("dummyWin2"));
    row->addWidget(m_Pane3D);
    row->addWidget(m_Pane2D);
    setCentralWidget(central);

    const QSurfaceFormat format = View3DWidget::CompatibilityFormat();
    m_Widget3D = new View3DWidget(format, m_Pane3D, this, useShader, shadow);
    m_Widget3D->setObjectName(QStringLiteral("widget3d"));
    // Takes the 3D widget as an argument, so that one has to be constructed first.
    m_Widget2D = new View2DWidget(format, m_Pane2D, m_Widget3D, this);
    m_Widget2D->setObjectName(QStringLiteral("widget2d"));
    PlaceInPane(*m_Pane3D, *m_Widget3D->GetGraphicsView());
    PlaceInPane(*m_Pane2D, *m_Widget2D->GetGraphicsView());
    // With no margins or spacing in the row, two panes of 640 by 480 fill a central area of 1280
    // by 480.
    m_Pane3D->setFixedSize(kPaneWidth, kPaneHeight);
    m_Pane2D->setFixedSize(kPaneWidth, kPaneHeight);

    m_SavedProgressBar = g_ProgressBar;
    m_ProgressBar = new TDProgressBar(this);
    m_ProgressBar->SetOwner(this);
    g_ProgressBar = m_ProgressBar;
}

ViewWindow::~ViewWindow()
{
    if (View3D* scene = Scene3D())
        scene->StartTimer(false);
    // The window's bar is a child, freed by the base destructor after this body, so the global
    // must stop pointing at it here.
    g_ProgressBar = m_SavedProgressBar;
    // The views go first (they hold scene-root assets), then the assets,
    // while Qt still runs.
    delete centralWidget();
    Tandrel::g_Library.Clear();
}

bool ViewWindow::ShowAndWait()
{
    show();
    if (!QTest::qWaitForWindowExposed(this))
        return false;
    // Exposure alone doesn't prove that anything was drawn; this gives up and returns false after
    // 10 seconds.
    return QTest::qWaitFor(
        [this] { return m_Widget3D->IsRendererReady() && Scene2D()->GetPaintCount() > 0; }, 10000);
}

View3D* ViewWindow::Scene3D() const
{
    // The QPointer turns null once a test deletes the widget, and the result is then null too.
    return m_Widget3D ? m_Widget3D->GetScene() : nullptr;
}

View2D* ViewWindow::Scene2D() const
{
    return m_Widget2D ? m_Widget2D->GetScene() : nullptr;
}

QImage ViewWindow::Grab3D() const
{
    return m_Widget3D->grabFramebuffer();
}

QImage ViewWindow::Grab2D() const
{
    return m_Widget2D->grabFramebuffer();
}

Tandrel::View3DBase* ViewWindow::GetView3D()
{
    return Scene3D();
}

Tandrel::View2DBase* ViewWindow::GetView2D()
{
    return Scene2D();
}

void ViewWindow::SetStatusText(const QString& text)
{
    m_StatusLines.push_back(text);
    // Each call adds one entry here and one to the status lines, so equal indices describe the
    // same call.
    m_TickProgress.emplace_back(g_ProgressBar->Label(), g_ProgressBar->value());
}

void ViewWindow::LoadStartupProject()
{
    m_Calls.push_back("LoadStartupProject");
    // True if at least one status text arrived before this call.
    m_SteppedBeforeStartup = !m_StatusLines.empty();
}

void SendMouse(QWidget& viewport, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(position), QPointF(viewport.mapToGlobal(position)), button, buttons, modifiers);
    // Delivery is synchronous: the handlers have run when this returns, so the event can live on
    // the stack.
    QApplication::sendEvent(&viewport, &event);
}

void ViewWindowTest::SetUp()
{
    // Cleared before the wait, because that runs the event loop and the views already handle
    // events there.
    Tandrel::g_StartupPending = false;
    ASSERT_TRUE(m_Window.ShowAndWait());
    Tandrel::g_MouseButtons = 0;
    Tandrel::g_KeyModifiers = 0;
}

void ViewWindowTest::TearDown()
{
    Tandrel::g_MouseButtons = 0;
    Tandrel::g_KeyModifiers = 0;
}

} // namespace TandrelTest
