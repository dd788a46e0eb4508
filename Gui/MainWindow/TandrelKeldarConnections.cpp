// Every signal connection the window's constructor makes, at the
// construction step that needs it; the exclusive action groups with their
// first checks; the default shortcuts recorded in the settings. The action
// to slot rows are tables by receiver: each slot is found by its signature
// in the receiver's meta-object, and a row whose slot the receiver lacks is
// listed (GetUnresolvedConnections) instead of being connected.
#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AvatarDialogs/DialogAvatarSizingLoader.h"
#include "Common/ErrorReport.h"
#include "Dialogs/DialogStretchingRatioDisplay.h"
#include "SceneTree/SelectTreeCtrl.h"
#include "Shell/TitleFrame.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>
#include <QMetaMethod>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

#include <span>

namespace {

using FormAction = QAction* Ui::TandrelKeldarClass::*;

// An action whose triggered() reaches the receiver's slot of this
// signature.
struct ActionSlot {
    // A pointer to a member of the form class, not an action: the table can be built before any
    // window exists, and window.*action reads the real QAction when the row is connected. The
    // form's actions must have been created by then. A misspelt action name fails to compile.
    FormAction action;
    // Plain text with parentheses and argument types, as in "OnFileNew()". The compiler doesn't
    // check it against the receiver, so renaming a slot without its row shows up only at run time,
    // as a listed row.
    const char* slot;
};

// Turns the bare action name into the member pointer, so that a row states just the action and the
// signature.
#define TD_SLOT(action, slot) {&Ui::TandrelKeldarClass::action, slot}

// Every slot of these tables exists: a row whose slot is missing is listed
// as unresolved (GetUnresolvedConnections), none as awaited.
constexpr bool kAwaitingFileAndViewCommands = false;

// clang-format off
const ActionSlot kFileCommandSlots[] = {
    TD_SLOT(action_NewFile, "OnFileNew()"),
    TD_SLOT(actionSave_Over, "OnFileSaveover()"),
    TD_SLOT(action_ImportDXF, "OnImportDXF()"),
    TD_SLOT(action_ImportNUBRA, "OnImportNUBRA()"),
    TD_SLOT(action_ImportOBJ, "OnImportOBJ()"),
    TD_SLOT(actionSTL, "OnImportSTL()"),
    TD_SLOT(action_ImportBVH, "OnImportBVH()"),
    TD_SLOT(actionMaya_Cache, "OnImportMayaCache()"),
    TD_SLOT(actionPoint_Cache_2, "OnImportPointCache()"),
    TD_SLOT(actionMdd_Cache_File, "OnImportMDDCache()"),
    TD_SLOT(action_MergeDXF, "OnMergeDXF()"),
    TD_SLOT(action_ExportOBJ, "OnExportClothOBJ()"),
    TD_SLOT(actionOBJ_Sequence, "OnExportOBJAnimation()"),
    TD_SLOT(actionMaya_Cache_2009_Below, "OnExportMayaCache2009AndBelow()"),
    TD_SLOT(actionMaya_Cache_2010_Above, "OnExportMayaCache2010AndAbove()"),
    TD_SLOT(actionPoint_Cache, "OnExportPointCache()"),
    TD_SLOT(actionMDD_Cache_File, "OnExportMDDCache()"),
    TD_SLOT(action_FileLoadCloth, "OnFileLoadCloth()"),
    TD_SLOT(actionPacx_Load, "OnFileLoadPACX()"),
    TD_SLOT(action_LoadAvatar, "OnFileLoadAvatar()"),
    TD_SLOT(action_AddAvatar, "OnFileAddAvatar()"),
    TD_SLOT(action_FileMergeCloth, "OnFileMergeCloth()"),
    TD_SLOT(actionAdd_PACX, "OnPacxFileMergeCloth()"),
    TD_SLOT(actionTextile_Coordination_File_Load, "OnFileLoadTCO()"),
    TD_SLOT(action_LoadMotion, "OnFileLoadMotion()"),
    TD_SLOT(action_LoadPose, "OnFileLoadPose()"),
    TD_SLOT(actionEnvironment, "OnFileLoadEnvironment()"),
    TD_SLOT(actionMorph_Target, "OnFileLoadMorphTarget()"),
    TD_SLOT(action_LoadAnimation, "OnFileLoadAnimation()"),
    TD_SLOT(actionOpen_Project, "OnFileOpenProject()"),
    TD_SLOT(actionSave_Project, "OnFileSaveProject()"),
    TD_SLOT(action_FileSaveCloth, "OnFileSaveCloth()"),
    TD_SLOT(actionPacx_Save, "OnFileSavePACX()"),
    TD_SLOT(actionTextile_Coordination_File_Save, "OnFileSaveTCO()"),
    TD_SLOT(action_FileSaveAvatar, "OnFileSaveAvatar()"),
    TD_SLOT(action_FileSaveMotion, "OnFileSaveMotion()"),
    TD_SLOT(action_FileSavePose, "OnFileSavePose()"),
    TD_SLOT(action_FileSaveAnimation, "OnFileSaveAnimation()"),
    TD_SLOT(action_ImportCollada, "OnImportCollada()"),
    TD_SLOT(action_ExportDXF, "OnExportDxf()"),
    TD_SLOT(actionCapture_3D_Cloth_Window, "OnFileSave3DScreen()"),
    TD_SLOT(actionLoad_Background_Texture, "OnLoadBackgroundTexture()"),
};

// The window's own commands, in the order of their groups: printing, help
// and About, edit and scene, modes and panes, avatar, background and
// preferences, the rest.
const ActionSlot kWindowSlots[] = {
    TD_SLOT(action_FilePrint, "OnPrint()"),
    TD_SLOT(action_FilePrintSetUp, "OnPageSetup()"),
    TD_SLOT(action_FilePrintPreview, "OnPrintPreview()"),

    TD_SLOT(actionEnglish_Manual, "OnEnglishManual()"),
    TD_SLOT(actionKorean_Manual, "OnKoreanManual()"),
    TD_SLOT(actionJapanese_Manual, "OnJapaneseManual()"),
    TD_SLOT(actionChinese_Manual, "OnChineseManual()"),
    TD_SLOT(actionEnglish_Tutorial, "OnEnglishTutorial()"),
    TD_SLOT(actionKorean_Tutorial, "OnKoreanTutorial()"),
    TD_SLOT(action_AppAbout, "OpenAboutBox()"),

    TD_SLOT(action_EditUndo, "OnEditUndo()"),
    TD_SLOT(action_EditRedo, "OnEditRedo()"),
    TD_SLOT(action_EditCopy, "OnEditCopy()"),
    TD_SLOT(action_EditCut, "OnEditCut()"),
    TD_SLOT(action_EditPaste, "OnEditPaste()"),
    TD_SLOT(action_EditMirrorPaste, "OnEditMirrorpaste()"),
    TD_SLOT(actionRefresh_Textures, "OnRefreshTextures()"),
    TD_SLOT(actionClear_Scenes_Props, "OnClearAllScenesProps()"),

    TD_SLOT(actionChange_to_Simulation_Mode, "OnChangeToolBarToSimulationMode()"),
    TD_SLOT(actionChange_to_Animation_Mode, "OnChangeToolBarToAnimationMode()"),
    TD_SLOT(action_WindowCloth, "OnShow3DWindow()"),
    TD_SLOT(action_WindowPattern, "OnShow2DWindow()"),
    TD_SLOT(actionSwitching_Window, "OnSwichingWindow()"),

    TD_SLOT(actionClear_Avatar, "OnClearAvatar()"),
    TD_SLOT(actionChange_Background_Color, "OnChangeBackgroundColor()"),
    TD_SLOT(actionPreference, "OnPreferenece()"),

    TD_SLOT(actionRender_with_Octane, "OnRenderByOctane()"),
    TD_SLOT(actionShow_Frame_Rate, "OnShowFrameRate()"),
    TD_SLOT(actionEnglish, "OnChangeLanguage()"),
    TD_SLOT(actionKorean, "OnChangeLanguage()"),
    TD_SLOT(actionArabic, "OnChangeLanguage()"),
    TD_SLOT(actionChinese, "OnChangeLanguage()"),
    TD_SLOT(actionJapanese, "OnChangeLanguage()"),
    TD_SLOT(actionFrench, "OnChangeLanguage()"),
    TD_SLOT(actionRussian, "OnChangeLanguage()"),
    TD_SLOT(actionTurkish, "OnChangeLanguage()"),
    TD_SLOT(actionPortuguese_Brazil, "OnChangeLanguage()"),
};

// Rows for the scene of the 3D view. The text must repeat the slot's declared spelling letter for
// letter, as in "OnToOrthogrphic()", or the lookup doesn't find it. The row alone decides the
// pairing, whatever the names suggest: action_SimStop reaches OnPlaySimulationAndAnimation().
const ActionSlot k3DWindowSlots[] = {
    TD_SLOT(action_SimStop, "OnPlaySimulationAndAnimation()"),
    TD_SLOT(actionInitialize_to_Arrange, "OnInitializeToArrange()"),
    TD_SLOT(action_DrapePattern, "OnDrapePattern()"),
    TD_SLOT(actionInitialize_Selected_Pattern_Arrangement, "OnInitArrangePattern()"),
    TD_SLOT(action_SyncOption, "OnSyncOption()"),
    TD_SLOT(actionEdit_Pattern_in_3D, "OnEditPatternIn3D()"),
    TD_SLOT(action_transformPattern_3D, "OnTransformPatternIn3D()"),
    TD_SLOT(actionEdit_Seam_Lines_in_3D, "OnEditSeamLinesIn3D()"),
    TD_SLOT(actionFree_Sewing_in_3D, "OnFreeSewingIn3D()"),
    TD_SLOT(actionSegment_Sewing_in_3D, "OnSegmentSewingIn3D()"),
    TD_SLOT(actionEdit_Texture_3D, "OnEditTexture3D()"),
    TD_SLOT(actionSet_Simulation_Property, "OnSimulationProperty()"),
    TD_SLOT(actionNormal_Simulation, "OnNormalSimulation()"),
    TD_SLOT(actionComplete_Simulation, "OnCompleteSimulation()"),
    TD_SLOT(actionBest_Simulation, "OnBestSimulation()"),
    TD_SLOT(action_MotionStart, "OnToggleMotionPlay()"),
    TD_SLOT(actionSet_Avatar_Property, "OnAvatarProperty()"),
    TD_SLOT(action_CamFront, "OnCamFront()"),
    TD_SLOT(action_CamBack, "OnCamBack()"),
    TD_SLOT(action_CamRight, "OnCamRight()"),
    TD_SLOT(actionCam_Top, "OnCamTop()"),
    TD_SLOT(actionCam_Bottom, "OnCamBottom()"),
    TD_SLOT(actionFront_Right, "OnCamFrontRight()"),
    TD_SLOT(action_CamLeft, "OnCamLeft()"),
    TD_SLOT(action_ShowShadow, "OnShowShadow()"),
    TD_SLOT(action_ClothThick, "OnClothThick()"),
    TD_SLOT(action_ClothTexture, "OnClothTexture()"),
    TD_SLOT(action_ClothFill, "OnClothFill()"),
    TD_SLOT(action_ClothWireFrame, "OnClothWireframe()"),
    TD_SLOT(action_ClothPressure, "OnClothPressure()"),
    TD_SLOT(actionStrain_Map, "OnStrainMap()"),
    TD_SLOT(action_ShowClothSeamLine, "OnClothSeamline()"),
    TD_SLOT(action_ShowClothFixedPoint, "OnClothFixedpoint()"),
    TD_SLOT(actionShow_Seam_Spring, "OnShowSeamlineSpring()"),
    TD_SLOT(actionShow_Line_Length, "OnShowLineLength()"),
    TD_SLOT(action_3D_Show_Pattern_Name, "OnShowPatternName()"),
    TD_SLOT(action_3D_Show_Memo, "OnShowMemo()"),
    TD_SLOT(action_ShowCloth, "OnClothHide()"),
    TD_SLOT(action_ShowContactPoint, "OnShowContactPoint()"),
    TD_SLOT(actionRemove_Pin, "OnRemovePin()"),
    TD_SLOT(actionAttach_All_Pins_to_Avatar, "OnAttachAllPinsToAvatar()"),
    TD_SLOT(actionDetach_All_Pins_from_Avatar, "OnDetachAllPinsFromAvatar()"),
    TD_SLOT(actionAttach_to_Avatar, "OnAttachToAvatar()"),
    TD_SLOT(actionDetach_from_Avatar, "OnDetachFromAvatar()"),
    TD_SLOT(actionRemove_All_Pins, "OnRemoveAllPins()"),
    TD_SLOT(actionRemove_All_Pins_on_Selected_Patterns, "OnRemoveAllPinsOnSelectedPatterns()"),
    TD_SLOT(action_ShowPan, "OnShowPan()"),
    TD_SLOT(action_ShowArrangement, "OnShowArrangement()"),
    TD_SLOT(actionReverse_Horizontally, "OnReverseX()"),
    TD_SLOT(actionReverse_Vertically, "OnReverseY()"),
    TD_SLOT(actionReverse_arrange_Horizontally, "OnArrangeReverseX()"),
    TD_SLOT(actionReverse_arrange_Vertically, "OnArrangeReverseY()"),
    TD_SLOT(actionHide_Pattern, "OnHide3DPattern()"),
    TD_SLOT(actionShow_All_Patterns, "OnShowAll3DPattern()"),
    TD_SLOT(actionActivate_Pattern, "OnActivate3DPattern()"),
    TD_SLOT(actionArrange_to_Plane, "OnArrangePlane()"),
    TD_SLOT(actionFreeze_Pattern_Only, "OnFreezePattern()"),
    TD_SLOT(actionFreeze_Pattern_with_Seam_Lines, "OnFreezePatternwithSeamLine()"),
    TD_SLOT(actionActivate_Pattern_with_Seam_Lines, "OnActivatePatternWithSeamLine()"),
    TD_SLOT(actionRed_Color, "OnSewingThreadRedColor()"),
    TD_SLOT(actionSeam_Line_Color, "OnSewingThreadSeamLineColor()"),
    TD_SLOT(actionSolidify_Selected_Patterns, "OnSolidifySelectedPatterns()"),
    TD_SLOT(action_AvatarHide, "OnAvatarHide()"),
    TD_SLOT(action_AvatarFill, "OnAvatarFill()"),
    TD_SLOT(action_AvatarOnlyFill, "OnAvatarOnlyFill()"),
    TD_SLOT(action_AvatarWireFrame, "OnAvatarWireframe()"),
    TD_SLOT(actionX_Ray, "OnAvatarXRay()"),
    TD_SLOT(actionAnimation_Play, "OnClickedPlayButton()"),
    TD_SLOT(actionRepeat, "OnMotionRepeat()"),
    TD_SLOT(actionGo_to_Start, "OnMoveFirstFrame()"),
    TD_SLOT(actionGo_to_End, "OnMoveLastFrame()"),
    TD_SLOT(action_RecordAnimation, "OnRecordAnimation()"),
    TD_SLOT(actionRender_in_3D_Stereo, "OnRenderStereo()"),
    TD_SLOT(actionDouble_Sided_Rendering, "OnDoubleSidedRendering()"),
    TD_SLOT(actionLight0, "OnLightPreset0()"),
    TD_SLOT(actionLight1, "OnLightPreset1()"),
    TD_SLOT(actionLight2, "OnLightPreset2()"),
    TD_SLOT(actionLight3, "OnLightPreset3()"),
    TD_SLOT(actionShow_Light, "OnShowLight()"),
    TD_SLOT(actionTo_Orthographic, "OnToOrthogrphic()"),
    TD_SLOT(actionShow_Background_Texture, "OnShowBackgroundTexture()"),
    TD_SLOT(actionShow_3D_Cloth_Window_Size, "OnShowWindowSize()"),
    TD_SLOT(action_World_Coordinate_Gizmo, "OnSetWorldGizmoMode()"),
    TD_SLOT(action_Local_Coordinate_Gizmo, "OnSetLocalGizmoMode()"),
    TD_SLOT(action_Screen_Coordinate_Gizmo, "OnSetScreenGizmoMode()"),
    TD_SLOT(actionScale_Gizmo, "OnSetScaleGizmoMode()"),
    TD_SLOT(actionActivate_Wind, "OnActivateWind()"),
    TD_SLOT(actionShow_Wind, "OnShowWind()"),
    TD_SLOT(actionSet_Wind_Property, "OnSetWindProperty()"),
};

// Rows for the scene of the 2D view. OnShowLineLength(), OnShowPatternName() and OnShowMemo()
// occur in the 3D table too; the receiver passed to ConnectTable keeps them apart, and each view
// has its own action for them. Several actions may share a slot: four delete actions end in
// OnDeletePattern(), which gets no argument saying which one was used.
const ActionSlot k2DWindowSlots[] = {
    TD_SLOT(action_PatternEdit, "OnPatternEdit()"),
    TD_SLOT(action_TransformShape, "OnTransformShape()"),
    TD_SLOT(action_Edit_Curve_Point, "OnEditCurvePoint()"),
    TD_SLOT(action_PatternCreate, "OnPatternCreate()"),
    TD_SLOT(action_CreateRectanglePattern, "OnCreateRectanglePattern()"),
    TD_SLOT(actionCreate_Circle_Pattern, "OnCreateCirclePattern()"),
    TD_SLOT(actionCreate_Inner_Circle, "OnCreateInnerCircle()"),
    TD_SLOT(action_CreateDart, "OnCreateDart()"),
    TD_SLOT(action_PointAdd, "OnPointAdd()"),
    TD_SLOT(action_SeamAdd, "OnSeamAdd()"),
    TD_SLOT(action_SeamModify, "OnSeamModify()"),
    TD_SLOT(action_ChangeToCurve, "OnChangeToCurve()"),
    TD_SLOT(action_SeamLineAdd, "OnAddSeamline()"),
    TD_SLOT(action_EditTexture, "OnEditTexture()"),
    TD_SLOT(action_CreateInnerPolygon, "OnCreateInnerPolygon()"),
    TD_SLOT(action_CreateInnerRectangle, "OnCreateInnerRectangle()"),
    TD_SLOT(action_Insert_Memo, "OnInsertMemo()"),
    TD_SLOT(action_Trace_Shape, "OnTraceShape()"),
    TD_SLOT(action_ReflectLR, "OnReflectLr()"),
    TD_SLOT(action_ReflectUD, "OnReflectUd()"),
    TD_SLOT(action_ShowLineLength, "OnShowLineLength()"),
    TD_SLOT(actionShow_Seam_Line_Length, "OnShowSeamLineLength()"),
    TD_SLOT(action_ShowMesh, "OnShowMesh()"),
    TD_SLOT(actionShow_PickedPoint, "OnShowPickedPoint()"),
    TD_SLOT(action_ShowPatternTexture, "OnShowPatternTexture()"),
    TD_SLOT(action_Show2DSeamLine, "OnShow2dSeamline()"),
    TD_SLOT(action_InsertPrintTexture, "OnInsertPrintTexture()"),
    TD_SLOT(action_ViewGrid, "OnViewGrid()"),
    TD_SLOT(action_ActivateGrid, "OnActivateGrid()"),
    TD_SLOT(action_ActivateSnapping, "OnActivateSnapping()"),
    TD_SLOT(actionTurn_Left_in_90, "OnTurnLeftIn90()"),
    TD_SLOT(actionTurn_Right_in_90, "OnTurnRightIn90()"),
    TD_SLOT(actionDelete_Texture, "OnDeleteTexture()"),
    TD_SLOT(actionDelete, "OnDeletePattern()"),
    TD_SLOT(actionDelete_Point, "OnDeletePattern()"),
    TD_SLOT(actionDelete_Line, "OnDeletePattern()"),
    TD_SLOT(action_Delete_SeamLine, "OnDeletePattern()"),
    TD_SLOT(actionShow_Seam_Line, "OnShowSeamLine()"),
    TD_SLOT(actionHide_Seam_Line, "OnHideSeamLine()"),
    TD_SLOT(actionShow_All_Connected_Seam_Lines, "OnShowSeamLineConnectedToPattern()"),
    TD_SLOT(actionHide_All_Connected_Seam_Lines, "OnHideSeamLineConnectedToPattern()"),
    TD_SLOT(actionShow_All_Seam_Lines, "OnShowAllSeamLines()"),
    TD_SLOT(actionDeactivate_Seam_Line, "OnDeActivateSeamLine()"),
    TD_SLOT(actionActivate_Seam_Line, "OnActivateSeamLine()"),
    TD_SLOT(actionDeactivate_All_Connected_Seam_Lines2D, "OnDeActivateAllConnectedSeamLine()"),
    TD_SLOT(actionActivate_All_Connected_Seam_Lines2D, "OnActivateAllConnectedSeamLine()"),
    TD_SLOT(actionActivate_All_Seam_Line2D, "OnActivateAllSeamLinePairList()"),
    TD_SLOT(actionShow_Selected_Patterns_in_Window, "OnSelectedPatternFitScreen()"),
    TD_SLOT(actionShow_All_Patterns_in_Window, "OnPatternFitScreen()"),
    TD_SLOT(actionShow_Pattern_Name, "OnShowPatternName()"),
    TD_SLOT(actionShow_Base_Line, "OnViewDummyShape()"),
    TD_SLOT(actionPattern_Editor_Property, "OnPatterneditorProperty()"),
    TD_SLOT(action_2D_Show_Memo, "OnShowMemo()"),
    TD_SLOT(action_Reverse_SeamLine, "OnReverseSeamLine()"),
    TD_SLOT(action_FlipMirror, "OnUnfold()"),
    TD_SLOT(action_SplitLine, "OnSplitLineByPopupMenu()"),
    TD_SLOT(action_Copy_As_Pattern, "OnCopyAsPatternFromShapeAndPattern()"),
    TD_SLOT(action_Copy_As_Internal_Polygon, "OnCopyAsInnerShapeFromShapeAndPattern()"),
    TD_SLOT(action_Convert_to_Hole, "OnConvertToHole()"),
};

// Kept apart from kWindowSlots, although the window receives both, because ConnectAvatarCommands
// connects these rows at a later construction step.
const ActionSlot kAvatarCommandSlots[] = {
    TD_SLOT(action_AvatarStyle, "OnAvatarStyle()"),
    TD_SLOT(actionAvatar_Sizing_Controller, "OnAvatarSize()"),
    TD_SLOT(action_AccFileMaker, "OnAccFileMaker()"),
};

// The exclusive groups, each with the action the constructor checks (null:
// the form's own check stays).
struct GroupRows {
    // A vector, since the groups differ in length, from 2 actions for the modes to 17 for the 2D
    // tools. An action belongs to one QActionGroup at a time, so naming it in two rows would take
    // it out of the earlier group.
    std::vector<FormAction> actions;
    // Should be one of the actions above: only a member's check makes the group clear the one
    // checked before it.
    FormAction checked;
};

// Stays defined after TD_SLOT is dropped, because ConnectVisibilityActions below builds its rows
// with it as well.
#define TD_ACT(action) &Ui::TandrelKeldarClass::action

// Five groups: cloth display, avatar display, light presets, gizmo modes and 2D tools. The first
// check replaces the form's choice in three of them, while the lights and gizmos pass null and
// keep it. The 2D tools are the actions of the first 17 rows of k2DWindowSlots, so a new tool that
// should exclude the others needs an entry both there and here.
const GroupRows kDisplayGroups[] = {
    {{TD_ACT(action_ClothThick), TD_ACT(action_ClothTexture), TD_ACT(action_ClothFill), TD_ACT(action_ClothWireFrame),
         TD_ACT(action_ClothPressure), TD_ACT(actionStrain_Map)},
        TD_ACT(action_ClothTexture)},
    {{TD_ACT(action_AvatarFill), TD_ACT(action_AvatarOnlyFill), TD_ACT(action_AvatarWireFrame)},
        TD_ACT(action_AvatarFill)},
    {{TD_ACT(actionLight0), TD_ACT(actionLight1), TD_ACT(actionLight2), TD_ACT(actionLight3)}, nullptr},
    {{TD_ACT(action_World_Coordinate_Gizmo), TD_ACT(action_Local_Coordinate_Gizmo),
         TD_ACT(action_Screen_Coordinate_Gizmo), TD_ACT(actionScale_Gizmo)},
        nullptr},
    {{TD_ACT(action_PatternEdit), TD_ACT(action_TransformShape), TD_ACT(action_Edit_Curve_Point),
         TD_ACT(action_PatternCreate), TD_ACT(action_CreateRectanglePattern), TD_ACT(actionCreate_Circle_Pattern),
         TD_ACT(actionCreate_Inner_Circle), TD_ACT(action_CreateDart), TD_ACT(action_PointAdd), TD_ACT(action_SeamAdd),
         TD_ACT(action_SeamModify), TD_ACT(action_ChangeToCurve), TD_ACT(action_SeamLineAdd),
         TD_ACT(action_EditTexture), TD_ACT(action_CreateInnerPolygon), TD_ACT(action_CreateInnerRectangle),
         TD_ACT(action_Insert_Memo)},
        TD_ACT(action_PatternEdit)},
};

// Stands alone because its group is the one the window keeps a pointer to. All nine actions reach
// the same slot, OnChangeLanguage(). English starts out checked whatever the form says.
const GroupRows kLanguageGroup = {
    {TD_ACT(actionEnglish), TD_ACT(actionKorean), TD_ACT(actionArabic), TD_ACT(actionChinese), TD_ACT(actionJapanese),
        TD_ACT(actionFrench), TD_ACT(actionRussian), TD_ACT(actionTurkish), TD_ACT(actionPortuguese_Brazil)},
    TD_ACT(actionEnglish)};

// Window mode, 3D tools, simulation quality and sewing thread colour. Each row names its own first
// check, so the form's checks don't decide the start state here.
const GroupRows kModeGroups[] = {
    {{TD_ACT(actionChange_to_Simulation_Mode), TD_ACT(actionChange_to_Animation_Mode)},
        TD_ACT(actionChange_to_Simulation_Mode)},
    {{TD_ACT(actionEdit_Pattern_in_3D), TD_ACT(action_transformPattern_3D), TD_ACT(actionEdit_Seam_Lines_in_3D),
         TD_ACT(actionSegment_Sewing_in_3D), TD_ACT(actionFree_Sewing_in_3D), TD_ACT(actionEdit_Texture_3D)},
        TD_ACT(actionEdit_Pattern_in_3D)},
    {{TD_ACT(actionNormal_Simulation), TD_ACT(actionComplete_Simulation), TD_ACT(actionBest_Simulation)},
        TD_ACT(actionNormal_Simulation)},
    {{TD_ACT(actionRed_Color), TD_ACT(actionSeam_Line_Color)}, TD_ACT(actionSeam_Line_Color)},
};

// clang-format on

#undef TD_SLOT

// Connects the signal to the receiver's slot of that signature; a slot the
// receiver lacks is appended to missing as "Class::slot()" instead.
void ConnectSlot(QObject* sender, const QMetaMethod& signal, QObject* receiver, const char* slot,
    std::vector<QString>& missing, Qt::ConnectionType type = Qt::AutoConnection)
{
    // metaObject() is virtual, so this describes the receiver's real class even though the
    // parameter is a plain QObject. Slots inherited from its base classes are found too. The
    // receiver must not be null.
    const QMetaObject* meta = receiver->metaObject();
    // The lookup compares text, so the signature is first brought to Qt's normal form, without
    // extra spaces and with const references reduced to the plain type. "AppMessage(QString)"
    // therefore also finds a slot declared with const QString&.
    const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(slot).constData());
    // indexOfSlot returns -1 for an unknown signature. The row is recorded and the function
    // returns, so one missing slot doesn't stop the rows after it.
    if (index < 0) {
        missing.push_back(QLatin1String(meta->className()) + QLatin1String("::") + QLatin1String(slot));
        return;
    }
    // The index counts from the topmost base class, which is what method() expects. A slot may
    // take fewer arguments than the signal: triggered(bool) reaches "OnEditUndo()" and the bool is
    // dropped.
    QObject::connect(sender, signal, receiver, meta->method(index), type);
}

// The window supplies the actions and the receiver the slots; they are the same object for the
// window's own commands and differ for the two scenes. Connections are not made unique, so running
// a table twice would call each of its slots twice per click.
void ConnectTable(TandrelKeldar& window, std::span<const ActionSlot> rows, QObject* receiver,
    std::vector<QString>& missing)
{
    // Looked up once, since every row of a table uses the same signal.
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    // The member pointer is applied to the window here, which is the moment the action has to
    // exist.
    for (const ActionSlot& row : rows)
        ConnectSlot(window.*row.action, triggered, receiver, row.slot, missing);
}

} // namespace

// This text is the name of the settings group under which the defaults are stored. It must stay
// exactly as spelled, or defaults already written under it would no longer be found.
const char* const TandrelKeldar::kDefaultShortcutGroup = "defalut_ShortcutKey";

// Returns the list itself and not a copy, so what ConnectSlot appends stays in the window.
std::vector<QString>& TandrelKeldar::MissingSlots(bool awaited)
{
    // Both kAwaitingFileAndViewCommands and the literal false used by the other callers select
    // m_UnresolvedConnections, so all misses of this file gather in one list, in the order of the
    // connecting calls.
    return awaited ? m_AwaitedConnections : m_UnresolvedConnections;
}

// Step 9: the tool bars' orientation, in the order of the bars' rows.
void TandrelKeldar::ConnectToolBarOrientations()
{
    // Ten bars share one slot, which receives the new orientation as its argument. The bars must
    // already have been created.
    for (QToolBar* bar : {m_ClothToolBar, m_AnimationSaveLoadToolBar, m_AnimationPlayToolBar, m_AvatarToolBar,
             m_ModeChangeToolBar, m_3DPatternToolBar, m_2DPatternToolBar, m_SeamToolBar, m_TextureToolBar,
             m_EditIn3DToolBar})
        connect(bar, &QToolBar::orientationChanged, this, &TandrelKeldar::OnToolBarOrientationChanged);
}

// Step 13: the button bars' buttons to their trees, by the buttons'
// untranslated texts.
void TandrelKeldar::ConnectArrangementBars(
    const std::vector<QToolButton*>& pointButtons, const std::vector<QToolButton*>& boardButtons)
{
    using TreeSlot = void (SelectTreeCtrl::*)();
    // Position pairs button with slot: button 0 adds, 1 deletes, 2 loads, 3 saves. Changing the
    // order of the buttons means changing this order too.
    const TreeSlot pointSlots[] = {&SelectTreeCtrl::OnAdd, &SelectTreeCtrl::OnDelete, &SelectTreeCtrl::OnLoad,
        &SelectTreeCtrl::OnSave};
    // Same rule with five entries, because the boards have a fit command between delete and load:
    // button 2 fits here, while button 2 of the points loads.
    const TreeSlot boardSlots[] = {&SelectTreeCtrl::OnAddPan, &SelectTreeCtrl::OnDeletePan,
        &SelectTreeCtrl::OnFitPan, &SelectTreeCtrl::OnLoadPan, &SelectTreeCtrl::OnSavePan};
    // The loops below run to the number of buttons but also index the slot arrays, so a fifth
    // point button or a sixth board button would read past the end. The counts must be exactly 4
    // and 5.
    TD_CHECK(pointButtons.size() == std::size(pointSlots) && boardButtons.size() == std::size(boardSlots));
    // The point buttons drive the arrangement point tree and the next loop drives a second tree of
    // the same class, which is why the slots have separate names such as OnAdd and OnAddPan.
    for (std::size_t i = 0; i < pointButtons.size(); ++i)
        connect(pointButtons[i], &QToolButton::clicked, m_ArrangementPointTree, pointSlots[i]);
    for (std::size_t i = 0; i < boardButtons.size(); ++i)
        connect(boardButtons[i], &QToolButton::clicked, m_ArrangementBVTree, boardSlots[i]);
}

// Step 18. The property panels connect their own managers and the property
// tab (step 14).
void TandrelKeldar::ConnectCommands()
{
    // The window is passed twice, as the owner of the actions and as the receiver of the slots.
    ConnectTable(*this, kFileCommandSlots, this, MissingSlots(kAwaitingFileAndViewCommands));
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    // Connected outside the tables, yet it ends in the same slot as the row of
    // action_FileSaveAnimation, so both actions run one handler.
    ConnectSlot(m_SaveAnimationAction, triggered, this, "OnFileSaveAnimation()",
        MissingSlots(kAwaitingFileAndViewCommands));
    // Likewise shares its handler with the table row of action_LoadAnimation.
    ConnectSlot(m_LoadAnimationAction, triggered, this, "OnFileLoadAnimation()",
        MissingSlots(kAwaitingFileAndViewCommands));
    // The print, help, edit, mode and language commands follow the file commands and go to the
    // same receiver.
    ConnectTable(*this, kWindowSlots, this, MissingSlots(false));

    // The combo box emits this signal for changes made in code as well as by the user, so filling
    // it or selecting an entry after this point calls the handler.
    connect(m_PlayModeCombo, &QComboBox::currentTextChanged, this, &TandrelKeldar::OnChangeAnimationPlayMode);
    // The animation editor takes the new speed before the button's icon
    // changes.
    connect(m_SpeedGroup, &QActionGroup::triggered, m_AnimationEditor, &AnimationEditor::OnSpeedChanged);
    // Slots of one signal run in the order they were connected, so this line has to stay below the
    // editor's connection.
    connect(m_SpeedGroup, &QActionGroup::triggered, this, &TandrelKeldar::OnSpeedIconChanged);

    // aboutToShow is emitted just before a menu opens, so UpdateMenu can bring the entries up to
    // date before they are seen. One handler serves all eleven menus; a menu left out of this list
    // would not trigger it.
    for (QMenu* menu : {m_3DPatternMenu, m_PinMenu, m_SceneMenu, m_2DConnectedSeamLineMenu, m_2DViewMenu, menu_3DCloth,
             menu_3DAvatar, menu_2DPattern, menu_Environment, menu_Window, menu_Setting})
        connect(menu, &QMenu::aboutToShow, this, &TandrelKeldar::UpdateMenu);
    // Exit closes the title frame and not this window directly. close() sends a close event, which
    // the frame may still refuse. Without a frame the action gets no connection here.
    if (m_TitleFrame != nullptr)
        connect(action_AppExit, &QAction::triggered, m_TitleFrame, &QWidget::close);
    ConnectApplicationMessages();

    // The receiver is the scene inside the view widget, not the widget. GetScene() must already
    // return an object, because ConnectSlot asks it for its meta-object at once.
    ConnectTable(*this, k3DWindowSlots, m_View3DWidget->GetScene(), MissingSlots(kAwaitingFileAndViewCommands));
    // The 2D rows need their scene at this point for the same reason.
    ConnectTable(*this, k2DWindowSlots, m_View2DWidget->GetScene(), MissingSlots(kAwaitingFileAndViewCommands));
    // Comes within step 18, so the dialogs, docks, tool bars and animation editor that it wires
    // must exist by the end of that step.
    ConnectVisibilityActions();
}

// A later start's command line arrives through the event loop, never
// inside the sender's call.
void TandrelKeldar::ConnectApplicationMessages()
{
    // Without an application object there is nobody to send messages, so nothing is connected and
    // nothing is listed as missing.
    if (m_Application == nullptr)
        return;
    // The application object is asked at run time for its real class, so this code needs no
    // declaration of the signal.
    const QMetaObject* meta = m_Application->metaObject();
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature("MessageReceived(QString)").constData());
    // An application without this signal is accepted silently, unlike a missing slot on the
    // window, which ConnectSlot records.
    if (index < 0)
        return;
    // The queued type overrides the default, which would call the slot directly when sender and
    // window live in the same thread. The text is copied into an event and delivered later, so the
    // sender returns before AppMessage runs.
    ConnectSlot(m_Application, meta->method(index), this, "AppMessage(QString)",
        MissingSlots(kAwaitingFileAndViewCommands), Qt::QueuedConnection);
}

// Makes checkable actions show and hide their widgets without a handler of the window: the bool of
// toggled() goes straight into setVisible().
void TandrelKeldar::ConnectVisibilityActions()
{
    // The second member is a plain QWidget pointer, so dialogs, docks and tool bars fit one table.
    // The conversion needs the full class definitions, which is why the dialog and editor headers
    // are included.
    const std::pair<FormAction, QWidget*> rows[] = {
        {TD_ACT(actionStretching_Ratio_Display_Option), m_StretchingRatioDisplay},
        {TD_ACT(actionScene_Browser), dockWidgetSelection},
        {TD_ACT(action_WindowProperty), dockWidgetProperty},
        {TD_ACT(action_ToolBarSimulation), m_ClothToolBar},
        {TD_ACT(action_ToolBarAvatar), m_AvatarToolBar},
        {TD_ACT(action_ToolBar3DPattern), m_3DPatternToolBar},
        {TD_ACT(action_AnimationPlay), m_AnimationPlayToolBar},
        {TD_ACT(action_SaveLoad), m_AnimationSaveLoadToolBar},
        {TD_ACT(action_ModeChange), m_ModeChangeToolBar},
        {TD_ACT(action_ToolBarPatternDesign), m_2DPatternToolBar},
        {TD_ACT(action_ToolBarSeam), m_SeamToolBar},
        {TD_ACT(action_ToolBarTexture), m_TextureToolBar},
        {TD_ACT(actionAnimation_Editor), m_AnimationEditor},
        {TD_ACT(actionAvatar_Sizing_Loader), m_SizingLoader},
    };
    // toggled() is also emitted when code changes the check, so setChecked() shows or hides the
    // widget too. Connecting applies nothing by itself: check and visibility must already agree,
    // or they differ until the next toggle. The link runs one way, from action to widget.
    for (const auto& [action, widget] : rows)
        connect(this->*action, &QAction::toggled, widget, &QWidget::setVisible);
}

namespace {

// Setting the check emits no triggered(), so no handler runs.
QActionGroup* MakeExclusiveGroup(TandrelKeldar& window, const GroupRows& rows)
{
    // The window is the parent and deletes the group, so callers may ignore the returned pointer.
    // The group does not own the actions.
    auto* group = new QActionGroup(&window);
    // Checking one member now unchecks the one checked before it, and a click on the checked
    // member can't clear it.
    group->setExclusive(true);
    // The actions join before the first check is set. In the reverse order the group would not see
    // the change, and an action checked by the form could stay checked beside the new one.
    for (FormAction action : rows.actions)
        group->addAction(window.*action);
    // A null entry leaves the state loaded from the form. Otherwise the group clears its earlier
    // checked member; for the cloth display this makes action_ClothTexture the one checked.
    if (rows.checked != nullptr)
        (window.*rows.checked)->setChecked(true);
    // Used by the language group; the other callers drop it.
    return group;
}

} // namespace

// Step 19.
void TandrelKeldar::CreateDisplayActionGroups()
{
    // Runs after step 18 has connected the commands, so the handlers are already attached while
    // the first checks are set. They stay quiet because they listen to triggered().
    for (const GroupRows& rows : kDisplayGroups)
        MakeExclusiveGroup(*this, rows);
    // Checking English here does not call OnChangeLanguage(), so it changes the menu's mark and
    // not the language.
    m_LanguageGroup = MakeExclusiveGroup(*this, kLanguageGroup);
}

// Step 21.
void TandrelKeldar::CreateModeActionGroups()
{
    // No pointers are kept: the exclusive behaviour lives in the groups, which last as long as the
    // window.
    for (const GroupRows& rows : kModeGroups)
        MakeExclusiveGroup(*this, rows);
}

// Step 23.
void TandrelKeldar::ConnectAvatarCommands()
{
    // A missing slot joins the same list as those of step 18, so that list is complete only after
    // this step.
    ConnectTable(*this, kAvatarCommandSlots, this, MissingSlots(false));
}

// Step 25: the form's shortcuts of the enabled actions as the defaults the
// preferences restore; a key whose action lost its shortcut goes.
void TandrelKeldar::WriteDefaultShortcuts(QSettings& preference)
{
    // Prefixes every key up to endGroup(), so a key reads "defalut_ShortcutKey/" followed by the
    // action's object name. Renaming an action in the form therefore gives its default a new key.
    preference.beginGroup(QLatin1String(kDefaultShortcutGroup));
    // Reads the shortcuts the actions have now, so this must run before any of the user's own are
    // applied, or those would be stored as the defaults. Actions outside this list are skipped,
    // and a key stored for them earlier stays.
    for (QAction* action : GetEnabledActions()) {
        // Only the primary shortcut is taken; further ones set on the same action are not
        // recorded.
        const QKeySequence shortcut = action->shortcut();
        // A present shortcut overwrites the stored one, so a repeated start gives the same result.
        // In the other branch the test for an empty name is vital: QSettings::remove("") deletes
        // every key of the current group, so one unnamed action without a shortcut would wipe all
        // the defaults.
        if (!shortcut.isEmpty())
            preference.setValue(action->objectName(), shortcut);
        else if (!action->objectName().isEmpty() && preference.contains(action->objectName()))
            preference.remove(action->objectName());
    }
    // The settings object belongs to the caller. Without this call its later keys would still land
    // under the shortcut group.
    preference.endGroup();
}

#undef TD_ACT
