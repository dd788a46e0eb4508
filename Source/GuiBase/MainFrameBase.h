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
};

} // namespace Tandrel
