// The pattern window's view as the pattern editor sees it: the way to the
// main window, the editor the view owns, and the repaint. The 2D view
// derives from it, creates the editor and deletes it; the main frame is
// the window's and outlives the view.
#pragma once

namespace Tandrel {

class MainFrameBase;
class PatternEditor;

class View2DBase {
public:
    // Both pointers null; the 2D view fills them.
    View2DBase() = default;
    View2DBase(const View2DBase&) = delete;
    View2DBase& operator=(const View2DBase&) = delete;
    virtual ~View2DBase() = default;

    virtual void Redraw() { }

    MainFrameBase* GetMainFrame() const { return m_MainFrame; }
    void SetMainFrame(MainFrameBase* mainFrame) { m_MainFrame = mainFrame; }
    PatternEditor* GetPatternEditor() const { return m_PatternEditor; }

protected:
    MainFrameBase* m_MainFrame = nullptr;
    PatternEditor* m_PatternEditor = nullptr;
};

} // namespace Tandrel
