// The form's menus: the menu tree (object name, parent, title, icon) and the
// entries of every menu in display order.
#include "Form/TandrelKeldarClass.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace Ui {

namespace {

using MenuMember = QMenu* TandrelKeldarClass::*;
using ActionMember = QAction* TandrelKeldarClass::*;

struct MenuRow {
    MenuMember member;
    const char* objectName;
    // The menu that shows it; null for a menu of the menu bar.
    MenuMember parent;
    // Source text of the translation context "TandrelKeldarClass".
    const char* title;
    // Image under ":/TandrelKeldar/Resources/", or null.
    const char* icon;
};

// One entry of a menu: an action, a submenu, or a separator (both null).
struct MenuEntry {
    MenuMember menu;
    ActionMember action;
    MenuMember submenu;
};

#define TD_MENU(name) &TandrelKeldarClass::name, #name
#define TD_PARENT(name) &TandrelKeldarClass::name
#define TD_ENTRY(menu, action)                                                                                         \
    {                                                                                                                  \
        &TandrelKeldarClass::menu, &TandrelKeldarClass::action, nullptr                                                \
    }
#define TD_SUBMENU(menu, submenu)                                                                                      \
    {                                                                                                                  \
        &TandrelKeldarClass::menu, nullptr, &TandrelKeldarClass::submenu                                               \
    }
#define TD_SEPARATOR(menu)                                                                                             \
    {                                                                                                                  \
        &TandrelKeldarClass::menu, nullptr, nullptr                                                                    \
    }

// Parents come before their submenus; the menu bar's menus stand in its order.
// clang-format off
const MenuRow kMenuRows[] = {
    {TD_MENU(menu_File), nullptr, "File", nullptr},
    {TD_MENU(menu_OpenFile), TD_PARENT(menu_File), "Open", "open.png"},
    {TD_MENU(menu_SaveFile), TD_PARENT(menu_File), "Save As", "save.png"},
    {TD_MENU(menu_Import), TD_PARENT(menu_File), "Import", nullptr},
    {TD_MENU(menuDXF), TD_PARENT(menu_Import), "DXF", nullptr},
    {TD_MENU(menuImport_Vertex_Animation), TD_PARENT(menu_Import), "Vertex Animation", nullptr},
    {TD_MENU(menu_Export), TD_PARENT(menu_File), "Export", nullptr},
    {TD_MENU(menuExport_Garment_Animation), TD_PARENT(menu_Export), "Garment Animation", nullptr},
    {TD_MENU(menu_Edit), nullptr, "Edit", nullptr},
    {TD_MENU(menu_3DCloth), nullptr, "Garment", nullptr},
    {TD_MENU(menu_Pattern_Arrangement), TD_PARENT(menu_3DCloth), "Pattern", nullptr},
    {TD_MENU(menuSeam_Lines_in_3D), TD_PARENT(menu_3DCloth), "Seam Lines", nullptr},
    {TD_MENU(menuTexture), TD_PARENT(menu_3DCloth), "Texture", nullptr},
    {TD_MENU(menu_PinFix), TD_PARENT(menu_3DCloth), "Pin", nullptr},
    {TD_MENU(menuSewing_Thread_Color), TD_PARENT(menu_3DCloth), "Sewing Thread Color", nullptr},
    {TD_MENU(menuCloth_Rendering_Style), TD_PARENT(menu_3DCloth), "Rendering Style", nullptr},
    {TD_MENU(menuSimulation_Property), TD_PARENT(menu_3DCloth), "Simulation Quality", nullptr},
    {TD_MENU(menu_3DAvatar), nullptr, "Avatar", nullptr},
    {TD_MENU(menuAvatar_Rendering_Style), TD_PARENT(menu_3DAvatar), "Rendering Style", nullptr},
    {TD_MENU(menu_2D), nullptr, "Pattern", nullptr},
    {TD_MENU(menu_2DPattern), TD_PARENT(menu_2D), "Pattern", nullptr},
    {TD_MENU(menu_SeamLine), TD_PARENT(menu_2D), "Seam Lines", nullptr},
    {TD_MENU(menu_Texture), TD_PARENT(menu_2D), "Texture", nullptr},
    {TD_MENU(menu_Grid), TD_PARENT(menu_2D), "Grid", nullptr},
    {TD_MENU(menuAnimation), nullptr, "Animation", nullptr},
    {TD_MENU(menuPlay_Speed), TD_PARENT(menuAnimation), "Play Speed", nullptr},
    {TD_MENU(menu_Environment), nullptr, "Environment", nullptr},
    {TD_MENU(menu_Camera), TD_PARENT(menu_Environment), "View", nullptr},
    {TD_MENU(menu_Light), TD_PARENT(menu_Environment), "Light", nullptr},
    {TD_MENU(menuLightPreset), TD_PARENT(menu_Light), "Light Preset", nullptr},
    {TD_MENU(menu_Shadow), TD_PARENT(menu_Environment), "Shadow", nullptr},
    {TD_MENU(menuBackground), TD_PARENT(menu_Environment), "Background", nullptr},
    {TD_MENU(menuWind), TD_PARENT(menu_Environment), "Wind", nullptr},
    {TD_MENU(menu_Gizmo_Mode), TD_PARENT(menu_Environment), "Gizmo", nullptr},
    {TD_MENU(menuRender), nullptr, "Render", nullptr},
    {TD_MENU(menu_Window), nullptr, "Window", nullptr},
    {TD_MENU(menu_ShowToolBar), TD_PARENT(menu_Window), "Toolbars/Icons", nullptr},
    {TD_MENU(menu_Setting), nullptr, "Setting", nullptr},
    {TD_MENU(menuLanguage), TD_PARENT(menu_Setting), "Language", nullptr},
    {TD_MENU(menu_Help), nullptr, "Help", nullptr},
    {TD_MENU(menuManual), TD_PARENT(menu_Help), "Manual", nullptr},
    {TD_MENU(menuTutorial), TD_PARENT(menu_Help), "Tutorial", nullptr},
};

const MenuEntry kMenuEntries[] = {
    // menu_File
    TD_ENTRY(menu_File, action_NewFile),
    TD_SUBMENU(menu_File, menu_OpenFile),
    TD_SUBMENU(menu_File, menu_SaveFile),
    TD_SUBMENU(menu_File, menu_Import),
    TD_SUBMENU(menu_File, menu_Export),
    TD_SEPARATOR(menu_File),
    TD_ENTRY(menu_File, action_FilePrint),
    TD_ENTRY(menu_File, action_FilePrintPreview),
    TD_SEPARATOR(menu_File),
    TD_ENTRY(menu_File, action_AppExit),
    // menu_OpenFile
    TD_ENTRY(menu_OpenFile, action_FileLoadCloth),
    TD_ENTRY(menu_OpenFile, action_FileMergeCloth),
    TD_ENTRY(menu_OpenFile, actionTextile_Coordination_File_Load),
    TD_SEPARATOR(menu_OpenFile),
    TD_ENTRY(menu_OpenFile, actionPacx_Load),
    TD_ENTRY(menu_OpenFile, actionAdd_PACX),
    TD_SEPARATOR(menu_OpenFile),
    TD_ENTRY(menu_OpenFile, action_LoadAvatar),
    TD_ENTRY(menu_OpenFile, action_AddAvatar),
    TD_ENTRY(menu_OpenFile, action_LoadMotion),
    TD_ENTRY(menu_OpenFile, action_LoadPose),
    TD_ENTRY(menu_OpenFile, actionMorph_Target),
    TD_ENTRY(menu_OpenFile, action_LoadAnimation),
    TD_SEPARATOR(menu_OpenFile),
    TD_ENTRY(menu_OpenFile, actionEnvironment),
    TD_SEPARATOR(menu_OpenFile),
    TD_ENTRY(menu_OpenFile, actionOpen_Project),
    // menu_SaveFile
    TD_ENTRY(menu_SaveFile, action_FileSaveCloth),
    TD_ENTRY(menu_SaveFile, actionPacx_Save),
    TD_ENTRY(menu_SaveFile, actionTextile_Coordination_File_Save),
    TD_ENTRY(menu_SaveFile, action_FileSaveAvatar),
    TD_ENTRY(menu_SaveFile, action_FileSaveMotion),
    TD_ENTRY(menu_SaveFile, action_FileSavePose),
    TD_ENTRY(menu_SaveFile, action_FileSaveAnimation),
    TD_ENTRY(menu_SaveFile, actionSave_Project),
    TD_SEPARATOR(menu_SaveFile),
    TD_ENTRY(menu_SaveFile, actionSave_Over),
    // menu_Import
    TD_ENTRY(menu_Import, action_ImportCollada),
    TD_ENTRY(menu_Import, action_ImportOBJ),
    TD_ENTRY(menu_Import, actionSTL),
    TD_SUBMENU(menu_Import, menuDXF),
    TD_ENTRY(menu_Import, action_ImportNUBRA),
    TD_ENTRY(menu_Import, action_ImportBVH),
    TD_SUBMENU(menu_Import, menuImport_Vertex_Animation),
    // menuDXF
    TD_ENTRY(menuDXF, action_ImportDXF),
    TD_ENTRY(menuDXF, action_MergeDXF),
    // menuImport_Vertex_Animation
    TD_ENTRY(menuImport_Vertex_Animation, actionMaya_Cache),
    TD_ENTRY(menuImport_Vertex_Animation, actionPoint_Cache_2),
    TD_ENTRY(menuImport_Vertex_Animation, actionMdd_Cache_File),
    // menu_Export
    TD_ENTRY(menu_Export, action_ExportOBJ),
    TD_ENTRY(menu_Export, action_ExportDXF),
    TD_SUBMENU(menu_Export, menuExport_Garment_Animation),
    // menuExport_Garment_Animation
    TD_ENTRY(menuExport_Garment_Animation, actionOBJ_Sequence),
    TD_ENTRY(menuExport_Garment_Animation, actionMaya_Cache_2009_Below),
    TD_ENTRY(menuExport_Garment_Animation, actionMaya_Cache_2010_Above),
    TD_ENTRY(menuExport_Garment_Animation, actionPoint_Cache),
    TD_ENTRY(menuExport_Garment_Animation, actionMDD_Cache_File),
    // menu_Edit
    TD_ENTRY(menu_Edit, action_EditUndo),
    TD_ENTRY(menu_Edit, action_EditRedo),
    TD_ENTRY(menu_Edit, actionDelete),
    TD_ENTRY(menu_Edit, action_EditCopy),
    TD_ENTRY(menu_Edit, action_EditPaste),
    TD_ENTRY(menu_Edit, action_EditMirrorPaste),
    // menu_3DCloth
    TD_ENTRY(menu_3DCloth, action_SimStop),
    TD_ENTRY(menu_3DCloth, actionChange_to_Simulation_Mode),
    TD_ENTRY(menu_3DCloth, actionChange_to_Animation_Mode),
    TD_ENTRY(menu_3DCloth, action_SyncOption),
    TD_SEPARATOR(menu_3DCloth),
    TD_SUBMENU(menu_3DCloth, menu_Pattern_Arrangement),
    TD_SUBMENU(menu_3DCloth, menuSeam_Lines_in_3D),
    TD_SUBMENU(menu_3DCloth, menuTexture),
    TD_SUBMENU(menu_3DCloth, menu_PinFix),
    TD_SEPARATOR(menu_3DCloth),
    TD_ENTRY(menu_3DCloth, action_ShowCloth),
    TD_ENTRY(menu_3DCloth, action_ShowContactPoint),
    TD_ENTRY(menu_3DCloth, action_ShowClothSeamLine),
    TD_ENTRY(menu_3DCloth, actionShow_Seam_Spring),
    TD_ENTRY(menu_3DCloth, action_ShowClothFixedPoint),
    TD_ENTRY(menu_3DCloth, actionShow_Line_Length),
    TD_ENTRY(menu_3DCloth, action_3D_Show_Pattern_Name),
    TD_SUBMENU(menu_3DCloth, menuSewing_Thread_Color),
    TD_SUBMENU(menu_3DCloth, menuCloth_Rendering_Style),
    TD_ENTRY(menu_3DCloth, actionStretching_Ratio_Display_Option),
    TD_SEPARATOR(menu_3DCloth),
    TD_SUBMENU(menu_3DCloth, menuSimulation_Property),
    TD_ENTRY(menu_3DCloth, actionSet_Simulation_Property),
    // menu_Pattern_Arrangement
    TD_ENTRY(menu_Pattern_Arrangement, actionEdit_Pattern_in_3D),
    TD_SEPARATOR(menu_Pattern_Arrangement),
    TD_ENTRY(menu_Pattern_Arrangement, actionInitialize_to_Arrange),
    TD_ENTRY(menu_Pattern_Arrangement, action_DrapePattern),
    TD_ENTRY(menu_Pattern_Arrangement, actionInitialize_Selected_Pattern_Arrangement),
    TD_SEPARATOR(menu_Pattern_Arrangement),
    TD_ENTRY(menu_Pattern_Arrangement, actionReverse_Horizontally),
    TD_ENTRY(menu_Pattern_Arrangement, actionReverse_Vertically),
    TD_SEPARATOR(menu_Pattern_Arrangement),
    TD_ENTRY(menu_Pattern_Arrangement, actionSolidify_Selected_Patterns),
    TD_SEPARATOR(menu_Pattern_Arrangement),
    TD_ENTRY(menu_Pattern_Arrangement, actionShow_All_Patterns),
    TD_ENTRY(menu_Pattern_Arrangement, actionHide_Pattern),
    TD_ENTRY(menu_Pattern_Arrangement, actionActivate_Pattern),
    TD_SEPARATOR(menu_Pattern_Arrangement),
    TD_ENTRY(menu_Pattern_Arrangement, actionActivate_All_Patterns_with_Seam_Lines),
    // menuSeam_Lines_in_3D
    TD_ENTRY(menuSeam_Lines_in_3D, actionEdit_Seam_Lines_in_3D),
    TD_ENTRY(menuSeam_Lines_in_3D, actionSegment_Sewing_in_3D),
    TD_ENTRY(menuSeam_Lines_in_3D, actionFree_Sewing_in_3D),
    // menuTexture
    TD_ENTRY(menuTexture, actionEdit_Texture_3D),
    TD_ENTRY(menuTexture, actionDelete_Texture_3D),
    // menu_PinFix
    TD_ENTRY(menu_PinFix, actionAttach_All_Pins_to_Avatar),
    TD_ENTRY(menu_PinFix, actionDetach_All_Pins_from_Avatar),
    TD_ENTRY(menu_PinFix, actionRemove_All_Pins),
    TD_ENTRY(menu_PinFix, actionRemove_All_Pins_on_Selected_Patterns),
    // menuSewing_Thread_Color
    TD_ENTRY(menuSewing_Thread_Color, actionRed_Color),
    TD_ENTRY(menuSewing_Thread_Color, actionSeam_Line_Color),
    // menuCloth_Rendering_Style
    TD_ENTRY(menuCloth_Rendering_Style, action_ClothThick),
    TD_ENTRY(menuCloth_Rendering_Style, action_ClothTexture),
    TD_ENTRY(menuCloth_Rendering_Style, action_ClothFill),
    TD_ENTRY(menuCloth_Rendering_Style, action_ClothWireFrame),
    TD_ENTRY(menuCloth_Rendering_Style, action_ClothPressure),
    TD_ENTRY(menuCloth_Rendering_Style, actionStrain_Map),
    // menuSimulation_Property
    TD_ENTRY(menuSimulation_Property, actionNormal_Simulation),
    TD_ENTRY(menuSimulation_Property, actionComplete_Simulation),
    TD_ENTRY(menuSimulation_Property, actionBest_Simulation),
    // menu_3DAvatar
    TD_ENTRY(menu_3DAvatar, action_MotionStart),
    TD_ENTRY(menu_3DAvatar, actionClear_Avatar),
    TD_SEPARATOR(menu_3DAvatar),
    TD_ENTRY(menu_3DAvatar, action_AvatarHide),
    TD_ENTRY(menu_3DAvatar, action_ShowArrangement),
    TD_ENTRY(menu_3DAvatar, action_ShowPan),
    TD_ENTRY(menu_3DAvatar, actionX_Ray),
    TD_SUBMENU(menu_3DAvatar, menuAvatar_Rendering_Style),
    TD_SEPARATOR(menu_3DAvatar),
    TD_ENTRY(menu_3DAvatar, action_AvatarStyle),
    TD_ENTRY(menu_3DAvatar, action_AccFileMaker),
    TD_ENTRY(menu_3DAvatar, actionSet_Avatar_Property),
    // menuAvatar_Rendering_Style
    TD_ENTRY(menuAvatar_Rendering_Style, action_AvatarFill),
    TD_ENTRY(menuAvatar_Rendering_Style, action_AvatarOnlyFill),
    TD_ENTRY(menuAvatar_Rendering_Style, action_AvatarWireFrame),
    // menu_2D
    TD_SUBMENU(menu_2D, menu_2DPattern),
    TD_SUBMENU(menu_2D, menu_SeamLine),
    TD_SUBMENU(menu_2D, menu_Texture),
    TD_SUBMENU(menu_2D, menu_Grid),
    TD_ENTRY(menu_2D, actionPattern_Editor_Property),
    // menu_2DPattern
    TD_ENTRY(menu_2DPattern, action_PatternEdit),
    TD_ENTRY(menu_2DPattern, action_TransformShape),
    TD_ENTRY(menu_2DPattern, action_ChangeToCurve),
    TD_ENTRY(menu_2DPattern, action_Edit_Curve_Point),
    TD_ENTRY(menu_2DPattern, action_Trace_Shape),
    TD_SEPARATOR(menu_2DPattern),
    TD_ENTRY(menu_2DPattern, action_PatternCreate),
    TD_ENTRY(menu_2DPattern, action_CreateRectanglePattern),
    TD_ENTRY(menu_2DPattern, actionCreate_Circle_Pattern),
    TD_ENTRY(menu_2DPattern, action_CreateInnerPolygon),
    TD_ENTRY(menu_2DPattern, action_CreateInnerRectangle),
    TD_ENTRY(menu_2DPattern, actionCreate_Inner_Circle),
    TD_ENTRY(menu_2DPattern, action_CreateDart),
    TD_SEPARATOR(menu_2DPattern),
    TD_ENTRY(menu_2DPattern, action_PointAdd),
    TD_SEPARATOR(menu_2DPattern),
    TD_ENTRY(menu_2DPattern, action_ReflectLR),
    TD_ENTRY(menu_2DPattern, action_ReflectUD),
    TD_ENTRY(menu_2DPattern, actionTurn_Left_in_90),
    TD_ENTRY(menu_2DPattern, actionTurn_Right_in_90),
    TD_SEPARATOR(menu_2DPattern),
    TD_ENTRY(menu_2DPattern, actionShow_Pattern_Name),
    TD_ENTRY(menu_2DPattern, actionShow_Base_Line),
    TD_ENTRY(menu_2DPattern, action_ShowLineLength),
    TD_ENTRY(menu_2DPattern, actionShow_Seam_Line_Length),
    TD_ENTRY(menu_2DPattern, action_ShowMesh),
    TD_ENTRY(menu_2DPattern, actionShow_PickedPoint),
    TD_ENTRY(menu_2DPattern, action_ActivateSnapping),
    TD_SEPARATOR(menu_2DPattern),
    TD_ENTRY(menu_2DPattern, actionShow_All_Patterns_in_Window),
    // menu_SeamLine
    TD_ENTRY(menu_SeamLine, action_SeamModify),
    TD_SEPARATOR(menu_SeamLine),
    TD_ENTRY(menu_SeamLine, action_SeamAdd),
    TD_ENTRY(menu_SeamLine, action_SeamLineAdd),
    TD_SEPARATOR(menu_SeamLine),
    TD_ENTRY(menu_SeamLine, action_Show2DSeamLine),
    TD_SEPARATOR(menu_SeamLine),
    TD_ENTRY(menu_SeamLine, action_Reverse_SeamLine),
    TD_ENTRY(menu_SeamLine, action_Delete_SeamLine),
    // menu_Texture
    TD_ENTRY(menu_Texture, action_EditTexture),
    TD_ENTRY(menu_Texture, actionDelete_Texture),
    TD_SEPARATOR(menu_Texture),
    TD_ENTRY(menu_Texture, action_InsertPrintTexture),
    TD_SEPARATOR(menu_Texture),
    TD_ENTRY(menu_Texture, action_ShowPatternTexture),
    // menu_Grid
    TD_ENTRY(menu_Grid, action_ViewGrid),
    TD_ENTRY(menu_Grid, action_ActivateGrid),
    // menuAnimation
    TD_ENTRY(menuAnimation, actionAnimation_Play),
    TD_ENTRY(menuAnimation, actionRepeat),
    TD_ENTRY(menuAnimation, actionGo_to_Start),
    TD_ENTRY(menuAnimation, actionGo_to_End),
    TD_ENTRY(menuAnimation, action_RecordAnimation),
    TD_SUBMENU(menuAnimation, menuPlay_Speed),
    // menuPlay_Speed
    TD_ENTRY(menuPlay_Speed, action_QuarterTime),
    TD_ENTRY(menuPlay_Speed, action_harfTime),
    TD_ENTRY(menuPlay_Speed, action_normalTime),
    TD_ENTRY(menuPlay_Speed, action_2Times),
    TD_ENTRY(menuPlay_Speed, action_4Times),
    TD_ENTRY(menuPlay_Speed, action_8Times),
    // menu_Environment
    TD_ENTRY(menu_Environment, actionClear_Scenes_Props),
    TD_ENTRY(menu_Environment, actionRefresh_Textures),
    TD_SEPARATOR(menu_Environment),
    TD_SUBMENU(menu_Environment, menu_Camera),
    TD_SUBMENU(menu_Environment, menu_Light),
    TD_SUBMENU(menu_Environment, menu_Shadow),
    TD_SUBMENU(menu_Environment, menuBackground),
    TD_SUBMENU(menu_Environment, menuWind),
    TD_SEPARATOR(menu_Environment),
    TD_SUBMENU(menu_Environment, menu_Gizmo_Mode),
    // menu_Camera
    TD_ENTRY(menu_Camera, action_CamFront),
    TD_ENTRY(menu_Camera, action_CamBack),
    TD_ENTRY(menu_Camera, action_CamLeft),
    TD_ENTRY(menu_Camera, action_CamRight),
    TD_ENTRY(menu_Camera, actionCam_Top),
    TD_ENTRY(menu_Camera, actionCam_Bottom),
    TD_ENTRY(menu_Camera, actionFront_Right),
    TD_SEPARATOR(menu_Camera),
    TD_ENTRY(menu_Camera, actionTo_Orthographic),
    TD_ENTRY(menu_Camera, action_MovieRecord),
    // menu_Light
    TD_ENTRY(menu_Light, actionShow_Light),
    TD_SUBMENU(menu_Light, menuLightPreset),
    // menuLightPreset
    TD_ENTRY(menuLightPreset, actionLight0),
    TD_ENTRY(menuLightPreset, actionLight1),
    TD_ENTRY(menuLightPreset, actionLight2),
    TD_ENTRY(menuLightPreset, actionLight3),
    // menu_Shadow
    TD_ENTRY(menu_Shadow, action_ShowShadow),
    // menuBackground
    TD_ENTRY(menuBackground, actionShow_Background_Texture),
    TD_ENTRY(menuBackground, actionLoad_Background_Texture),
    TD_ENTRY(menuBackground, actionChange_Background_Color),
    // menuWind
    TD_ENTRY(menuWind, actionActivate_Wind),
    TD_ENTRY(menuWind, actionShow_Wind),
    TD_ENTRY(menuWind, actionSet_Wind_Property),
    // menu_Gizmo_Mode
    TD_ENTRY(menu_Gizmo_Mode, action_Screen_Coordinate_Gizmo),
    TD_ENTRY(menu_Gizmo_Mode, action_Local_Coordinate_Gizmo),
    TD_ENTRY(menu_Gizmo_Mode, action_World_Coordinate_Gizmo),
    TD_ENTRY(menu_Gizmo_Mode, actionScale_Gizmo),
    // menuRender
    TD_ENTRY(menuRender, actionRender_with_Octane),
    TD_SEPARATOR(menuRender),
    TD_ENTRY(menuRender, actionRender_in_3D_Stereo),
    TD_ENTRY(menuRender, actionDouble_Sided_Rendering),
    // menu_Window
    TD_ENTRY(menu_Window, actionShow_Frame_Rate),
    TD_ENTRY(menu_Window, actionShow_3D_Cloth_Window_Size),
    TD_ENTRY(menu_Window, actionCapture_3D_Cloth_Window),
    TD_SEPARATOR(menu_Window),
    TD_ENTRY(menu_Window, action_WindowCloth),
    TD_ENTRY(menu_Window, action_WindowPattern),
    TD_ENTRY(menu_Window, actionScene_Browser),
    TD_ENTRY(menu_Window, action_WindowProperty),
    TD_ENTRY(menu_Window, actionAnimation_Editor),
    TD_ENTRY(menu_Window, actionAvatar_Sizing_Loader),
    TD_ENTRY(menu_Window, actionAvatar_Sizing_Controller),
    TD_SEPARATOR(menu_Window),
    TD_SUBMENU(menu_Window, menu_ShowToolBar),
    TD_SEPARATOR(menu_Window),
    TD_ENTRY(menu_Window, actionSwitching_Window),
    // menu_ShowToolBar
    TD_ENTRY(menu_ShowToolBar, action_ToolBarSimulation),
    TD_ENTRY(menu_ShowToolBar, action_ToolBarAvatar),
    TD_ENTRY(menu_ShowToolBar, action_ToolBar3DPattern),
    TD_ENTRY(menu_ShowToolBar, action_AnimationPlay),
    TD_ENTRY(menu_ShowToolBar, action_SaveLoad),
    TD_ENTRY(menu_ShowToolBar, action_ModeChange),
    TD_ENTRY(menu_ShowToolBar, action_ToolBarPatternDesign),
    TD_ENTRY(menu_ShowToolBar, action_ToolBarSeam),
    TD_ENTRY(menu_ShowToolBar, action_ToolBarTexture),
    TD_ENTRY(menu_ShowToolBar, action_ToolBar_Avatar_Window_Edit),
    // menu_Setting
    TD_SUBMENU(menu_Setting, menuLanguage),
    TD_SEPARATOR(menu_Setting),
    TD_ENTRY(menu_Setting, actionPreference),
    // menuLanguage
    TD_ENTRY(menuLanguage, actionArabic),
    TD_ENTRY(menuLanguage, actionChinese),
    TD_ENTRY(menuLanguage, actionEnglish),
    TD_ENTRY(menuLanguage, actionJapanese),
    TD_ENTRY(menuLanguage, actionKorean),
    TD_ENTRY(menuLanguage, actionFrench),
    TD_ENTRY(menuLanguage, actionRussian),
    TD_ENTRY(menuLanguage, actionTurkish),
    TD_ENTRY(menuLanguage, actionPortuguese_Brazil),
    // menu_Help
    TD_SUBMENU(menu_Help, menuManual),
    TD_SUBMENU(menu_Help, menuTutorial),
    TD_ENTRY(menu_Help, action_AppAbout),
    // menuManual
    TD_ENTRY(menuManual, actionChinese_Manual),
    TD_ENTRY(menuManual, actionEnglish_Manual),
    TD_ENTRY(menuManual, actionJapanese_Manual),
    TD_ENTRY(menuManual, actionKorean_Manual),
    // menuTutorial
    TD_ENTRY(menuTutorial, actionEnglish_Tutorial),
    TD_ENTRY(menuTutorial, actionKorean_Tutorial),
};
// clang-format on

#undef TD_MENU
#undef TD_PARENT
#undef TD_ENTRY
#undef TD_SUBMENU
#undef TD_SEPARATOR

} // namespace

void TandrelKeldarClass::CreateMenus(QMainWindow* window)
{
    myMenuBar = new QMenuBar(window);
    myMenuBar->setObjectName(QStringLiteral("myMenuBar"));
    myMenuBar->setGeometry(QRect(0, 0, 894, 21));
    myMenuBar->setStyleSheet(QString());
    myMenuBar->setDefaultUp(false);
    for (const MenuRow& row : kMenuRows) {
        QWidget* parent = row.parent ? static_cast<QWidget*>(this->*row.parent) : myMenuBar;
        auto* menu = new QMenu(parent);
        this->*row.member = menu;
        menu->setObjectName(QString::fromLatin1(row.objectName));
        if (row.icon != nullptr)
            menu->setIcon(QIcon(QStringLiteral(":/TandrelKeldar/Resources/") + QString::fromLatin1(row.icon)));
    }
    menuPlay_Speed->setEnabled(true);
    menuPlay_Speed->setAcceptDrops(true);
    menuPlay_Speed->setTearOffEnabled(false);
    window->setMenuBar(myMenuBar);
}

void TandrelKeldarClass::FillMenus()
{
    for (const MenuRow& row : kMenuRows) {
        if (row.parent == nullptr)
            myMenuBar->addAction((this->*row.member)->menuAction());
    }
    for (const MenuEntry& entry : kMenuEntries) {
        QMenu* menu = this->*entry.menu;
        if (entry.action != nullptr)
            menu->addAction(this->*entry.action);
        else if (entry.submenu != nullptr)
            menu->addAction((this->*entry.submenu)->menuAction());
        else
            menu->addSeparator();
    }
}

void TandrelKeldarClass::RetranslateMenus()
{
    for (const MenuRow& row : kMenuRows)
        (this->*row.member)->setTitle(QCoreApplication::translate("TandrelKeldarClass", row.title));
}

} // namespace Ui
