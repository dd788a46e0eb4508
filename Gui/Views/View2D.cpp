#include "Common/TDGL.h"

#include "Views/View2D.h"

#include "Dialogs/DialogSetLineLength.h"
#include "Dialogs/DialogTranslate.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/InputState.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/UnReSelection.h"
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
    Tandrel::PatternEditor* editor = GetPatternEditor();
    SetPatternEditor(nullptr);
    if (editor)
        editor->DetachFromParent();
    delete editor;
}

void View2D::Init(QWidget* mainWindow)
{
    SetMainFrame(dynamic_cast<Tandrel::MainFrameBase*>(mainWindow));
    m_MainWindow = mainWindow;
    auto* editor = new Tandrel::PatternEditor(this);
    SetPatternEditor(editor);
    Tandrel::Transformer& root = Tandrel::g_Library.GetRoot();
    root.AddChild(editor);
    editor->UpdateAll();
    editor->UpdateWorldMatrix();
}

void View2D::Redraw()
{
    update();
}

void View2D::RedrawBothViews()
{
    Redraw();
    if (GetMainFrame()) {
        if (Tandrel::View3DBase* view3d = GetMainFrame()->GetView3D())
            view3d->Redraw(false);
    }
}

bool View2D::RunInputDialog(QDialog& dialog)
{
    if (GetMainFrame())
        GetMainFrame()->StopSimulationTimer();
    const bool accepted = Tandrel::RunModalDialog(dialog) == QDialog::Accepted;
    if (GetMainFrame())
        GetMainFrame()->StartSimulationTimer();
    return accepted;
}

void View2D::DrawGL(int width, int height)
{
    if (!GetPatternEditor())
        return;
    glPushAttrib(kAllAttributes);
    glDisable(GL_SCISSOR_TEST);
    Tandrel::Set2DGLState();
    GetPatternEditor()->Draw(width, height);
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
    const Tandrel::Camera* camera = GetPatternEditor()->GetCamera();
    return camera->NdcToPlane(camera->ScreenToNdc(static_cast<float>(px), static_cast<float>(py)));
}

vec2 View2D::ScreenPoint(const QGraphicsSceneMouseEvent& event)
{
    const QPoint screen = event.screenPos();
    return vec2(static_cast<float>(screen.x()), static_cast<float>(screen.y()));
}

void View2D::RunExactMove()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    vec2 offset;
    if (editor->GetDragOffset(offset)) {
        const float length = offset.Length();
        if (length > 0.0f) {
            DialogTranslate dialog(m_MainWindow, 0.0f, length, editor->GetMode());
            if (RunInputDialog(dialog))
                editor->TranslateSelection(offset / length, dialog.GetDistance(), length);
        }
        editor->StartOverOperation();
    }
    Tandrel::g_MouseButtons = 0;
    Tandrel::g_KeyModifiers = 0;
}

bool View2D::IsExactMoveAsked() const
{
    const Tandrel::PatternEditor* editor = GetPatternEditor();
    return editor->HasPartialPointSelection() && editor->IsSelectHeld() && Tandrel::MainFrameBase::IsPopupMenuBinding();
}

void View2D::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (event->isAccepted() || !editor)
        return;
    if (GetMainFrame())
        GetMainFrame()->Focus2DView();
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    m_LastPressedButtons = Tandrel::g_MouseButtons;
    const vec2 point = ToPatternSpace(event->scenePos());
    if (IsExactMoveAsked())
        RunExactMove();
    editor->ButtonDown(static_cast<int>(event->scenePos().y()), point, &m_CursorCode, false, nullptr,
        ScreenPoint(*event));
    UpdateCursor();
    RedrawBothViews();
}

void View2D::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (event->isAccepted() || !editor)
        return;
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    m_LastPressedButtons = Tandrel::g_MouseButtons;
    editor->ButtonDown(static_cast<int>(event->scenePos().y()), ToPatternSpace(event->scenePos()), &m_CursorCode,
        true, nullptr, ScreenPoint(*event));
    UpdateCursor();
    RedrawBothViews();
}

void View2D::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (event->isAccepted() || !editor)
        return;
    if (event->scenePos() == event->lastScenePos())
        return;
    Tandrel::SetInputFromEvent(event->buttons(), event->modifiers());
    const vec2 previous = ToPatternSpace(event->lastScenePos());
    const vec2 current = ToPatternSpace(event->scenePos());
    if (editor->MouseMove(static_cast<int>(event->scenePos().y()), current, current - previous,
            event->buttons() != Qt::NoButton, &m_CursorCode))
        Redraw();
    UpdateCursor();
}

void View2D::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (event->isAccepted() || !editor)
        return;
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    const int popup = editor->ButtonUp(ToPatternSpace(event->scenePos()));
    if (editor->GetMode() == Tandrel::PatternEditor::MODE_ADD_POINT)
        OfferLineSplit();
    RedrawBothViews();
    if (popup == Tandrel::PatternEditor::POPUP_NONE)
        return;
    UpdateCursor();
    const int held = static_cast<int>(event->buttons().toInt()) | Tandrel::g_MouseButtons;
    if (Tandrel::MainFrameBase::IsPopupMenuBinding() && held == m_LastPressedButtons)
        OpenPopupMenu(popup, event->screenPos());
}

void View2D::OfferLineSplit()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    Tandrel::Shape2D* shape = editor->GetPickedShape();
    if (!shape)
        return;
    if (shape->GetPickedLine() && Tandrel::g_MouseButtons == Tandrel::MOUSE_BUTTON_RIGHT) {
        float before = 0.0f;
        float after = 0.0f;
        shape->GetPickedLineSplitLengths(before, after);
        DialogSetLineLength dialog(m_MainWindow, editor, before, after);
        if (RunInputDialog(dialog))
            editor->SplitLine();
    }
    editor->StartOverOperation();
}

void View2D::OpenPopupMenu(int popup, const QPoint& screen)
{
    using Editor = Tandrel::PatternEditor;
    using Frame = Tandrel::MainFrameBase;
    static constexpr struct {
        int popup;
        void (Frame::*open)(int, int);
    } kMenus[] = {
        {Editor::POPUP_VIEW, &Frame::Popup2DViewMenu},
        {Editor::POPUP_PATTERN, &Frame::Popup2DPatternMenu},
        {Editor::POPUP_POINT, &Frame::Popup2DPointMenu},
        {Editor::POPUP_LINE, &Frame::Popup2DLineMenu},
        {Editor::POPUP_SEAM_LINE, &Frame::Popup2DSeamLineMenu},
        {Editor::POPUP_CONNECTED_SEAM_LINE, &Frame::Popup2DConnectedSeamLineMenu},
    };
    Frame* frame = GetMainFrame();
    if (!frame)
        return;
    for (const auto& menu : kMenus) {
        if (menu.popup == popup)
            (frame->*menu.open)(screen.x(), screen.y());
    }
}

void View2D::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsScene::wheelEvent(event);
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (event->isAccepted() || !editor)
        return;
    Tandrel::SetModifiersFromEvent(event->modifiers());
    editor->WheelZoom(event->delta());
    m_CursorCode = Tandrel::PatternEditor::CURSOR_ZOOM;
    Redraw();
    UpdateCursor();
}

void View2D::SelectAllPatterns()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (editor->HasElementSelection())
        return;
    std::vector<Tandrel::ObjectSelectionState> before = Tandrel::SaveSceneSelection();
    Tandrel::g_Library.DeselectAll();
    for (Tandrel::Pattern* pattern : editor->GetPatternList())
        pattern->Select();
    Tandrel::PushSelectionChange(*editor, std::move(before));
    RedrawBothViews();
}

void View2D::keyPressEvent(QKeyEvent* event)
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    const int key = event->key();
    if ((event->modifiers() & Qt::ControlModifier) && key == Qt::Key_A) {
        SelectAllPatterns();
        return;
    }
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Y:
        editor->KeyDown(key);
        Redraw();
        break;
    case Qt::Key_Escape:
        if (editor->GetMode() == Tandrel::PatternEditor::MODE_PASTE)
            editor->SetMode(Tandrel::PatternEditor::MODE_EDIT_PATTERN);
        else
            editor->StartOverOperation();
        Redraw();
        break;
    case Qt::Key_Q:
        Redraw();
        break;
    case Qt::Key_F1:
        // F1 stands for the right button in the binding test.
        Tandrel::g_MouseButtons = Tandrel::MOUSE_BUTTON_RIGHT;
        if (IsExactMoveAsked())
            RunExactMove();
        break;
    default:
        break;
    }
}

void View2D::keyReleaseEvent(QKeyEvent* event)
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (!editor)
        return;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Control:
    case Qt::Key_Shift:
        editor->KeyUp(event->key());
        Redraw();
        break;
    case Qt::Key_Q:
        Redraw();
        break;
    default:
        break;
    }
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
    if (path.isEmpty() || !GetPatternEditor()) {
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
