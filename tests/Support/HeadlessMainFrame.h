// A main window without a window, for the tests that drive the views' logic:
// a 2D view (repaints counted) and a 3D view (timer and repaints counted)
// whose main frame records every tree and tool call, the default
// view-control bindings in the tests' private settings, the scene hooks the
// scene root installs at start-up, and a progress bar installed as
// g_ProgressBar that records its label and value at each change of the
// value. One frame at a time; it puts back the progress bar, the hooks and
// the message-box answer it found.
#pragma once

#include "Common/InputState.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TDProgressBar;

namespace Tandrel {
class PatternEditor;
}

namespace TandrelTest {

// The input bits tests write through SetInput.
constexpr int LEFT_BUTTON = Tandrel::MOUSE_BUTTON_LEFT;
constexpr int RIGHT_BUTTON = Tandrel::MOUSE_BUTTON_RIGHT;
constexpr int MIDDLE_BUTTON = Tandrel::MOUSE_BUTTON_MIDDLE;
constexpr int SHIFT_KEY = Tandrel::KEY_MODIFIER_SHIFT;
constexpr int CTRL_KEY = Tandrel::KEY_MODIFIER_CONTROL;
constexpr int ALT_KEY = Tandrel::KEY_MODIFIER_ALT;

class HeadlessView2D : public Tandrel::View2DBase {
public:
    void Redraw() override { ++m_Redraws; }
    int m_Redraws = 0;
};

class HeadlessView3D : public Tandrel::View3DBase {
public:
    void StartTimer(bool on) override { (on ? m_TimerStarts : m_TimerStops)++; }
    void Redraw(bool force) override { (force ? m_ForcedRedraws : m_Redraws)++; }
    int m_TimerStarts = 0;
    int m_TimerStops = 0;
    int m_Redraws = 0;
    int m_ForcedRedraws = 0;
};

class HeadlessMainFrame : public Tandrel::MainFrameBase {
public:
    struct Call {
        QString kind;
        Tandrel::Element* element;
        int value;
    };

    HeadlessMainFrame();
    HeadlessMainFrame(const HeadlessMainFrame&) = delete;
    HeadlessMainFrame& operator=(const HeadlessMainFrame&) = delete;
    ~HeadlessMainFrame() override;

    // The editor becomes the 2D view's and a child of the scene root's
    // root node, as the 2D view makes it; the frame lets it go again when
    // it is destroyed (or earlier with ReleaseEditor).
    void ShowEditor(Tandrel::PatternEditor& editor);
    void ReleaseEditor();
    // Without a 3D view the frame answers null, as early in start-up.
    void SetHas3DView(bool has) { m_Has3DView = has; }

    Tandrel::View2DBase* GetView2D() override { return &m_View2D; }
    Tandrel::View3DBase* GetView3D() override { return m_Has3DView ? &m_View3D : nullptr; }
    void RebuildSceneTree(Tandrel::Element* select) override { Record("RebuildSceneTree", select); }
    void RefreshSceneTree() override { Record("RefreshSceneTree", nullptr); }
    void CheckToolAction(int mode) override { Record("CheckToolAction", nullptr, mode); }
    void SelectInTrees(Tandrel::Element* element) override { Record("SelectInTrees", element); }
    void SelectInSceneTree(Tandrel::Element* element) override { Record("SelectInSceneTree", element); }
    void SelectElements(const std::vector<Tandrel::Element*>& elements) override
    {
        Record("SelectElements", elements.empty() ? nullptr : elements.front(), static_cast<int>(elements.size()));
    }

    // Calls of one kind, in order.
    std::vector<Call> CallsOf(const QString& kind) const;
    const std::vector<Call>& GetCalls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    // Label and value of the progress bar at each change of the value; a
    // reset shows as value -1.
    const std::vector<std::pair<QString, int>>& GetProgress() const { return m_Progress; }
    void ClearProgress() { m_Progress.clear(); }

    HeadlessView2D& GetHeadlessView2D() { return m_View2D; }
    HeadlessView3D& GetHeadlessView3D() { return m_View3D; }

    // The view-control bindings the main window writes at construction,
    // each only when missing.
    static void WriteDefaultViewControlSettings();
    // The program-wide input of the next event.
    static void SetInput(int buttons, int modifiers = 0);

private:
    void Record(const char* kind, Tandrel::Element* element, int value = 0)
    {
        m_Calls.push_back({QString::fromLatin1(kind), element, value});
    }

    HeadlessView2D m_View2D;
    HeadlessView3D m_View3D;
    bool m_Has3DView = true;
    Tandrel::PatternEditor* m_Editor = nullptr;
    std::vector<Call> m_Calls;
    std::vector<std::pair<QString, int>> m_Progress;
    std::unique_ptr<TDProgressBar> m_ProgressBar;
    TDProgressBar* m_PreviousProgressBar = nullptr;
    Tandrel::ShapeSceneHooks m_PreviousHooks;
};

} // namespace TandrelTest
