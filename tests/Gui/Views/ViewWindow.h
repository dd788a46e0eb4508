// A real window with both views, as the main window will hold them: two
// panes, each with its graphics view on an OpenGL widget (the 2D one
// sharing the 3D one's GL objects), and a test main frame that records the
// calls the views make back. Shown under the test run's Xvfb with Mesa's
// software OpenGL.
#pragma once

#include "GuiBase/MainFrameBase.h"
#include "Views/View2DWidget.h"
#include "Views/View3DWidget.h"

#include <QEvent>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class DummyMainFrame;
class TDProgressBar;
class View2D;
class View2DWidget;
class View3D;
class View3DWidget;

namespace TandrelTest {

class ViewWindow : public QMainWindow, public Tandrel::MainFrameBase {
public:
    struct Popup {
        std::string menu;
        int x;
        int y;
    };

    static constexpr int kPaneWidth = 640;
    static constexpr int kPaneHeight = 480;

    explicit ViewWindow(bool useShader = true, bool shadow = true);
    ~ViewWindow() override;

    // Shows the window and waits until both GL widgets have painted once.
    bool ShowAndWait();

    View3DWidget* Widget3D() const { return m_Widget3D; }
    View2DWidget* Widget2D() const { return m_Widget2D; }
    View3D* Scene3D() const;
    View2D* Scene2D() const;

    // The widgets' frame buffers, drawn afresh.
    QImage Grab3D() const;
    QImage Grab2D() const;

    Tandrel::View3DBase* GetView3D() override;
    Tandrel::View2DBase* GetView2D() override;
    void SetStatusText(const QString& text) override;
    void UpdateToolBar() override { ++m_ToolBarUpdates; }
    void LoadStartupProject() override;
    void RestoreMenuSettings() override { m_Calls.push_back("RestoreMenuSettings"); }
    void ShowAvatarEditorAtStart() override { m_Calls.push_back("ShowAvatarEditorAtStart"); }
    void Focus3DView() override { ++m_Focus3D; }
    void Focus2DView() override { ++m_Focus2D; }
    void PopupSceneMenu(int x, int y) override { m_Popups.push_back({"Scene", x, y}); }
    void PopupAvatarMenu(int x, int y) override { m_Popups.push_back({"Avatar", x, y}); }
    void Popup3DPatternMenu(int x, int y, bool) override { m_Popups.push_back({"3DPattern", x, y}); }
    void Popup2DViewMenu(int x, int y) override { m_Popups.push_back({"2DView", x, y}); }
    void Popup2DPatternMenu(int x, int y) override { m_Popups.push_back({"2DPattern", x, y}); }
    void Popup2DPointMenu(int x, int y) override { m_Popups.push_back({"2DPoint", x, y}); }
    void Popup2DLineMenu(int x, int y) override { m_Popups.push_back({"2DLine", x, y}); }
    void Popup2DSeamLineMenu(int x, int y) override { m_Popups.push_back({"2DSeamLine", x, y}); }
    void Popup2DConnectedSeamLineMenu(int x, int y) override { m_Popups.push_back({"2DConnectedSeamLine", x, y}); }
    void CheckToolAction(int toolCode) override { m_CheckedTools.push_back(toolCode); }

    // Recorded calls.
    std::vector<std::string> m_Calls;
    std::vector<Popup> m_Popups;
    std::vector<int> m_CheckedTools;
    std::vector<QString> m_StatusLines;
    // Progress label and value at the end of each tick.
    std::vector<std::pair<QString, int>> m_TickProgress;
    // Whether any cloth had been stepped when the start-up project loaded.
    bool m_SteppedBeforeStartup = false;
    int m_ToolBarUpdates = 0;
    int m_Focus3D = 0;
    int m_Focus2D = 0;

private:
    // Tests may delete a view.
    QPointer<View3DWidget> m_Widget3D;
    QPointer<View2DWidget> m_Widget2D;
    DummyMainFrame* m_Pane3D = nullptr;
    DummyMainFrame* m_Pane2D = nullptr;
    // A child of the window.
    TDProgressBar* m_ProgressBar = nullptr;
    TDProgressBar* m_SavedProgressBar = nullptr;
};

// Where the reviewer finds the pictures (build/test/screenshots).
QString ScreenshotPath(const char* name);

// Delivers a mouse event to a view's GL widget as the window system does.
void SendMouse(QWidget& viewport, QEvent::Type type, const QPoint& position, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A shown window; the start-up is taken as done and the input variables
// are cleared around each test.
class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ViewWindow m_Window;
};

} // namespace TandrelTest
