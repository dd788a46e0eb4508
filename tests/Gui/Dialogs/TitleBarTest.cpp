/*
 * Drives the title bar of a shown frameless dialog with hand-made mouse events and checks what
 * becomes of the dialog's geometry and visibility. SetUp installs the bar, places the dialog and
 * keeps the geometry read back as the start that the later checks compare with. Send turns a point
 * in the bar into a press or a move. The press has to come first, since its place settles whether
 * the next move resizes or drags.
 */
#include "Dialogs/TitleBar.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Tandrel::TitleBar;

namespace {

// A frameless dialog with the program's title bar, shown at a known place.
class TitleBarDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        new QVBoxLayout(&m_Dialog);
        m_Dialog.setWindowTitle(QStringLiteral("Options"));
        m_Bar = Tandrel::InstallTitleBar(&m_Dialog);
        m_Dialog.setGeometry(200, 150, 300, 200);
        m_Dialog.show();
        QApplication::processEvents();
        m_Start = m_Dialog.geometry();
    }

    void Send(QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
    {
        // Qt gives a move no button of its own; the one held down travels in buttons.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(local), QPointF(m_Bar->mapToGlobal(local)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_Bar, &event);
    }

    QDialog m_Dialog;
    TitleBar* m_Bar = nullptr;
    QRect m_Start;
};

} // namespace

TEST_F(TitleBarDialog, SitsOnTopWithTheTitleAndClosesTheDialog)
{
    EXPECT_EQ(m_Bar->GetTitle(), QStringLiteral("Options"));
    EXPECT_EQ(m_Bar->mapTo(&m_Dialog, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_TRUE(m_Dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(m_Bar->GetCloseButton()->icon().isNull());
    m_Bar->GetCloseButton()->click();
    EXPECT_FALSE(m_Dialog.isVisible());
}

TEST_F(TitleBarDialog, APressNearTheTopLeftCornerResizesKeepingTheBottomRight)
{
    Send(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(m_Bar->IsResizing());
    Send(QEvent::MouseMove, QPoint(5 - 10, 5 - 20), Qt::LeftButton);
    const QRect now = m_Dialog.geometry();
    // The pointer went 10 left and 20 up, so 300 by 200 grows by that much while the far corner
    // stays.
    EXPECT_EQ(now.size(), QSize(310, 220));
    EXPECT_EQ(now.bottomRight(), m_Start.bottomRight());
}

TEST_F(TitleBarDialog, APressNearTheTopRightCornerResizesKeepingTheLeftAndBottom)
{
    const int right = m_Start.width() - 1;
    // With a width of 300, right is 299 and the press lands at x 296, 3 pixels from the last
    // column.
    Send(QEvent::MouseButtonPress, QPoint(right - 3, 2), Qt::LeftButton);
    EXPECT_TRUE(m_Bar->IsResizing());
    Send(QEvent::MouseMove, QPoint(right - 3 + 30, 2 - 10), Qt::LeftButton);
    const QRect now = m_Dialog.geometry();
    EXPECT_EQ(now.size(), QSize(330, 210));
    EXPECT_EQ(now.left(), m_Start.left());
    EXPECT_EQ(now.bottom(), m_Start.bottom());
}

TEST_F(TitleBarDialog, APressSixPixelsFromTheCornerDragsTheDialog)
{
    // One pixel beyond the (5, 5) that resizes above, so the two tests together pin the edge of
    // the corner zone.
    Send(QEvent::MouseButtonPress, QPoint(6, 6), Qt::LeftButton);
    EXPECT_FALSE(m_Bar->IsResizing());
    Send(QEvent::MouseMove, QPoint(6 + 40, 6 + 25), Qt::LeftButton);
    const QRect now = m_Dialog.geometry();
    EXPECT_EQ(now.size(), m_Start.size());
    EXPECT_EQ(now.topLeft(), m_Start.topLeft() + QPoint(40, 25));
}
