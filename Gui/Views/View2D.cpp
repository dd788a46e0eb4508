/*
 * Each input handler follows one path. The base scene sees the event first, then the program-wide
 * input variables are set, the position is converted to pattern space and the editor is called,
 * and the cursor or a redraw comes last. The editor writes the cursor code through a pointer to
 * m_CursorCode, which UpdateCursor then looks up in a table. Painting runs the other way:
 * drawBackground stores the viewport size and has the editor draw, and ToPatternSpace needs that
 * stored height. Presses and releases may also open a modal dialog, and a cancelled one must still
 * leave the editor ready for a new operation.
 */
#include "Common/TDGL.h"

#include "Views/View2D.h"

#include "Common/InputState.h"
#include "Dialogs/DialogCreateCircle.h"
#include "Dialogs/DialogCreateRectangle.h"
#include "Dialogs/DialogSetLineLength.h"
#include "Dialogs/DialogTranslate.h"
#include "Dialogs/Dialog_Create_Dart.h"
#include "Dialogs/InsertMemoDlg.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "Views/ViewInput.h"

#include <QDialog>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <vector>

using Tandrel::PatternEditor;

namespace {

constexpr GLbitfield kAllAttributes = 0xfffff;
// Rectangles and darts: a release within this many pattern units of the
// press along x or y is a click; circles: within this distance.
constexpr float kClickExtent = 1.0f;
constexpr float kCircleClickDistance = 2.0f;
// Sizes the click dialogs start from (mm).
constexpr float kRectangleSize = 500.0f;
constexpr float kInnerRectangleSize = 100.0f;
constexpr float kCircleRadius = 20.0f;
constexpr float kInnerCircleRadius = 5.0f;
// The insert tools pick the pattern under the press within this many
// pixels, on its lines or inside it.
constexpr float kInsertPickPixels = 4.0f;
constexpr int kPickLinesAndInside = Tandrel::Shape2D::PICK_LINES | Tandrel::Shape2D::PICK_INSIDE;

// The view timer stopped for the life of the pause; every modal dialog of
// the window runs inside one.
class TimerPause {
public:
    // A null frame is allowed and makes the pause do nothing. Nothing here counts nested pauses or
    // remembers whether the timer was running.
    explicit TimerPause(Tandrel::MainFrameBase* frame)
        : m_Frame(frame)
    {
        if (m_Frame)
            m_Frame->StopSimulationTimer();
    }
    // A copy would start the timer when it is destroyed, while the first pause still has to hold.
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;
    ~TimerPause()
    {
        if (m_Frame)
            m_Frame->StartSimulationTimer();
    }

private:
    Tandrel::MainFrameBase* m_Frame;
};

// Makes no pause of its own: the caller must hold a TimerPause, or go through RunInputDialog,
// which makes one.
bool Accepted(QDialog& dialog)
{
    return Tandrel::RunModalDialog(dialog) == QDialog::Accepted;
}

// Code that runs later in the same press sees no button and no modifier. m_LastPressedButtons is
// left as it was.
void ClearInput()
{
    Tandrel::g_MouseButtons = 0;
    Tandrel::g_KeyModifiers = 0;
}

// Pixel width and height of the image, 1 x 1 when it does not load.
void ImagePixelSize(const QString& path, float& width, float& height)
{
    width = 1.0f;
    height = 1.0f;
    // The image that the probe loads can stay in the library after the probe is gone, so
    // PressInsertTool cleans up the unreferenced images afterwards.
    const Tandrel::Texture probe(path, QString());
    if (!probe.HasLoadedImage())
        return;
    width = static_cast<float>(probe.GetImage()->GetWidth());
    height = static_cast<float>(probe.GetImage()->GetHeight());
}

// x + a in double precision, stored as float.
float Offset(float x, double a)
{
    // The dialogs' double sizes are rounded once, after the addition, not once before it and again
    // after.
    return static_cast<float>(static_cast<double>(x) + a);
}

// The hot spot counts only with a picture, the shape only without one.
struct CursorOfCode {
    int code;
    const char* picture; // null: the Qt shape
    int hotX;
    int hotY;
    Qt::CursorShape shape;
};

// UpdateCursor takes the first row whose code matches. A code without a row, such as the default
// 13, gets the edit-pattern picture, so a new code needs a row here to show anything else.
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
    // The editor pointer is cleared before the editor goes, so a paint or input handler entered
    // meanwhile stops at its null test.
    SetPatternEditor(nullptr);
    if (editor)
        editor->DetachFromParent();
    delete editor;
}

void View2D::Init(QWidget* mainWindow)
{
    // The cast gives null for a window without a main-frame part, which is why each use of the
    // frame tests it. The plain widget pointer is kept as well, as the parent of the dialogs.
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
    // This only schedules a paint. The drawing happens later from the event loop, and several
    // requests can end in one paint.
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
    // The pause ends when this returns, so the caller applies the dialog's values with the timer
    // started again. Code that must also apply them under the pause holds its own TimerPause.
    const TimerPause pause(GetMainFrame());
    return Accepted(dialog);
}

void View2D::DrawGL(int width, int height)
{
    if (!GetPatternEditor())
        return;
    // The painter shares this GL context, so the attributes changed for the frame are put back by
    // the pop below. Matrix contents are not part of what glPushAttrib saves.
    glPushAttrib(kAllAttributes);
    // A clip left by the painter would otherwise cut off part of the frame. The pop restores it.
    glDisable(GL_SCISSOR_TEST);
    Tandrel::Set2DGLState();
    GetPatternEditor()->Draw(width, height);
    glPopAttrib();
}

void View2D::drawBackground(QPainter* painter, const QRectF&)
{
    // Stored before drawing because ToPatternSpace flips y with this height. Until the first paint
    // it is 0.
    m_ViewWidth = static_cast<int>(static_cast<float>(painter->device()->width()));
    m_ViewHeight = static_cast<int>(static_cast<float>(painter->device()->height()));
    // Raw GL calls must stay between the begin and end calls, which let the painter flush its own
    // work and then set its state up again.
    painter->beginNativePainting();
    DrawGL(m_ViewWidth, m_ViewHeight);
    painter->endNativePainting();
    ++m_PaintCount;
}

// Empty because the background already holds the whole picture. It also replaces the base version,
// which would fill the view with a foreground brush if one were set.
void View2D::drawForeground(QPainter*, const QRectF&)
{
}

// Needs an editor, which callers check first, and the height from the last paint.
vec2 View2D::ToPatternSpace(const QPointF& scenePosition) const
{
    // Both coordinates are cut to whole pixels, and y is turned to count upwards. With a height of
    // 600, the scene position (12.7, 150) becomes (12, 450).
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
    PatternEditor* editor = GetPatternEditor();
    vec2 offset;
    // Without a drag there is nothing to move, and only the input variables are cleared.
    if (editor->GetDragOffset(offset)) {
        {
            const TimerPause pause(GetMainFrame());
            const float length = offset.Length();
            // A zero offset has no direction, and the division below would fail. For an offset of
            // (30, 40) the length is 50 and the direction (0.6, 0.8); typing 80 passes that
            // direction, 80 and the 50 already dragged.
            if (length > 0.0f) {
                DialogTranslate dialog(m_MainWindow, 0.0f, length, editor->GetMode());
                if (Accepted(dialog))
                    editor->TranslateSelection(offset / length, dialog.GetDistance(), length);
            }
        }
        // Reached after a cancelled dialog too, so the drag ends in either case.
        editor->StartOverOperation();
    }
    ClearInput();
}

// True means that the press belonged to a seam drag, even if no dialog opened or it was cancelled.
// mousePressEvent then leaves out the insert tools.
bool View2D::OfferSeamLength()
{
    PatternEditor* editor = GetPatternEditor();
    if (!editor->IsSeamDragActive() || !Tandrel::MainFrameBase::IsPopupMenuBinding())
        return false;
    const int mode = editor->GetMode();
    // Free sewing, and any seam tool with only Shift held, go on with the
    // seam after the entry.
    const bool goesOn
        = mode == PatternEditor::MODE_FREE_SEWING || Tandrel::g_KeyModifiers == Tandrel::KEY_MODIFIER_SHIFT;
    float pickedLength = 0.0f;
    float editedLength = 0.0f;
    vec2 anchor;
    // Without a move vector there is no length to offer. The seam operation is not started over
    // here, unlike after the dialog.
    if (!editor->GetSeamMoveVector(pickedLength, editedLength, anchor)) {
        if (!goesOn)
            ClearInput();
        return true;
    }
    {
        const TimerPause pause(GetMainFrame());
        if (pickedLength > 0.0f) {
            const bool seamEdit = mode == PatternEditor::MODE_EDIT_SEAM_LINE;
            // The seam edit tool starts from the whole edited length and its change, the others
            // from the picked length twice. With 50 picked and 80 edited, that is 80 and 30
            // against 50 and 50.
            DialogTranslate dialog(m_MainWindow, seamEdit ? editedLength : pickedLength,
                seamEdit ? editedLength - pickedLength : pickedLength, mode);
            if (Accepted(dialog)) {
                if (seamEdit)
                    editor->TranslateSeamLineByDistance(anchor, dialog.GetLength());
                else
                    editor->ReconnectSeamLine(
                        anchor, dialog.GetLength(), (Tandrel::g_KeyModifiers & Tandrel::KEY_MODIFIER_SHIFT) != 0);
            }
        }
    }
    // goesOn was settled before the dialog ran. It needs Shift alone, while the reconnect call
    // tests only the Shift bit, so Shift with another modifier reconnects as a Shift press but
    // still ends the operation, except in free sewing.
    if (!goesOn) {
        editor->StartOverOperation();
        ClearInput();
    }
    return true;
}

Tandrel::Shape2D* View2D::PickShapeAt(vec2 point) const
{
    PatternEditor* editor = GetPatternEditor();
    // Converting pixels to world units keeps the reach the same on screen at any zoom.
    const float tolerance = editor->GetCamera()->PixelsToWorld(kInsertPickPixels);
    // The cast also turns a hit that is not a Shape2D into null.
    return dynamic_cast<Tandrel::Shape2D*>(editor->PickTopmost(point, tolerance, false, kPickLinesAndInside));
}

void View2D::PressInsertTool(vec2 point)
{
    PatternEditor* editor = GetPatternEditor();
    const int mode = editor->GetMode();
    if (mode != PatternEditor::MODE_MEMO && mode != PatternEditor::MODE_PRINT_TEXTURE)
        return;
    Tandrel::Shape2D* hit = PickShapeAt(point);
    // A press beside every shape leaves the tool active for another try.
    if (!hit)
        return;
    if (mode == PatternEditor::MODE_MEMO) {
        // The memo is stored in the shape's own space, hence the inverse world matrix. The tool
        // stays active afterwards, unlike the print tool.
        InsertMemoDlg dialog;
        if (RunInputDialog(dialog))
            editor->AddMemo(
                hit, dialog.GetText(), Tandrel::LineGeometry::Transform(hit->GetInverseWorldMatrix(), point));
        return;
    }
    {
        // Covers the placing and the image cleanup as well as the dialog. The press point has only
        // chosen the shape and is not passed on.
        const TimerPause pause(GetMainFrame());
        const QString path = editor->GetPrintTextureFile();
        float width = 1.0f;
        float height = 1.0f;
        ImagePixelSize(path, width, height);
        DialogCreateRectangle dialog(m_MainWindow, tr("Create Print Texture"), width, height, true);
        if (Accepted(dialog))
            editor->PlacePrintTexture(
                hit, path, static_cast<float>(dialog.GetWidth()), static_cast<float>(dialog.GetHeight()));
        // The size probe's image, unless the new print holds it.
        Tandrel::g_Library.GetImages().DeleteUnreferenced();
    }
    // Done after a cancelled dialog too. The frame's tool action is then checked so that it agrees
    // with the editor's mode.
    editor->SetMode(PatternEditor::MODE_EDIT_PATTERN);
    if (GetMainFrame())
        GetMainFrame()->CheckToolAction(PatternEditor::MODE_EDIT_PATTERN);
}

bool View2D::IsExactMoveAsked() const
{
    const Tandrel::PatternEditor* editor = GetPatternEditor();
    // The binding test depends on the program-wide input variables, so a caller must set them
    // before asking.
    return editor->HasPartialPointSelection() && editor->IsSelectHeld() && Tandrel::MainFrameBase::IsPopupMenuBinding();
}

void View2D::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class offers the event to scene items first and leaves it unaccepted when none
    // takes it. Only then does the editor get it.
    QGraphicsScene::mousePressEvent(event);
    Tandrel::PatternEditor* editor = GetPatternEditor();
    if (event->isAccepted() || !editor)
        return;
    if (GetMainFrame())
        GetMainFrame()->Focus2DView();
    Tandrel::SetInputFromEvent(event->button(), event->modifiers());
    // Kept for the release, which opens a popup menu only for the same buttons. It is read before
    // any dialog code below can clear the variable.
    m_LastPressedButtons = Tandrel::g_MouseButtons;
    const vec2 point = ToPatternSpace(event->scenePos());
    // Must come before ButtonDown. It clears the input variables, so ButtonDown then sees no
    // button and the left-button test below fails.
    if (IsExactMoveAsked())
        RunExactMove();
    editor->ButtonDown(
        static_cast<int>(event->scenePos().y()), point, &m_CursorCode, false, nullptr, ScreenPoint(*event));
    if (!OfferSeamLength() && (Tandrel::g_MouseButtons & Tandrel::MOUSE_BUTTON_LEFT))
        PressInsertTool(point);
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
    // Takes the same route as a press but with the double-click flag set, and offers none of the
    // typed-length or insert dialogs.
    editor->ButtonDown(static_cast<int>(event->scenePos().y()), ToPatternSpace(event->scenePos()), &m_CursorCode, true,
        nullptr, ScreenPoint(*event));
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
    // A move has no button of its own, so the whole set of held buttons is used here, where press
    // and release use the single one.
    Tandrel::SetInputFromEvent(event->buttons(), event->modifiers());
    // Both ends go through the same whole-pixel rounding, so the steps of successive moves add up
    // without drift.
    const vec2 previous = ToPatternSpace(event->lastScenePos());
    const vec2 current = ToPatternSpace(event->scenePos());
    // Only a move that changes something repaints, and only this view. The cursor is updated
    // either way.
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
    // The mode is read after ButtonUp, so a change of mode made there decides which case runs.
    switch (editor->GetMode()) {
    case PatternEditor::MODE_ADD_POINT:
        OfferLineSplit();
        break;
    case PatternEditor::MODE_RECTANGLE:
    case PatternEditor::MODE_DART:
    case PatternEditor::MODE_INNER_RECTANGLE:
    case PatternEditor::MODE_CIRCLE:
    case PatternEditor::MODE_INNER_CIRCLE:
        // A cancelled dialog drops the drawn shape and also skips the popup menu.
        if (!CreateDrawnShape()) {
            editor->StartOverOperation();
            RedrawBothViews();
            return;
        }
        break;
    default:
        break;
    }
    RedrawBothViews();
    if (popup == Tandrel::PatternEditor::POPUP_NONE)
        return;
    UpdateCursor();
    // Adds the button just released to those still down. A right press and release alone gives
    // right on both sides and opens the menu; with left still held the sets differ and none opens.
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
    // Needs the right button alone. Any other release on a picked shape only starts the operation
    // over.
    if (shape->GetPickedLine() && Tandrel::g_MouseButtons == Tandrel::MOUSE_BUTTON_RIGHT)
        SplitPickedLineByDialog(*editor, *shape);
    editor->StartOverOperation();
}

void View2D::SplitPickedLineByDialog(Tandrel::PatternEditor& editor, Tandrel::Shape2D& shape)
{
    float before = 0.0f;
    float after = 0.0f;
    shape.GetPickedLineSplitLengths(before, after);
    // The typed lengths are not read back here; the dialog is given the editor itself, and
    // SplitLine takes no length.
    DialogSetLineLength dialog(m_MainWindow, &editor, before, after);
    if (RunInputDialog(dialog))
        editor.SplitLine();
}

bool View2D::CreateDrawnShape()
{
    PatternEditor* editor = GetPatternEditor();
    const std::vector<vec2> drawn = editor->GetClickPoints();
    // Nothing was drawn, which counts as success: the release goes on to its redraw and popup
    // without starting the operation over.
    if (drawn.empty())
        return true;
    const int mode = editor->GetMode();
    const vec2 press = editor->GetButtonDownPosition();
    const vec2 current = editor->GetCursorPosition();
    const float dx = current.x - press.x;
    const float dy = current.y - press.y;
    // Both sides must exceed the limit. A drag of 40 by 0.5 has no usable area and opens the
    // dialog as a click does.
    const bool boxDrag = std::fabs(dx) > kClickExtent && std::fabs(dy) > kClickExtent;
    std::vector<vec2> outline;
    std::vector<std::int32_t> kinds;
    // Stays the first drawn point for the circle tools; the other tools replace it with the first
    // corner of their outline.
    vec2 reference = drawn.front();
    switch (mode) {
    case PatternEditor::MODE_RECTANGLE:
    case PatternEditor::MODE_INNER_RECTANGLE:
        if (boxDrag) {
            outline = drawn;
        } else {
            const float size = mode == PatternEditor::MODE_RECTANGLE ? kRectangleSize : kInnerRectangleSize;
            DialogCreateRectangle dialog(m_MainWindow, QString(), size, size, false);
            if (!RunInputDialog(dialog))
                return false;
            // The press is the upper left corner, as y grows upwards. A press at (100, 200) with
            // 50 by 30 gives (100, 200), (100, 170), (150, 170) and (150, 200).
            const double w = dialog.GetWidth();
            const double h = dialog.GetHeight();
            outline = {press, vec2(press.x, Offset(press.y, -h)), vec2(Offset(press.x, w), Offset(press.y, -h)),
                vec2(Offset(press.x, w), press.y)};
        }
        reference = outline.front();
        break;
    case PatternEditor::MODE_DART:
        if (boxDrag && drawn.size() >= 2) {
            // The two points are opposite corners of a box, and the dart joins the middles of its
            // sides. Corners (0, 0) and (40, 100) give (20, 0), (0, 50), (20, 100) and (40, 50).
            const vec2 a = drawn[0];
            const vec2 b = drawn[1];
            const vec2 m = (a + b) * 0.5f;
            outline = {vec2(m.x, a.y), vec2(a.x, m.y), vec2(m.x, b.y), vec2(b.x, m.y)};
        } else {
            Dialog_Create_Dart dialog(m_MainWindow);
            if (!RunInputDialog(dialog))
                return false;
            // The four typed sizes are measured from the press: up, left, down, then right, so the
            // dart need not be symmetric.
            outline = {vec2(press.x, Offset(press.y, dialog.GetUpHeight())),
                vec2(Offset(press.x, -dialog.GetLeftWidth()), press.y),
                vec2(press.x, Offset(press.y, -dialog.GetDownHeight())),
                vec2(Offset(press.x, dialog.GetRightWidth()), press.y)};
        }
        reference = outline.front();
        break;
    default: // the circle tools
        // The press is the centre and the drag length the radius: a drag of (3, 4) draws a circle
        // of radius 5. A typed circle may have its centre moved away from the press.
        if (std::sqrt(dx * dx + dy * dy) > kCircleClickDistance) {
            Tandrel::MakeCirclePolygon(press, (press - current).Length(), outline, kinds);
        } else {
            const float radius = mode == PatternEditor::MODE_CIRCLE ? kCircleRadius : kInnerCircleRadius;
            DialogCreateCircle dialog(m_MainWindow, radius, press.x, press.y);
            if (!RunInputDialog(dialog))
                return false;
            Tandrel::MakeCirclePolygon(
                vec2(dialog.GetCenterX(), dialog.GetCenterY()), dialog.GetRadius(), outline, kinds);
        }
        break;
    }
    // kinds is filled only for circles and goes on empty for rectangles and darts.
    if (mode == PatternEditor::MODE_RECTANGLE || mode == PatternEditor::MODE_CIRCLE)
        editor->CreatePatternsFromShapes(outline, kinds);
    else
        editor->CreateInnerShapes(reference, outline, kinds, mode == PatternEditor::MODE_DART);
    // Only a created shape gets here. After a cancel, mouseReleaseEvent starts the operation over
    // instead.
    editor->StartOverOperation();
    return true;
}

void View2D::OpenPopupMenu(int popup, const QPoint& screen)
{
    using Editor = Tandrel::PatternEditor;
    using Frame = Tandrel::MainFrameBase;
    // Pairs each popup kind with the frame method that opens its menu. A kind without a row opens
    // nothing.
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
    // Set before the zoom call, so the editor works with the modifiers of this wheel event.
    Tandrel::SetModifiersFromEvent(event->modifiers());
    editor->WheelZoom(event->delta());
    // The editor is not given the cursor code here, so the view sets it. The zoom cursor stays
    // until the code is next written.
    m_CursorCode = Tandrel::PatternEditor::CURSOR_ZOOM;
    Redraw();
    UpdateCursor();
}

void View2D::SelectAllPatterns()
{
    Tandrel::PatternEditor* editor = GetPatternEditor();
    // Selected elements are left alone, and no undo step is added.
    if (editor->HasElementSelection())
        return;
    // Must be saved before the deselection, or undo would bring back an empty selection.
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
    // Tested before the switch, so that it returns without reaching the plain key handling.
    if ((event->modifiers() & Qt::ControlModifier) && key == Qt::Key_A) {
        SelectAllPatterns();
        return;
    }
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        OnDeletePattern();
        break;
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
        // The paste tool is left altogether, while other tools stay active and only drop their
        // current operation.
        if (editor->GetMode() == Tandrel::PatternEditor::MODE_PASTE)
            editor->SetMode(Tandrel::PatternEditor::MODE_EDIT_PATTERN);
        else
            editor->StartOverOperation();
        Redraw();
        break;
    // The editor is not told of this key; pressing and releasing it each cause just a repaint.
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
        // The keys passed to KeyDown as held keys, the arrows, Control and Shift, report their
        // release here.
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
    // Qt delivers a drop only where the drag was accepted, so moves are accepted without looking
    // at the file. The check waits for dropEvent.
    Tandrel::AcceptProposedAction(*event);
}

void View2D::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    event->accept();
}

void View2D::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const QString path = Tandrel::DroppedLocalFile(*event);
    // Without a local file or an editor the drop is refused.
    if (path.isEmpty() || !GetPatternEditor()) {
        event->ignore();
        return;
    }
    // A file that is not an image changes nothing, but its drop is still accepted.
    if (Tandrel::Image::IsImageFile(path)) {
        GetPatternEditor()->DropTextureAt(path, ToPatternSpace(event->scenePos()));
        RedrawBothViews();
    }
    Tandrel::AcceptProposedAction(*event);
}

void View2D::UpdateCursor()
{
    // No cursor can be set until SetWidget has been given a widget.
    if (!m_Widget)
        return;
    for (const CursorOfCode& cursor : kCursors) {
        if (cursor.code != m_CursorCode)
            continue;
        m_Widget->setCursor(
            cursor.picture ? Tandrel::CursorPicture(cursor.picture, cursor.hotX, cursor.hotY) : QCursor(cursor.shape));
        return;
    }
    m_Widget->setCursor(Tandrel::CursorPicture("EditPattern.png", 0, 0));
}
