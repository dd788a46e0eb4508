// The program's top-level window: a frameless frame that draws its own
// title bar, maximises to the primary screen's work area by its own rule,
// and stores and restores the window geometry with the layout state of the
// main window and its two view panes (settings area "Status"). Start-up
// creates it, puts the main window into its inner frame and deletes it at
// shutdown; the title bar, the inner frame and the main window are its
// children.
#pragma once

#include <QFrame>
#include <QRect>

class QMainWindow;
class TDTitleBar;

class TitleFrame : public QFrame {
    Q_OBJECT

public:
    TitleFrame();
    ~TitleFrame() override;

    TDTitleBar* GetTitleBar() const { return m_TitleBar; }
    QFrame* GetInnerFrame() const { return m_InnerFrame; }
    bool IsMaximized() const { return m_Maximized; }
    QRect GetNormalGeometry() const { return m_NormalGeometry; }

    // The hosted main window, whose state is stored with the frame's and
    // which decides a close; its splitter "splitter" and its panes
    // "dummyWin1" (3D) and "dummyWin2" (2D) are found by their names.
    void SetMainWindow(QMainWindow* mainWindow) { m_MainWindow = mainWindow; }
    QMainWindow* GetMainWindow() const { return m_MainWindow; }

    void MaximizeToDesktop();
    void RestoreNormal();
    // Once, after the main window exists: the stored state, or maximised at
    // the first start; shows the frame.
    void RestoreWindowState();
    // Writes the eight "Status" keys from the current state.
    void StoreWindowState();

public slots:
    void ShowMaxRestore();

protected:
    // Stores the state, then lets the main window decide.
    void closeEvent(QCloseEvent* event) override;

private:
    TDTitleBar* m_TitleBar = nullptr;
    QFrame* m_InnerFrame = nullptr;
    bool m_Maximized = false;
    QRect m_NormalGeometry;
    QMainWindow* m_MainWindow = nullptr;
};
