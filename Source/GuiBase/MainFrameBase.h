// The main window as the views, scene trees, undo records and core objects
// see it: the calls they make back into the window, each an empty default
// here (the main window overrides them), and the non-virtual binding tests
// and timer pause that work on any main frame. Nothing here owns it.
#pragma once

#include <QString>

class QSettings;

#include <vector>

namespace Tandrel {

class Element;
class View2DBase;
class View3DBase;

// The mouse buttons of the current mouse event (1 left, 2 right, 4 middle)
// and its Shift (0x2000000), Control (0x4000000) and Alt (0x8000000)
// modifier bits, written by every mouse and wheel handler of both views
// before they call into the pattern editor or the 3D view base.
extern int g_MouseButtons;
extern int g_KeyModifiers;

// Qt's bits, as stored in the two variables.
enum InputBits : int {
    kLeftButton = 1,
    kRightButton = 2,
    kMiddleButton = 4,
    kShiftModifier = 0x02000000,
    kControlModifier = 0x04000000,
    kAltModifier = 0x08000000,
};

class MainFrameBase {
public:
    MainFrameBase() = default;
    MainFrameBase(const MainFrameBase&) = delete;
    MainFrameBase& operator=(const MainFrameBase&) = delete;
    virtual ~MainFrameBase() = default;

    // Context menus at a global screen position.
    virtual void PopupSceneMenu(int, int) { }
    virtual void Popup3DPatternMenu(int, int, bool /*arrangementMissing*/) { }
    virtual void PopupPinMenu(int, int) { }
    virtual void Popup3DSeamLineMenu(int, int) { }
    virtual void PopupAvatarMenu(int, int) { }
    virtual void Popup2DViewMenu(int, int) { }
    virtual void Popup2DPatternMenu(int, int) { }
    virtual void Popup2DPointMenu(int, int) { }
    virtual void Popup2DLineMenu(int, int) { }
    virtual void Popup2DSeamLineMenu(int, int) { }
    virtual void Popup2DConnectedSeamLineMenu(int, int) { }
    virtual void UpdateToolBar() { }
    virtual void LoadStartupProject() { }
    // The frame-rate and phase-time line of the 3D view's tick.
    virtual void SetStatusText(const QString&) { }
    virtual View3DBase* GetView3D() { return nullptr; }
    virtual View2DBase* GetView2D() { return nullptr; }
    virtual bool IsModified() { return false; }
    // Rebuilds the scene tree, selecting the first selected node.
    virtual void RefreshSceneTree() { }
    // Rebuilds the scene tree and selects the element (nothing for null).
    virtual void RebuildSceneTree(Element*) { }
    virtual void RebuildAllTrees(Element*) { }
    virtual void SelectInSceneTree(Element*) { }
    virtual void ShowElementProperty(Element*) { }
    virtual void SelectInTrees(Element*) { }
    virtual void SelectElements(const std::vector<Element*>&) { }
    virtual void UpdateAnimationEditor() { }
    virtual void SetTitleText(const QString&) { }
    virtual void SaveFileByKind(int /*kind*/, bool /*toCurrentPath*/) { }
    virtual void OpenFileByKind(int /*kind*/, bool /*merge*/) { }
    // 0 saved or nothing to save, 1 No, 2 Cancel.
    virtual int AskSaveChanges() { return 0; }
    virtual void SaveGarmentOver(const QString& /*path*/, int /*kind*/, bool /*asOver*/) { }
    virtual void Save3DScreenImage(const QString&) { }
    virtual void SaveBatchImages(const QString& /*path*/, int /*width*/, int /*height*/, float /*angle*/,
        bool /*eightDirections*/, const QString& /*baseName*/, int /*distanceOffset*/, int /*heightOffset*/)
    {
    }
    virtual void Focus3DView() { }
    virtual void Focus2DView() { }
    virtual void CheckToolAction(int /*toolCode*/) { }
    virtual void RestoreMenuSettings() { }
    virtual void ShowAvatarEditorAtStart() { }

    // Writes every missing key of "View Control" / "3D ViewControl" with its
    // default on a settings object of the area "preference"; existing values
    // stay.
    static void InitViewControlSettings(QSettings& settings);
    // The arrange-to-plane flag, arrangement point radius and particle
    // distance of the scene root from "preference", each written with the
    // scene root's current value when missing.
    static void LoadArrangementPreferences();

    // The view-control bindings of the settings area "preference", group
    // "View Control", read afresh at every call, so a change made by the
    // preferences dialog counts at the next mouse event.
    static int ReadViewControlKey(const QString& name, const QString& subgroup);
    static int ReadViewControlMouse(const QString& name, const QString& subgroup);
    // Whether the current event's buttons and modifiers match: an extra
    // left button and extra Shift or Control are tolerated (unless both
    // Control and Shift are required), an extra Alt is not.
    static bool MatchesBinding(int requiredModifiers, int requiredButtons);
    bool IsRotateBinding() const;
    bool IsPanBinding() const;
    bool IsPopupMenuBinding() const;
    bool IsZoomBinding() const;
    // The left button alone, with any modifiers but Alt alone.
    bool IsLeftDragWithoutAlt() const;

    // The view timer paused around modal dialogs and file commands. The
    // pause does not nest: every start starts the timer.
    void RefreshViews();
    void RefreshViewsAndStopTimer();
    void RefreshViewsAndStartTimer();
    void StopSimulationTimer();
    void StartSimulationTimer();
};

// The program-wide main window, set at start-up (null before and in tests
// without one).
MainFrameBase* ProgramMainFrame();
void SetProgramMainFrame(MainFrameBase* mainFrame);

} // namespace Tandrel
