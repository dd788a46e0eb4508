// The main window as the views, scene trees, undo records and core objects
// see it: the few calls they make back into the window, the timer pause
// around modal input, and the tests of the current mouse event against the
// user's view-control bindings. The main window implements it; nothing here
// owns it.
#pragma once

#include <QString>

#include <vector>

namespace Tandrel {

class Element;
class View2DBase;
class View3DBase;

class MainFrameBase {
public:
    // Qt modifier bits of the key codes of the bindings (0 none, 1 Ctrl,
    // 2 Alt, 3 Shift) and Qt button bits of the button codes (0 left,
    // 1 right, 2 middle, 3 left and right).
    static constexpr const char* VIEW_CONTROL_GROUP = "View Control";
    static constexpr const char* VIEW_CONTROL_SUBGROUP = "3D ViewControl";

    virtual ~MainFrameBase() = default;

    virtual View2DBase* GetView2D() = 0;
    virtual View3DBase* GetView3D() = 0;
    // Rebuilds the scene tree from the scene root and selects the element
    // (nothing for null).
    virtual void RebuildSceneTree(Element* select) = 0;
    // Rebuilds the scene tree, selecting the first selected transformer.
    virtual void RefreshSceneTree() = 0;
    // The frame-rate and phase-time line of the 3D view's tick.
    virtual void SetStatusText(const QString&) { }
    // Checks the 2D tool action of a tool mode.
    virtual void CheckToolAction(int) { }
    // Selects the element in the first of the scene, arrangement-point and
    // arrangement-surface trees that holds it (nothing for null) and shows
    // it in the property panel.
    virtual void SelectInTrees(Element*) { }
    // Selects the element in the scene tree (nothing for null) and shows the
    // resulting selection in the property panel.
    virtual void SelectInSceneTree(Element*) { }
    // Selects the elements in the scene tree and the property panel.
    virtual void SelectElements(const std::vector<Element*>&) { }
    // The pattern editor's current undo position differs from the one last
    // saved or loaded, or the window itself counts as modified.
    virtual bool IsModified();

    void SetModified(bool modified) { m_Modified = modified; }

    // Restart or stop the 3D view's timer, when there is a 3D view;
    // interactions in progress are kept.
    void StartSimulationTimer();
    void StopSimulationTimer();
    // The same around file dialogs, after resetting the views' operations
    // in progress (picking, drags, the pattern editor's tool); the window
    // adds those resets.
    virtual void RefreshViewsAndStopTimer() { StopSimulationTimer(); }
    virtual void RefreshViewsAndStartTimer() { StartSimulationTimer(); }

    // --- View-control bindings. The settings are read afresh on every
    // call, so a change the preferences make takes effect at the next
    // mouse event. ---
    // Qt modifier bits of one key code under "preference"/"View Control"/
    // the subgroup; a missing key means no modifier.
    static int ReadViewControlKey(
        const QString& name, const QString& subgroup = QString::fromLatin1(VIEW_CONTROL_SUBGROUP));
    // Qt button bits of one button code; a missing key means the left
    // button, a code of 4 or more no button.
    static int ReadViewControlMouse(
        const QString& name, const QString& subgroup = QString::fromLatin1(VIEW_CONTROL_SUBGROUP));
    // The current event (g_MouseButtons, g_KeyModifiers) against a binding:
    // an extra left button and extra Shift or Ctrl keys are tolerated, an
    // extra Alt or a missing button or modifier is not. A binding of both
    // Ctrl and Shift needs exactly those two.
    static bool MatchesBinding(int requiredModifiers, int requiredButtons);
    static bool IsRotateBinding();
    static bool IsPanBinding();
    static bool IsPopupMenuBinding();
    static bool IsZoomBinding();
    // Exactly the left button is down and the modifiers are not exactly
    // Alt.
    static bool IsLeftDragWithoutAlt();

private:
    bool m_Modified = false;
};

// The program-wide main window, set at start-up (null before and in tests
// without one).
MainFrameBase* ProgramMainFrame();
void SetProgramMainFrame(MainFrameBase* mainFrame);

} // namespace Tandrel
