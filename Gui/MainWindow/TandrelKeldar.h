// The program's one working window. Inside the frameless TitleFrame it holds
// the 3D pane (left) and the 2D pane (right) in a splitter, each a small
// main window with its OpenGL view and its tool bars; around them the
// form's menus, status bar and docks (object browser, property editor),
// ten tool bars, three scene trees, the two property panels, the animation
// editor dock and the dialogs it keeps for reuse. Views, trees and the
// engine call back into it through Tandrel::MainFrameBase. Start-up creates
// it once; every widget it makes is a Qt child (the graphic option dialog,
// which has no parent, and the two view widgets are deleted explicitly).
//
// Construction (TandrelKeldar.cpp), tool bars (TandrelKeldarToolBars.cpp),
// events and teardown (TandrelKeldarEvents.cpp), the deferred start-up
// (TandrelKeldarStartup.cpp), the context menus (TandrelKeldarContextMenus
// .cpp), the run modes, tool-bar states and panes (TandrelKeldarRunModes.cpp),
// the trees, property panel, focus, title and status
// (TandrelKeldarState.cpp), the signal connections, action groups and
// default shortcuts (TandrelKeldarConnections.cpp), the menu check states,
// shortcuts and language (TandrelKeldarLanguage.cpp), the edit and scene
// commands (TandrelKeldarEditCommands.cpp), the avatar, background and
// preference commands (TandrelKeldarPreferences.cpp), printing
// (TandrelKeldarPrinting.cpp), the help menu and About box
// (TandrelKeldarHelp.cpp) and the export to the outside renderer
// (TandrelKeldarOctane.cpp).
#pragma once

#include "Form/TandrelKeldarClass.h"
#include "GuiBase/MainFrameBase.h"
#include "Shell/UncommittedTextWatch.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <QList>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class AnimationEditor;
class DialogAbout;
class DialogOctane;
class DialogAvatarEditor;
class DialogAvatarSizingController;
class DialogAvatarSizingLoader;
class DialogGraphicOption;
class DialogStretchingRatioDisplay;
class DummyMainFrame;
class QActionGroup;
class QComboBox;
class QGridLayout;
class QImage;
class QLabel;
class QPrinter;
class QSettings;
class QSize;
class QSplitter;
class QSurfaceFormat;
class QToolBar;
class QToolButton;
class QVariant;
class SelectTreeCtrl;
class TitleFrame;
class View2DWidget;
class View3DWidget;

struct mat4;

namespace Tandrel {
class Animation;
class Element;
class MatShape;
class PatternEditor;
class PropertyPanels;
} // namespace Tandrel

class TandrelKeldar : public QMainWindow, public Tandrel::MainFrameBase, public Ui::TandrelKeldarClass {
    Q_OBJECT

public:
    // application: the object whose message signal carries a later start's
    // command line; titleFrame: the frame that hosts this window; parent:
    // the frame's inner frame; message: this start's command line.
    TandrelKeldar(QObject* application, TitleFrame* titleFrame, QWidget* parent, Qt::WindowFlags flags,
        const QString& commandLineMessage);
    ~TandrelKeldar() override;

    // The views' OpenGL format for an antialiasing choice: 0 no sample
    // buffers; n from 1 to 5 sample buffers, 2^n samples and alpha.
    static QSurfaceFormat ViewFormat(int antialiasingChoice);

    // Tandrel::MainFrameBase.
    Tandrel::View3DBase* GetView3D() override;
    Tandrel::View2DBase* GetView2D() override;
    void LoadStartupProject() override;
    void ShowAvatarEditorAtStart() override;
    void UpdateAvatarOutline() override;

    // The "Edit in 3D Toolbar" and its six actions enabled and visible, or
    // hidden and disabled.
    void SetEditIn3DToolsEnabled(bool on);

    // --- Files: kinds, open and save dispatchers, file commands (TandrelKeldarFiles*.cpp) ---
    // Every file read into the scene (TandrelKeldarFiles.cpp): the view
    // timer paused, the save question where the file replaces the garment,
    // the open dialog in the family's last folder, the family's options,
    // its loader, the folder remembered. merge adds a garment, pattern file
    // or avatar to what is loaded.
    void OpenFileByKind(int kind, bool merge) override;
    // Every file written from the scene (TandrelKeldarSave.cpp).
    // toCurrentPath (the garment kind only) writes the garment over its own
    // file, asking for the form when it has none outside the temporary
    // folder.
    void SaveFileByKind(int kind, bool toCurrentPath) override;
    // Commands and prompts (TandrelKeldarFileCommands.cpp). Modified: the
    // window is marked so, or the editor's current undo position is 0 or
    // more and not the one saved or loaded.
    bool IsModified() override;
    // 0 saved or nothing to save, 1 No, 2 Cancel (also when the form
    // question or the write failed).
    int AskSaveChanges() override;
    // The last save question stopped its caller after a Yes: the garment
    // was saved, its cloth recording could not be.
    bool SaveQuestionKeptRecording() const { return m_SaveQuestionKeptRecording; }
    // Writes the garment in the editor's form (asOver) or the form of the
    // kind (0, 25, 26); the window title follows. False when nothing, or
    // not all of it, was written. rebuildAgreed: the door has already put
    // AgreesToRebuildClothForSave, before its file chooser.
    bool SaveGarment(const QString& path, int kind, bool asOver, bool rebuildAgreed = false);
    void SaveGarmentOver(const QString& path, int kind, bool asOver) override;
    // True when the file was read. posePath: a plain garment's pose file,
    // applied with loadPose once the garment is in.
    bool OpenGarmentFile(
        const QString& path, bool merge, bool loadPose, int poseMode, const QString& posePath = QString());
    // format 1 DXF or AAMA, 2 partner XML.
    void ImportDxf(const QString& path, bool merge, float scale, float pointCountControl, bool swapLines, int format,
        bool partnerSync);
    void ExportDxf(const QString& path, bool swapLines);
    // The garment emptied without asking, and the window no longer marked
    // modified; the avatar and props stay.
    void ResetScene();
    // File > New: the save question, then the new document; false when it
    // was cancelled and nothing changed.
    bool NewDocument();
    // The XML garment identifiers in use, handed to the XML reader and
    // writer so that identifiers stay unique.
    const std::vector<std::int32_t>& GetPacxGids() const { return m_PacxGids; }

public slots:
    void OnFileNew();
    void OnFileLoadCloth();
    void OnFileMergeCloth();
    void OnFileLoadPACX();
    void OnPacxFileMergeCloth();
    void OnFileLoadTCO();
    void OnFileLoadAvatar();
    void OnFileAddAvatar();
    void OnFileLoadPose();
    void OnFileLoadEnvironment();
    void OnFileLoadMorphTarget();
    void OnFileLoadMotion();
    void OnFileLoadAnimation();
    void OnFileOpenProject();
    void OnImportOBJ();
    void OnImportSTL();
    void OnImportBVH();
    void OnImportDXF();
    void OnMergeDXF();
    void OnImportNUBRA();
    void OnImportCollada();
    void OnImportMayaCache();
    void OnImportPointCache();
    void OnImportMDDCache();
    void OnLoadBackgroundTexture();
    void OnFileSaveCloth();
    void OnFileSaveover();
    void OnFileSavePACX();
    void OnFileSaveTCO();
    void OnFileSavePose();
    void OnFileSaveAvatar();
    void OnFileSaveMotion();
    void OnFileSaveAnimation();
    void OnFileSave3DScreen();
    void OnFileSaveProject();
    void OnExportClothOBJ();
    void OnExportOBJAnimation();
    void OnExportMayaCache2009AndBelow();
    void OnExportMayaCache2010AndAbove();
    void OnExportPointCache();
    void OnExportMDDCache();
    void OnExportDxf();

private:
    // The non-native file dialog run modally; the chosen path, empty when
    // cancelled.
    QString RunFileDialog(bool save, const QString& folder, const QString& filter);
    // The family steps of the dispatchers (TandrelKeldarFiles.cpp,
    // TandrelKeldarSave.cpp).
    void OpenFamily(int kind, bool merge, const QString& path, const QString& folder, QSettings& settings);
    void OpenGarmentFamily(const QString& path, const QString& folder, bool merge, QSettings& settings);
    void OpenMeshFamily(int kind, bool merge, const QString& path, const QString& folder, QSettings& settings);
    void OpenCacheFamily(int kind, const QString& path, const QString& folder, QSettings& settings);
    void OpenProjectFamily(const QString& path, QSettings& settings);
    void OpenXmlGarmentFamily(const QString& path, const QString& folder, bool merge, QSettings& settings);
    void SaveFamily(int kind, const QString& path, const QString& folder, QSettings& settings);
    void SaveCacheFamily(int kind, const QString& path, const QString& folder, QSettings& settings);
    void SaveProjectFamily(const QString& path, const QString& folder, QSettings& settings);
    // SaveFileByKind; true when a garment kind wrote the garment whole. A
    // save that writes the garment (a garment or project kind) puts
    // AgreesToRebuildClothForSave before its file chooser, unless the door
    // did already (rebuildAgreed).
    bool SaveByKind(int kind, bool toCurrentPath, bool rebuildAgreed = false);
    // The cloth question, the save-format question, then the garment save
    // dialog of the form chosen; true when the garment was written.
    bool AskFormatAndSave();
    // A cloth recording the marks count as unsaved is in the scene.
    bool HasUnsavedRecording() const;
    // The save question before an open that would take an unsaved cloth
    // recording out of the scene; false when Cancel stops the open.
    bool AgreesToDropRecording();
    // Before a save that writes the garment: patterns changed since the
    // cloth was built make the save build a new cloth, which takes a cloth
    // recording of the old one out of the scene. Asked once, before any
    // file chooser or form question of the save; false when the person
    // keeps the recording and the patterns (nothing is saved).
    bool AgreesToRebuildClothForSave();
    // Clears the recording's mark once no recording is left in the scene,
    // whatever removed it; allocates nothing (the view tick calls it).
    void ForgetRemovedRecording();
    // MarkSceneSaved after a save that wrote these changes; a size change
    // or a change of avatar still on its way stays unsaved, and the status
    // line says so.
    void MarkWrittenChangesSaved(int changes);
    // The avatar editor shows the avatar just loaded: its style choice
    // reset (with byDefaultSetting, only while its "default setting" box
    // is off), its sizes refreshed.
    void RefreshAvatarEditor(bool byDefaultSetting);
    // Every size page on the screen shows the body as it now is.
    void RefreshSizePages();

    std::vector<std::int32_t> m_PacxGids;
    std::uint32_t m_PacxGidCounter = 0;
    // --- end of files ---

public:

    // --- Context menus (TandrelKeldarContextMenus.cpp). Each popup adjusts
    // its menu and shows it at the global position without waiting. ---
    void PopupSceneMenu(int x, int y) override;
    void Popup3DPatternMenu(int x, int y, bool arrangementMissing) override;
    void PopupPinMenu(int x, int y) override;
    void Popup3DSeamLineMenu(int x, int y) override;
    void PopupAvatarMenu(int x, int y) override;
    void Popup2DViewMenu(int x, int y) override;
    void Popup2DPatternMenu(int x, int y) override;
    void Popup2DPointMenu(int x, int y) override;
    void Popup2DLineMenu(int x, int y) override;
    void Popup2DSeamLineMenu(int x, int y) override;
    void Popup2DConnectedSeamLineMenu(int x, int y) override;
    // The menus by their popup, for tests and the object browser.
    QMenu* Get3DPatternMenu() const { return m_3DPatternMenu; }
    QMenu* GetPinMenu() const { return m_PinMenu; }
    QMenu* Get3DSeamLineMenu() const { return m_3DSeamLineMenu; }
    QMenu* GetAvatarMenu() const { return m_AvatarMenu; }
    QMenu* Get2DViewMenu() const { return m_2DViewMenu; }
    QMenu* Get2DPatternMenu() const { return m_2DPatternMenu; }
    QMenu* Get2DPointMenu() const { return m_2DPointMenu; }
    QMenu* Get2DLineMenu() const { return m_2DLineMenu; }
    QMenu* Get2DSeamLineMenu() const { return m_2DSeamLineMenu; }
    QMenu* Get2DConnectedSeamLineMenu() const { return m_2DConnectedSeamLineMenu; }
    QMenu* GetActivateMenu() const { return m_ActivateMenu; }
    QMenu* GetFreezeMenu() const { return m_FreezeMenu; }

    // --- Run modes, tool-bar states and panes (TandrelKeldarRunModes.cpp) ---
    // The check states of the tool-bar actions from the program state; runs
    // every tick, reads flags only, allocates nothing (but when a motion
    // arrives or the simulation hint comes or goes).
    void UpdateToolBar() override;
    void CheckToolAction(int toolCode) override;
    void DockAnimationEditor();

    // --- Trees, property panel, focus, title, status
    // (TandrelKeldarState.cpp) ---
    void SetStatusText(const QString& text) override;
    void SetTitleText(const QString& text) override;
    // The current garment's file name; nothing for a garment without file.
    void ShowGarmentTitle();
    // The project's file name: a project's title names the project, never
    // the garment package unpacked from it.
    void ShowProjectTitle(const QString& projectPath);
    void Focus3DView() override;
    void Focus2DView() override;
    void SelectInSceneTree(Tandrel::Element* element) override;
    void SelectInTrees(Tandrel::Element* element) override;
    void ShowElementProperty(Tandrel::Element* element) override;
    void RebuildSceneTree(Tandrel::Element* select) override;
    void RefreshSceneTree() override;
    void RebuildAllTrees(Tandrel::Element* select) override;
    void SelectElements(const std::vector<Tandrel::Element*>& elements) override;
    void UpdateAnimationEditor() override;
    // Shows the list in the property panels, then redraws both views.
    void UpdatePropertyPanel(const std::vector<Tandrel::Element*>& elements);
    // The elements that stand for the given one in the property panel.
    void CollectRelatedElements(Tandrel::Element* element, std::vector<Tandrel::Element*>& out);
    // The property groups that fit the listed elements, loaded from them
    // (Tandrel::PropertyPanels::UpdatePropertyBrowser).
    void UpdatePropertyBrowser(const std::vector<Tandrel::Element*>& elements);
    // The elements the property panels show.
    const std::vector<Tandrel::Element*>& GetSelectedElements() const;
    const QString& GetTitleText() const { return m_TitleText; }

public slots:
    // Context menus: menu check states and texts from the program state.
    void UpdateMenu();
    // Run modes and panes.
    void OnChangeToolBarToSimulationMode();
    void OnChangeToolBarToAnimationMode();
    void OnToolBarOrientationChanged(Qt::Orientation orientation);
    void OnSpeedIconChanged(QAction* action);
    void OnChangeAnimationPlayMode(const QString& text);
    void OnShow2DWindow();
    void OnShow3DWindow();
    void OnSwichingWindow();
    void ShowAnimationEdit(bool show);
    // Status.
    void OnShowFrameRate();

    // Language (TandrelKeldarLanguage.cpp).
    void OnChangeLanguage();

    // Edit and scene commands (TandrelKeldarEditCommands.cpp); each does
    // nothing while the objects it needs do not exist.
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditMirrorpaste();
    void OnRefreshTextures();
    void OnClearAllScenesProps();
    void OpenCreateDartBox();

    // Avatar, background and preferences (TandrelKeldarPreferences.cpp).
    void OnClearAvatar();
    void OnAccFileMaker();
    void OnAvatarStyle();
    void OnAvatarSize();
    void OnChangeBackgroundColor();
    void OnPreferenece();

    // Printing (TandrelKeldarPrinting.cpp).
    void OnPrint();
    void OnPrintPreview();
    void OnPageSetup();
    // One page: the pattern window's patterns, or a blank page without an
    // editor.
    void OnRealPrint(QPrinter* printer);

    // Help menu and About box (TandrelKeldarHelp.cpp): each help slot opens
    // its configured address; an empty one opens nothing.
    void OnEnglishManual();
    void OnKoreanManual();
    void OnJapaneseManual();
    void OnChineseManual();
    void OnEnglishTutorial();
    void OnKoreanTutorial();
    void OnKovaltMenual();
    void OpenAboutBox();

    // Export to the outside renderer (TandrelKeldarOctane.cpp): the options
    // dialog, created once, shown modeless with the render frame on.
    void OnRenderByOctane();

public:
    // What the constructor built, for start-up and tests.
    TitleFrame* GetTitleFrame() const { return m_TitleFrame; }
    View3DWidget* GetView3DWidget() const { return m_View3DWidget; }
    View2DWidget* GetView2DWidget() const { return m_View2DWidget; }
    DialogGraphicOption* GetGraphicOptionDialog() const { return m_GraphicOptionDialog; }
    DialogAvatarEditor* GetAvatarEditor() const { return m_AvatarEditor; }
    AnimationEditor* GetAnimationEditor() const { return m_AnimationEditor; }
    Tandrel::PropertyPanels* GetPropertyPanels() const { return m_PropertyPanels; }
    const QString& GetCommandLineMessage() const { return m_CommandLineMessage; }
    QSplitter* GetSplitter() const { return m_Splitter; }
    DummyMainFrame* Get3DPane() const { return m_3DPane; }
    DummyMainFrame* Get2DPane() const { return m_2DPane; }
    // The ten tool bars in construction order.
    std::vector<QToolBar*> GetToolBars() const;
    SelectTreeCtrl* GetSceneTree() const { return m_SceneTree; }
    SelectTreeCtrl* GetArrangementPointTree() const { return m_ArrangementPointTree; }
    SelectTreeCtrl* GetArrangementBVTree() const { return m_ArrangementBVTree; }
    QLabel* GetFpsLabel() const { return m_FpsLabel; }
    QMenu* GetSceneMenu() const { return m_SceneMenu; }
    // The window's own context menu: the pane and dock visibility actions.
    // The caller deletes it.
    QMenu* BuildWindowContextMenu();

    // --- Connections, action groups and default shortcuts
    // (TandrelKeldarConnections.cpp) ---
    // The settings group of the form's default shortcuts (spelled so).
    static const char* const kDefaultShortcutGroup;
    // Connection rows whose slot the receiver lacks, as "Class::slot()";
    // empty when every command is wired.
    const std::vector<QString>& GetUnresolvedConnections() const { return m_UnresolvedConnections; }
    // Rows left for slots that other work brings (see the flag in
    // TandrelKeldarConnections.cpp).
    const std::vector<QString>& GetAwaitedConnections() const { return m_AwaitedConnections; }
    QActionGroup* GetLanguageGroup() const { return m_LanguageGroup; }

    // --- Menu check states, shortcuts and language
    // (TandrelKeldarLanguage.cpp). Values live in "preference", one group
    // per menu, subgroups "shortcuts" (portable key-sequence text) and
    // "check" (2 checked, 0 unchecked), keys the actions' object names. ---
    // Run once by the first tick: stored checks applied by triggering,
    // stored shortcuts applied, missing values written.
    void RestoreMenuSettings() override;
    // The text is stored as a shortcut under some menu (the defaults' group
    // left out).
    bool IsShortcutAssigned(const QString& text);
    // The window's own actions that are enabled, in child order.
    QList<QAction*> GetEnabledActions() const;
    // For the preferences dialog: the enabled action of that name gets the
    // shortcut, or (2 or 0) ends checked or unchecked through a trigger.
    void SetActionShortcut(const QString& name, const QVariant& value);
    void SetActionCheckState(const QString& name, const QVariant& value);
    // The listed action of that name, when the value is 2, ends checked
    // through a trigger.
    void TriggerCheckedAction(const QString& name, const QVariant& value, const QList<QAction*>& actions);
    // 2 under the chosen action's object name, 0 under the others', in the
    // settings' current group.
    static void StoreLanguageChecks(QAction* chosen, QSettings& settings, QActionGroup* group);

    // --- Printing (TandrelKeldarPrinting.cpp) ---
    // The one printer of the three commands; null before the first.
    QPrinter* GetPrinter() const { return m_Printer.get(); }

    // --- Help menu and About box (TandrelKeldarHelp.cpp) ---
    // The About box's text: six empty lines, the version line, an empty
    // line and the thanks line.
    static QString AboutText();
    DialogAbout* GetAboutBox() const { return m_AboutBox; }

    // --- Export to the outside renderer (TandrelKeldarOctane.cpp) ---
    // Called by the options dialog's Render button: false shows the dialog
    // again; true exports the scene and starts the renderer.
    void RenderWithOctane(bool start);
    DialogOctane* GetOctaneDialog() const { return m_OctaneDialog; }

    // --- Command line, second-start messages, batch images (TandrelKeldarCommandLine.cpp) ---
public slots:
    // A command line handed over by a later start: the program path and
    // every argument, each followed by "^". A message whose entry 1 is not
    // the access token is dropped without a word; otherwise the status file
    // is removed at once, and the line waits until the window is idle
    // (IsIdleForLines), lines in the order they came. Then its options act
    // in order, then the avatar, garment, morph, size, pose, hide and image
    // steps run in that order. The line is under way until the images it
    // stored in the 3D view are written and its size change has ended:
    // meanwhile the message boxes are printed on standard error, the next
    // line waits, and "-e" quits only then. Its word goes to the status
    // file unless a later line waits.
    void AppMessage(const QString& message);
    // Stores the start-up project (an empty path does nothing) and says a
    // restart is needed.
    void SetProjectFilePath(const QString& path);

public:
    // The images (TandrelKeldarBatchImages.cpp). Renders one image, or
    // eight around the avatar 45 degrees apart named
    // "<baseName>_<angle>.png" in the folder path, at width x height (each
    // clamped to 1 ... the driver's largest viewport) with alpha, the eye
    // at (0, 920 - heightOffset, 3000 - distanceOffset). The targets and
    // the status file are removed first and the folder made; the status
    // word, "completed" only when every image was written, follows now
    // unless a later line waits, or with the line's "-e" once its save
    // question is answered. Then the 3D view's image-save job is cleared,
    // and the command line that stored it ends (its "-e" quits now).
    void SaveBatchImages(const QString& path, int width, int height, float angle, bool eightDirections,
        const QString& baseName, int distanceOffset, int heightOffset) override;
    // The 3D view with alpha into an image file (format from the suffix).
    void Save3DScreenImage(const QString& path) override;
    // The batch status file: "Path" / "batchStatusFile", by default
    // "workingstatus.txt" in the program's data folder.
    static QString BatchStatusFilePath();
    // The word into that file, whole or not at all; false when it could not
    // be written.
    static bool WriteBatchStatus(const char* word);
    // The words of the batch status file.
    static constexpr const char* kBatchCompleted = "completed";
    static constexpr const char* kBatchFailed = "Failed";
    // A command line quit the program after its status said "Failed": the
    // program's exit code says so too.
    bool QuitAfterFailedBatch() const { return m_QuitAfterFailedBatch; }
    // A line the window took (under way or waiting) writes a status word of
    // its own at its end and has not yet: a refused later start then leaves
    // the status file to it.
    bool IsStatusWordToCome() const;
    // The level of the event loop the window runs in (QThread::loopLevel
    // inside it), set by the program before it runs the loop; 0 where
    // events are processed without one. A deeper loop is a nested one (a
    // menu's, a dialog's, a drag's) and holds the handed lines.
    void SetMainLoopLevel(int level) { m_MainLoopLevel = level; }

private:
    struct CommandLineValues;
    // A file command of the window runs for the scope's lifetime (the close
    // included); scopes nest. It holds the lines also where a dialog of the
    // command runs without a modal loop of its own (a test's hook).
    class FileCommandScope {
    public:
        explicit FileCommandScope(TandrelKeldar& window)
            : m_Window(window)
        {
            ++m_Window.m_FileCommands;
        }
        FileCommandScope(const FileCommandScope&) = delete;
        FileCommandScope& operator=(const FileCommandScope&) = delete;
        ~FileCommandScope() { --m_Window.m_FileCommands; }

    private:
        TandrelKeldar& m_Window;
    };
    // The line under way, from its first option to its end, its images
    // included.
    struct RunningLine {
        QStringList fields;
        // From a later start, not the start's own.
        bool handed = false;
        // It made the message boxes printed ones; they show again at its end.
        bool printsBoxes = false;
        // A load, save or image it asked for failed: its word is "Failed".
        bool failed = false;
        // "-e": the program quits at its end.
        bool quitsAfter = false;
        // Its options and steps have run: what is left is the scene's work
        // for it (LineWaitsForTheScene).
        bool stepsRan = false;
    };
    // A line that passed the token test, taken (AppMessage) or the start's
    // own (handed false): run now, or once the window is idle.
    void TakeCommandLine(const QString& message, bool handed);
    // The one rule of the hold: a line runs only while no popup or modal
    // widget of the application is shown, no nested event loop runs, no
    // file command of the window runs, no other line is under way, no
    // mouse button is held and no field holds text the person typed and
    // has not committed.
    bool IsIdleForLines() const;
    void RunWaitingLines();
    void RunCommandLine(const QStringList& fields, bool handed);
    // The quit is decided: the lines still waiting never run and one under
    // way never ends; "Failed" stands for them when one of them had a word
    // to write. False when none had.
    bool DropUnfinishedLines();
    // A line waiting to run writes a status word of its own at its end.
    bool IsStatusWordOfAWaitingLine() const;
    // False when the option stopped the line: nothing after it runs.
    bool RunCommandLineOption(const QString& option, const QString& value, CommandLineValues& values);
    void ApplyCommandLineValues(CommandLineValues& values);
    // The steps of the options that act at once; a load that fails marks
    // the batch failed. False when the save question was cancelled.
    bool OpenFileFromMessage(const QString& path);
    // The new document of "-clear", "-o" and "-Load_Cloth"; next says
    // beneath a save question in the window what the line does then.
    bool NewDocumentFromMessage(const QString& next);
    // The person kept the window's unsaved work (Cancel, or a Yes that
    // could not save the cloth recording): the line ends at the option
    // without its quit, says why and leaves "Failed".
    void StopCommandLine(const QString& option);
    // False, reported and marking the batch failed, for a missing file.
    bool FileOfBatchExists(const QString& path);
    bool ImportPartnerFileFromMessage(const QString& path);
    void LoadPacxFromMessage(const QString& path);
    void LoadXmlGarmentFromMessage(const QString& path);
    // While a command line asks the save question (CommandLineQuestion).
    class CommandLineQuestion;
    // The 3D view still works for the line under way: the images it stored,
    // or its size change (a morph without images waits for nothing: its
    // motion plays only with the simulation).
    bool LineWaitsForTheScene() const;
    // Once the scene has done the line's work: its quit, or the program's
    // dialogs again; a line still waiting runs next.
    void EndCommandLine();
    // The status word first when no image wrote it, then the quit posted,
    // whose close asks nothing more; false when the save question stopped
    // it and the program goes on.
    bool QuitFromMessage();
    // The images of SaveBatchImages, without ending the command line.
    void WriteBatchImages(const QString& path, int width, int height, float angle, bool eightDirections,
        const QString& baseName, int distanceOffset, int heightOffset);
    // The running line's word, unless a later line waits that writes one of
    // its own: the status file holds the word of the last line taken that
    // writes one.
    void WriteCommandLineStatus(bool completed);
    bool StartSizeMorph(const CommandLineValues& values);
    // One image of a batch: the camera placed, the frame grabbed at the
    // size with alpha; a null image when the widget cannot draw.
    QImage RenderBatchImage(int width, int height, float angle, int distanceOffset, int heightOffset);
    // The 3D widget's frame resized to the size (a hidden widget gets its
    // resize at once) and drawn.
    void ResizeView3DFrame(const QSize& size);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The recheck of the lines held (m_LineHold).
    void timerEvent(QTimerEvent* event) override;

private:
    // Construction steps (TandrelKeldar.cpp).
    void RunStartupGraphicOptions();
    void CreateSplitterAndPanes();
    void CreateToolBars();
    void WriteDefaultProjectPath();
    void CreateViews(const QSurfaceFormat& format);
    void CreateTrees();
    void CreatePropertyPanels();
    void CreateKeptDialogs();
    void ApplyLanguageCheckState(QSettings& preference);

    // Tool bars and popups (TandrelKeldarToolBars.cpp).
    void FillToolBars();
    QToolButton* MakeMenuButton(QAction* defaultAction, std::initializer_list<QAction*> items, QMenu* submenu);
    QWidget* BuildArrangementBar(const std::vector<QString>& texts, const QSize& minimumButtonSize, bool expanding,
        std::vector<QToolButton*>& buttons);

    // In simulation mode a motion advances only with the cloth simulation
    // (TandrelKeldarRunModes.cpp): after a new motion arrived the status
    // line says so, and "Play Motion" says it as its tool tip while the
    // simulation is off.
    QString MotionWithClothHint() const;
    void UpdateMotionHint(bool hasMotion);
    // While the size page's change or a change of avatar waits for the
    // cloth to simulate, the status line says so and names the command
    // that goes on with it.
    // After a save made before the change arrived it also says, until the
    // change arrives, what the file holds of it.
    QString BodyOrSizeChangeWaitsHint() const;
    QString SavedPartwayText() const;
    // The changes (SceneChange bits) a save wrote before they arrived.
    void ShowSavedPartway(int changes);
    void UpdateBodyOrSizeChangeHint();
    // "Garment \u203a Simulate (Space)": the menus' titles and the action's
    // text as the window shows them, with the action's shortcut.
    static QString CommandPath(std::initializer_list<const QMenu*> menus, const QAction* action);

    // Context menus (TandrelKeldarContextMenus.cpp).
    void BuildPopupMenus();
    // The 2D view's pattern editor; null before the view or its editor exists.
    Tandrel::PatternEditor* Get2DPatternEditor() const;
    // Connection steps (TandrelKeldarConnections.cpp): 9, 13, 18, 19, 21,
    // 23 and 25 of the construction.
    void ConnectToolBarOrientations();
    void ConnectArrangementBars(
        const std::vector<QToolButton*>& pointButtons, const std::vector<QToolButton*>& boardButtons);
    void ConnectCommands();
    void ConnectApplicationMessages();
    void ConnectVisibilityActions();
    void CreateDisplayActionGroups();
    void CreateModeActionGroups();
    void ConnectAvatarCommands();
    void WriteDefaultShortcuts(QSettings& preference);
    std::vector<QString>& MissingSlots(bool awaited);

    // The restore of one menu and the shortcut search
    // (TandrelKeldarLanguage.cpp).
    void RestoreMenuActionSettings(QMenu* menu, QSettings& settings);
    static void FindShortcutInGroup(const QString& group, QSettings& settings, const QString& text, bool& found);

    // Opens the address configured under the help key
    // (TandrelKeldarHelp.cpp).
    static void OpenHelpAddress(const char* key);

    // The renderer's backdrop, read from the prepared folder and moved by
    // the placement (null when it cannot be read), and the scene's OBJ and
    // MTL export (TandrelKeldarOctane.cpp).
    std::unique_ptr<Tandrel::MatShape> ReadOctaneBackdrop(const QString& path, const mat4& placement);
    bool ExportOctaneScene(
        const QString& path, const std::vector<Tandrel::MatShape*>& shapes, bool specularMaps, bool bumpMaps);
    // Creates the one printer on first use (TandrelKeldarPrinting.cpp).
    QPrinter& SharedPrinter();
    // The nine tool bars that have a visibility action, with it.
    struct ToolBarAction {
        QToolBar* TandrelKeldar::*bar;
        QAction* Ui::TandrelKeldarClass::*action;
    };
    static const std::array<ToolBarAction, 9>& ToolBarActions();
    // The 2D view, then the 3D view without force (TandrelKeldarState.cpp).
    void RedrawBothViews();


    TitleFrame* m_TitleFrame = nullptr;
    QSplitter* m_Splitter = nullptr;
    View3DWidget* m_View3DWidget = nullptr;
    View2DWidget* m_View2DWidget = nullptr;
    // The managers, factories, both browsers and the property maps.
    Tandrel::PropertyPanels* m_PropertyPanels = nullptr;
    QMenu* m_SceneMenu = nullptr;
    QToolBar* m_ClothToolBar = nullptr;
    QToolBar* m_AvatarToolBar = nullptr;
    QToolBar* m_3DPatternToolBar = nullptr;
    QToolBar* m_AnimationPlayToolBar = nullptr;
    QToolBar* m_AnimationSaveLoadToolBar = nullptr;
    QToolBar* m_ModeChangeToolBar = nullptr;
    QToolBar* m_2DPatternToolBar = nullptr;
    QToolBar* m_SeamToolBar = nullptr;
    QToolBar* m_TextureToolBar = nullptr;
    QToolBar* m_EditIn3DToolBar = nullptr;
    QComboBox* m_PlayModeCombo = nullptr;
    QToolButton* m_SpeedButton = nullptr;
    DummyMainFrame* m_3DPane = nullptr;
    DummyMainFrame* m_2DPane = nullptr;
    DialogGraphicOption* m_GraphicOptionDialog = nullptr;
    DialogOctane* m_OctaneDialog = nullptr;
    DialogAbout* m_AboutBox = nullptr;
    DialogAvatarEditor* m_AvatarEditor = nullptr;
    std::unique_ptr<QPrinter> m_Printer;
    QMenu* m_3DPatternMenu = nullptr;
    QMenu* m_PinMenu = nullptr;
    QMenu* m_3DSeamLineMenu = nullptr;
    QMenu* m_AvatarMenu = nullptr;
    QMenu* m_2DViewMenu = nullptr;
    QMenu* m_2DPatternMenu = nullptr;
    QMenu* m_2DPointMenu = nullptr;
    QMenu* m_2DLineMenu = nullptr;
    QMenu* m_2DSeamLineMenu = nullptr;
    QMenu* m_2DConnectedSeamLineMenu = nullptr;
    QMenu* m_ActivateMenu = nullptr;
    QMenu* m_FreezeMenu = nullptr;
    DialogAvatarSizingLoader* m_SizingLoader = nullptr;
    DialogAvatarSizingController* m_SizingController = nullptr;
    DialogStretchingRatioDisplay* m_StretchingRatioDisplay = nullptr;
    SelectTreeCtrl* m_SceneTree = nullptr;
    SelectTreeCtrl* m_ArrangementPointTree = nullptr;
    SelectTreeCtrl* m_ArrangementBVTree = nullptr;
    QLabel* m_FpsLabel = nullptr;
    // The latest status line, and when the label last took one
    // (TandrelKeldarState.cpp).
    QString m_StatusLine;
    QElapsedTimer m_StatusShown;
    // The motions the status line last told about, found again when the
    // motion controller's instance list changes (TandrelKeldarRunModes.cpp),
    // and whether "Play Motion" carries the simulation hint as its tool tip.
    unsigned m_MotionListRevision = 0;
    std::vector<const Tandrel::Animation*> m_ToldMotions;
    bool m_MotionHintOnButton = false;
    bool m_BodyOrSizeChangeHintShown = false;
    // The waiting change's text as the status line last showed it.
    QString m_BodyOrSizeChangeHint;
    int m_SavedPartway = 0;
    QGridLayout* m_2DLayout = nullptr;
    QGridLayout* m_3DLayout = nullptr;
    QWidget* m_2DPaneCentral = nullptr;
    QWidget* m_3DPaneCentral = nullptr;
    QObject* m_Application = nullptr;
    QString m_CommandLineMessage;
    std::optional<RunningLine> m_RunningLine;
    // The lines taken while the window was not idle, oldest first.
    struct WaitingLine {
        QStringList fields;
        bool handed = true;
    };
    std::deque<WaitingLine> m_WaitingLines;
    // Looks at the lines again; runs only while one waits, or while the
    // line under way waits for its size change.
    QBasicTimer m_LineHold;
    // The person's typing that a field holds uncommitted holds the lines.
    Tandrel::UncommittedTextWatch m_TypedText;
    int m_FileCommands = 0;
    int m_MainLoopLevel = 0;
    // A line's quit was answered: the close it posted asks nothing more.
    bool m_CloseAnswered = false;
    bool m_SaveQuestionKeptRecording = false;
    bool m_QuitAfterFailedBatch = false;
    QString m_TitleText;
    QActionGroup* m_LanguageGroup = nullptr;
    QActionGroup* m_SpeedGroup = nullptr;
    // The two animation file actions of the "Animation Save Load Toolbar".
    QAction* m_SaveAnimationAction = nullptr;
    QAction* m_LoadAnimationAction = nullptr;
    std::vector<QString> m_UnresolvedConnections;
    std::vector<QString> m_AwaitedConnections;
    AnimationEditor* m_AnimationEditor = nullptr;
};
