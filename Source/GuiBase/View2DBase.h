// The pattern window's view as the pattern editor and the main window see
// it: the way to the main window, the editor it shows and the repaint. The
// 2D view derives from it and owns the editor (the pointer here does not);
// the main frame is the window's and outlives the view.
#pragma once

namespace Tandrel {

class MainFrameBase;
class PatternEditor;

class View2DBase {
public:
    View2DBase() = default;
    View2DBase(const View2DBase&) = delete;
    View2DBase& operator=(const View2DBase&) = delete;
    virtual ~View2DBase() = default;

    virtual void Redraw() { }

    MainFrameBase* GetMainFrame() const { return m_MainFrame; }
    void SetMainFrame(MainFrameBase* mainFrame) { m_MainFrame = mainFrame; }
    // Null until the view has built its editor.
    PatternEditor* GetPatternEditor() const { return m_Editor; }
    void SetPatternEditor(PatternEditor* editor) { m_Editor = editor; }

private:
    MainFrameBase* m_MainFrame = nullptr;
    PatternEditor* m_Editor = nullptr;
};

} // namespace Tandrel
