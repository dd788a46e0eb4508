// The pattern window's view as the pattern editor sees it: the way to the
// main window and the repaint. The 2D view derives from it and owns the
// editor; the main frame is the window's and outlives the view.
#pragma once

namespace Tandrel {

class MainFrameBase;

class View2DBase {
public:
    View2DBase() = default;
    View2DBase(const View2DBase&) = delete;
    View2DBase& operator=(const View2DBase&) = delete;
    virtual ~View2DBase() = default;

    virtual void Redraw() { }

    MainFrameBase* GetMainFrame() const { return m_MainFrame; }
    void SetMainFrame(MainFrameBase* mainFrame) { m_MainFrame = mainFrame; }

private:
    MainFrameBase* m_MainFrame = nullptr;
};

} // namespace Tandrel
