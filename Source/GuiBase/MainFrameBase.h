// The main window as the views, scene trees, undo records and core objects
// see it: the calls they make back into the window, each an empty default
// here (the main window overrides them), the tests of the current mouse
// event against the user's view-control bindings, and the timer pause
// around modal input. The main window implements it; nothing here owns it.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

class QSettings;

namespace Tandrel {

class DeformableBodyAnimation;
class Element;
class MatShape;
class Material;
class PatternEditor;
struct GarmentSaveParts;
struct MeshExportOptions;
class View2DBase;
class View3DBase;

class MainFrameBase {
public:
    // Qt modifier bits of the key codes of the bindings (0 none, 1 Ctrl,
    // 2 Alt, 3 Shift) and Qt button bits of the button codes (0 left,
    // 1 right, 2 middle, 3 left and right).
    static constexpr const char* VIEW_CONTROL_GROUP = "View Control";
    static constexpr const char* VIEW_CONTROL_SUBGROUP = "3D ViewControl";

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
    // The pattern editor's current undo position differs from the one last
    // saved or loaded, or the window itself counts as modified.
    virtual bool IsModified();
    // Rebuilds the scene tree, selecting the first selected transformer.
    virtual void RefreshSceneTree() { }
    // Rebuilds the scene tree from the scene root and selects the element
    // (nothing for null).
    virtual void RebuildSceneTree(Element*) { }
    virtual void RebuildAllTrees(Element*) { }
    // Selects the element in the scene tree (nothing for null) and shows the
    // resulting selection in the property panel.
    virtual void SelectInSceneTree(Element*) { }
    virtual void ShowElementProperty(Element*) { }
    // Selects the element in the first of the scene, arrangement-point and
    // arrangement-surface trees that holds it (nothing for null) and shows
    // it in the property panel.
    virtual void SelectInTrees(Element*) { }
    // Selects the elements in the scene tree and the property panel.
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
    // Checks the 2D tool action of a tool mode.
    virtual void CheckToolAction(int /*toolCode*/) { }
    virtual void RestoreMenuSettings() { }
    virtual void ShowAvatarEditorAtStart() { }
    // Remakes the pattern window's avatar outline in the views' context.
    virtual void UpdateAvatarOutline() { }

    // Changes of the scene that the pattern editor's undo positions do not
    // see, each kept until a save that writes it, or a new scene or an
    // open the person was asked about:
    // - the avatar's size from the size page (a garment or a project save
    //   keeps it, but only once the size change has arrived: a save on its
    //   way writes the body as far as it has grown);
    // - a new cloth recording (a project or an animation save); a
    //   recording gone from the scene takes its mark with it;
    // - the avatar, its hair or shoes changed by the person in the avatar
    //   editor or through File > Load Avatar or Add Avatar (a project save,
    //   which keeps the avatar set; a garment save does not hold it). The
    //   avatar a project brings, the start-up one too, is no change.
    enum SceneChange { SceneChangeSize = 1, SceneChangeRecording = 2, SceneChangeAvatar = 4, SceneChangeAll = 7 };
    void MarkSceneChanged(int changes) { m_SceneChanges |= changes; }
    void MarkSceneSaved(int changes) { m_SceneChanges &= ~changes; }
    int GetUnsavedSceneChanges() const { return m_SceneChanges; }
    // The window itself counts as modified, whatever the editor holds.
    bool IsMarkedModified() const { return m_SceneChanges != 0; }

    // --- Garment and project saves (MainFrameBaseSceneSaves.cpp: thin
    // calls into Files/Scene/GarmentSave and ProjectSave). Each file is written beside its
    // target and renamed over it only when it is whole; a failure is
    // reported and the old file stays. ---
    // The 2D view's pattern editor; null without one.
    PatternEditor* GetPatternEditor();
    // The garment file: header, the editor's patterns and seam-line pairs,
    // the cloth state and the avatar's measurements. Patterns without a
    // cloth get one built first, as a garment file cannot tell a missing
    // cloth state apart; false (nothing written) when none can be built,
    // when the editor's part fails or the file cannot be written. The
    // progress bar stays shown for the caller to finish.
    bool WriteClothFile(const QString& path);
    // Synchronises, copies the texture images into the folder named after
    // the file when asked, writes the garment file. False, reported, when
    // it was not written.
    bool SavePacFile(const QString& path, bool copyImages);
    // The zipped package: the garment file and the pose file made in the
    // temporary folder, packed with the texture images, then removed.
    bool SaveZpacFile(const QString& path);
    // The project: the scene description, the avatar set, the garment
    // package, the scene-prop files and the animation file packed into
    // path; the companion files are written beside it and removed again,
    // saved or not. False, reported, when it was not saved.
    bool SaveProject(const QString& path);
    // The parts the garment and project saves work on: the scene root, the
    // pattern editor and the 3D view's cloth rebuild.
    GarmentSaveParts GarmentParts();

    // Writes every missing key of "View Control" / "3D ViewControl" with its
    // default on a settings object of the area "preference"; existing values
    // stay.
    static void InitViewControlSettings(QSettings& settings);
    // The arrange-to-plane flag, arrangement point radius and particle
    // distance of the scene root from "preference", each written with the
    // scene root's current value when missing.
    static void LoadArrangementPreferences();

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

    // The view timer paused around modal dialogs and file commands; without
    // a 3D view nothing happens. The pause does not nest: every start starts
    // the timer. RefreshViews ends the views' interactions in progress (the
    // 3D drag, the pattern editor's operation) without redrawing.
    void RefreshViews();
    void RefreshViewsAndStopTimer();
    void RefreshViewsAndStartTimer();
    void StartSimulationTimer();
    void StopSimulationTimer();

    // --- Mesh exports (MainFrameBaseMeshExport.cpp): calls into
    // Files/Mesh/ObjExport.h and Files/Mesh/VertexCacheWriters.h, which say
    // what each writes and reports. The OBJ export brings the world matrices
    // of the 3D view's scene up to date first. ---
    bool ExportObjSequence(const QString& path, const std::vector<MatShape*>& shapes,
        const DeformableBodyAnimation* frames, const MeshExportOptions& options);
    bool WriteObjFile(const QString& path, const QString& materialFileName, const std::vector<MatShape*>& shapes,
        const vec3* framePositions, const MeshExportOptions& options);
    bool WriteMtlFile(const QString& path, const std::vector<Material*>& materials, bool specularMapsFromTextures,
        bool opacityMapsFromAlpha, bool bumpMaps);
    void CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials);
    bool ExportMayaCache(const QString& path, const std::vector<MatShape*>& shapes,
        const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options);
    bool ExportPointCache2(const QString& path, const std::vector<MatShape*>& shapes,
        const DeformableBodyAnimation* frames, uint64_t start, uint64_t end, const MeshExportOptions& options);
    bool ExportMdd(const QString& path, const std::vector<MatShape*>& shapes, const DeformableBodyAnimation* frames,
        uint64_t start, uint64_t end, const MeshExportOptions& options);

private:
    int m_SceneChanges = 0;
};

// The program-wide main window, set at start-up (null before and in tests
// without one).
MainFrameBase* ProgramMainFrame();
void SetProgramMainFrame(MainFrameBase* mainFrame);

} // namespace Tandrel
