#include "Common/TDGL.h"

#include "Views/View2D.h"

#include "Dialogs/ModalDialog.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/ViewInput.h"

#include <QDialog>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>



namespace {

constexpr GLbitfield kAllAttributes = 0xfffff;

struct CursorOfCode {
    int code;
    const char* picture; // null: the Qt shape
    int hotX;
    int hotY;
    Qt::CursorShape shape;
};

const CursorOfCode kCursors[] = {
    {1, "3d_04_PAN.png", 0, 0, Qt::ArrowCursor},
    {2, "3d_01_ZOOM.png", 0, 0, Qt::ArrowCursor},
    {5, nullptr, 0, 0, Qt::SizeBDiagCursor},
    {6, nullptr, 0, 0, Qt::SizeVerCursor},
    {7, nullptr, 0, 0, Qt::SizeFDiagCursor},
    {8, nullptr, 0, 0, Qt::SizeHorCursor},
    {10, "2d_11_2_ROTATE_SHAPE.png", 16, 16, Qt::ArrowCursor},
    {11, "2d_10_MOVE_POINT.png", 0, 0, Qt::ArrowCursor},
    {12, "2d_09_MOVE_SHAPE.png", 16, 16, Qt::ArrowCursor},
    {14, "CreatePolygon.png", 8, 8, Qt::ArrowCursor},
    {15, "CreateInnerPolygon.png", 8, 8, Qt::ArrowCursor},
    {16, "CreateRectangle.png", 8, 8, Qt::ArrowCursor},
    {17, "CreateInnerRectangle.png", 8, 8, Qt::ArrowCursor},
    {18, "SplitLine.png", 0, 0, Qt::ArrowCursor},
    {19, "ChangeToCurve.png", 0, 0, Qt::ArrowCursor},
    {20, "CreateLineSeam.png", 0, 0, Qt::ArrowCursor},
    {21, "CreateFreeSeam.png", 0, 0, Qt::ArrowCursor},
    {22, "EditSeamline.png", 0, 0, Qt::ArrowCursor},
    {23, "EditTexture.png", 0, 0, Qt::ArrowCursor},
    {24, "CreateInnerDart.png", 8, 8, Qt::ArrowCursor},
    {25, "EditCurve.png", 0, 0, Qt::ArrowCursor},
    {26, "CreateCircle.png", 8, 8, Qt::ArrowCursor},
    {27, "CreateInnerCircle.png", 8, 8, Qt::ArrowCursor},
    {28, "2d_InsertPrintTexture.png", 0, 0, Qt::ArrowCursor},
    {29, "TransformPattern.png", 0, 0, Qt::ArrowCursor},
};

} // namespace

View2D::View2D(QWidget* mainWindow)
    : QGraphicsScene(nullptr)
{
    Init(mainWindow);
}

View2D::~View2D()
{
    // The scene root's tree must not keep the editor.
    if (m_PatternEditor)
        m_PatternEditor->DetachFromParent();
    delete m_PatternEditor;
    m_PatternEditor = nullptr;
}

void View2D::Init(QWidget* mainWindow)
{
    m_MainFrame = dynamic_cast<Tandrel::MainFrameBase*>(mainWindow);
    m_MainWindow = mainWindow;
    m_PatternEditor = new Tandrel::PatternEditor(this);
    Tandrel::Transformer& root = Tandrel::g_Library.GetRoot();
    root.AddChild(m_PatternEditor);
    m_PatternEditor->UpdateAll();
    m_PatternEditor->UpdateWorldMatrix();
}

void View2D::Redraw()
{
    update();
}

void View2D::RedrawBothViews()
{
    Redraw();
    if (m_MainFrame) {
        if (Tandrel::View3DBase* view3d = m_MainFrame->GetView3D())
            view3d->Redraw(false);
    }
}

bool View2D::RunInputDialog(QDialog& dialog)
{
    if (m_MainFrame)
        m_MainFrame->StopSimulationTimer();
    const bool accepted = Tandrel::RunModalDialog(dialog) == QDialog::Accepted;
    if (m_MainFrame)
        m_MainFrame->StartSimulationTimer();
    return accepted;
}

void View2D::DrawGL(int width, int height)
{
    if (!m_PatternEditor)
        return;
    glPushAttrib(kAllAttributes);
    glDisable(GL_SCISSOR_TEST);
    Tandrel::Set2DGLState();
    m_PatternEditor->Draw(width, height);
    glPopAttrib();
}

void View2D::drawBackground(QPainter* painter, const QRectF&)
{
    m_ViewWidth = static_cast<int>(static_cast<float>(painter->device()->width()));
    m_ViewHeight = static_cast<int>(static_cast<float>(painter->device()->height()));
    painter->beginNativePainting();
    DrawGL(m_ViewWidth, m_ViewHeight);
    painter->endNativePainting();
    ++m_PaintCount;
}

void View2D::drawForeground(QPainter*, const QRectF&)
{
}

vec2 View2D::ToPatternSpace(const QPointF& scenePosition) const
{
    const int px = static_cast<int>(scenePosition.x());
    const int py = static_cast<int>(m_ViewHeight - scenePosition.y());
    const Tandrel::Camera* camera = m_PatternEditor->GetCamera();
    return camera->NdcToPlane(camera->ScreenToNdc(static_cast<float>(px), static_cast<float>(py)));
}

void View2D::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    if (event->isAccepted() || !m_PatternEditor)
        return;
    if (m_MainFrame)
        m_MainFrame->Focus2DView();
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    m_LastPressedButtons = Tandrel::g_MouseButtons;
    UpdateCursor();
    RedrawBothViews();
}

void View2D::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
    if (event->isAccepted() || !m_PatternEditor)
        return;
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    m_LastPressedButtons = Tandrel::g_MouseButtons;
    UpdateCursor();
    RedrawBothViews();
}

void View2D::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (event->isAccepted() || !m_PatternEditor)
        return;
    if (event->scenePos() == event->lastScenePos())
        return;
    Tandrel::SetInputFromEvent(event->buttons(), event->modifiers());
    UpdateCursor();
}

void View2D::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted() || !m_PatternEditor)
        return;
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    RedrawBothViews();
}

void View2D::CreateShapeOnRelease(int)
{
}

void View2D::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsScene::wheelEvent(event);
    if (event->isAccepted() || !m_PatternEditor)
        return;
    Tandrel::SetModifiersFromEvent(event->modifiers());
    m_CursorCode = 2;
    Redraw();
    UpdateCursor();
}

void View2D::keyPressEvent(QKeyEvent* event)
{
    if (!m_PatternEditor)
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        m_PatternEditor->StartOverOperation();
        Redraw();
        break;
    case Qt::Key_Q:
        Redraw();
        break;
    case Qt::Key_F1:
        // F1 stands for the right button in the binding test.
        Tandrel::g_MouseButtons = Tandrel::kRightButton;
        break;
    default:
        break;
    }
}

void View2D::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_PatternEditor)
        return;
    if (event->key() == Qt::Key_Q)
        Redraw();
}

void View2D::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    Tandrel::AcceptProposedAction(*event);
}

void View2D::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    Tandrel::AcceptProposedAction(*event);
}

void View2D::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}

void View2D::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QString path = Tandrel::DroppedLocalFile(*event);
    if (path.isEmpty() || !m_PatternEditor) {
        event->ignore();
        return;
    }
    if (Tandrel::Image::IsImageFile(path))
        RedrawBothViews();
    Tandrel::AcceptProposedAction(*event);
}

void View2D::UpdateCursor()
{
    if (!m_Widget)
        return;
    for (const CursorOfCode& cursor : kCursors) {
        if (cursor.code != m_CursorCode)
            continue;
        m_Widget->setCursor(cursor.picture ? Tandrel::CursorPicture(cursor.picture, cursor.hotX, cursor.hotY)
                                           : QCursor(cursor.shape));
        return;
    }
    m_Widget->setCursor(Tandrel::CursorPicture("EditPattern.png", 0, 0));
}
