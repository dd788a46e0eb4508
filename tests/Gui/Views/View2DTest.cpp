#include "Views/View2D.h"

#include "Dialogs/DialogSetLineLength.h"
#include "Dialogs/DialogTranslate.h"
#include "Dialogs/ModalDialog.h"
#include "GuiBase/InputState.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Views/View3D.h"
#include "Views/GraphicsView.h"
#include "Views/View2DWidget.h"
#include "Views/ViewWindow.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsSceneWheelEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using Tandrel::PatternEditor;
using TandrelTest::ViewWindow;

namespace {

class View2DWindow : public TandrelTest::ViewWindowTest {
protected:
    View2D& Scene() { return *m_Window.Scene2D(); }
    QWidget* Viewport() { return m_Window.Widget2D(); }
    void SendMouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TandrelTest::SendMouse(*Viewport(), type, position, button, buttons, modifiers);
    }
    void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&Scene(), &event);
    }
    // The 3D view's timer, which the main window creates.
    void StartViewTimer() { m_Window.Scene3D()->CreateTimer(); }
    bool TimerRuns()
    {
        const QTimer* timer = m_Window.Scene3D()->GetTimer();
        return timer && timer->isActive();
    }
};

// A rectangle pattern in the view's editor whose corners lie on the widget
// pixels (200, 150), (440, 150), (440, 330) and (200, 330); the editor lets
// it go at the end.
class PatternInView {
public:
    explicit PatternInView(View2D& scene)
        : m_Editor(*scene.GetPatternEditor())
    {
        const std::vector<vec2> outline = {scene.ToPatternSpace(QPointF(200, 330)),
            scene.ToPatternSpace(QPointF(440, 330)), scene.ToPatternSpace(QPointF(440, 150)),
            scene.ToPatternSpace(QPointF(200, 150))};
        m_Pattern = std::make_unique<Tandrel::Pattern>(outline, &m_Editor);
        m_Editor.AddChild(m_Pattern.get());
        m_Editor.GetPatternList().PushBack(m_Pattern.get());
        m_Editor.SetSnapping(false);
    }
    ~PatternInView()
    {
        m_Editor.Clear();
        m_Pattern.reset();
    }
    PatternInView(const PatternInView&) = delete;
    PatternInView& operator=(const PatternInView&) = delete;

    Tandrel::Pattern& Get() { return *m_Pattern; }
    vec2 Point(std::size_t index) const
    {
        const mat3 m = m_Pattern->GetWorldMatrix();
        const vec2 p = m_Pattern->GetPointList()[index]->GetPosition();
        return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
    }

private:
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
    const vec2 centre = Scene().ToPatternSpace(QPointF(320, 240));
    EXPECT_NEAR(centre.x, camera.GetEyePosition().x, 1e-3f);
    EXPECT_NEAR(centre.y, camera.GetEyePosition().y, 1e-3f);
    const vec2 up = Scene().ToPatternSpace(QPointF(320, 140));
    EXPECT_NEAR(up.y - centre.y, camera.PixelsToWorld(100), 1e-2f);
    EXPECT_EQ(Scene().GetCursorCode(), 13);
}

TEST_F(View2DWindow, APressTakesTheCausingButtonAndTheFocus)
{
    SendMouse(QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton, Qt::LeftButton | Qt::RightButton,
        Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::KEY_MODIFIER_SHIFT);
    EXPECT_EQ(Scene().GetLastPressedButtons(), Tandrel::MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(m_Window.m_Focus2D, 1);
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
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::MOUSE_BUTTON_RIGHT);
    const float zoomBefore = Scene().GetPatternEditor()->GetCamera()->PixelsToWorld(100);
    QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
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

TEST(View2DWidget, DestroyingTheViewTakesItsEditorOutOfTheSceneRoot)
{
    ViewWindow window;
    ASSERT_TRUE(window.ShowAndWait());
    Tandrel::Transformer& root = Tandrel::g_Library.GetRoot();
    const std::size_t children = root.GetChildren().Size();
    delete window.Widget2D()->GetGraphicsView();
    EXPECT_EQ(root.GetChildren().Size(), children - 1);
    EXPECT_EQ(Tandrel::g_Library.GetPatternEditor(), nullptr);
}

TEST_F(View2DWindow, ARightClickOpensTheViewMenuUnlessTheLeftButtonJoinedThePress)
{
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 60), Qt::RightButton, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(m_Window.m_Popups.size(), 1u);
    EXPECT_EQ(m_Window.m_Popups[0].menu, "2DView");
    const QPoint global = Viewport()->mapToGlobal(QPoint(50, 60));
    EXPECT_EQ(m_Window.m_Popups[0].x, global.x());
    EXPECT_EQ(m_Window.m_Popups[0].y, global.y());
    // Right pressed while the left is held: the held buttons differ from
    // the last pressed ones at the release.
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 60), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonPress, QPoint(50, 60), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::RightButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, QPoint(50, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_Window.m_Popups.size(), 1u);
}

TEST_F(View2DWindow, ARightPressDuringAPointDragTypesTheDistanceWithTheTimerPaused)
{
    StartViewTimer();
    PatternInView pattern(Scene());
    const vec2 corner = pattern.Point(3);
    SendMouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(205, 150), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, QPoint(210, 150), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(Scene().GetPatternEditor()->HasPartialPointSelection());
    const float dragged = Scene().ToPatternSpace(QPointF(210, 150)).x - corner.x;
    ASSERT_GT(dragged, 0.0f);

    int opened = 0;
    float offered = 0.0f;
    bool timerStopped = false;
    const Tandrel::ModalDialogHookScope hook([&](QDialog& dialog) {
        ++opened;
        timerStopped = !TimerRuns();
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
    EXPECT_NEAR(pattern.Point(3).x, corner.x + 25.0f, 1e-3f);
    EXPECT_NEAR(pattern.Point(3).y, corner.y, 1e-3f);
    EXPECT_EQ(pattern.Point(0), Scene().ToPatternSpace(QPointF(200, 330)));
    EXPECT_TRUE(m_Window.m_Popups.empty());
}

TEST_F(View2DWindow, ARightClickOnALineOfTheAddPointToolOffersTheSplitLengths)
{
    StartViewTimer();
    PatternInView pattern(Scene());
    PatternEditor& editor = *Scene().GetPatternEditor();
    editor.SetMode(PatternEditor::MODE_ADD_POINT);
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
    const std::size_t records = editor.GetUndoCount();
    SendKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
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
    EXPECT_NEAR(pattern.Point(0).x, corner.x + editor.GetKeyMoveUnitDistance(), 1e-3f);
    EXPECT_NEAR(pattern.Point(0).y, corner.y, 1e-3f);
}
