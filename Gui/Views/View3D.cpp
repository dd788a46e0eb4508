/*
 * Connects Qt's graphics scene to the 3D view base. Painting enters through drawBackground, which
 * hands the painter over to raw OpenGL for the scene and its overlays and then takes it back for
 * the size labels. Mouse input first goes to QGraphicsScene; what that leaves unaccepted is stored
 * as the current input and passed to the base, with the GL context made current because picking
 * renders. Redraw requests are dropped while timer ticks repaint anyway, a decision that rests on
 * the global run mode shared with the 2D commands.
 */
#include "Common/TDGL.h"

#include "Views/View3D.h"

#include "Cloth/ClothController.h"
#include "GuiBase/FramebufferObject.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Views/ViewInput.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTimer>
#include <QWidget>

using Tandrel::g_Library;

namespace {

// Every attribute group.
constexpr GLbitfield kAllAttributes = 0xfffff;
// Size in pixels of the box each label is centred in.
constexpr int kFrameLabelWidth = 40;
constexpr int kFrameLabelHeight = 20;
// A mode of the 2D pattern editor, compared with its GetMode in ShowContextMenu. The 9 in the
// cursor table below is a 3D interaction mode and has nothing to do with it.
constexpr int kEditSeamLinesTool = 9;

struct CursorOfMode {
    int mode;
    const char* picture; // null: the Qt shape
    // The hot spot counts for picture rows; rows with a Qt shape ignore it.
    int hotX;
    int hotY;
    Qt::CursorShape shape;
};

// Searched from the top by UpdateCursor, first match wins. A mode without a row gets the default
// picture, so a new mode works without an entry here.
const CursorOfMode kCursors[] = {
    {1, "3d_04_PAN.png", 0, 0, Qt::ArrowCursor},
    {2, "3d_01_ZOOM.png", 0, 0, Qt::ArrowCursor},
    {3, "3d_03_ROTATE.png", 16, 16, Qt::ArrowCursor},
    {4, "3d_05_TRANS_OBJ.png", 0, 0, Qt::ArrowCursor},
    {5, nullptr, 0, 0, Qt::SizeBDiagCursor},
    {6, nullptr, 0, 0, Qt::SizeVerCursor},
    {7, nullptr, 0, 0, Qt::SizeFDiagCursor},
    {8, nullptr, 0, 0, Qt::SizeHorCursor},
    {9, nullptr, 0, 0, Qt::SizeAllCursor},
    {30, nullptr, 0, 0, Qt::BlankCursor},
};

bool IsSimulationMode(int mode)
{
    return mode == 1 || mode == 2;
}

} // namespace

View3D::View3D(QWidget* mainWindow, QWidget* widget)
    : QGraphicsScene(nullptr)
    , m_Widget(widget)
{
    SetShowFrameLabels(false);
    // A window without a main-frame part gives null here, which is why the code below tests
    // GetMainFrame before each use.
    SetMainFrame(dynamic_cast<Tandrel::MainFrameBase*>(mainWindow));
    SetMainWindow(mainWindow);
}

View3D::~View3D() = default;

void View3D::CreateTimer()
{
    auto* timer = new QTimer(this);
    timer->setInterval(kTimerInterval);
    connect(timer, &QTimer::timeout, this, &View3D::OnTimer);
    // Has to come before StartTimer, which fetches the timer through GetTimer and returns without
    // starting anything when there is none.
    SetTimer(timer);
    StartTimer(true);
}

void View3D::StartTimer(bool run)
{
    QTimer* timer = GetTimer();
    if (!timer)
        return;
    if (run)
        timer->start();
    else
        timer->stop();
}

void View3D::OnTimer()
{
    View3DBase::OnTimer();
}

// True only with an active timer. Run modes 1 and 2 also need a running simulation, and mode 0 a
// playing animation. In mode 1 with the simulation paused the result is false, so Redraw requests
// go through.
bool View3D::RepaintsEveryTick() const
{
    if (!GetTimer() || !GetTimer()->isActive())
        return false;
    const int mode = Tandrel::g_RunMode;
    return (IsSimulationMode(mode) && IsSimulating()) || (mode == 0 && IsAnimationPlaying());
}

void View3D::Redraw(bool force)
{
    // The running tick repaints anyway.
    if (!force && RepaintsEveryTick())
        return;
    // Counts requests that were passed on; dropped ones do not show up in it.
    ++m_RepaintRequests;
    update();
}

void View3D::DrawGL(int width, int height)
{
    // Inside a GL widget the window's frame buffer is the widget's own.
    GLint windowFramebuffer = 0;
    // Read anew for each frame, because QOpenGLWidget draws into a framebuffer object that it
    // recreates on resize; a remembered id could be stale.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);
    FramebufferObject::SetWindowFramebuffer(static_cast<GLuint>(windowFramebuffer));
    glPushAttrib(kAllAttributes);
    // A scissor box left on by the painter would clip the frame.
    glDisable(GL_SCISSOR_TEST);
    SetGLDefaults();
    Render(static_cast<unsigned>(width), static_cast<unsigned>(height), IsStereo());
    DrawOverlays();
    // Restores the attribute groups, but not the matrices' contents or the program in use, which
    // DrawOverlays changes; glPushAttrib does not save those.
    glPopAttrib();
}

// Draws after the scene, into the same frame. Without a camera there is no view to place the
// overlays in, so they are left out.
void View3D::DrawOverlays()
{
    Tandrel::Camera* camera = GetCamera();
    if (!camera)
        return;
    // The world-space overlays under the camera of the frame, without the
    // scene's program.
    glUseProgram(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    // Both matrices start from the identity, so nothing the scene pass left in them reaches the
    // overlays.
    glLoadIdentity();
    camera->ApplyProjection(false, false);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera->ApplyViewMatrix(false, false);
    DrawSeamOverlay();
    DrawArrangementSurfaces();
    DrawArrangementPoints();
    Draw();
    DrawOverlay();
}

// Also false when the widget is missing or is not an OpenGL widget. The mouse handlers call it
// without looking at the result.
bool View3D::MakeGLCurrent()
{
    auto* widget = qobject_cast<QOpenGLWidget*>(m_Widget);
    if (!widget || !widget->context())
        return false;
    widget->makeCurrent();
    return true;
}

void View3D::drawBackground(QPainter* painter, const QRectF&)
{
    const int width = static_cast<int>(static_cast<float>(painter->device()->width()));
    const int height = static_cast<int>(static_cast<float>(painter->device()->height()));
    SetViewSize(width, height);
    // Raw GL calls must stay between begin and end: the first flushes what the painter has queued,
    // the second lets it set up its own state again. The labels use the painter and therefore come
    // after the end.
    painter->beginNativePainting();
    DrawGL(width, height);
    painter->endNativePainting();
    ++m_PaintCount;
    DrawFrameLabels(*painter, width, height);
}

// In an 800 x 600 view the width is written in the box from (400, 580) to (440, 600) at the bottom
// edge, and the height in the box from (760, 300) to (800, 320) at the right edge.
void View3D::DrawFrameLabels(QPainter& painter, int width, int height) const
{
    if (!IsShowFrameLabels())
        return;
    painter.setPen(QColor(255, 0, 0, 255));
    painter.drawText(QRect(width / 2, height - kFrameLabelHeight, kFrameLabelWidth, kFrameLabelHeight),
        Qt::AlignCenter, QStringLiteral("%1").arg(width));
    painter.drawText(QRect(width - kFrameLabelWidth, height / 2, kFrameLabelWidth, kFrameLabelHeight),
        Qt::AlignCenter, QStringLiteral("%1").arg(height));
}

void View3D::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The base marks a press that no item takes as ignored, and that is the case handled below.
    QGraphicsScene::mousePressEvent(event);
    if (event->isAccepted())
        return;
    if (GetMainFrame())
        GetMainFrame()->Focus3DView();
    // Stored before ButtonDown, so the view base sees this press's button and modifiers.
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    const QPointF position = event->scenePos();
    // Picking draws a selection pass.
    MakeGLCurrent();
    ButtonDown(vec2(static_cast<float>(position.x()), static_cast<float>(position.y())),
        vec2(static_cast<float>(event->screenPos().x()), static_cast<float>(event->screenPos().y())));
}

void View3D::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (event->isAccepted())
        return;
    // Uses buttons(), the set being held, because button() is empty for a move.
    Tandrel::SetInputFromEvent(event->buttons(), event->modifiers());
    const QPointF position = event->scenePos();
    MakeGLCurrent();
    MouseMove(vec2(static_cast<float>(position.x()), static_cast<float>(position.y())));
}

void View3D::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted())
        return;
    // The view base still sees the input of the press or move before.
    const QPointF position = event->scenePos();
    MakeGLCurrent();
    ButtonUp(vec2(static_cast<float>(position.x()), static_cast<float>(position.y())),
        vec2(static_cast<float>(event->screenPos().x()), static_cast<float>(event->screenPos().y())));
    // Ends any drag cursor, whatever the interaction mode; UpdateCursor sets the next one.
    if (m_Widget)
        m_Widget->setCursor(Tandrel::CursorPicture("3d_02_DEFAULT.png", 0, 0));
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
}

void View3D::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsScene::wheelEvent(event);
    if (event->isAccepted())
        return;
    Tandrel::SetModifiersFromEvent(event->modifiers());
    // A common wheel reports 120 per notch, so one notch passes 120 or -120.
    WheelZoom(static_cast<float>(event->delta()));
}

void View3D::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const Qt::KeyboardModifiers controlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // Tests Control alone, so Ctrl+Shift+A selects as well. The dump below compares the whole mask
    // and needs all three modifiers.
    if ((modifiers & Qt::ControlModifier) && event->key() == Qt::Key_A) {
        SelectAllClothPieces();
    } else if ((modifiers & controlAltShift) == controlAltShift && event->key() == Qt::Key_Y) {
        // A diagnostic dump into the program's private temporary folder.
        if (Tandrel::ClothController* cloth = g_Library.GetClothController())
            cloth->DumpRestPositions();
    } else if (event->key() == Qt::Key_Escape) {
        if (Tandrel::PatternEditor* editor = g_Library.GetPatternEditor())
            editor->StartOverOperation();
        RedrawBothViews();
    }
}

// Empty on purpose of the override: key releases do not reach the QGraphicsScene handling.
void View3D::keyReleaseEvent(QKeyEvent*)
{
}

void View3D::SelectAllClothPieces()
{
    // Clears everything first, so afterwards just the cloth pieces are selected. Without a cloth
    // the command still deselects and redraws.
    g_Library.DeselectAll();
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (cloth && cloth->GetRenderShape()) {
        Tandrel::MatShape* shape = cloth->GetRenderShape();
        for (Tandrel::MatMesh* mesh : shape->Meshes())
            mesh->Select();
        // Synchronised once after the loop, not per piece, and not at all when there was nothing
        // to select.
        if (!shape->Meshes().IsEmpty())
            SyncPickedObject();
    }
    RedrawBothViews();
}

// The 3D request is not forced and may be dropped while ticks repaint; the 2D view is asked
// regardless.
void View3D::RedrawBothViews()
{
    Redraw(false);
    if (Tandrel::MainFrameBase* frame = GetMainFrame()) {
        if (Tandrel::View2DBase* view2d = frame->GetView2D())
            view2d->Redraw();
    }
}

void View3D::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    Tandrel::AcceptProposedAction(*event);
}

void View3D::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    Tandrel::AcceptProposedAction(*event);
}

void View3D::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}

void View3D::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QString path = Tandrel::DroppedLocalFile(*event);

    // Without a local file the drop is refused, which the drag source gets to know through
    // ignore().
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    if (Tandrel::Image::IsImageFile(path))
        RedrawBothViews();
    Tandrel::AcceptProposedAction(*event);
}

// Chooses one menu by testing from the special case to the general: no pick gives the scene menu,
// a pick that is no pattern mesh the avatar menu, then a picked pin, then a seam line pair, and
// last the pattern menu. The order matters, since a pin or seam line is tested while a pattern
// mesh is picked.
void View3D::ShowContextMenu(const vec2& screenPosition)
{
    Tandrel::MainFrameBase* frame = GetMainFrame();
    if (!frame)
        return;
    const int x = static_cast<int>(screenPosition.x);
    const int y = static_cast<int>(screenPosition.y);
    // Id 0 is no pick.
    Tandrel::Element* picked = GetPickedId() != 0 ? Tandrel::Element::FindElement(GetPickedId()) : nullptr;
    if (!picked) {
        frame->PopupSceneMenu(x, y);
        return;
    }
    auto* mesh = dynamic_cast<Tandrel::PatternMatMesh*>(picked);
    if (!mesh) {
        frame->PopupAvatarMenu(x, y);
        return;
    }
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    if (cloth && cloth->GetPickedVertexPin()) {
        frame->PopupPinMenu(x, y);
        return;
    }
    Tandrel::PatternEditor* editor = g_Library.GetPatternEditor();
    // Needs all of it: the seam line tool in the 2D editor, a selected pair and run mode 2.
    // Otherwise the pattern menu opens.
    if (editor && editor->GetMode() == kEditSeamLinesTool && cloth && cloth->HasSelectedSeamLinePair()
        && Tandrel::g_RunMode == 2) {
        // The piece under the cursor is deselected, so the menu's commands do not find it selected
        // beside the seam lines.
        picked->Deselect();
        frame->Popup3DSeamLineMenu(x, y);
        return;
    }
    // Stays true unless an arrangement in the library has the same name as the pattern's own. A
    // mesh for which no pattern is found keeps it true as well.
    bool noArrangement = true;
    if (const Tandrel::Pattern* pattern = g_Library.FindClothControllerOf(mesh)) {
        const QString name = pattern->GetArrangement().GetName();
        for (const Tandrel::Arrangement* point : g_Library.GetArrangements()) {
            if (point->GetName() == name)
                noArrangement = false;
        }
    }
    frame->Popup3DPatternMenu(x, y, noArrangement);
}

void View3D::UpdateCursor()
{
    if (!m_Widget)
        return;
    for (const CursorOfMode& cursor : kCursors) {
        if (cursor.mode != GetInteractionMode())
            continue;
        m_Widget->setCursor(cursor.picture ? Tandrel::CursorPicture(cursor.picture, cursor.hotX, cursor.hotY)
                                           : QCursor(cursor.shape));
        return;
    }
    m_Widget->setCursor(Tandrel::CursorPicture("3d_02_DEFAULT.png", 0, 0));
}
