// The form's actions: one table row per action, in creation order, with
// the settings that differ from Qt's defaults.
#include "Form/TandrelKeldarClass.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMainWindow>

#include <array>

namespace Ui {

namespace {

// Bits for ActionRow::flags, combined with the or operator: Checkable | Checked is 1 + 2 = 3.
// CreateActions tests each bit on its own, and a row with 0 keeps Qt's defaults: not checkable,
// enabled, window-wide shortcut, auto-repeat on. A further flag needs the next free bit, 1u << 6,
// and a test of its own in CreateActions, since an untested bit has no effect. The fixed unsigned
// type keeps a combination unsigned, so it fits the field in the brace initialisers without a
// narrowing conversion.
enum ActionFlag : unsigned {
    // The action holds an on/off state that flips each time it is triggered. Without it an action
    // is a plain command, and pictures for the On state would not come into use.
    Checkable = 1u << 0,
    // The state at start-up. It takes visible effect only together with Checkable, which is why
    // the rows pair the two, as in "Show Garment". The flag describes the action alone: the object
    // that the action stands for is not touched when the action is created, so its own initial
    // state has to agree.
    Checked = 1u << 1,
    // The action starts greyed out, and neither a click nor a shortcut triggers it until other
    // code enables it. It combines with the other bits: "Fast" is Checkable | Disabled, that is 1
    // + 4 = 5.
    Disabled = 1u << 2,
    // Narrows the shortcut to the moments when a widget carrying the action has the focus. The
    // rows that use it, "Play Motion" and "Play", have an empty shortcut in the table, so the flag
    // matters once a key is assigned to them elsewhere.
    WidgetShortcut = 1u << 3,
    // Holding the shortcut down triggers the action once instead of repeatedly at the keyboard's
    // repeat rate. As with WidgetShortcut, the rows that carry it have no shortcut in the table,
    // so it only prepares the action for a key given later.
    NoAutoRepeat = 1u << 4,
    // The default font with kerning and antialiasing preferred.
    KerningFont = 1u << 5,
};

// Images of an icon set under ":/TandrelKeldar/Resources/": normal mode off,
// normal mode on, active mode off, selected mode on; null where the set has
// none.
using IconImages = std::array<const char*, 4>;

// One action as plain data, read in two passes: CreateActions takes the member, name, flags and
// icons once, and RetranslateActions takes the caption, shortcut and tool tip whenever texts are
// set. The rows are brace-initialised by position, so the order of the fields here is part of the
// table's format; swapping two text fields would still compile and would mix up the texts. The
// pointers refer to string literals, which live as long as the program, so nothing is copied or
// freed.
struct ActionRow {
    // A pointer to a data member: it says which QAction pointer of the form the row belongs to,
    // without needing a form object. That lets one constant table serve any instance, with the
    // object supplied later by this->*. A member of the form that has no row here is not set by
    // CreateActions.
    QAction* TandrelKeldarClass::*member;
    // Becomes the action's object name, by which connectSlotsByName in setupUi and findChild
    // locate it. It is not translated and not shown to the user, so it stays the same in each
    // language.
    const char* objectName;
    // Source texts of the translation context "TandrelKeldarClass"; an empty
    // shortcut means none.
    const char* caption;
    // Key text for QKeySequence, such as "Ctrl+Shift+O". It must not be null, because
    // RetranslateActions reads its first character without a test; write "" for an action without
    // a shortcut.
    const char* shortcut;
    // An or-combination of ActionFlag bits. They describe the state at creation only: the field is
    // not read again on a language change, so what the user has toggled since is kept.
    unsigned flags;
    // Null in most rows, and Qt then derives the tip from the caption. A text is given where the
    // tip should be fixed separately, for example where the caption "Pattern with Seam Lines" is
    // too short on its own and the tip reads "Freeze Pattern With Seam Lines".
    const char* toolTip;
    // Shorter lists are filled up with null: {"new.png"} means the normal picture and three nulls,
    // and {} means no icon. A gap in the middle has to be written out, as in {"Icon/left01.png",
    // nullptr, "Icon/left02.png"}; without the nullptr the second picture would move from the
    // active slot to the normal-on slot.
    IconImages icons;
};

// Fills the first two fields of a row from one identifier: TD_ACTION(actionDelete) becomes
// &TandrelKeldarClass::actionDelete, "actionDelete". The object name therefore cannot drift from
// the member name, and a misspelt member is a compile error. Renaming a member also renames the
// object, which silently cuts off slots and look-ups that use the old name as text. The macro
// takes the address outside the class, so the members must be accessible from here. It is
// undefined again right after the table.
#define TD_ACTION(name) &TandrelKeldarClass::name, #name

// clang-format off
const ActionRow kActionRows[] = {
    // Menu "File" (menu_File)
    {TD_ACTION(action_NewFile), "New", "Ctrl+N", 0, nullptr, {"new.png"}},
    {TD_ACTION(action_FilePrint), "Print", "Ctrl+P", 0, nullptr, {"print.png"}},
    {TD_ACTION(action_FilePrintPreview), "Print Preview", "", 0, nullptr, {}},
    {TD_ACTION(action_AppExit), "Exit", "Ctrl+Q", 0, nullptr, {}},
    // Menu "Open" (menu_OpenFile)
    {TD_ACTION(action_FileLoadCloth), "Garment", "Ctrl+O", 0, nullptr, {}},
    {TD_ACTION(action_FileMergeCloth), "Add Garment", "Ctrl+Shift+O", 0, nullptr, {}},
    {TD_ACTION(actionTextile_Coordination_File_Load), "Textile Coordination", "", 0, nullptr, {}},
    {TD_ACTION(actionPacx_Load), "Pattern", "", 0, nullptr, {}},
    {TD_ACTION(actionAdd_PACX), "Add Pattern", "", 0, nullptr, {}},
    {TD_ACTION(action_LoadAvatar), "Avatar", "Ctrl+Shift+A", 0, nullptr, {}},
    {TD_ACTION(action_AddAvatar), "Add Avatar", "", 0, nullptr, {}},
    {TD_ACTION(action_LoadMotion), "Motion", "", 0, nullptr, {}},
    {TD_ACTION(action_LoadPose), "Pose", "Ctrl+Shift+P", 0, nullptr, {}},
    {TD_ACTION(actionMorph_Target), "Morph Target", "", 0, nullptr, {}},
    {TD_ACTION(action_LoadAnimation), "Animation", "", 0, nullptr, {}},
    {TD_ACTION(actionEnvironment), "Scenes/Props", "", 0, nullptr, {}},
    {TD_ACTION(actionOpen_Project), "Project", "", 0, nullptr, {}},
    // Menu "Save As" (menu_SaveFile)
    {TD_ACTION(action_FileSaveCloth), "Garment", "Ctrl+Shift+S", 0, nullptr, {}},
    {TD_ACTION(actionPacx_Save), "Pattern", "", 0, nullptr, {}},
    {TD_ACTION(actionTextile_Coordination_File_Save), "Textile Coordination", "", 0, nullptr, {}},
    {TD_ACTION(action_FileSaveAvatar), "Avatar", "", 0, nullptr, {}},
    {TD_ACTION(action_FileSaveMotion), "Motion", "", 0, nullptr, {}},
    {TD_ACTION(action_FileSavePose), "Pose", "", 0, nullptr, {}},
    {TD_ACTION(action_FileSaveAnimation), "Animation", "", 0, nullptr, {}},
    {TD_ACTION(actionSave_Project), "Project", "", 0, nullptr, {}},
    {TD_ACTION(actionSave_Over), "Save over Garment", "Ctrl+S", 0, nullptr, {}},
    // Menu "Import" (menu_Import)
    {TD_ACTION(action_ImportCollada), "Collada", "", 0, nullptr, {}},
    {TD_ACTION(action_ImportOBJ), "OBJ", "Ctrl+Shift+N", 0, nullptr, {}},
    {TD_ACTION(actionSTL), "STL", "", 0, nullptr, {}},
    {TD_ACTION(action_ImportNUBRA), "NUBRA", "", 0, nullptr, {}},
    {TD_ACTION(action_ImportBVH), "BVH", "", 0, nullptr, {}},
    // Menu "DXF" (menuDXF)
    {TD_ACTION(action_ImportDXF), "Open", "Ctrl+Shift+D", 0, nullptr, {}},
    {TD_ACTION(action_MergeDXF), "Add", "Ctrl+Shift+F", 0, nullptr, {}},
    // Menu "Vertex Animation" (menuImport_Vertex_Animation)
    {TD_ACTION(actionMaya_Cache), "Maya Cache", "", 0, nullptr, {}},
    {TD_ACTION(actionPoint_Cache_2), "Point Cache 2", "", 0, nullptr, {}},
    {TD_ACTION(actionMdd_Cache_File), "MDD Cache", "", 0, nullptr, {}},
    // Menu "Export" (menu_Export)
    {TD_ACTION(action_ExportOBJ), "OBJ", "Ctrl+Shift+M", 0, nullptr, {}},
    {TD_ACTION(action_ExportDXF), "DXF", "", 0, nullptr, {}},
    // Menu "Garment Animation" (menuExport_Garment_Animation)
    {TD_ACTION(actionOBJ_Sequence), "OBJ Sequence", "", 0, nullptr, {}},
    {TD_ACTION(actionMaya_Cache_2009_Below), "Maya Cache (2009 and Below)", "", 0, nullptr, {}},
    {TD_ACTION(actionMaya_Cache_2010_Above), "Maya Cache (2010 and Above)", "", 0, nullptr, {}},
    {TD_ACTION(actionPoint_Cache), "Point Cache 2", "", 0, nullptr, {}},
    {TD_ACTION(actionMDD_Cache_File), "MDD Cache", "", 0, nullptr, {}},
    // Menu "Edit" (menu_Edit)
    {TD_ACTION(action_EditUndo), "Undo", "Ctrl+Z", 0, nullptr, {"undo.png"}},
    {TD_ACTION(action_EditRedo), "Redo", "Ctrl+Y", 0, nullptr, {"redo.png"}},
    {TD_ACTION(actionDelete), "Delete", "Del", 0, nullptr, {}},
    {TD_ACTION(action_EditCopy), "Copy", "Ctrl+C", 0, nullptr, {"copy.png"}},
    {TD_ACTION(action_EditPaste), "Paste", "Ctrl+V", 0, nullptr, {"paste.png"}},
    {TD_ACTION(action_EditMirrorPaste), "Mirror Paste", "Ctrl+R", 0, nullptr, {}},
    // Menu "Garment" (menu_3DCloth)
    {TD_ACTION(action_SimStop), "Simulate", "Space", Checkable, nullptr, {"Icon/icon_simul_01s.png", "Icon/icon_simul_03s.png", "Icon/icon_simul_02s.png"}},
    {TD_ACTION(actionChange_to_Simulation_Mode), "Change to Simulation Mode", "", Checkable | Checked, nullptr, {"Icon/s.png", "Icon/S3.png", "Icon/S2.png"}},
    {TD_ACTION(actionChange_to_Animation_Mode), "Change to Animation Mode", "", Checkable, nullptr, {"Icon/A.png", "Icon/A3.png", "Icon/A2.png"}},
    {TD_ACTION(action_SyncOption), "Sync", "Ctrl+D", Checkable, nullptr, {"Icon/icon_sync01s.png", "Icon/icon_sync03s.png", "Icon/icon_sync02s.png"}},
    {TD_ACTION(action_ShowCloth), "Show Garment", "Shift+C", Checkable | Checked, nullptr, {"Icon/icon_cloth01.png", "Icon/icon_cloth03.png", "Icon/icon_cloth02.png"}},
    {TD_ACTION(action_ShowContactPoint), "Show Pressure Points", "", Checkable, nullptr, {}},
    {TD_ACTION(action_ShowClothSeamLine), "Show Seam Lines", "Shift+S", Checkable | Checked, nullptr, {}},
    {TD_ACTION(actionShow_Seam_Spring), "Show Sewing Threads", "Shift+D", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ShowClothFixedPoint), "Show Pins", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(actionShow_Line_Length), "Show Line Lengths", "", Checkable, nullptr, {}},
    {TD_ACTION(action_3D_Show_Pattern_Name), "Show Pattern Name", "", Checkable, nullptr, {}},
    {TD_ACTION(actionStretching_Ratio_Display_Option), "Stress/Strain Map Preference", "", Checkable, nullptr, {}},
    {TD_ACTION(actionSet_Simulation_Property), "Simulation Properties", "F11", 0, nullptr, {}},
    // Menu "Pattern" (menu_Pattern_Arrangement)
    {TD_ACTION(actionEdit_Pattern_in_3D), "Edit Pattern", "", Checkable, nullptr, {"Icon/icon_01.png"}},
    {TD_ACTION(actionInitialize_to_Arrange), "Reset to Default Arrangement", "", 0, nullptr, {"Icon/reset_b01.png", nullptr, "Icon/reset_b02.png"}},
    {TD_ACTION(action_DrapePattern), "Rearrange All Patterns", "Ctrl+E", 0, nullptr, {"Icon/reset_a01.png", nullptr, "Icon/reset_a02.png"}},
    {TD_ACTION(actionInitialize_Selected_Pattern_Arrangement), "Rearrange Pattern", "Ctrl+F", 0, nullptr, {}},
    {TD_ACTION(actionReverse_Horizontally), "Flip Horizontally", "Ctrl+G", 0, nullptr, {}},
    {TD_ACTION(actionReverse_Vertically), "Flip Vertically", "", 0, nullptr, {}},
    {TD_ACTION(actionSolidify_Selected_Patterns), "Solidify All Patterns", "", 0, nullptr, {}},
    {TD_ACTION(actionShow_All_Patterns), "Show All Patterns", "Shift+W", 0, nullptr, {}},
    {TD_ACTION(actionHide_Pattern), "Hide Pattern", "Shift+Q", 0, nullptr, {}},
    {TD_ACTION(actionActivate_Pattern), "Pattern Only", "Ctrl+J", 0, nullptr, {}},
    {TD_ACTION(actionActivate_All_Patterns_with_Seam_Lines), "Activate All Patterns with Seam Lines", "Ctrl+K", 0, nullptr, {}},
    // Menu "Seam Lines" (menuSeam_Lines_in_3D)
    {TD_ACTION(actionEdit_Seam_Lines_in_3D), "Edit Seam Lines", "", Checkable, nullptr, {"Icon/icon_j01.png"}},
    {TD_ACTION(actionSegment_Sewing_in_3D), "Segment Sewing", "", Checkable, nullptr, {"Icon/icon_j02.png"}},
    {TD_ACTION(actionFree_Sewing_in_3D), "Free Sewing", "", Checkable, nullptr, {"Icon/icon_j03.png"}},
    // Menu "Texture" (menuTexture)
    {TD_ACTION(actionEdit_Texture_3D), "Edit Texture", "", Checkable, nullptr, {"Icon/icon_16.png"}},
    {TD_ACTION(actionDelete_Texture_3D), "Delete Texture", "", 0, nullptr, {}},
    // Menu "Pin" (menu_PinFix)
    {TD_ACTION(actionAttach_All_Pins_to_Avatar), "Attach All Pins to Avatar", "", 0, nullptr, {"menu_PinFixedAttach.png"}},
    {TD_ACTION(actionDetach_All_Pins_from_Avatar), "Detach All Pins from Avatar", "", 0, nullptr, {"menu_PinFixedRelease.png"}},
    {TD_ACTION(actionRemove_All_Pins), "Remove All Pins", "Ctrl+W", 0, nullptr, {}},
    {TD_ACTION(actionRemove_All_Pins_on_Selected_Patterns), "Remove All Pins on Selected Patterns", "", 0, nullptr, {}},
    // Menu "Sewing Thread Color" (menuSewing_Thread_Color)
    {TD_ACTION(actionRed_Color), "Red Color", "", Checkable, nullptr, {}},
    {TD_ACTION(actionSeam_Line_Color), "Seam Line Color", "", Checkable, nullptr, {}},
    // Menu "Rendering Style" (menuCloth_Rendering_Style)
    {TD_ACTION(action_ClothThick), "Thick Textured Surface", "Alt+1", Checkable, nullptr, {}},
    {TD_ACTION(action_ClothTexture), "Textured Surface", "Alt+2", Checkable, nullptr, {}},
    {TD_ACTION(action_ClothFill), "Monochrome Surface", "Alt+3", Checkable, nullptr, {}},
    {TD_ACTION(action_ClothWireFrame), "Mesh", "Alt+4", Checkable, nullptr, {}},
    {TD_ACTION(action_ClothPressure), "Stress Map", "Alt+5", Checkable, nullptr, {}},
    {TD_ACTION(actionStrain_Map), "Strain Map", "Alt+6", Checkable, nullptr, {}},
    // Menu "Simulation Quality" (menuSimulation_Property)
    {TD_ACTION(actionNormal_Simulation), "Normal", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(actionComplete_Simulation), "Complete", "", Checkable, nullptr, {}},
    {TD_ACTION(actionBest_Simulation), "Best", "", Checkable, nullptr, {}},
    // Menu "Avatar" (menu_3DAvatar)
    {TD_ACTION(action_MotionStart), "Play Motion", "", Checkable | WidgetShortcut | NoAutoRepeat, nullptr, {"Icon/icon_motion_02s.png", "Icon/icon_motion_01s.png", "Icon/icon_motion_03s.png"}},
    {TD_ACTION(actionClear_Avatar), "Clear Avatar", "", 0, nullptr, {}},
    {TD_ACTION(action_AvatarHide), "Show Avatar", "Shift+A", Checkable | Checked, nullptr, {"Icon/icon_avata_01.png", "Icon/icon_avata_03.png", "Icon/icon_avata_02.png"}},
    {TD_ACTION(action_ShowArrangement), "Show Arrangement Points", "Shift+F", Checkable, nullptr, {"Icon/point01.png", "Icon/point03.png", "Icon/point02.png"}},
    {TD_ACTION(action_ShowPan), "Show Arrangement Bounding Volume", "Shift+G", Checkable, nullptr, {}},
    {TD_ACTION(actionX_Ray), "Show X-Ray Joints", "Shift+X", Checkable, nullptr, {}},
    {TD_ACTION(action_AvatarStyle), "Avatar Style", "", Checkable, nullptr, {}},
    {TD_ACTION(action_AccFileMaker), "Acc File Maker", "", 0, nullptr, {}},
    {TD_ACTION(actionSet_Avatar_Property), "Avatar Properties", "", 0, nullptr, {}},
    // Menu "Rendering Style" (menuAvatar_Rendering_Style)
    {TD_ACTION(action_AvatarFill), "Textured Surface", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_AvatarOnlyFill), "Monochrome Surface", "", Checkable, nullptr, {}},
    {TD_ACTION(action_AvatarWireFrame), "Mesh", "", Checkable, nullptr, {}},
    // Menu "Pattern" (menu_2D)
    {TD_ACTION(actionPattern_Editor_Property), "Pattern Window Properties", "F12", 0, nullptr, {}},
    // Menu "Pattern" (menu_2DPattern)
    {TD_ACTION(action_PatternEdit), "Edit Pattern", "Z", Checkable, nullptr, {"Icon/icon_01.png"}},
    {TD_ACTION(action_TransformShape), "Transform Pattern", "A", Checkable, nullptr, {"Icon/icon_transform_pattern.png"}},
    {TD_ACTION(action_ChangeToCurve), "Edit Curvature", "C", Checkable, nullptr, {"Icon/icon_03.png"}},
    {TD_ACTION(action_Edit_Curve_Point), "Edit Curve Point", "V", Checkable, nullptr, {"Icon/icon_edit_curve.png"}},
    {TD_ACTION(action_Trace_Shape), "Trace", "", Checkable, nullptr, {}},
    {TD_ACTION(action_PatternCreate), "Create Polygon", "H", Checkable, nullptr, {"Icon/icon_02.png"}},
    {TD_ACTION(action_CreateRectanglePattern), "Create Rectangle", "S", Checkable, nullptr, {"Icon/icon_04.png"}},
    {TD_ACTION(actionCreate_Circle_Pattern), "Create Circle", "E", Checkable, nullptr, {"Icon/icon_19.png"}},
    {TD_ACTION(action_CreateInnerPolygon), "Create Internal Polygon/Line", "G", Checkable, nullptr, {"Icon/icon_05.png"}},
    {TD_ACTION(action_CreateInnerRectangle), "Create Internal Rectangle", "F", Checkable, nullptr, {"Icon/icon_06.png"}},
    {TD_ACTION(actionCreate_Inner_Circle), "Create Internal Circle", "R", Checkable, nullptr, {"Icon/icon_08.png"}},
    {TD_ACTION(action_CreateDart), "Create Dart", "D", Checkable, nullptr, {"Icon/icon_07.png"}},
    {TD_ACTION(action_PointAdd), "Add Point/Split Line", "X", Checkable, nullptr, {"Icon/icon_09.png"}},
    {TD_ACTION(action_ReflectLR), "Flip Horizontally", "Ctrl+U", 0, nullptr, {}},
    {TD_ACTION(action_ReflectUD), "Flip Vertically", "Ctrl+I", 0, nullptr, {}},
    {TD_ACTION(actionTurn_Left_in_90), "Rotate Counter-clockwise", "Ctrl+,", 0, nullptr, {}},
    {TD_ACTION(actionTurn_Right_in_90), "Rotate Clockwise", "Ctrl+.", 0, nullptr, {}},
    {TD_ACTION(actionShow_Pattern_Name), "Show Pattern Name", "Shift+N", Checkable, nullptr, {}},
    {TD_ACTION(actionShow_Base_Line), "Show Base Line", ":", Checkable | Checked | KerningFont, nullptr, {}},
    {TD_ACTION(action_ShowLineLength), "Show Line Length", "Shift+Z", Checkable, nullptr, {}},
    {TD_ACTION(actionShow_Seam_Line_Length), "Show Seam Line Length", "", Checkable, nullptr, {}},
    {TD_ACTION(action_ShowMesh), "Show Mesh", "Shift+M", Checkable, nullptr, {}},
    {TD_ACTION(actionShow_PickedPoint), "Show Picking Point", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ActivateSnapping), "Activate Snapping", "/", Checkable, nullptr, {}},
    {TD_ACTION(actionShow_All_Patterns_in_Window), "Zoom Extents All", ")", 0, nullptr, {}},
    // Menu "Seam Lines" (menu_SeamLine)
    {TD_ACTION(action_SeamModify), "Edit Seam Lines", "B", Checkable, nullptr, {"Icon/icon_j01.png"}},
    {TD_ACTION(action_SeamAdd), "Segment Sewing", "N", Checkable, nullptr, {"Icon/icon_j02.png"}},
    {TD_ACTION(action_SeamLineAdd), "Free Sewing", "M", Checkable, nullptr, {"Icon/icon_j03.png"}},
    {TD_ACTION(action_Show2DSeamLine), "Show Seam Lines", "Shift+B", Checkable | Checked, nullptr, {"Icon/icon_j04.png"}},
    {TD_ACTION(action_Reverse_SeamLine), "Reverse Seam Line", "Ctrl+B", 0, nullptr, {}},
    {TD_ACTION(action_Delete_SeamLine), "Delete Seam Line", "", 0, nullptr, {}},
    // Menu "Texture" (menu_Texture)
    {TD_ACTION(action_EditTexture), "Edit Texture", "T", Checkable, nullptr, {"Icon/icon_16.png"}},
    {TD_ACTION(actionDelete_Texture), "Delete Texture", "", 0, nullptr, {}},
    {TD_ACTION(action_InsertPrintTexture), "Create Print Overlay", "P", 0, nullptr, {"Icon/icon_17_2.png"}},
    {TD_ACTION(action_ShowPatternTexture), "Show Texture", "Shift+T", Checkable | Checked, nullptr, {"Icon/icon_18.png"}},
    // Menu "Grid" (menu_Grid)
    {TD_ACTION(action_ViewGrid), "Show Grid", "\"", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ActivateGrid), "Activate Grid", "'", Checkable | Checked, nullptr, {}},
    // Menu "Animation" (menuAnimation)
    {TD_ACTION(actionAnimation_Play), "Play", "", Checkable | WidgetShortcut, nullptr, {"Icon/play01.png", "Icon/play03.png", "Icon/play02.png"}},
    {TD_ACTION(actionRepeat), "Repeat", "", Checkable, nullptr, {"Icon/repeat01.png", "Icon/repeat03.png", "Icon/repeat02.png"}},
    {TD_ACTION(actionGo_to_Start), "Go to Start", "", 0, nullptr, {"Icon/left01.png", nullptr, "Icon/left02.png"}},
    {TD_ACTION(actionGo_to_End), "Go to End", "", 0, nullptr, {"Icon/right01.png", nullptr, "Icon/right02.png"}},
    {TD_ACTION(action_RecordAnimation), "Record Garment Simulation", "", Checkable, nullptr, {"Icon/record1.png", "Icon/record3.png", "Icon/record2.png", "Icon/record3.png"}},
    // Menu "Play Speed" (menuPlay_Speed)
    {TD_ACTION(action_QuarterTime), "1/4x", "", Checkable, nullptr, {}},
    {TD_ACTION(action_harfTime), "1/2x", "", Checkable, nullptr, {}},
    {TD_ACTION(action_normalTime), "1x", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_2Times), "2x", "", Checkable, nullptr, {}},
    {TD_ACTION(action_4Times), "4x", "", Checkable, nullptr, {}},
    {TD_ACTION(action_8Times), "8x", "", Checkable, nullptr, {}},
    // Menu "Environment" (menu_Environment)
    {TD_ACTION(actionClear_Scenes_Props), "Clear All Scenes/Props", "", 0, nullptr, {}},
    {TD_ACTION(actionRefresh_Textures), "Refresh Textures", "", 0, nullptr, {}},
    // Menu "View" (menu_Camera)
    {TD_ACTION(action_CamFront), "Front", "2", 0, nullptr, {}},
    {TD_ACTION(action_CamBack), "Back", "8", 0, nullptr, {}},
    {TD_ACTION(action_CamLeft), "Left", "6", 0, nullptr, {}},
    {TD_ACTION(action_CamRight), "Right", "4", 0, nullptr, {}},
    {TD_ACTION(actionCam_Top), "Top", "5", 0, nullptr, {}},
    {TD_ACTION(actionCam_Bottom), "Bottom", "0", 0, nullptr, {}},
    {TD_ACTION(actionFront_Right), "3/4 View", "1", 0, nullptr, {}},
    {TD_ACTION(actionTo_Orthographic), "To Orthographic", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_MovieRecord), "Capture in Movie", "", Disabled, nullptr, {}},
    // Menu "Light" (menu_Light)
    {TD_ACTION(actionShow_Light), "Show Light", "", Checkable, nullptr, {}},
    // Menu "Light Preset" (menuLightPreset)
    {TD_ACTION(actionLight0), "0", "", Checkable, nullptr, {}},
    {TD_ACTION(actionLight1), "1", "", Checkable, nullptr, {}},
    {TD_ACTION(actionLight2), "2", "", Checkable, nullptr, {}},
    {TD_ACTION(actionLight3), "3", "", Checkable, nullptr, {}},
    // Menu "Shadow" (menu_Shadow)
    {TD_ACTION(action_ShowShadow), "Show Shadow", "", Checkable | Checked, nullptr, {}},
    // Menu "Background" (menuBackground)
    {TD_ACTION(actionShow_Background_Texture), "Show Background Image", "", Checkable, nullptr, {}},
    {TD_ACTION(actionLoad_Background_Texture), "Load Background Image", "", 0, nullptr, {}},
    {TD_ACTION(actionChange_Background_Color), "Change Background Color", "", 0, nullptr, {}},
    // Menu "Wind" (menuWind)
    {TD_ACTION(actionActivate_Wind), "Activate Wind", "", Checkable, nullptr, {}},
    {TD_ACTION(actionShow_Wind), "Show Wind", "", Checkable, nullptr, {}},
    {TD_ACTION(actionSet_Wind_Property), "Wind Properties", "", 0, nullptr, {}},
    // Menu "Gizmo" (menu_Gizmo_Mode)
    {TD_ACTION(action_Screen_Coordinate_Gizmo), "Screen Coordinate Gizmo", "Alt+S", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_Local_Coordinate_Gizmo), "Local Coordinate Gizmo", "Alt+X", Checkable, nullptr, {}},
    {TD_ACTION(action_World_Coordinate_Gizmo), "World Coordinate Gizmo", "Alt+A", Checkable, nullptr, {}},
    {TD_ACTION(actionScale_Gizmo), "Scale Gizmo", "Alt+Z", Checkable, nullptr, {}},
    // Menu "Render" (menuRender)
    {TD_ACTION(actionRender_with_Octane), "Render with Octane", "", 0, nullptr, {}},
    {TD_ACTION(actionRender_in_3D_Stereo), "Render in 3D Stereo", "", Checkable, nullptr, {}},
    {TD_ACTION(actionDouble_Sided_Rendering), "Double-Sided Rendering", "", Checkable, nullptr, {}},
    // Menu "Window" (menu_Window)
    {TD_ACTION(actionShow_Frame_Rate), "Show Frame Rate ", "", Checkable, nullptr, {}},
    {TD_ACTION(actionShow_3D_Cloth_Window_Size), "Show Avatar Window Size", "F9", Checkable, nullptr, {}},
    {TD_ACTION(actionCapture_3D_Cloth_Window), "Avatar Window Screen Capture", "F10", 0, nullptr, {}},
    {TD_ACTION(action_WindowCloth), "Avatar Window", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_WindowPattern), "Pattern Window", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(actionScene_Browser), "Object Browser", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_WindowProperty), "Property Editor", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(actionAnimation_Editor), "Animation Editor", "", Checkable, nullptr, {}},
    {TD_ACTION(actionAvatar_Sizing_Loader), "Avatar Size Loader", "", Checkable, nullptr, {}},
    {TD_ACTION(actionAvatar_Sizing_Controller), "Avatar Size Editor", "", Checkable, nullptr, {}},
    {TD_ACTION(actionSwitching_Window), "Switching Window", "Ctrl+Tab", Checkable, nullptr, {}},
    // Menu "Toolbars/Icons" (menu_ShowToolBar)
    {TD_ACTION(action_ToolBarSimulation), "Simulation", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ToolBarAvatar), "Avatar", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ToolBar3DPattern), "Arrangement", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_AnimationPlay), "Animation Play", "", Checkable, nullptr, {}},
    {TD_ACTION(action_SaveLoad), "Animation File", "", Checkable, nullptr, {}},
    {TD_ACTION(action_ModeChange), "Mode", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ToolBarPatternDesign), "Pattern", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ToolBarSeam), "Seam Line", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ToolBarTexture), "Fabric", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(action_ToolBar_Avatar_Window_Edit), "Edit", "", Checkable | Checked, "Edit", {}},
    // Menu "Setting" (menu_Setting)
    {TD_ACTION(actionPreference), "Preference", "", 0, nullptr, {}},
    // Menu "Language" (menuLanguage)
    {TD_ACTION(actionArabic), "Arabic", "", Checkable, nullptr, {}},
    {TD_ACTION(actionChinese), "Chinese", "", Checkable, nullptr, {}},
    {TD_ACTION(actionEnglish), "English", "", Checkable, nullptr, {}},
    {TD_ACTION(actionJapanese), "Japanese", "", Checkable, nullptr, {}},
    {TD_ACTION(actionKorean), "Korean", "", Checkable, nullptr, {}},
    {TD_ACTION(actionFrench), "French", "", Checkable, nullptr, {}},
    {TD_ACTION(actionRussian), "Russian", "", Checkable, nullptr, {}},
    {TD_ACTION(actionTurkish), "Turkish", "", Checkable, nullptr, {}},
    {TD_ACTION(actionPortuguese_Brazil), "Portuguese(Brazil)", "", Checkable, nullptr, {}},
    // Menu "Help" (menu_Help)
    {TD_ACTION(action_AppAbout), "About...", "", 0, nullptr, {}},
    // Menu "Manual" (menuManual)
    {TD_ACTION(actionChinese_Manual), "Chinese Manual", "", 0, nullptr, {}},
    {TD_ACTION(actionEnglish_Manual), "English Manual", "", 0, nullptr, {}},
    {TD_ACTION(actionJapanese_Manual), "Japanese Manual", "", 0, nullptr, {}},
    {TD_ACTION(actionKorean_Manual), "Korean Manual", "", 0, nullptr, {}},
    // Menu "Tutorial" (menuTutorial)
    {TD_ACTION(actionEnglish_Tutorial), "English Tutorial", "", 0, nullptr, {}},
    {TD_ACTION(actionKorean_Tutorial), "Korean Tutorial", "", 0, nullptr, {}},
    // In no menu
    {TD_ACTION(action_EditCut), "Cut", "", 0, nullptr, {"cut.png"}},
    {TD_ACTION(actionRemove_Pin), "Remove Pin", "", 0, nullptr, {"menu_PinFixedAdd.png"}},
    {TD_ACTION(actionArrange_to_Plane), "Arrange as Flat", "", NoAutoRepeat, nullptr, {}},
    {TD_ACTION(actionReverse_arrange_Horizontally), "Reverse-arrange Horizontally", "", 0, nullptr, {}},
    {TD_ACTION(actionReverse_arrange_Vertically), "Reverse-arrange Vertically", "", 0, nullptr, {}},
    {TD_ACTION(action_AddCurvePoint), "Add Anchor Point", "V", Checkable, nullptr, {"Icon/icon_11.png"}},
    {TD_ACTION(actionDelete_Point), "Delete Point", "", 0, nullptr, {}},
    {TD_ACTION(actionDelete_Line), "Delete Line", "", 0, nullptr, {}},
    {TD_ACTION(action_Insert_Memo), "Insert Memo", "Y", Checkable, nullptr, {}},
    {TD_ACTION(action_2D_Show_Memo), "Show Memo", "", Checkable, nullptr, {}},
    {TD_ACTION(action_3D_Show_Memo), "Show Memo", "", Checkable, nullptr, {}},
    {TD_ACTION(action_FlipMirror), "Unfold", "", 0, nullptr, {}},
    {TD_ACTION(actionShow_Selected_Patterns_in_Window), "Zoom to Selected", "", 0, nullptr, {}},
    {TD_ACTION(action_SplitLine), "Split", "", 0, nullptr, {}},
    {TD_ACTION(action_Copy_As_Pattern), "Copy As Pattern", "", 0, nullptr, {}},
    {TD_ACTION(action_Copy_As_Internal_Polygon), "Copy As Internal Shape", "", 0, nullptr, {}},
    {TD_ACTION(action_Change_To_Internal_Polygon), "Change To Internal Shape", "", 0, "Change To Internal Shape", {}},
    {TD_ACTION(action_Convert_to_Hole), "Convert to Hole", "", 0, nullptr, {}},
    {TD_ACTION(action_Convert_to_Shape), "Convert to Internal Shape", "", Checkable, "Convert to Internal Shape", {}},
    {TD_ACTION(actionFreeze_Pattern_Only), "Pattern Only", "", 0, nullptr, {}},
    {TD_ACTION(actionFreeze_Pattern_with_Seam_Lines), "Pattern with Seam Lines", "", 0, "Freeze Pattern With Seam Lines", {}},
    {TD_ACTION(actionUnfreeze_All_Patterns_with_Seam_Lines), "Unfreeze All Patterns with Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionAttach_to_Avatar), "Attach to Avatar", "", 0, nullptr, {}},
    {TD_ACTION(actionDetach_from_Avatar), "Detach from Avatar", "", 0, nullptr, {}},
    {TD_ACTION(action_transformPattern_3D), "Transform Pattern", "", Checkable, nullptr, {"Icon/icon_transform_pattern.png"}},
    {TD_ACTION(actionShow_Seam_Line), "Show Seam Line", "", 0, nullptr, {}},
    {TD_ACTION(actionShow_All_Connected_Seam_Lines), "Show Connected Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionDeactivate_All_Connected_Seam_Lines3D), "Deactivate Connected Seam Lines", "", 0, "Deactivate Connected Seam Lines", {}},
    {TD_ACTION(actionActivate_Only_Shown_Seam_Lines), "Activate Shown Seam Lines Only ", "", 0, nullptr, {}},
    {TD_ACTION(actionHide_All_Connected_Seam_Lines), "Hide Connected Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionHide_Seam_Line), "Hide Seam Line", "", 0, nullptr, {}},
    {TD_ACTION(actionActivate_All_Connected_Seam_Lines3D), "Activate Connected Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionActivate_Pattern_with_Seam_Lines), "Pattern with Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionActivate_Seam_Line), "Activate Seam Line", "", 0, nullptr, {}},
    {TD_ACTION(actionDeactivate_Seam_Line), "Deactivate Seam Line", "", 0, nullptr, {}},
    {TD_ACTION(actionDeactivate_All_Connected_Seam_Lines2D), "Deactivate Connected Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionActivate_All_Connected_Seam_Lines2D), "Activate Connected Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionActivate_All_Seam_Line2D), "Activate All Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionActivate_All_Seam_Line3D), "Activate All Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(actionShow_All_Seam_Lines), "Show All Seam Lines", "", 0, nullptr, {}},
    {TD_ACTION(action_3DSeamModify), "Edit Seam Lines", "", Checkable, "Edit Seam Lines", {"Icon/icon_j01.png"}},
    {TD_ACTION(action_SeamAdd_2), "Segment Sewing In 3D", "", Checkable, nullptr, {"Icon/icon_j02.png"}},
    {TD_ACTION(action_3DSeamLineAdd), "Free Sewing", "", Checkable, "Free Sewing", {"Icon/icon_j03.png"}},
    {TD_ACTION(actionView_PatternEditer_V), "Show Pattern Window(&V)", "", NoAutoRepeat, nullptr, {}},
    {TD_ACTION(action_FilePrintSetUp), "Print Setting(&R)", "", Disabled, nullptr, {}},
    {TD_ACTION(action_FileMruFile11), "Recent Files", "", Disabled, nullptr, {}},
    {TD_ACTION(action_PlayAnimation), "Change to Animation Mode", "", 0, nullptr, {}},
    {TD_ACTION(action_MotionRepeat), "Repeat Motion", "", Checkable, nullptr, {}},
    {TD_ACTION(action_ShadowModeFloor), "0", "", Disabled, nullptr, {}},
    {TD_ACTION(action_ShadowModeSoft), "1", "", Disabled, nullptr, {}},
    {TD_ACTION(action_SetraphicOption), "Graphic Option", "", 0, nullptr, {}},
    {TD_ACTION(action_Help), "Online Manual", "", 0, nullptr, {}},
    {TD_ACTION(action_SimulationProperty_2), "Simulation Property", "", 0, nullptr, {}},
    {TD_ACTION(actionFast_Simulation), "Fast", "", Checkable | Disabled, nullptr, {}},
    {TD_ACTION(actionBody_for_AvatarSizing), "Body for AvatarSizing", "", 0, nullptr, {}},
    {TD_ACTION(actionMaya_Cache_3DS), "Maya Cache for 3DS MAX", "", 0, nullptr, {}},
    {TD_ACTION(actionDisplay_Mode), "Display Mode", "", Checkable, nullptr, {}},
    {TD_ACTION(actionAnimation_PlayMode), "Play Mode", "", 0, nullptr, {}},
    {TD_ACTION(action_FrameDis), "Frame", "", 0, nullptr, {}},
    {TD_ACTION(action_SecondDis), "Second", "", 0, nullptr, {}},
    {TD_ACTION(actionView_Control), "Avatar Window View Control", "", 0, nullptr, {}},
    {TD_ACTION(actionMaya_Cache_2010_and_Above), "Maya Cache (2010 and Above)", "", 0, nullptr, {}},
    {TD_ACTION(actionRest_Pose), "Rest Pose", "Ctrl+Alt+Shift+Y", 0, nullptr, {}},
    {TD_ACTION(action3D_Edit), "3D Edit", "", 0, nullptr, {}},
    {TD_ACTION(actionEdit), "Edit in 3D", "", 0, nullptr, {}},
    {TD_ACTION(actionEdit_in_3D), "Edit in 3D", "", Checkable, nullptr, {}},
    {TD_ACTION(actionTest_mode), "test mode", "", 0, nullptr, {}},
    {TD_ACTION(actionAvatar_Window), "Avatar Window", "", Checkable | Checked, nullptr, {}},
    {TD_ACTION(actionPattern_Edit_Window), "Pattern Edit Window", "", Checkable, nullptr, {}},
};
// clang-format on

#undef TD_ACTION

// Put in front of each picture name from the table, so "Icon/s.png" becomes
// ":/TandrelKeldar/Resources/Icon/s.png". The leading ":" makes Qt read from the compiled-in
// resources instead of the disk. Those names are case-sensitive on each platform, so "Icon/S2.png"
// must be spelt exactly as it was registered.
const char* const kResourcePrefix = ":/TandrelKeldar/Resources/";

// Local to this file, like the function of the same name beside the window code. Both must use the
// same context string, because a translation is stored under context and source text together.
QString Translate(const char* text)
{
    // The look-up is done at each call and nothing is cached, so after another translator is
    // installed the same source text gives the new language. If no translator knows the text, the
    // source text itself comes back, which also keeps an untranslated shortcut such as "Ctrl+N"
    // working.
    return QCoreApplication::translate("TandrelKeldarClass", text);
}

// Builds one icon from up to four pictures, each registered for a mode and an on/off state, and
// lets Qt choose between them while drawing. For "Simulate" the list gives icon_simul_01s.png for
// normal off, icon_simul_03s.png for normal on and icon_simul_02s.png for active off, the form
// used under the mouse; the selected slot stays empty.
QIcon MakeIcon(const IconImages& images)
{
    // Runs parallel to IconImages: entry i here says what picture i is for. Changing the order of
    // one without the other would compile and show wrong pictures, for instance the checked look
    // on an unchecked button. Being static, the array is set up on the first call and shared by
    // later ones.
    static const std::array<std::pair<QIcon::Mode, QIcon::State>, 4> kForms = {{
        {QIcon::Normal, QIcon::Off},
        {QIcon::Normal, QIcon::On},
        {QIcon::Active, QIcon::Off},
        {QIcon::Selected, QIcon::On},
    }};
    // Starts as a null icon. If no picture is added below, it is returned as such and draws
    // nothing.
    QIcon icon;
    // Both arrays have four entries, so an index valid for images is valid for kForms as well.
    // Lengthening IconImages requires a longer kForms.
    for (std::size_t i = 0; i < images.size(); ++i) {
        // An empty slot is passed over, since the path would otherwise be the bare resource
        // prefix, which names no picture. Nothing is lost by the gap: for a missing combination
        // QIcon falls back on a picture it does have. "New", with a single picture, thus looks
        // right in its other modes too, and "Go to Start" needs no picture for the On state,
        // because it is not checkable.
        if (images[i] != nullptr)
            icon.addFile(QString::fromLatin1(kResourcePrefix) + QString::fromLatin1(images[i]), QSize(),
                kForms[i].first, kForms[i].second);
    }
    // The icon is returned by value, which is cheap because QIcon shares its data implicitly.
    return icon;
}

} // namespace

// Creates the QAction objects and applies what does not depend on the language. Captions, tool
// tips and shortcuts are left to RetranslateActions, so the actions have no text until that has
// run. setupUi calls this before the menus are made and before the first translation, as both work
// on the finished objects. It is meant for one call per form: a second would overwrite the members
// with new actions, while the first set lived on as children of the window.
void TandrelKeldarClass::CreateActions(QMainWindow* window)
{
    // The order of the rows is also the order of the window's child actions. The rows are taken by
    // reference, as the table is constant and needs no copying.
    for (const ActionRow& row : kActionRows) {
        // The window is the parent and deletes the action, so the form's member is a plain pointer
        // that must not be used after the window is gone. Having a parent does not yet make the
        // action reachable: it appears, and its shortcut works, only once it has been added to a
        // widget such as a menu or a tool bar. This matters for the rows under "In no menu".
        auto* action = new QAction(window);
        // The member access in row.member binds tighter than ->*, so this reads as
        // this->*(row.member) and yields the form's pointer itself, which is then assigned. For
        // the "Undo" row it has the same effect as action_EditUndo = action.
        this->*row.member = action;
        // The name has to be in place before setupUi reaches connectSlotsByName; an unnamed action
        // would be passed over there without an error that stops the program.
        action->setObjectName(QString::fromLatin1(row.objectName));
        // This comes before the test for Checked, because QAction does not show a checked state
        // while it is not checkable.
        if (row.flags & Checkable)
            action->setCheckable(true);
        // Switching the state on emits toggled, but the action has just been created and nothing
        // is connected to it yet. A slot for the action therefore does not run for the initial
        // state, and whoever relies on such a slot has to apply that state separately. No
        // exclusive group is formed here either: for the speeds "1/4x" to "8x" the table only
        // marks "1x" as checked, and unchecking the others is up to other code.
        if (row.flags & Checked)
            action->setChecked(true);
        // Actions are enabled by default, so only the exceptions are written. RetranslateActions
        // does not touch this, so an action enabled later stays enabled after a language change.
        if (row.flags & Disabled)
            action->setEnabled(false);
        // Without the flag Qt's default, Qt::WindowShortcut, stays, and the key works anywhere in
        // the active window. The value passed is qualified with Qt:: because the plain name
        // WidgetShortcut means the flag bit of this file, whose value 8 has nothing to do with
        // Qt's enumeration.
        if (row.flags & WidgetShortcut)
            action->setShortcutContext(Qt::WidgetShortcut);
        // Auto-repeat is on by default, so it is switched off only where the flag asks for it. For
        // a checkable action such as "Play Motion", a held key would otherwise flip the state
        // again and again.
        if (row.flags & NoAutoRepeat)
            action->setAutoRepeat(false);
        // The first slot alone decides whether the action gets an icon, so a row must name a
        // normal-off picture whenever it names any. A list that began with nullptr and had
        // pictures after it would leave the action without an icon. Rows with {} skip the call and
        // keep QAction's null icon.
        if (row.icons[0] != nullptr)
            action->setIcon(MakeIcon(row.icons));
        // At present one row, "Show Base Line", asks for this. Actions without the flag are given
        // no font of their own, and the menu or tool bar showing them chooses it.
        if (row.flags & KerningFont) {
            // A default-constructed QFont is the application's default font, so family and size
            // follow the application and only the two settings below are stated explicitly.
            QFont font;
            font.setKerning(true);
            // A preference and not a guarantee: Qt antialiases the text if the font and the
            // platform allow it.
            font.setStyleStrategy(QFont::PreferAntialias);
            // The action stores its own copy of the font, so the local object may go out of scope.
            action->setFont(font);
        }
    }
}

// Sets what depends on the language, for the first time from setupUi and again whenever
// retranslateUi is called. It creates nothing and leaves checked and enabled states, icons and
// fonts alone, so a change of language does not disturb a running session. Each text is translated
// afresh from the table's source text and not from what the action shows now, so switching from
// one language to another works in a single step.
void TandrelKeldarClass::RetranslateActions()
{
    // Goes over the same table as CreateActions, so each action made there gets its texts here,
    // and a new row needs no extra line in this function.
    for (const ActionRow& row : kActionRows) {
        // The pointer is used without a null test; it is valid because CreateActions has filled
        // the member of each row. Calling this on a form that was not set up would read an unset
        // pointer.
        QAction* action = this->*row.member;
        // An ampersand in the caption marks the mnemonic: "Show Pattern Window(&V)" is shown with
        // V underlined and reacts to V in an open menu. Translations have to keep such a mark if
        // the mnemonic is to survive. Where no tool tip is set, Qt derives the tip from this text,
        // so it changes along with the caption.
        action->setText(Translate(row.caption));
        // A tip that has been set explicitly no longer follows the caption, so it has to be
        // translated again here. Rows with null are left alone and keep the derived tip.
        if (row.toolTip != nullptr)
            action->setToolTip(Translate(row.toolTip));
        // Only the first character is read, which is enough to tell "" from a key text. A row
        // without a shortcut is skipped instead of being given an empty sequence, so a key that
        // other code has assigned to that action survives a language change. For a row with a key
        // the opposite holds: a shortcut customised at run time is reset to the table's. The key
        // text also passes through the translators, so a catalogue may map "Ctrl+N" to another
        // key, and its entry must then be text QKeySequence can parse.
        if (row.shortcut[0] != '\0')
            action->setShortcut(QKeySequence(Translate(row.shortcut)));
    }
}

} // namespace Ui
