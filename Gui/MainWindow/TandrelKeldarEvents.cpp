// The views handed out through Tandrel::MainFrameBase, keyboard routing and
// the key-state map, the window's own context menu, the close request with
// its save question, and the teardown.
#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Dialogs/DialogGraphicOption.h"
#include "Ingredient/Scene/Library.h"
#include "Views/GraphicsView.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>

#include <utility>

Tandrel::View3DBase* TandrelKeldar::GetView3D()
{
    return m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
}

Tandrel::View2DBase* TandrelKeldar::GetView2D()
{
    return m_View2DWidget != nullptr ? m_View2DWidget->GetScene() : nullptr;
}

bool TandrelKeldar::event(QEvent* event)
{
    View2D* scene2D = m_View2DWidget != nullptr ? m_View2DWidget->GetScene() : nullptr;
    View3D* scene3D = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        QGraphicsScene* focused = nullptr;
        if (scene2D != nullptr && scene2D->hasFocus())
            focused = scene2D;
        else if (scene3D != nullptr && scene3D->hasFocus())
            focused = scene3D;
        if (focused != nullptr)
            QCoreApplication::sendEvent(focused, event);
        if (event->type() == QEvent::KeyPress && m_AnimationEditor != nullptr)
            m_AnimationEditor->keyPressEvent(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::event(event);
}

void TandrelKeldar::keyPressEvent(QKeyEvent* event)
{
    // The program-wide key-state map (W held pins instead of dragging).
    Tandrel::g_Library.GetKeyStates()[event->key()] = true;
}

void TandrelKeldar::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat())
        return;
    Tandrel::g_Library.GetKeyStates()[event->key()] = false;
}

QMenu* TandrelKeldar::BuildWindowContextMenu()
{
    auto* menu = new QMenu(this);
    for (QAction* action :
        {action_WindowCloth, action_WindowPattern, actionScene_Browser, action_WindowProperty, actionAnimation_Editor})
        menu->addAction(action);
    return menu;
}

void TandrelKeldar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildWindowContextMenu();
    menu->exec(event->globalPos());
    delete menu;
}

void TandrelKeldar::closeEvent(QCloseEvent* event)
{
    // The close is a command of the window: a handed line waits for its end.
    const FileCommandScope work(*this);
    // The quit of a line whose save question was answered asks no more.
    const bool answered = std::exchange(m_CloseAnswered, false);
    Tandrel::View2DBase* view2D = GetView2D();
    if (!answered && view2D != nullptr && view2D->GetPatternEditor() != nullptr) {
        RefreshViewsAndStopTimer();
        Tandrel::ShowProgressBar(false);
        const bool cancelled = AskSaveChanges() == Tandrel::MessageBoxCancel;
        RefreshViewsAndStartTimer();
        if (cancelled) {
            event->ignore();
            return;
        }
    }
    // The window closes for good: its working folder goes, a line still
    // waiting never runs and one under way never ends ("Failed").
    Tandrel::RemoveTempFolder();
    DropUnfinishedLines();
    event->accept();
}

TandrelKeldar::~TandrelKeldar()
{
    // The garment's cloth refers to the pattern editor's patterns: it goes
    // before the 2D view takes the editor with it.
    if (View3D* scene = m_View3DWidget->GetScene()) {
        scene->StartTimer(false);
        scene->ClearCloth();
    }
    Tandrel::g_Library.ClearAnimationData();
    // Each graphics view takes its GL widget (its viewport) with it, and the
    // widget its scene. The members go first: the window's own events during
    // the deletion (the pointer leaving the widget) must not reach them.
    GraphicsView* view2D = m_View2DWidget->GetGraphicsView();
    m_View2DWidget = nullptr;
    delete view2D;
    GraphicsView* view3D = m_View3DWidget->GetGraphicsView();
    m_View3DWidget = nullptr;
    delete view3D;
    delete m_GraphicOptionDialog;
    m_GraphicOptionDialog = nullptr;
}
