/*
 * Drives a shown view window with synthetic Qt mouse, key, wheel and drop events, then checks how
 * the pattern editor, the undo history, the popups and the dialogs respond. A test places a
 * rectangle with PatternInView, picks a tool, sends events through the View2DWindow helpers and
 * compares world points with values worked out from widget pixels. Dialogs are answered by a hook
 * that must be in place before the event that opens them, since events are handled synchronously.
 * The scene root, mouse buttons and key modifiers are process-wide globals, so PatternInView
 * empties the editor when a test ends. Tests about timer pausing must start the 3D view's timer
 * first.
 */
#include "Views/View2D.h"

#include "Common/InputState.h"
#include "Dialogs/DialogCreateRectangle.h"
#include "Dialogs/DialogSetLineLength.h"
#include "Dialogs/DialogTranslate.h"
#include "Dialogs/InsertMemoDlg.h"
#include "Dialogs/ModalDialog.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/EditorFixtures.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/Memo.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"
#include "Views/View3D.h"
#include "Views/GraphicsView.h"
#include "Views/View2DWidget.h"
#include "Views/ViewWindow.h"
#include "Support/Screenshots.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneWheelEvent>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using Tandrel::PatternEditor;
using TandrelTest::ViewWindow;

namespace {

// A modal dialog the view opened, as the test's script saw it.
struct OpenedDialog {
    // The entries are copied out while the dialog is open, so a test can still read them once the
    // dialog has been answered and may be gone.
    QString objectName;
    QString title;
    // Also true when no timer was created at all, so it proves a pause only in tests that called
    // StartViewTimer() beforehand and find TimerRuns() true again afterwards.
    bool timerStopped;
    bool hasParent;
};

// GoogleTest builds a new fixture object for each test, so m_Dialogs starts empty. Mouse events go
// to the widget under the view, while key events go straight to the scene and so don't depend on
// which widget has the focus.
class View2DWindow : public TandrelTest::ViewWindowTest {
protected:
    View2D& Scene() { return *m_Window.Scene2D(); }
    PatternEditor& Editor() { return *Scene().GetPatternEditor(); }
    QWidget* Viewport() { return m_Window.Widget2D(); }
    // Follows Qt's convention: button is the one that caused the event and buttons is the state
    // after it. A press therefore includes its own button in buttons, a release leaves it out, and
    // a move passes Qt::NoButton as the cause with the held buttons beside it.
    void SendMouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TandrelTest::SendMouse(*Viewport(), type, position, button, buttons, modifiers);
    }
    // Sends no move before the press, so a tool that relies on hovering needs a separate MouseMove
    // first, as the free sewing test does.
    void Click(const QPoint& position, Qt::MouseButton button = Qt::LeftButton)
    {
        SendMouse(QEvent::MouseButtonPress, position, button, button);
        SendMouse(QEvent::MouseButtonRelease, position, button, Qt::NoButton);
    }
    // Press, one move with the button held, release there.
    void Drag(const QPoint& from, const QPoint& to)
    {
        // The single move jumps straight to the end point, so the editor sees no positions in
        // between. Tests that need a drag in stages send their own moves.
        SendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        SendMouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, key, modifiers);
        // sendEvent() delivers before it returns, so the event can live on the stack and a test
        // may check the result on its next line.
        QApplication::sendEvent(&Scene(), &event);
    }
    // The 3D view's timer, which the main window creates.
    void StartViewTimer() { m_Window.Scene3D()->CreateTimer(); }
    bool TimerRuns()
    {
        // The timer is null until StartViewTimer() has run; that case counts as not running.
        const QTimer* timer = m_Window.Scene3D()->GetTimer();
        return timer && timer->isActive();
    }
    // One pattern unit per pixel, the window's centre at (0, 0): widget
    // pixel (x, y) is the point (x - 320, 240 - y).
    void UseUnitPixels()
    {
        // The widget's OpenGL context is made current around the camera's viewport change and
        // released again afterwards, because OpenGL calls act on whichever context is current.
        m_Window.Widget2D()->makeCurrent();
        Tandrel::Camera& camera = *Editor().GetCamera();
        const vec3 eye = camera.GetEyePosition();
        // Only x and y move to the origin; the eye keeps its z.
        camera.SetEyePosition(vec3(0.0f, 0.0f, eye.z));
        // Passing half the pane width, 320, as the extent makes 320 units span the 320 pixels from
        // the centre to the side, hence one unit per pixel. The eye has to be at the origin as
        // well for the pixel formula to hold.
        camera.SetViewport(
            true, 0, 0, ViewWindow::kPaneWidth, ViewWindow::kPaneHeight, ViewWindow::kPaneWidth / 2.0f, false, false);
        m_Window.Widget2D()->doneCurrent();
        // Pixel (322, 237) lies 2 right of and 3 above the centre, so it checks scale, origin and
        // the flipped y axis together. A failed ASSERT leaves this helper only; the calling test
        // runs on.
        ASSERT_EQ(Scene().ToPatternSpace(QPointF(322, 237)), vec2(2.0f, 3.0f));
    }
    // Every modal dialog is recorded in m_Dialogs and answered by answer.
    std::unique_ptr<Tandrel::ModalDialogHookScope> Script(std::function<int(QDialog&)> answer)
    {
        // The hook lives as long as the returned pointer, so the caller must keep it in a local
        // variable while dialogs can open. Tests put that local in its own block, which ends the
        // hook before the expectations are checked.
        return std::make_unique<Tandrel::ModalDialogHookScope>([this, answer](QDialog& dialog) {
            // Recorded before answer runs, so the entry shows the state at opening, whatever the
            // script does to the dialog next. Entries pile up across several scripts in one test
            // unless the test clears the list.
            m_Dialogs.push_back(
                {dialog.objectName(), dialog.windowTitle(), !TimerRuns(), dialog.parentWidget() != nullptr});
            return answer(dialog);
        });
    }

    // Filled by Script() alone; tests that install a ModalDialogHookScope themselves keep their
    // own counters.
    std::vector<OpenedDialog> m_Dialogs;
};

// Leaves the dialog untouched and just reports rejection, so it stands for a user who backs out.
int Cancel(QDialog&)
{
    return QDialog::Rejected;
}

int AcceptAsShown(QDialog& dialog)
{
    // accept() sets the result that is read back on the next line, QDialog::Accepted. Values typed
    // into the boxes beforehand are kept, so scripts change the boxes first and call this last.
    dialog.accept();
    return dialog.result();
}

// Shows the dialog as the user sees it and keeps its picture.
void SaveDialogPicture(QDialog& dialog, const char* name)
{
    dialog.show();
    // If the window isn't exposed in time, the ASSERT returns from this helper only, and the
    // calling script still goes on to answer the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TandrelTest::SaveScreenshot(dialog, QString::fromLatin1(name));
    dialog.hide();
}

using TandrelTest::WorldPoints;

// A plain picture of the size and colour in the folder; its path.
QString WritePicture(const QTemporaryDir& folder, const char* name, int width, int height, QColor colour)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    // The format has no alpha channel, and save() picks the file type from the suffix of name, so
    // the name needs a known image extension.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // so can't be used in a function that returns a QString.
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return path;
}

// Looks for the point at any index, so a check doesn't depend on where an outline starts or which
// way round it runs. The distance must be strictly below the tolerance, and an empty list gives
// false.
bool HasPointNear(const std::vector<vec2>& points, vec2 wanted, float tolerance = 1e-3f)
{
    return std::any_of(points.begin(), points.end(), [&](vec2 p) { return (p - wanted).Length() < tolerance; });
}

// A rectangle pattern in the view's editor whose corners lie on the widget
// pixels (200, 150), (440, 150), (440, 330) and (200, 330) unless given; the
// editor lets it go at the end. Its first line is the bottom one.
class PatternInView {
public:
    // Corners at the left, right, top and bottom pixel given.
    explicit PatternInView(View2D& scene, int left = 200, int right = 440, int top = 150, int bottom = 330)
        : m_Editor(*scene.GetPatternEditor())
    {
        // The order fixes the indices used by Point(): 0 is bottom left, 1 bottom right, 2 top
        // right, 3 top left. After UseUnitPixels() the default corners are (-120, -90), (120,
        // -90), (120, 90) and (-120, 90). The pixels are converted here, so the camera must be set
        // up before the pattern is built.
        const std::vector<vec2> outline
            = {scene.ToPatternSpace(QPointF(left, bottom)), scene.ToPatternSpace(QPointF(right, bottom)),
                scene.ToPatternSpace(QPointF(right, top)), scene.ToPatternSpace(QPointF(left, top))};
        // This object owns the pattern; the editor is handed raw pointers to it, both as a child
        // and in the pattern list.
        m_Pattern = std::make_unique<Tandrel::Pattern>(outline, &m_Editor);
        m_Editor.AddChild(m_Pattern.get());
        m_Editor.GetPatternList().PushBack(m_Pattern.get());
        // With snapping on, a dragged or clicked position could be pulled away from the exact
        // pixel, and the tests compare coordinates to within 1e-3.
        m_Editor.SetSnapping(false);
    }
    ~PatternInView()
    {
        // The editor is emptied while the pattern is still alive. Reversing these two steps would
        // leave the editor holding pointers to a destroyed pattern.
        m_Editor.Clear();
        m_Pattern.reset();
    }
    PatternInView(const PatternInView&) = delete;
    PatternInView& operator=(const PatternInView&) = delete;

    Tandrel::Pattern& Get() { return *m_Pattern; }
    // Reads the world points afresh on each call, so it gives the corner's present place after a
    // drag or an undo. A test that needs the starting place must save it first. The index isn't
    // checked and has to be below the number of points.
    vec2 Point(std::size_t index) const { return WorldPoints(*m_Pattern)[index]; }

private:
    // Belongs to the view, which must outlive this object. As a local of the test body it is
    // destroyed before the fixture takes the window down.
    PatternEditor& m_Editor;
    std::unique_ptr<Tandrel::Pattern> m_Pattern;
};

} // namespace

TEST_F(View2DWindow, TheEditorJoinsTheSceneRootAndWindowPixelsMapToPatternSpace)
{
    Tandrel::PatternEditor* editor = Scene().GetPatternEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetParent(), &Tandrel::g_Library.GetRoot());
    EXPECT_EQ(Tandrel::g_Library.GetPatternEditor(), editor);
    EXPECT_EQ(Scene().GetViewWidth(), ViewWindow::kPaneWidth);
    EXPECT_EQ(Scene().GetViewHeight(), ViewWindow::kPaneHeight);
    // The pixel row counts from the bottom; the centre of the window is the
    // camera's eye.
    const Tandrel::Camera& camera = *editor->GetCamera();
    // The camera keeps its starting position here, so the centre is compared with the eye instead
    // of with fixed numbers.
    const vec2 centre = Scene().ToPatternSpace(QPointF(320, 240));
    EXPECT_NEAR(centre.x, camera.GetEyePosition().x, 1e-3f);
    EXPECT_NEAR(centre.y, camera.GetEyePosition().y, 1e-3f);
    // Row 140 is 100 pixels above row 240, so y must grow by what the camera says 100 pixels are
    // worth. A mapping that didn't flip the rows would give the same amount with a minus sign.
    const vec2 up = Scene().ToPatternSpace(QPointF(320, 140));
    EXPECT_NEAR(up.y - centre.y, camera.PixelsToWorld(100), 1e-2f);
    EXPECT_EQ(Scene().GetCursorCode(), 13);
}

TEST_F(View2DWindow, APressTakesTheCausingButtonAndTheFocus)
{
    // Both buttons are held but the right one caused the press, so the global must hold the right
    // button alone and not the combination. The keypad modifier is sent along to show that it
    // doesn't reach g_KeyModifiers.
    SendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::LeftButton | Qt::RightButton,
        Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::KEY_MODIFIER_SHIFT);
    EXPECT_EQ(Scene().GetLastPressedButtons(), Tandrel::MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(m_Window.m_Focus2D, 1);
    // Ends the right press while the left button stays down, which is the state the following move
    // reports.
    SendMouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton, Qt::LeftButton);
    // A move takes the buttons held.
    SendMouse(QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_LEFT);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::KEY_MODIFIER_ALT);
}

TEST_F(View2DWindow, F1StandsForTheRightButtonAndTheWheelShowsTheZoomCursor)
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&Scene(), &f1);
    // No mouse event was sent in this test, so the right button can come from the key alone. The
    // same value is checked again after the wheel, which must update the modifiers and leave the
    // buttons as they were.
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    // The world size of 100 pixels serves as the measure of zoom. The test asks for a change and
    // leaves its direction and amount open.
    const float zoomBefore = Scene().GetPatternEditor()->GetCamera()->PixelsToWorld(100);
    QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
    // 120 is one notch of an ordinary wheel in Qt's units of an eighth of a degree.
    wheel.setDelta(120);
    wheel.setModifiers(Qt::ControlModifier);
    wheel.setAccepted(false);
    QApplication::sendEvent(&Scene(), &wheel);
    EXPECT_EQ(Scene().GetCursorCode(), 2);
    EXPECT_NE(Scene().GetPatternEditor()->GetCamera()->PixelsToWorld(100), zoomBefore);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::KEY_MODIFIER_CONTROL);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    const QCursor cursor = Viewport()->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
}

// A plain TEST with its own window instead of the fixture, because the test destroys the view
// itself halfway through.
TEST(View2DWidget, DestroyingTheViewTakesItsEditorOutOfTheSceneRoot)
{
    ViewWindow window;
    ASSERT_TRUE(window.ShowAndWait());
    Tandrel::Transformer& root = Tandrel::g_Library.GetRoot();
    // Counted once the window exists, so the editor is included. Comparing with this count instead
    // of a fixed number keeps the test independent of what else hangs under the root.
    const std::size_t children = root.GetChildren().Size();
    delete window.Widget2D()->GetGraphicsView();
    EXPECT_EQ(root.GetChildren().Size(), children - 1);
    EXPECT_EQ(Tandrel::g_Library.GetPatternEditor(), nullptr);
}

TEST_F(View2DWindow, ARightClickOpensTheViewMenuUnlessTheLeftButtonJoinedThePress)
{
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 60), Qt::RightButton, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::RightButton, Qt::NoButton);
    // The menu is expected after the release, and its position is in screen coordinates, hence the
    // mapToGlobal() below.
    ASSERT_EQ(m_Window.m_Popups.size(), 1u);
    EXPECT_EQ(m_Window.m_Popups[0].menu, "2DView");
    const QPoint global = Viewport()->mapToGlobal(QPoint(50, 60));
    EXPECT_EQ(m_Window.m_Popups[0].x, global.x());
    EXPECT_EQ(m_Window.m_Popups[0].y, global.y());
    // Right pressed while the left is held: the held buttons differ from
    // the last pressed ones at the release.
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 60), Qt::LeftButton, Qt::LeftButton);
    // This press makes the right button the last pressed one while the held state is left plus
    // right; the mismatch is what keeps the menu shut. The count must stay at the 1 from the first
    // click.
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 60), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::RightButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_Window.m_Popups.size(), 1u);
}

TEST_F(View2DWindow, ARightPressDuringAPointDragTypesTheDistanceWithTheTimerPaused)
{
    StartViewTimer();
    PatternInView pattern(Scene());
    // Saved before the drag, because the typed distance is measured from here. Point 3 is the top
    // left corner, at pixel (200, 150), where the press lands.
    const vec2 corner = pattern.Point(3);
    SendMouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(205, 150), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(210, 150), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(Scene().GetPatternEditor()->HasPartialPointSelection());
    // Ten pixels to the right, turned into pattern units through the view, since this test keeps
    // the camera's own scale.
    const float dragged = Scene().ToPatternSpace(QPointF(210, 150)).x - corner.x;
    ASSERT_GT(dragged, 0.0f);

    int opened = 0;
    float offered = 0.0f;
    bool timerStopped = false;
    const Tandrel::ModalDialogHookScope hook([&](QDialog& dialog) {
        ++opened;
        timerStopped = !TimerRuns();
        // A cast to a reference throws std::bad_cast on a mismatch, so a different kind of dialog
        // can't pass unnoticed.
        auto& translate = dynamic_cast<DialogTranslate&>(dialog);
        offered = static_cast<float>(translate.GetDistanceBox()->value());
        translate.GetDistanceBox()->setValue(25.0);
        dialog.accept();
        return dialog.result();
    });
    SendMouse(QEvent::MouseButtonPress, QPoint(210, 150), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(opened, 1);
    EXPECT_NEAR(offered, dragged, 0.05f);
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(TimerRuns());
    // The press reached the editor with no button: nothing else started.
    EXPECT_EQ(Tandrel::g_MouseButtons, 0);
    SendMouse(QEvent::MouseButtonRelease, QPoint(210, 150), Qt::RightButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(210, 150), Qt::LeftButton, Qt::NoButton);
    // The typed 25 replaces the dragged distance instead of adding to it: the corner ends 25 from
    // where it started, not 25 from the cursor.
    EXPECT_NEAR(pattern.Point(3).x, corner.x + 25.0f, 1e-3f);
    EXPECT_NEAR(pattern.Point(3).y, corner.y, 1e-3f);
    // Compared exactly, to show that the other end of the edge stayed put and that the corner
    // moved alone.
    EXPECT_EQ(pattern.Point(0), Scene().ToPatternSpace(QPointF(200, 330)));
    EXPECT_TRUE(m_Window.m_Popups.empty());
}

TEST_F(View2DWindow, ARightClickOnALineOfTheAddPointToolOffersTheSplitLengths)
{
    StartViewTimer();
    PatternInView pattern(Scene());
    PatternEditor& editor = *Scene().GetPatternEditor();
    editor.SetMode(PatternEditor::MODE_ADD_POINT);
    // Points 0 and 1 are the ends of the bottom edge, the line that is clicked below.
    const float width = pattern.Point(1).x - pattern.Point(0).x;
    float before = 0.0f;
    float after = 0.0f;
    bool timerStopped = false;
    int opened = 0;
    const Tandrel::ModalDialogHookScope hook([&](QDialog& dialog) {
        ++opened;
        timerStopped = !TimerRuns();
        auto& split = dynamic_cast<DialogSetLineLength&>(dialog);
        before = split.GetLengthBefore();
        after = split.GetLengthAfter();
        return int(QDialog::Rejected);
    });
    // The middle of the bottom edge.
    SendMouse(QEvent::MouseButtonPress, QPoint(320, 330), Qt::RightButton, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(320, 330), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(opened, 1);
    // The sum is held tightly because it must be the whole line. The two halves get a wider
    // margin, since they depend on the exact spot picked.
    EXPECT_NEAR(before + after, width, 0.05f);
    EXPECT_NEAR(before, after, 1.0f);
    EXPECT_TRUE(timerStopped);
    EXPECT_TRUE(TimerRuns());
    // Cancelled: no point, no menu, and the operation started over.
    EXPECT_EQ(pattern.Get().GetPointList().Size(), 4u);
    EXPECT_TRUE(m_Window.m_Popups.empty());
    EXPECT_EQ(editor.GetPickedShape(), nullptr);
    // A right click on empty space opens the view menu as in other tools.
    SendMouse(QEvent::MouseButtonPress, QPoint(20, 20), Qt::RightButton, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(20, 20), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(opened, 1);
}

TEST_F(View2DWindow, ControlASelectsEveryPatternWithOneUndoRecord)
{
    PatternInView first(Scene());
    PatternEditor& editor = *Scene().GetPatternEditor();
    // Taken after the pattern was added, so only what the keys do is counted.
    const std::size_t records = editor.GetUndoCount();
    SendKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    // A single Undo() further down must take back this whole selection.
    EXPECT_TRUE(first.Get().IsSelected());
    EXPECT_EQ(editor.GetUndoCount(), records + 1);
    // Nothing changes the second time: no record.
    SendKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor.GetUndoCount(), records + 1);
    editor.Undo();
    EXPECT_FALSE(first.Get().IsSelected());
    // "A" alone does nothing.
    SendKey(QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(first.Get().IsSelected());
}

TEST_F(View2DWindow, DeleteAndBackspaceDeleteTheSelectionWithUndo)
{
    PatternInView pattern(Scene());
    for (const int key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SendKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        SendKey(QEvent::KeyPress, key);
        EXPECT_TRUE(Editor().GetPatternList().IsEmpty()) << key;
        Editor().Undo();
        // Fatal, because the next round has nothing to delete unless the undo brought the pattern
        // back.
        ASSERT_EQ(Editor().GetPatternList().Size(), 1u) << key;
        // Clears whatever selection the undo restored, so both keys start from the same state and
        // Control+A does the selecting each time.
        Tandrel::g_Library.DeselectAll();
    }
}

TEST_F(View2DWindow, EscapeLeavesThePasteToolForTheEditToolAndArrowsMoveTheSelection)
{
    PatternInView pattern(Scene());
    PatternEditor& editor = *Scene().GetPatternEditor();
    editor.SetMode(PatternEditor::MODE_PASTE);
    SendKey(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(editor.GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    const vec2 corner = pattern.Point(0);
    SendKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    SendKey(QEvent::KeyPress, Qt::Key_Right);
    SendKey(QEvent::KeyRelease, Qt::Key_Right);
    // One press moves the selection by exactly one key step along x and leaves y alone. The step
    // is read from the editor instead of being written out here.
    EXPECT_NEAR(pattern.Point(0).x, corner.x + editor.GetKeyMoveUnitDistance(), 1e-3f);
    EXPECT_NEAR(pattern.Point(0).y, corner.y, 1e-3f);
}

TEST_F(View2DWindow, AClickOfACreationToolOpensItsDialogAtItsStartingSizeAndACancelLeavesNothing)
{
    StartViewTimer();
    UseUnitPixels();
    PatternInView pattern(Scene());
    struct Case {
        int tool;
        const char* dialog;
        double startingSize; // width and height, the dart's arms or the radius
        // Null where the dialog was already pictured by an earlier row, as the inner rectangle and
        // inner circle open the same dialogs as their outer tools.
        const char* picture;
    };
    const Case cases[] = {
        {PatternEditor::MODE_RECTANGLE, "CreateRect", 500.0, "dialog-create-rectangle"},
        {PatternEditor::MODE_INNER_RECTANGLE, "CreateRect", 100.0, nullptr},
        {PatternEditor::MODE_DART, "Dialog_Create_Dart", 100.0, "dialog-create-dart"},
        {PatternEditor::MODE_CIRCLE, "CircleDialog", 20.0, "dialog-create-circle"},
        {PatternEditor::MODE_INNER_CIRCLE, "CircleDialog", 5.0, nullptr},
    };
    const std::size_t records = Editor().GetUndoCount();
    for (const Case& c : cases) {
        Editor().SetMode(c.tool);
        // The list keeps growing across scripts, so it is emptied for the count of 2 to refer to
        // this tool alone.
        m_Dialogs.clear();
        // Gathers the boxes of both dialogs one after the other, so the first half of the list
        // belongs to the first click.
        std::vector<double> shown;
        {
            const auto script = Script([&](QDialog& dialog) {
                for (const QDoubleSpinBox* box : dialog.findChildren<QDoubleSpinBox*>())
                    shown.push_back(box->value());
                if (c.picture)
                    SaveDialogPicture(dialog, c.picture);
                return Cancel(dialog);
            });
            // Inside the pattern, so that the inner tools accept the press;
            // the second click shows the tool ready again.
            Click(QPoint(300, 200));
            Click(QPoint(300, 200));
        }
        ASSERT_EQ(m_Dialogs.size(), 2u) << c.tool;
        EXPECT_EQ(m_Dialogs[0].objectName, QString::fromLatin1(c.dialog)) << c.tool;
        EXPECT_TRUE(m_Dialogs[0].timerStopped) << c.tool;
        EXPECT_TRUE(m_Dialogs[0].hasParent) << c.tool;
        EXPECT_TRUE(TimerRuns()) << c.tool;
        // Copied into a std::string because comparing two char pointers with == would compare
        // addresses instead of text.
        const std::string name = c.dialog;
        if (name == "CircleDialog") {
            // Radius, then the centre: the press point.
            ASSERT_EQ(shown.size(), 6u);
            EXPECT_EQ(shown[0], c.startingSize);
            EXPECT_EQ(shown[1], -20.0);
            EXPECT_EQ(shown[2], 40.0);
        } else {
            ASSERT_FALSE(shown.empty());
            // Checks the first dialog's half. With two boxes for a rectangle the list has 4 values
            // and indices 0 and 1 are compared; with four arms for a dart it has 8, and 0 to 3 are
            // compared.
            for (std::size_t i = 0; i < shown.size() / 2; ++i)
                EXPECT_EQ(shown[i], c.startingSize) << c.tool << " box " << i;
        }
        EXPECT_EQ(Editor().GetPatternList().Size(), 1u) << c.tool;
        EXPECT_TRUE(pattern.Get().GetInternalShapes().IsEmpty()) << c.tool;
        // Neither the shapes nor the undo history may show a trace of the cancelled dialog, and no
        // click point may be left to be taken as the start of the next shape.
        EXPECT_EQ(Editor().GetUndoCount(), records) << c.tool;
        EXPECT_TRUE(Editor().GetClickPoints().empty()) << c.tool;
        EXPECT_TRUE(m_Window.m_Popups.empty()) << c.tool;
    }
}

TEST_F(View2DWindow, AcceptedClickDialogsBuildTheirOutlinesAroundThePress)
{
    StartViewTimer();
    UseUnitPixels();
    PatternInView pattern(Scene());
    // Builds a script that fills the first boxes in the order findChildren() returns them, then
    // accepts. There may be fewer values than boxes but not more. The values are captured by copy
    // because the script runs after this outer lambda has returned.
    const auto setBoxes = [](std::vector<double> values) {
        return [values](QDialog& dialog) {
            const QList<QDoubleSpinBox*> boxes = dialog.findChildren<QDoubleSpinBox*>();
            for (std::size_t i = 0; i < values.size(); ++i)
                boxes[static_cast<qsizetype>(i)]->setValue(values[i]);
            return AcceptAsShown(dialog);
        };
    };
    // Rectangle tool, accepted as offered: the click is the upper-left corner.
    Editor().SetMode(PatternEditor::MODE_RECTANGLE);
    {
        const auto script = Script(AcceptAsShown);
        Click(QPoint(20, 400)); // (-300, -160)
    }
    ASSERT_EQ(Editor().GetPatternList().Size(), 2u);
    // Index 0 is the pattern placed at the start, so the new one is at 1. The offered side of 500
    // runs right and down from (-300, -160) to x 200 and y -660, well below the visible pane,
    // which ends at y -240.
    const std::vector<vec2> square = WorldPoints(*Editor().GetPatternList()[1]);
    EXPECT_EQ(square.size(), 4u);
    for (const vec2 corner : {vec2(-300, -160), vec2(-300, -660), vec2(200, -660), vec2(200, -160)})
        EXPECT_TRUE(HasPointNear(square, corner)) << corner.x << ", " << corner.y;

    // Dart inside the pattern, arms typed: left, right, up, down.
    Editor().SetMode(PatternEditor::MODE_DART);
    {
        const auto script = Script(setBoxes({30, 40, 50, 60}));
        // From (10, 10) the arms give the tips (-20, 10) for 30 left, (50, 10) for 40 right, (10,
        // 60) for 50 up and (10, -50) for 60 down. Unequal arms would reveal boxes that were mixed
        // up.
        Click(QPoint(330, 230)); // (10, 10)
    }
    ASSERT_EQ(pattern.Get().GetInternalShapes().Size(), 1u);
    Tandrel::Shape2D& dart = *pattern.Get().GetInternalShapes()[0];
    EXPECT_TRUE(dart.IsHole());
    const std::vector<vec2> diamond = WorldPoints(dart);
    for (const vec2 corner : {vec2(10, 60), vec2(-20, 10), vec2(10, -50), vec2(50, 10)})
        EXPECT_TRUE(HasPointNear(diamond, corner)) << corner.x << ", " << corner.y;

    // Inner rectangle of the typed size, not a hole.
    Editor().SetMode(PatternEditor::MODE_INNER_RECTANGLE);
    {
        const auto script = Script(setBoxes({20, 10}));
        // The click is the upper-left corner here too: 20 wide and 10 high from (-100, 70) reaches
        // (-80, 60).
        Click(QPoint(220, 170)); // (-100, 70)
    }
    ASSERT_EQ(pattern.Get().GetInternalShapes().Size(), 2u);
    Tandrel::Shape2D& inner = *pattern.Get().GetInternalShapes()[1];
    EXPECT_FALSE(inner.IsHole());
    for (const vec2 corner : {vec2(-100, 70), vec2(-100, 60), vec2(-80, 60), vec2(-80, 70)})
        EXPECT_TRUE(HasPointNear(WorldPoints(inner), corner)) << corner.x << ", " << corner.y;

    // Circle at a typed centre and radius: three curves around it.
    Editor().SetMode(PatternEditor::MODE_CIRCLE);
    {
        const auto script = Script(setBoxes({30, -250, 150}));
        // The press is at (-280, 200), but the typed centre (-250, 150) decides where the circle
        // goes. With radius 30 its top is (-250, 180), the point looked for below.
        Click(QPoint(40, 40));
    }
    ASSERT_EQ(Editor().GetPatternList().Size(), 3u);
    Tandrel::Pattern& circle = *Editor().GetPatternList()[2];
    EXPECT_EQ(circle.GetLineList().Size(), 3u);
    EXPECT_TRUE(HasPointNear(WorldPoints(circle), vec2(-250, 180)));
    const vec2 centre = circle.GetBoundingBoxCenter();
    EXPECT_NEAR(centre.x, -250.0f, 0.5f);
    EXPECT_NEAR(centre.y, 150.0f, 0.5f);

    // Inner circle accepted as offered: radius 5 around the click.
    Editor().SetMode(PatternEditor::MODE_INNER_CIRCLE);
    {
        const auto script = Script(AcceptAsShown);
        Click(QPoint(380, 300)); // (60, -60)
    }
    ASSERT_EQ(pattern.Get().GetInternalShapes().Size(), 3u);
    // The top of the circle: 5 above the click at (60, -60).
    EXPECT_TRUE(HasPointNear(WorldPoints(*pattern.Get().GetInternalShapes()[2]), vec2(60, -55)));
    // One dialog for each of the five tools; the list was not cleared between the scripts.
    EXPECT_EQ(m_Dialogs.size(), 5u);
    EXPECT_TRUE(TimerRuns());
    EXPECT_TRUE(m_Window.m_Popups.empty());
    TandrelTest::SaveScreenshot(m_Window.Grab2D(), QStringLiteral("view2d-created-shapes"));
}

TEST_F(View2DWindow, ADragBuildsTheShapeWithoutADialogUnlessItIsShortEnoughToBeAClick)
{
    UseUnitPixels();
    PatternInView pattern(Scene());
    struct Case {
        int tool;
        QPoint from;
        QPoint to;
        // Whether the gesture is expected to count as a click and open the dialog.
        bool dialog;
    };
    // A rectangle counts as a click as soon as one side is short, so 300 by 1 opens the dialog
    // while 3 by 3 is drawn. A circle goes by the drag's length: exactly 2 is still a click, 3 is
    // a drag. The larger circle must stay the last row that adds a pattern, because it is looked
    // up with Back() after the loop.
    const Case cases[] = {
        {PatternEditor::MODE_RECTANGLE, {20, 20}, {23, 23}, false},
        {PatternEditor::MODE_RECTANGLE, {20, 20}, {320, 21}, true}, // 300 along x, 1 along y
        {PatternEditor::MODE_CIRCLE, {60, 60}, {62, 60}, true}, // exactly 2
        {PatternEditor::MODE_CIRCLE, {60, 60}, {63, 60}, false},
        {PatternEditor::MODE_DART, {320, 240}, {330, 220}, false},
    };
    for (const Case& c : cases) {
        Editor().SetMode(c.tool);
        m_Dialogs.clear();
        const std::size_t patterns = Editor().GetPatternList().Size();
        {
            // The dialogs are cancelled, so the pattern count grows by one exactly in the rows
            // that open none.
            const auto script = Script(Cancel);
            Drag(c.from, c.to);
        }
        EXPECT_EQ(m_Dialogs.size(), c.dialog ? 1u : 0u) << c.tool << " to " << c.to.x();
        // A dart becomes an internal shape of the pattern under it, so it doesn't show in the
        // pattern list and is checked after the loop.
        if (c.tool != PatternEditor::MODE_DART) {
            EXPECT_EQ(Editor().GetPatternList().Size(), patterns + (c.dialog ? 0 : 1)) << c.tool;
        }
    }
    // The drag circle has the drag as its radius: 3, so 9 points.
    const Tandrel::Pattern& circle = *Editor().GetPatternList().Back();
    EXPECT_TRUE(HasPointNear(WorldPoints(circle), vec2(-260, 183)));
    // The dart drag from (0, 0) to (10, 20): a diamond in the dragged box.
    ASSERT_EQ(pattern.Get().GetInternalShapes().Size(), 1u);
    const std::vector<vec2> diamond = WorldPoints(*pattern.Get().GetInternalShapes()[0]);
    // The corners are the middles of the sides of the box from (0, 0) to (10, 20).
    for (const vec2 corner : {vec2(5, 0), vec2(0, 10), vec2(5, 20), vec2(10, 10)})
        EXPECT_TRUE(HasPointNear(diamond, corner)) << corner.x << ", " << corner.y;
}

TEST_F(View2DWindow, TheMemoToolPinsTheTypedTextAtThePressInThePatternsOwnCoordinates)
{
    StartViewTimer();
    UseUnitPixels();
    PatternInView pattern(Scene());
    Editor().SetMode(PatternEditor::MODE_MEMO);
    const QString text = QStringLiteral("first line\nsecond line");
    {
        const auto script = Script([&](QDialog& dialog) {
            auto& memo = dynamic_cast<InsertMemoDlg&>(dialog);
            // Two lines, so that the check of the stored text also covers the line break.
            memo.GetTextEdit()->setPlainText(text);
            SaveDialogPicture(dialog, "dialog-insert-memo");
            return AcceptAsShown(dialog);
        });
        Click(QPoint(20, 20)); // empty space: nothing opens
        Click(QPoint(340, 250)); // (20, -10)
    }
    ASSERT_EQ(m_Dialogs.size(), 1u);
    EXPECT_FALSE(m_Dialogs[0].hasParent);
    EXPECT_TRUE(m_Dialogs[0].timerStopped);
    EXPECT_TRUE(TimerRuns());
    ASSERT_EQ(pattern.Get().GetMemos().Size(), 1u);
    const Tandrel::Memo& memo = *pattern.Get().GetMemos()[0];
    EXPECT_EQ(memo.GetText(), text);
    // The memo keeps its place in the pattern's coordinates, so it moves along with the pattern.
    // Putting it through the world matrix must give back the press point (20, -10).
    const vec2 world = Tandrel::LineGeometry::Transform(pattern.Get().GetWorldMatrix(), memo.GetPosition());
    EXPECT_NEAR(world.x, 20.0f, 1e-3f);
    EXPECT_NEAR(world.y, -10.0f, 1e-3f);
    // A cancelled memo adds nothing.
    {
        const auto script = Script(Cancel);
        // Clicks the spot that already carries the memo, so the count would show both an added and
        // a lost one.
        Click(QPoint(340, 250));
    }
    EXPECT_EQ(pattern.Get().GetMemos().Size(), 1u);
}

TEST_F(View2DWindow, ThePrintTextureToolAsksThePrintedSizeAtTheImagesPixelsAndReturnsToTheEditTool)
{
    StartViewTimer();
    UseUnitPixels();
    PatternInView pattern(Scene());
    // The folder and its files are deleted when this goes out of scope, so it has to stay alive
    // until the last click has loaded its image.
    QTemporaryDir folder;
    const QString picture = WritePicture(folder, "print.png", 64, 32, QColor(200, 40, 40));
    struct Offered {
        QString title;
        double width;
        double height;
        bool linked;
    };
    std::vector<Offered> offered;
    // Shared by both scripts. It reads the boxes before anything is typed, so it keeps what the
    // dialog offered.
    const auto record = [&](QDialog& dialog) {
        auto& size = dynamic_cast<DialogCreateRectangle&>(dialog);
        offered.push_back({size.windowTitle(), size.GetWidthBox()->value(), size.GetHeightBox()->value(),
            size.IsConstrainProportions()});
    };

    // Accepted at half the width: the link keeps the height at half too.
    Editor().SetPrintTextureFile(picture);
    Editor().SetMode(PatternEditor::MODE_PRINT_TEXTURE);
    {
        const auto script = Script([&](QDialog& dialog) {
            record(dialog);
            SaveDialogPicture(dialog, "dialog-create-print-texture");
            // Typed after the picture is taken, so the picture shows the offered size. With the
            // proportions linked, a width of 32 brings the height from 32 down to 16.
            dynamic_cast<DialogCreateRectangle&>(dialog).GetWidthBox()->setValue(32.0);
            return AcceptAsShown(dialog);
        });
        Click(QPoint(250, 200)); // (-70, 40)
    }
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].title, QStringLiteral("Create Print Texture"));
    EXPECT_EQ(offered[0].width, 64.0);
    EXPECT_EQ(offered[0].height, 32.0);
    EXPECT_TRUE(offered[0].linked);
    EXPECT_TRUE(m_Dialogs[0].timerStopped);
    EXPECT_TRUE(TimerRuns());
    ASSERT_EQ(pattern.Get().GetPrintTextures().Size(), 1u);
    Tandrel::PrintTexture& print = *pattern.Get().GetPrintTextures()[0];
    // 32 by 16 from the click at (-70, 40), running right to x -38 and down to y 24.
    for (const vec2 corner : {vec2(-70, 40), vec2(-38, 40), vec2(-38, 24), vec2(-70, 24)})
        EXPECT_TRUE(HasPointNear(WorldPoints(print), corner)) << corner.x << ", " << corner.y;
    EXPECT_NE(print.GetTexture(), nullptr);
    EXPECT_EQ(Editor().GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    // The window is told once to check the edit tool, so its tool buttons follow the editor's
    // change of mode.
    EXPECT_EQ(m_Window.m_CheckedTools, std::vector<int>({PatternEditor::MODE_EDIT_PATTERN}));

    // Cancelled, and with an image that does not load: 1 x 1 offered,
    // nothing placed, and still back to the edit tool.
    Editor().SetPrintTextureFile(folder.filePath(QStringLiteral("missing.png")));
    // The tool has to be chosen again, because the accepted print returned the editor to the edit
    // tool.
    Editor().SetMode(PatternEditor::MODE_PRINT_TEXTURE);
    {
        const auto script = Script([&](QDialog& dialog) {
            record(dialog);
            return Cancel(dialog);
        });
        Click(QPoint(250, 200));
    }
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].width, 1.0);
    EXPECT_EQ(offered[1].height, 1.0);
    EXPECT_EQ(pattern.Get().GetPrintTextures().Size(), 1u);
    EXPECT_EQ(Editor().GetMode(), PatternEditor::MODE_EDIT_PATTERN);
    // The cancelled dialog reports the edit tool as well, which adds the second entry.
    EXPECT_EQ(m_Window.m_CheckedTools.size(), 2u);
    EXPECT_TRUE(TimerRuns());
    TandrelTest::SaveScreenshot(m_Window.Grab2D(), QStringLiteral("view2d-print-texture"));
}

TEST_F(View2DWindow, AnImageDroppedOnAPatternBecomesItsTextureAndOtherDropsChangeNothing)
{
    UseUnitPixels();
    PatternInView pattern(Scene());
    QTemporaryDir folder;
    const QString picture = WritePicture(folder, "fabric.png", 16, 16, QColor(40, 120, 200));
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    TandrelTest::WriteFileBytes(text, "not an image\n");
    const auto drop = [&](const QList<QUrl>& urls, const QPoint& at) {
        // Lives on the stack beside the event, which is enough because the drop is handled before
        // sendEvent() returns.
        QMimeData data;
        data.setUrls(urls);
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setMimeData(&data);
        event.setScenePos(QPointF(at));
        event.setProposedAction(Qt::CopyAction);
        // Qt events start out accepted, so the flag is cleared first; a true result then means
        // that the view took the drop.
        event.setAccepted(false);
        QApplication::sendEvent(&Scene(), &event);
        return event.isAccepted();
    };
    // The recorded message boxes are shared beyond this test, so old ones are dropped before the
    // checks below read the list.
    TandrelTest::MessageBoxes().Clear();
    const std::size_t records = Editor().GetUndoCount();
    // A local file is accepted by its address alone: the text file counts as a taken drop, yet
    // sets no texture, adds no undo record and shows no message. A web address and an empty list
    // are refused.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(text)}, QPoint(320, 240)));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/fabric.png"))}, QPoint(320, 240)));
    EXPECT_FALSE(drop({}, QPoint(320, 240)));
    EXPECT_EQ(pattern.Get().GetTexture(), nullptr);
    EXPECT_EQ(Editor().GetUndoCount(), records);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());

    // On empty space: the editor says so.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(picture)}, QPoint(20, 20)));
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString>({QStringLiteral("No selected shapes. Please pick a shape to load the texture.")}));
    // On the pattern, the first of two images: one undoable step.
    EXPECT_TRUE(drop({QUrl::fromLocalFile(picture), QUrl::fromLocalFile(text)}, QPoint(320, 240)));
    ASSERT_NE(pattern.Get().GetTexture(), nullptr);
    EXPECT_EQ(QFileInfo(pattern.Get().GetTexture()->GetImagePath()).fileName(), QStringLiteral("fabric.png"));
    EXPECT_TRUE(pattern.Get().IsSelected());
    // Counted from before the first drop, so the drop on empty space added no record, and
    // selecting the pattern and setting its texture share a single one.
    EXPECT_EQ(Editor().GetUndoCount(), records + 1);
    Editor().Undo();
    EXPECT_EQ(pattern.Get().GetTexture(), nullptr);
}

TEST_F(View2DWindow, ARightPressWhileDrawingAFreeSeamTypesItsLength)
{
    StartViewTimer();
    UseUnitPixels();
    PatternInView pattern(Scene());
    Editor().SetMode(PatternEditor::MODE_FREE_SEWING);
    // The seam starts where the hover found the bottom edge and follows the
    // cursor along it.
    SendMouse(QEvent::MouseMove, QPoint(240, 330), Qt::NoButton, Qt::NoButton);
    Click(QPoint(240, 330));
    // 40 pixels further along the edge, which is the length the dialog must offer.
    SendMouse(QEvent::MouseMove, QPoint(280, 330), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(Editor().GetClickPoints().size(), 1u);
    float offered = 0.0f;
    // Starts as true so that the check below fails if the script didn't run.
    bool distanceShown = true;
    {
        const auto script = Script([&](QDialog& dialog) {
            auto& translate = dynamic_cast<DialogTranslate&>(dialog);
            offered = static_cast<float>(translate.GetLengthBox()->value());
            // isHidden() tells whether the box itself was hidden. isVisible() would be false for
            // every box at this point, because the dialog has not been shown yet.
            distanceShown = !translate.GetDistanceBox()->isHidden();
            // From x -80 a length of 100 ends at x 20, well inside the edge, which goes on to x
            // 120.
            translate.GetLengthBox()->setValue(100.0);
            SaveDialogPicture(dialog, "dialog-translate-seam-length");
            return AcceptAsShown(dialog);
        });
        SendMouse(QEvent::MouseButtonPress, QPoint(280, 330), Qt::RightButton, Qt::RightButton);
    }
    ASSERT_EQ(m_Dialogs.size(), 1u);
    EXPECT_EQ(m_Dialogs[0].objectName, QStringLiteral("Translate"));
    EXPECT_EQ(m_Dialogs[0].title, QStringLiteral("Create Seam Line"));
    EXPECT_TRUE(m_Dialogs[0].timerStopped);
    EXPECT_TRUE(TimerRuns());
    EXPECT_FALSE(distanceShown);
    EXPECT_NEAR(offered, 40.0f, 1.0f);
    // Free sewing goes on: the first side is fixed at the typed length and
    // the press keeps its button.
    ASSERT_FALSE(Editor().GetNewSeamLinePairList().IsEmpty());
    EXPECT_NEAR(Editor().GetNewSeamLinePairList()[0]->GetFirst().GetLength(false), 100.0f, 0.5f);
    // Unlike the point and seam drags, which clear the buttons to 0 after their dialog, this press
    // stays on record as a right press.
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    SendMouse(QEvent::MouseButtonRelease, QPoint(280, 330), Qt::RightButton, Qt::NoButton);
    SendKey(QEvent::KeyPress, Qt::Key_Escape);
}

TEST_F(View2DWindow, ARightPressWhileDraggingASeamEndTypesTheSeamLengthAndEndsTheDrag)
{
    StartViewTimer();
    UseUnitPixels();
    PatternInView first(Scene());
    // Lies below and left of the first one, from (-300, -220) to (-180, -140), so the two don't
    // overlap. Its bottom line is 120 long, the same as the seam on the first pattern.
    PatternInView second(Scene(), 20, 140, 380, 460);
    // A seam over the middle half of the first pattern's bottom line
    // (x -60 to 60 at y -90), paired with the second's.
    auto* pair = new Tandrel::SeamLinePair;
    Tandrel::Line* bottom = first.Get().GetLineList()[0];
    // The bottom line is 240 long, so the stretch from 0.25 to 0.75 measures 120, the value
    // asserted before the drag starts.
    pair->GetFirst().Setup(&first.Get(), vec3(1, 0, 0), bottom, bottom, 0.25f, 0.75f, true);
    Tandrel::Line* other = second.Get().GetLineList()[0];
    pair->GetSecond().Setup(&second.Get(), vec3(1, 0, 0), other, other, 0.0f, 1.0f, true);
    Editor().GetSeamLinePairList().Add(pair);
    // The list's reference goes before the scene root deletes the pair.
    const std::unique_ptr<Tandrel::SeamLinePair, void (*)(Tandrel::SeamLinePair*)> reference(
        pair, [](Tandrel::SeamLinePair* p) { p->ReleaseReference(); });
    Editor().SetMode(PatternEditor::MODE_EDIT_SEAM_LINE);
    const float picked = pair->GetFirst().GetLength(false);
    ASSERT_NEAR(picked, 120.0f, 1e-3f);

    // The seam's end dragged 12 further along the line.
    SendMouse(QEvent::MouseButtonPress, QPoint(380, 330), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(386, 330), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(392, 330), Qt::NoButton, Qt::LeftButton);
    double distance = 0.0;
    double length = 0.0;
    {
        const auto script = Script([&](QDialog& dialog) {
            auto& translate = dynamic_cast<DialogTranslate&>(dialog);
            distance = translate.GetDistanceBox()->value();
            length = translate.GetLengthBox()->value();
            // Only the length is typed and the distance box is left to follow or not; the seam
            // must end up at 150. Measured from x -60 that ends at x 90, still short of the corner
            // at 120.
            translate.GetLengthBox()->setValue(150.0);
            return AcceptAsShown(dialog);
        });
        SendMouse(QEvent::MouseButtonPress, QPoint(392, 330), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    }
    ASSERT_EQ(m_Dialogs.size(), 1u);
    EXPECT_EQ(m_Dialogs[0].title, QStringLiteral("Translation"));
    EXPECT_TRUE(m_Dialogs[0].timerStopped);
    EXPECT_TRUE(TimerRuns());
    EXPECT_NEAR(distance, 12.0, 0.2);
    EXPECT_NEAR(length, 132.0, 0.2);
    EXPECT_NEAR(pair->GetFirst().GetLength(false), 150.0f, 0.5f);
    // The drag is over: the input is cleared and nothing else follows.
    EXPECT_EQ(Tandrel::g_MouseButtons, 0);
    // Both releases come after the drag has ended. They must open nothing more and leave the seam
    // at the typed length.
    SendMouse(QEvent::MouseButtonRelease, QPoint(392, 330), Qt::RightButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(392, 330), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_Dialogs.size(), 1u);
    EXPECT_NEAR(pair->GetFirst().GetLength(false), 150.0f, 0.5f);
}

TEST_F(View2DWindow, F1OrARightPressDuringAPointDragOffersTheDragLengthAndADragBackOnlyEnds)
{
    StartViewTimer();
    UseUnitPixels();
    struct Case {
        bool f1;
        int moved; // pixels along x at the entry; 0: dragged away and back
    };
    // A right press after a real move is covered by the earlier point drag test, so three
    // combinations are enough. The pattern is built inside the loop, which gives each round an
    // unmoved corner and an emptied editor.
    for (const Case c : {Case {true, 12}, Case {false, 0}, Case {true, 0}}) {
        PatternInView pattern(Scene());
        const vec2 corner = pattern.Point(3);
        SendMouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
        SendMouse(QEvent::MouseMove, QPoint(212, 150), Qt::NoButton, Qt::LeftButton);
        // With moved at 0 this goes back to the press position after the 12 pixels away, so the
        // point is still held by the drag but has no distance to offer.
        SendMouse(QEvent::MouseMove, QPoint(200 + c.moved, 150), Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(Editor().HasPartialPointSelection());
        m_Dialogs.clear();
        double offered = 0.0;
        {
            const auto script = Script([&](QDialog& dialog) {
                auto& translate = dynamic_cast<DialogTranslate&>(dialog);
                offered = translate.GetDistanceBox()->value();
                translate.GetDistanceBox()->setValue(20.0);
                return AcceptAsShown(dialog);
            });
            if (c.f1)
                SendKey(QEvent::KeyPress, Qt::Key_F1);
            else
                SendMouse(QEvent::MouseButtonPress, QPoint(200 + c.moved, 150), Qt::RightButton,
                    Qt::LeftButton | Qt::RightButton);
        }
        // A drag that came back opens no dialog, for the key and for the button alike.
        EXPECT_EQ(m_Dialogs.size(), c.moved > 0 ? 1u : 0u) << c.f1 << c.moved;
        EXPECT_TRUE(TimerRuns());
        EXPECT_EQ(Tandrel::g_MouseButtons, 0) << c.f1 << c.moved;
        // The gesture ended either way: the release moves nothing more.
        SendMouse(QEvent::MouseButtonRelease, QPoint(200 + c.moved, 150), Qt::LeftButton, Qt::NoButton);
        if (c.moved > 0) {
            EXPECT_NEAR(offered, c.moved, 1e-3);
            // The typed 20 counts from the starting corner: x goes from -120 to -100, whatever the
            // drag had reached.
            EXPECT_NEAR(pattern.Point(3).x, corner.x + 20.0f, 1e-3f);
        } else {
            // Compared exactly, because a drag that came back must leave the corner where it was,
            // without any remainder.
            EXPECT_EQ(pattern.Point(3), corner);
        }
    }
}
