// The main window as the views, scene trees, undo records and core objects
// see it: the few calls they make back into the window. The main window
// implements it; nothing here owns it.
#pragma once

#include <QString>

namespace Tandrel {

class Element;
class View2DBase;
class View3DBase;

class MainFrameBase {
public:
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

    // The 3D view's simulation timer, stopped around modal dialogs; nothing
    // while there is no 3D view.
    void StopSimulationTimer();
    void StartSimulationTimer();
    // The same around file dialogs, after resetting the views' operations
    // in progress (picking, drags, the pattern editor's tool); the window
    // adds those resets.
    virtual void RefreshViewsAndStopTimer() { StopSimulationTimer(); }
    virtual void RefreshViewsAndStartTimer() { StartSimulationTimer(); }
};

// The program-wide main window, set at start-up (null before and in tests
// without one).
MainFrameBase* ProgramMainFrame();
void SetProgramMainFrame(MainFrameBase* mainFrame);

} // namespace Tandrel
