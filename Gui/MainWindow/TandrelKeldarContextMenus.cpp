// The eleven context menus: their items (filled once from the form's
// actions and the menu bar's submenus), the few adjustments each popup makes
// before it shows, and UpdateMenu, which mirrors the program state into the
// check states and texts of the actions just before several menus show.
#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "AvatarDialogs/DialogAvatarEditor.h"
#include "AvatarDialogs/DialogAvatarSizingController.h"
#include "AvatarDialogs/DialogAvatarSizingLoader.h"
#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Dialogs/DialogStretchingRatioDisplay.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/TransformerList.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/Pin.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

#include <initializer_list>

namespace {

// A menu entry: an action, a submenu, or (both null) a separator.
struct MenuEntry {
    QAction* action = nullptr;
    QMenu* submenu = nullptr;
    MenuEntry() = default;
    MenuEntry(QAction* item)
        : action(item)
    {
    }
    MenuEntry(QMenu* menu)
        : submenu(menu)
    {
    }
};

void Fill(QMenu* menu, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.action != nullptr)
            menu->addAction(entry.action);
        else if (entry.submenu != nullptr)
            menu->addMenu(entry.submenu);
        else
            menu->addSeparator();
    }
}

void SetShownAndEnabled(QAction* action, bool on)
{
    action->setVisible(on);
    action->setEnabled(on);
}

// Checks the chosen action of a choice and unchecks the others, as an
// exclusive group would.
void CheckOne(QAction* chosen, std::initializer_list<QAction*> choice)
{
    for (QAction* action : choice)
        action->setChecked(action == chosen);
}

void Popup(QMenu* menu, int x, int y)
{
    menu->popup(QPoint(x, y));
}

} // namespace

void TandrelKeldar::BuildPopupMenus()
{
    const MenuEntry separator;

    m_SceneMenu = new QMenu(this);
    Fill(m_SceneMenu,
        {action_CamFront, action_CamBack, action_CamLeft, action_CamRight, actionCam_Top, actionCam_Bottom, separator,
            menu_Light, menuWind, menu_Gizmo_Mode, separator, actionShow_Background_Texture,
            actionLoad_Background_Texture, actionChange_Background_Color, separator, actionShow_All_Patterns, separator,
            actionRender_in_3D_Stereo, actionDouble_Sided_Rendering, action_ShowShadow, separator,
            actionRefresh_Textures, separator, actionSet_Simulation_Property});

    m_3DPatternMenu = new QMenu(this);
    m_ActivateMenu = new QMenu(tr("Activate"), this);
    Fill(m_ActivateMenu, {actionActivate_Pattern, actionActivate_Pattern_with_Seam_Lines});
    m_FreezeMenu = new QMenu(QStringLiteral("Freeze"), this);
    Fill(m_FreezeMenu, {actionFreeze_Pattern_Only, actionFreeze_Pattern_with_Seam_Lines});
    auto* pinMenu = new QMenu(tr("Pin"), this);
    Fill(pinMenu,
        {actionAttach_All_Pins_to_Avatar, actionDetach_All_Pins_from_Avatar, actionRemove_All_Pins,
            actionRemove_All_Pins_on_Selected_Patterns});
    Fill(m_3DPatternMenu,
        {actionReverse_Horizontally, actionReverse_Vertically, separator, actionInitialize_Selected_Pattern_Arrangement,
            actionArrange_to_Plane, actionReverse_arrange_Horizontally, actionReverse_arrange_Vertically, separator,
            m_ActivateMenu, m_FreezeMenu, separator, pinMenu, separator, actionHide_Pattern, actionShow_All_Patterns,
            action_3D_Show_Pattern_Name, menuSewing_Thread_Color, separator, menuCloth_Rendering_Style,
            actionStretching_Ratio_Display_Option, separator, actionDouble_Sided_Rendering, action_ShowShadow,
            separator, actionRefresh_Textures, separator, actionSet_Simulation_Property});

    m_PinMenu = new QMenu(this);
    Fill(m_PinMenu, {actionRemove_Pin, actionAttach_to_Avatar, actionDetach_from_Avatar});

    m_3DSeamLineMenu = new QMenu(this);
    m_2DSeamLineMenu = new QMenu(this);
    for (QMenu* menu : {m_3DSeamLineMenu, m_2DSeamLineMenu})
        Fill(menu,
            {action_Reverse_SeamLine, action_Delete_SeamLine, separator, actionActivate_Seam_Line,
                actionDeactivate_Seam_Line, separator, actionShow_Seam_Line, actionHide_Seam_Line,
                actionShow_All_Seam_Lines});

    m_AvatarMenu = new QMenu(this);
    Fill(m_AvatarMenu,
        {actionClear_Avatar, actionClear_Scenes_Props, separator, actionX_Ray, menuAvatar_Rendering_Style, separator,
            actionRender_in_3D_Stereo, actionDouble_Sided_Rendering, action_ShowShadow, menuLightPreset, separator,
            actionShow_All_Patterns, separator, actionRefresh_Textures, separator, actionSet_Avatar_Property, separator,
            actionSet_Simulation_Property});

    m_2DViewMenu = new QMenu(this);
    Fill(m_2DViewMenu,
        {action_EditPaste, action_EditMirrorPaste, separator, actionRefresh_Textures, separator, action_ViewGrid,
            action_ActivateGrid, action_ActivateSnapping, separator, actionShow_Pattern_Name, actionShow_Base_Line,
            action_ShowLineLength, actionShow_Seam_Line_Length, action_ShowMesh, actionShow_PickedPoint, separator,
            actionShow_All_Patterns_in_Window, separator, actionPattern_Editor_Property});

    m_2DPatternMenu = new QMenu(this);
    Fill(m_2DPatternMenu,
        {actionDelete, actionDelete_Texture, action_EditCopy, action_Copy_As_Pattern, action_Copy_As_Internal_Polygon,
            action_Convert_to_Hole, action_EditPaste, action_EditMirrorPaste, separator, actionTurn_Left_in_90,
            actionTurn_Right_in_90, action_ReflectLR, action_ReflectUD, separator, actionShow_Pattern_Name,
            actionShow_Base_Line, action_ShowLineLength, actionShow_Seam_Line_Length, action_ShowMesh,
            actionShow_PickedPoint, separator, actionShow_Selected_Patterns_in_Window});

    m_2DPointMenu = new QMenu(this);
    Fill(m_2DPointMenu, {actionDelete_Point});
    m_2DLineMenu = new QMenu(this);
    Fill(m_2DLineMenu, {actionDelete_Line, action_FlipMirror, action_SplitLine});

    m_2DConnectedSeamLineMenu = new QMenu(this);
    Fill(m_2DConnectedSeamLineMenu,
        {actionActivate_All_Connected_Seam_Lines2D, actionDeactivate_All_Connected_Seam_Lines2D,
            actionActivate_All_Seam_Line2D, separator, actionShow_All_Connected_Seam_Lines, actionShow_All_Seam_Lines,
            actionHide_All_Connected_Seam_Lines});

}

Tandrel::PatternEditor* TandrelKeldar::Get2DPatternEditor() const
{
    if (m_View2DWidget == nullptr || m_View2DWidget->GetScene() == nullptr)
        return nullptr;
    return m_View2DWidget->GetScene()->GetPatternEditor();
}

void TandrelKeldar::PopupSceneMenu(int x, int y)
{
    Popup(m_SceneMenu, x, y);
}

void TandrelKeldar::Popup3DPatternMenu(int x, int y, bool arrangementMissing)
{
    for (QAction* action :
        {actionArrange_to_Plane, actionReverse_arrange_Horizontally, actionReverse_arrange_Vertically})
        action->setEnabled(!arrangementMissing);
    Popup(m_3DPatternMenu, x, y);
}

void TandrelKeldar::PopupPinMenu(int x, int y)
{
    Popup(m_PinMenu, x, y);
}

void TandrelKeldar::Popup3DSeamLineMenu(int x, int y)
{
    Popup(m_3DSeamLineMenu, x, y);
}

void TandrelKeldar::PopupAvatarMenu(int x, int y)
{
    Popup(m_AvatarMenu, x, y);
}

void TandrelKeldar::Popup2DViewMenu(int x, int y)
{
    Popup(m_2DViewMenu, x, y);
}

void TandrelKeldar::Popup2DPatternMenu(int x, int y)
{
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    auto* shape = editor != nullptr ? dynamic_cast<Tandrel::Shape2D*>(editor->FindDeepestSelectedNode()) : nullptr;
    if (shape != nullptr) {
        if (shape->GetType() == Tandrel::ElementType2DShape) {
            if (Tandrel::Transformer* parent = shape->GetParent(); parent != nullptr) {
                auto* pattern = dynamic_cast<Tandrel::Pattern*>(parent);
                if (pattern != nullptr && pattern->IsFullySelected(false)) {
                    action_Copy_As_Internal_Polygon->setVisible(true);
                    action_Copy_As_Pattern->setVisible(false);
                    action_Convert_to_Hole->setVisible(false);
                } else {
                    action_Copy_As_Internal_Polygon->setVisible(false);
                    const bool closed = shape->GetLineList().IsClosed();
                    action_Copy_As_Pattern->setVisible(closed);
                    action_Convert_to_Hole->setVisible(closed);
                    if (closed)
                        action_Convert_to_Hole->setText(
                            shape->IsHole() ? QStringLiteral("Convert to Shape") : QStringLiteral("Convert to Hole"));
                }
            }
        } else {
            action_Copy_As_Internal_Polygon->setVisible(true);
            action_Copy_As_Pattern->setVisible(false);
            action_Convert_to_Hole->setVisible(false);
        }
    }
    Popup(m_2DPatternMenu, x, y);
}

void TandrelKeldar::Popup2DPointMenu(int x, int y)
{
    Popup(m_2DPointMenu, x, y);
}

void TandrelKeldar::Popup2DLineMenu(int x, int y)
{
    Tandrel::TransformerList selected;
    if (Tandrel::PatternEditor* editor = Get2DPatternEditor())
        editor->CollectSelectedPatterns(selected);
    action_FlipMirror->setEnabled(selected.size() < 2);
    Popup(m_2DLineMenu, x, y);
}

void TandrelKeldar::Popup2DSeamLineMenu(int x, int y)
{
    for (QAction* action : {actionHide_Seam_Line, actionShow_Seam_Line, action_Reverse_SeamLine, action_Delete_SeamLine,
             actionActivate_Seam_Line, actionDeactivate_Seam_Line})
        SetShownAndEnabled(action, true);
    bool allShown = true;
    bool noneShown = true;
    bool allActive = true;
    bool noneActive = true;
    if (Tandrel::PatternEditor* editor = Get2DPatternEditor()) {
        for (const Tandrel::SeamLinePair* pair : editor->GetSeamLinePairList()) {
            if (!pair->IsSelected())
                continue;
            (pair->IsVisible() ? noneShown : allShown) = false;
            (pair->IsActive() ? noneActive : allActive) = false;
        }
    }
    if (allShown)
        SetShownAndEnabled(actionShow_Seam_Line, false);
    if (noneShown)
        SetShownAndEnabled(actionHide_Seam_Line, false);
    if (allActive)
        SetShownAndEnabled(actionActivate_Seam_Line, false);
    if (noneActive)
        SetShownAndEnabled(actionDeactivate_Seam_Line, false);
    Popup(m_2DSeamLineMenu, x, y);
}

void TandrelKeldar::Popup2DConnectedSeamLineMenu(int x, int y)
{
    Popup(m_2DConnectedSeamLineMenu, x, y);
}

void TandrelKeldar::UpdateMenu()
{
    using Tandrel::g_Library;
    View3D* scene = m_View3DWidget != nullptr ? m_View3DWidget->GetScene() : nullptr;
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    Tandrel::ClothController* cloth = g_Library.GetClothController();

    // 1. Renderer state.
    if (scene != nullptr) {
        actionShow_Background_Texture->setChecked(scene->IsShowBackgroundTexture());
        actionRender_in_3D_Stereo->setChecked(scene->IsStereo());
        actionDouble_Sided_Rendering->setChecked(scene->IsDoubleSidedLighting());
        action_ShowShadow->setChecked(scene->IsShowShadow());
        actionShow_Light->setChecked(scene->IsShowLight());
    }
    // 2. Wind.
    if (const Tandrel::WindController* wind = g_Library.GetWindController()) {
        actionActivate_Wind->setChecked(wind->Tandrel::WindProperties::m_Active);
        actionShow_Wind->setChecked(wind->IsVisible());
    }
    if (scene != nullptr) {
        // 3. Gizmo mode.
        const std::initializer_list<QAction*> gizmoModes = {action_World_Coordinate_Gizmo,
            action_Screen_Coordinate_Gizmo, action_Local_Coordinate_Gizmo, actionScale_Gizmo};
        switch (scene->GetGizmoMode()) {
        case 0:
            CheckOne(action_World_Coordinate_Gizmo, gizmoModes);
            break;
        case 1:
            CheckOne(action_Screen_Coordinate_Gizmo, gizmoModes);
            break;
        case 2:
            CheckOne(action_Local_Coordinate_Gizmo, gizmoModes);
            break;
        default:
            CheckOne(actionScale_Gizmo, gizmoModes);
            break;
        }
        // 4. Projection: checked and "To Orthographic" exactly in the
        // orthographic projection.
        const bool orthographic = !scene->IsPerspective();
        actionTo_Orthographic->setChecked(orthographic);
        actionTo_Orthographic->setText(orthographic ? tr("To Orthographic") : tr("To Perspective"));
    }
    if (editor != nullptr) {
        // 5. Connected seam lines of the picked pattern.
        if (editor->AreConnectedSeamsActive()) {
            SetShownAndEnabled(actionActivate_All_Connected_Seam_Lines2D, false);
            SetShownAndEnabled(actionDeactivate_All_Connected_Seam_Lines2D, true);
        } else if (editor->AreConnectedSeamsInactive()) {
            SetShownAndEnabled(actionDeactivate_All_Connected_Seam_Lines2D, false);
            SetShownAndEnabled(actionActivate_All_Connected_Seam_Lines2D, true);
        } else {
            SetShownAndEnabled(actionActivate_All_Connected_Seam_Lines2D, true);
            SetShownAndEnabled(actionDeactivate_All_Connected_Seam_Lines2D, true);
        }
        // 6.
        actionShow_All_Seam_Lines->setEnabled(!editor->AreAllSeamLinesShown());
        // 7. The editor's display state.
        action_ViewGrid->setChecked(editor->GetViewGrid());
        action_ActivateGrid->setChecked(editor->IsGridActive());
        action_ActivateSnapping->setChecked(editor->IsSnapping());
        actionShow_Pattern_Name->setChecked(editor->GetShowPatternName());
        actionShow_Base_Line->setChecked(editor->GetViewDummyShape());
        action_ShowLineLength->setChecked(editor->GetShowLineLength());
        actionShow_Seam_Line_Length->setChecked(editor->GetShowSeamLineLength());
        action_ShowMesh->setChecked((editor->GetDisplayFlags() & Tandrel::PatternEditor::DISPLAY_MESH) != 0);
        actionShow_PickedPoint->setChecked(
            (editor->GetDisplayFlags() & Tandrel::PatternEditor::DISPLAY_PICKED_POINTS) != 0);
        action_2D_Show_Memo->setChecked(editor->GetShowMemo());
    }
    // 8. The pattern of the mesh picked in the 3D window.
    Tandrel::Pattern* pickedPattern = nullptr;
    if (scene != nullptr && scene->GetPickedId() != 0 && cloth != nullptr) {
        if (auto* mesh = dynamic_cast<Tandrel::MatMesh*>(Tandrel::Element::FindElement(scene->GetPickedId())))
            pickedPattern = cloth->GetPatternOfMatMesh(mesh);
    }
    actionArrange_to_Plane->setText(pickedPattern != nullptr && pickedPattern->GetArrangementType() == 1
            ? tr("Arrange as Flat")
            : tr("Arrange as Curved"));
    m_ActivateMenu->setTitle(
        pickedPattern != nullptr && pickedPattern->IsSimulationActive() ? tr("Deactivate") : tr("Activate"));
    m_FreezeMenu->setTitle(pickedPattern != nullptr && pickedPattern->IsFrozen() ? tr("UnFreeze") : tr("Freeze"));
    // 9. Garment render style.
    if (cloth != nullptr) {
        const std::initializer_list<QAction*> styles = {action_ClothThick, action_ClothTexture, action_ClothFill,
            action_ClothWireFrame, action_ClothPressure, actionStrain_Map};
        switch (cloth->m_DisplayMode) {
        case Tandrel::ClothControllerDisplayState::DisplayThick:
            CheckOne(action_ClothThick, styles);
            break;
        case Tandrel::ClothControllerDisplayState::DisplayTexture:
            CheckOne(action_ClothTexture, styles);
            break;
        case Tandrel::ClothControllerDisplayState::DisplayFill:
            CheckOne(action_ClothFill, styles);
            break;
        case Tandrel::ClothControllerDisplayState::DisplayWireframe:
            CheckOne(action_ClothWireFrame, styles);
            break;
        case Tandrel::ClothControllerDisplayState::DisplayStressMap:
            CheckOne(action_ClothPressure, styles);
            break;
        default:
            CheckOne(actionStrain_Map, styles);
            break;
        }
    }
    // 10.
    if (m_StretchingRatioDisplay != nullptr)
        actionStretching_Ratio_Display_Option->setChecked(m_StretchingRatioDisplay->isVisible());
    // 11. Avatar render style.
    const std::initializer_list<QAction*> avatarStyles
        = {action_AvatarFill, action_AvatarOnlyFill, action_AvatarWireFrame};
    switch (g_Library.GetAvatar().GetDisplayMode()) {
    case Tandrel::Avatar::DisplayTextured:
        CheckOne(action_AvatarFill, avatarStyles);
        break;
    case Tandrel::Avatar::DisplaySolid:
        CheckOne(action_AvatarOnlyFill, avatarStyles);
        break;
    default:
        CheckOne(action_AvatarWireFrame, avatarStyles);
        break;
    }
    // 12.
    actionX_Ray->setChecked(g_Library.GetAvatar().IsXRay());
    // 13. Docks and dialogs.
    actionScene_Browser->setChecked(!dockWidgetSelection->isHidden());
    action_WindowProperty->setChecked(!dockWidgetProperty->isHidden());
    if (m_AnimationEditor != nullptr)
        actionAnimation_Editor->setChecked(!m_AnimationEditor->isHidden());
    if (m_SizingLoader != nullptr)
        actionAvatar_Sizing_Loader->setChecked(m_SizingLoader->isVisible());
    // 14. Avatar editor.
    if (m_AvatarEditor == nullptr) {
        if (m_SizingController != nullptr)
            actionAvatar_Sizing_Controller->setChecked(m_SizingController->isVisible());
    } else if (!m_AvatarEditor->isVisible()) {
        action_AvatarStyle->setChecked(false);
        actionAvatar_Sizing_Controller->setChecked(false);
    } else if (m_AvatarEditor->avatarEditor->currentIndex() == 0) {
        action_AvatarStyle->setChecked(true);
        actionAvatar_Sizing_Controller->setChecked(false);
    } else if (m_AvatarEditor->avatarEditor->currentIndex() == 1) {
        action_AvatarStyle->setChecked(false);
        actionAvatar_Sizing_Controller->setChecked(true);
    }
    // 15. Tool bars.
    for (const ToolBarAction& entry : ToolBarActions())
        (this->*entry.action)->setChecked(!(this->*entry.bar)->isHidden());
    // 16. The pin under the picked cloth vertex.
    if (cloth != nullptr) {
        if (const Tandrel::Pin* pin = cloth->GetPickedVertexPin()) {
            actionAttach_to_Avatar->setVisible(!pin->IsAttached());
            actionDetach_from_Avatar->setVisible(pin->IsAttached());
        }
    }
}
