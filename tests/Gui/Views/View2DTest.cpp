#include "Views/View2D.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Views/GraphicsView.h"
#include "Views/View2DWidget.h"
#include "Views/ViewWindow.h"

#include <QApplication>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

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
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::kRightButton);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::kShiftModifier);
    EXPECT_EQ(Scene().GetLastPressedButtons(), Tandrel::kRightButton);
    EXPECT_EQ(m_Window.m_Focus2D, 1);
    SendMouse(QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton, Qt::LeftButton);
    // A move takes the buttons held.
    SendMouse(QEvent::MouseMove, QPoint(20, 10), Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::kLeftButton);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::kAltModifier);
}

TEST_F(View2DWindow, F1StandsForTheRightButtonAndTheWheelShowsTheZoomCursor)
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&Scene(), &f1);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::kRightButton);
    QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
    wheel.setDelta(120);
    wheel.setModifiers(Qt::ControlModifier);
    wheel.setAccepted(false);
    QApplication::sendEvent(&Scene(), &wheel);
    EXPECT_EQ(Scene().GetCursorCode(), 2);
    EXPECT_EQ(Tandrel::g_KeyModifiers, Tandrel::kControlModifier);
    EXPECT_EQ(Tandrel::g_MouseButtons, Tandrel::kRightButton);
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
