// Dragging and resizing the frame by its title bar: within 3 pixels of an
// upper corner a drag resizes, further away it moves the frame; nothing
// moves while maximised; a double click maximises or restores.
#include "Shell/TDTitleBar.h"

#include "Common/SettingsStore.h"
#include "Shell/TitleFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Drives the title bar of a shown frame with hand-made mouse events and judges the result by the
// frame's geometry, its resize flag and the cursor. A drag is a press, a single move and a
// release, delivered synchronously, so the geometry can be read as soon as it returns. Positions
// are given in global coordinates, because the bar travels with the frame while it is being
// dragged. Each test starts from a new frame at the same rectangle.
class TitleBarDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Frame.setGeometry(kStart);
        m_Frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Frame));
        // The tests compute their press points from the frame's real position, and the restore
        // test expects this very rectangle. A window system that placed the frame elsewhere is
        // caught here, and the fatal failure keeps the test body from running.
        ASSERT_EQ(m_Frame.geometry(), kStart);
    }
    // Closing the frame writes to this settings area, so it is emptied to keep one test's window
    // state from reaching another.
    void TearDown() override { Tandrel::SettingsArea("Status").clear(); }

    TDTitleBar& Bar() { return *m_Frame.GetTitleBar(); }

    void Send(QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
    {
        // Mapped at the moment of sending, so a release after a move uses the bar's new position
        // while the global point stays as given.
        const QPoint local = Bar().mapFromGlobal(global);
        // Qt reports no causing button for a move; the buttons held down travel separately in the
        // buttons argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&Bar(), &event);
    }

    // Presses at the global point, moves by the offset and releases.
    void Drag(const QPoint& press, const QPoint& offset)
    {
        Send(QEvent::MouseButtonPress, press, Qt::LeftButton);
        Send(QEvent::MouseMove, press + offset, Qt::LeftButton);
        // The button being released no longer counts as held, so the set of held buttons is empty.
        Send(QEvent::MouseButtonRelease, press + offset, Qt::NoButton);
    }

    // QRect edges are inclusive: this one spans 200 to 799 across and 150 to 549 down.
    static constexpr QRect kStart {200, 150, 600, 400};
    TitleFrame m_Frame;
};

TEST_F(TitleBarDrag, WithinThreePixelsOfTheTopLeftCornerADragResizesKeepingTheBottomRight)
{
    const QRect before = m_Frame.geometry();
    // The press at (203, 153) is the furthest diagonal point that still counts as the corner.
    // Moving to (183, 143) takes the top left to (180, 140) and the size to 620 x 410.
    Drag(before.topLeft() + QPoint(3, 3), QPoint(-20, -10));
    // The release has already been sent, so the flag still tells what kind of drag the last one
    // was.
    EXPECT_TRUE(Bar().IsResizing());
    EXPECT_EQ(m_Frame.geometry().bottomRight(), before.bottomRight());
    EXPECT_EQ(m_Frame.geometry().size(), before.size() + QSize(20, 10));
}

TEST_F(TitleBarDrag, FourPixelsFromTheCornerADragMovesTheFrame)
{
    const QRect before = m_Frame.geometry();
    // One pixel further in on both axes than the resize case, which pins the boundary from its
    // other side.
    Drag(before.topLeft() + QPoint(4, 4), QPoint(30, 25));
    EXPECT_FALSE(Bar().IsResizing());
    EXPECT_EQ(m_Frame.geometry().size(), before.size());
    EXPECT_EQ(m_Frame.geometry().topLeft(), before.topLeft() + QPoint(30, 25));
}

TEST_F(TitleBarDrag, TheTopRightCornerResizesKeepingTheLeftAndBottomEdges)
{
    const QRect before = m_Frame.geometry();
    // The last column is left + width - 1, here 799. The press lands on (797, 151), and the drag
    // by (40, -15) gives 640 x 415 with the top at 135.
    const QPoint corner(before.left() + before.width() - 1, before.top());
    Drag(corner + QPoint(-2, 1), QPoint(40, -15));
    EXPECT_TRUE(Bar().IsResizing());
    EXPECT_EQ(m_Frame.geometry().left(), before.left());
    EXPECT_EQ(m_Frame.geometry().bottom(), before.bottom());
    EXPECT_EQ(m_Frame.geometry().size(), before.size() + QSize(40, 15));
}

TEST_F(TitleBarDrag, NearTheTopEdgeButNoCornerADragMovesTheFrame)
{
    const QRect before = m_Frame.geometry();
    Drag(QPoint(before.center().x(), before.top() + 2), QPoint(-15, 12));
    EXPECT_FALSE(Bar().IsResizing());
    EXPECT_EQ(m_Frame.geometry(), before.translated(-15, 12));
}

TEST_F(TitleBarDrag, NothingMovesWhileMaximisedAndADoubleClickRestores)
{
    m_Frame.MaximizeToDesktop();
    const QRect maximised = m_Frame.geometry();
    Drag(maximised.topLeft() + QPoint(50, 5), QPoint(30, 30));
    // The first drag would move a normal frame and this one would resize it; both must leave the
    // maximised geometry alone.
    Drag(maximised.topLeft() + QPoint(1, 1), QPoint(30, 30));
    EXPECT_EQ(m_Frame.geometry(), maximised);
    const QPoint inBar = Bar().rect().center();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(inBar), QPointF(Bar().mapToGlobal(inBar)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Bar(), &doubleClick);
    EXPECT_FALSE(m_Frame.IsMaximized());
    EXPECT_EQ(m_Frame.geometry(), kStart);
}

TEST_F(TitleBarDrag, TheButtonsMaximiseRestoreAndClose)
{
    Bar().GetMaximizeButton()->click();
    EXPECT_TRUE(m_Frame.IsMaximized());
    Bar().GetMaximizeButton()->click();
    EXPECT_FALSE(m_Frame.IsMaximized());
    // Closing hides the frame but does not destroy it, as it is a member of the fixture, so its
    // visibility can still be queried.
    Bar().GetCloseButton()->click();
    EXPECT_FALSE(m_Frame.isVisible());
}

TEST_F(TitleBarDrag, TheCursorShowsTheCornerBeforeAPress)
{
    const QRect frame = m_Frame.geometry();
    Send(QEvent::MouseMove, frame.topLeft() + QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(Bar().cursor().shape(), Qt::SizeFDiagCursor);
    Send(QEvent::MouseMove, QPoint(frame.left() + frame.width() - 2, frame.top() + 1), Qt::NoButton);
    EXPECT_EQ(Bar().cursor().shape(), Qt::SizeBDiagCursor);
    // Follows two corner positions on purpose: the arrow has to come back once the pointer leaves
    // a corner.
    Send(QEvent::MouseMove, QPoint(frame.center().x(), frame.top() + 2), Qt::NoButton);
    EXPECT_EQ(Bar().cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(Bar().IsResizing()) << "no button: cursor feedback only";
}

} // namespace
