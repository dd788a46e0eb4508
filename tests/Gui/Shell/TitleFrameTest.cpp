// The frameless frame: maximised to the work area on the first start, the
// eight "Status" keys written on close and read back on the next start,
// maximise and restore, a close that the main window refuses, and a frame
// stored off the screen restored on it.
#include "Shell/TitleFrame.h"

#include "Common/SettingsStore.h"
#include "Shell/TDTitleBar.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A main window with the splitter and the two panes the frame stores, and
// a close decision of its own.
class HostedWindow : public QMainWindow {
public:
    // Builds the parts whose state is saved. The class offers no accessors for them, so other code
    // can find them only by type or object name.
    explicit HostedWindow(QWidget* parent)
        : QMainWindow(parent)
    {
        auto* splitter = new QSplitter(Qt::Horizontal, this);
        splitter->setObjectName(QStringLiteral("splitter"));
        for (const char* name : {"dummyWin1", "dummyWin2"}) {
            auto* pane = new QMainWindow(splitter);
            pane->setObjectName(QLatin1String(name));
            pane->setCentralWidget(new QWidget(pane));
            // The order of adding fixes the splitter index: dummyWin1 comes first, dummyWin2
            // second.
            splitter->addWidget(pane);
        }
        setCentralWidget(splitter);
    }

    // Tests set this before closing to play a main window that vetoes, for example over unsaved
    // work.
    bool m_RefuseClose = false;
    int m_CloseRequests = 0;

protected:
    // Accepting or ignoring the event decides what QWidget::close() returns for this window. The
    // request is counted before the decision, so refused closes count as well.
    void closeEvent(QCloseEvent* event) override
    {
        ++m_CloseRequests;
        if (m_RefuseClose)
            event->ignore();
        else
            event->accept();
    }
};

// setHeight keeps the top edge, so the bottom edge moves up by one: a work area of 1920 x 1080 at
// the origin becomes 1920 x 1079.
QRect WorkAreaMinusOnePixel()
{
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    area.setHeight(area.height() - 1);
    return area;
}

class TitleFrameTest : public ::testing::Test {
protected:
    // Cleared before as well as after each test, because an earlier run that broke off may have
    // left keys behind, and a first start is recognisable only by their absence.
    void SetUp() override { ClearStatus(); }
    void TearDown() override { ClearStatus(); }

    static void ClearStatus()
    {
        Tandrel::SettingsArea status("Status");
        status.clear();
    }

    // A frame as start-up builds it: the window in the inner frame.
    struct Frame {
        Frame()
        {
            auto* layout = new QVBoxLayout(frame.GetInnerFrame());
            layout->setContentsMargins(0, 0, 0, 0);
            window = new HostedWindow(frame.GetInnerFrame());
            layout->addWidget(window);
            frame.SetMainWindow(window);
            // As start-up does, the window is shown itself.
            window->show();
        }
        // Declared before the pointer and built first. The inner frame is the window's parent and
        // so deletes it; the pointer below owns nothing and is valid only as long as this frame.
        TitleFrame frame;
        HostedWindow* window = nullptr;
    };
};

TEST_F(TitleFrameTest, IsAFramelessPanelNamedAfterTheProduct)
{
    TitleFrame frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tandrel Keldar 2"));
    EXPECT_EQ(frame.objectName(), QStringLiteral("TitleFrame"));
    // 0x4800 is FramelessWindowHint (0x800) plus WindowMinimizeButtonHint (0x4000), so both flags
    // have to be set.
    EXPECT_EQ(static_cast<int>(frame.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)),
        0x4800);
    EXPECT_EQ(frame.frameShape(), QFrame::Panel);
    EXPECT_FALSE(frame.IsMaximized());
}

TEST_F(TitleFrameTest, TheFirstStartCoversTheWorkAreaMinusOnePixelAtTheBottom)
{
    Frame start;
    // Nothing is stored at this point. No show() is called either: restoring the state must itself
    // make the frame visible, or the wait below fails.
    start.frame.RestoreWindowState();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start.frame));
    EXPECT_TRUE(start.frame.IsMaximized());
    EXPECT_EQ(start.frame.geometry(), WorkAreaMinusOnePixel());
    EXPECT_FALSE(start.frame.isMaximized()) << "the system's own maximised state is not used";
}

TEST_F(TitleFrameTest, CloseWritesTheEightStatusKeysAndTheNextStartRestoresThem)
{
    const QRect normal(40, 50, 700, 500);
    {
        // The inner scope destroys the first frame before the second is built, as with a program
        // that exits and starts again. The two share nothing but the stored settings.
        Frame first;
        first.frame.setGeometry(normal);
        first.frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first.frame));
        first.window->findChild<QSplitter*>()->setSizes({500, 200});
        EXPECT_TRUE(first.frame.close());
        // Closing the outer frame has to ask the hosted window exactly once.
        EXPECT_EQ(first.window->m_CloseRequests, 1);
    }
    Tandrel::SettingsArea status("Status");
    QStringList keys = status.allKeys();
    // The order of allKeys() is not relied on. QString sorts by character code, so digits come
    // first, then the capital M, then the lower-case names, as in the expected list.
    keys.sort();
    EXPECT_EQ(keys,
        QStringList({QStringLiteral("2DwindowGeometry"), QStringLiteral("2DwindowState"),
            QStringLiteral("3DwindowGeometry"), QStringLiteral("3DwindowState"), QStringLiteral("Maximized"),
            QStringLiteral("geometry"), QStringLiteral("splitterState"), QStringLiteral("windowState")}));
    EXPECT_FALSE(status.value(QStringLiteral("Maximized")).toBool());

    Frame second;
    second.frame.RestoreWindowState();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second.frame));
    EXPECT_FALSE(second.frame.IsMaximized());
    EXPECT_EQ(second.frame.geometry(), normal);
}

TEST_F(TitleFrameTest, MaximiseThenRestoreReturnsToTheGeometryBeforeIt)
{
    Frame start;
    const QRect normal(60, 70, 640, 480);
    start.frame.setGeometry(normal);
    start.frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start.frame));
    start.frame.ShowMaxRestore();
    EXPECT_TRUE(start.frame.IsMaximized());
    EXPECT_EQ(start.frame.geometry(), WorkAreaMinusOnePixel());
    // While maximised, the frame keeps the earlier rectangle apart from its current geometry; the
    // second toggle goes back to it.
    EXPECT_EQ(start.frame.GetNormalGeometry(), normal);
    start.frame.ShowMaxRestore();
    EXPECT_FALSE(start.frame.IsMaximized());
    EXPECT_EQ(start.frame.geometry(), normal);
}

TEST_F(TitleFrameTest, AFrameClosedMaximisedStartsMaximisedAndRestoresToItsConstructionGeometry)
{
    {
        Frame first;
        // Differs from the geometry a new frame is built with, so that the last check can tell
        // which of the two the restore used.
        first.frame.setGeometry(30, 30, 500, 400);
        first.frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&first.frame));
        first.frame.MaximizeToDesktop();
        EXPECT_TRUE(first.frame.close());
    }
    EXPECT_TRUE(Tandrel::SettingsArea("Status").value(QStringLiteral("Maximized")).toBool());
    Frame second;
    // Read before the state is restored, while the frame still has only its construction geometry.
    // The 500 x 400 rectangle of the first frame is not what RestoreNormal returns to after a
    // maximised start.
    const QRect constructed = second.frame.GetNormalGeometry();
    second.frame.RestoreWindowState();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second.frame));
    EXPECT_TRUE(second.frame.IsMaximized());
    second.frame.RestoreNormal();
    EXPECT_EQ(second.frame.geometry(), constructed);
}

TEST_F(TitleFrameTest, ARefusedCloseKeepsTheFrameOpenWithTheStatusWritten)
{
    Frame start;
    start.window->m_RefuseClose = true;
    start.frame.setGeometry(20, 20, 600, 400);
    start.frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&start.frame));
    EXPECT_FALSE(start.frame.close());
    EXPECT_TRUE(start.frame.isVisible());
    // The count shows that the status is stored even when the close is refused, so writing it does
    // not depend on the window's answer.
    EXPECT_EQ(Tandrel::SettingsArea("Status").allKeys().size(), 8);
}

// Frames and a floating dock stored where no screen is now (moved off, or
// larger than the screen, as on a larger screen that was unplugged): the
// next start puts each back inside the screen's work area, at the stored
// size where it fits.
TEST_F(TitleFrameTest, AFrameOrFloatingDockStoredOffTheScreenIsRestoredOnIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Positions are derived from the current work area, so the cases hold on a screen of any size.
    // With a right edge at 1919 the first frame starts at x = 2119, entirely outside; the third
    // overlaps the screen only with its upper right part.
    const struct {
        const char* name;
        QRect frame;
        QPoint dock;
    } cases[] = {
        {"beyond the right edge", QRect(area.right() + 200, 100, 640, 480), QPoint(area.right() + 50, 40)},
        {"above the top", QRect(100, area.top() - 300, 640, 480), QPoint(40, area.top() - 250)},
        {"over the bottom left corner", QRect(area.left() - 200, area.bottom() - 100, 640, 480),
            QPoint(area.left() - 150, area.bottom() - 20)},
        {"larger than the screen", QRect(-50, -50, area.width() + 400, area.height() + 300), QPoint(10, 10)},
    };
    const auto addDock = [](QMainWindow& window) {
        auto* dock = new QDockWidget(QStringLiteral("Dock"), &window);
        // QMainWindow's saveState and restoreState match docks by object name, so both frames must
        // give theirs the same one.
        dock->setObjectName(QStringLiteral("dock"));
        dock->setWidget(new QWidget(dock));
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        return dock;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one settings area, so each has to start without the state of the one
        // before.
        ClearStatus();
        {
            Frame first;
            QDockWidget* dock = addDock(*first.window);
            first.frame.setGeometry(c.frame);
            first.frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&first.frame));
            dock->setFloating(true);
            // Set after floating, because the main window's layout decides the geometry of a
            // docked widget.
            dock->setGeometry(QRect(c.dock, QSize(200, 150)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
            ASSERT_TRUE(first.frame.close());
        }
        Frame second;
        // The dock has to exist before the state is restored, since restoreState can only place
        // docks already in the window.
        QDockWidget* dock = addDock(*second.window);
        second.frame.RestoreWindowState();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&second.frame));
        EXPECT_FALSE(second.frame.IsMaximized());
        // frameGeometry includes any window decoration, so the check covers the outer edge of what
        // the user sees.
        const QRect frame = second.frame.frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.x() << " " << frame.y() << " " << frame.width() << "x" << frame.height();
        // The stored size can be kept only if it fits. The oversized case, 400 wider and 300
        // higher than the work area, is checked for containment alone.
        if (c.frame.width() <= area.width() && c.frame.height() <= area.height()) {
            EXPECT_EQ(second.frame.geometry().size(), c.frame.size());
        }
        // A docked widget's position is relative to its parent, so comparing it with the screen
        // area makes sense only while it floats.
        ASSERT_TRUE(dock->isFloating());
        const QRect docked = dock->frameGeometry();
        EXPECT_TRUE(area.contains(docked)) << docked.x() << " " << docked.y();
    }
}

} // namespace
