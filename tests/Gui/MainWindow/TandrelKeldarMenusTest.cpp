// The context menus: the 3D pattern menu's submenus, what each popup
// adjusts before it shows, and the check states and texts UpdateMenu
// mirrors from the program state when one of its menus is about to show.
#include "MainWindow/BuiltWindow.h"

#include "Ingredient/Scene/TransformerList.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"

#include <QAction>
#include <QMenu>

using Tandrel::g_Library;
using TandrelTest::BuiltWindow;

namespace {

// Plain actions and separators have no menu of their own and are skipped, so the result holds the
// submenu titles in display order.
QStringList Titles(QMenu& menu)
{
    QStringList titles;
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr)
            titles.append(action->menu()->title());
    }
    return titles;
}

// Shows the menu as a popup does and closes it again.
void PopupAndClose(QMenu* menu, const std::function<void()>& popup)
{
    // The popup call returns while the menu is still open, so the menu has to be hidden here
    // before the test goes on.
    popup();
    menu->hide();
}

} // namespace

TEST_F(BuiltWindow, TheThreeDimensionalPatternMenuHoldsItsThreeSubmenusAndTheRestAreFilled)
{
    QMenu& patternMenu = *Window().Get3DPatternMenu();
    // Compares the first three submenus, order included; further submenus may follow without
    // failing the test.
    EXPECT_EQ(Titles(patternMenu).mid(0, 3),
        (QStringList {QStringLiteral("Activate"), QStringLiteral("Freeze"), QStringLiteral("Pin")}));
    EXPECT_TRUE(Window().GetActivateMenu()->actions().contains(Window().actionActivate_Pattern));
    EXPECT_TRUE(Window().GetFreezeMenu()->actions().contains(Window().actionFreeze_Pattern_Only));
    // The same seam-line items in the 3D and the 2D seam-line menus.
    EXPECT_EQ(Window().Get3DSeamLineMenu()->actions().size(), 9);
    // The nine entries include separators, which are passed over here. The remaining actions must
    // be the very same objects in both menus, so a state set on one shows in the other.
    for (QAction* action : Window().Get3DSeamLineMenu()->actions()) {
        if (!action->isSeparator()) {
            EXPECT_TRUE(Window().Get2DSeamLineMenu()->actions().contains(action));
        }
    }
    // For these menus it is enough that they were filled at all; their content is not compared.
    for (QMenu* menu : {Window().GetSceneMenu(), Window().GetPinMenu(), Window().GetAvatarMenu(),
             Window().Get2DViewMenu(), Window().Get2DPatternMenu(), Window().Get2DPointMenu(), Window().Get2DLineMenu(),
             Window().Get2DConnectedSeamLineMenu()})
        EXPECT_FALSE(menu->actions().isEmpty());
}

TEST_F(BuiltWindow, AMissingArrangementDisablesTheArrangeItems)
{
    QMenu* menu = Window().Get3DPatternMenu();
    // The missing case runs first, so the second round also proves that a later popup enables the
    // items again.
    for (const bool missing : {true, false}) {
        PopupAndClose(menu, [&] { Window().Popup3DPatternMenu(10, 10, missing); });
        for (QAction* action : {Window().actionArrange_to_Plane, Window().actionReverse_arrange_Horizontally,
                 Window().actionReverse_arrange_Vertically})
            EXPECT_EQ(action->isEnabled(), !missing) << action->objectName().toStdString();
        // Resetting the arrangement stays available in both rounds, whether or not an arrangement
        // is missing.
        EXPECT_TRUE(Window().actionInitialize_Selected_Pattern_Arrangement->isEnabled());
    }
}

TEST_F(BuiltWindow, UnfoldIsOfferedForNoneOrOneSelectedPatternOnly)
{
    Tandrel::SampleGarment& garment = Dress(false);
    QMenu* menu = Window().Get2DLineMenu();
    // The enabled state is read after the popup because Popup2DLineMenu is what adjusts it;
    // selecting a pattern alone is not expected to update the action.
    const auto unfoldAfterPopup = [&] {
        PopupAndClose(menu, [&] { Window().Popup2DLineMenu(10, 10); });
        return Window().action_FlipMirror->isEnabled();
    };
    g_Library.DeselectAll();
    EXPECT_TRUE(unfoldAfterPopup());
    garment.GetFront().Select();
    EXPECT_TRUE(unfoldAfterPopup());
    // The second selected pattern makes two, the first count at which unfolding is refused.
    // Deselecting it brings the count back to one and the item returns.
    garment.GetBack().Select();
    EXPECT_FALSE(unfoldAfterPopup());
    garment.GetBack().Deselect();
    EXPECT_TRUE(unfoldAfterPopup());
}

TEST_F(BuiltWindow, TheSeamLineMenuOffersWhatTheSelectedPairsCanChange)
{
    Tandrel::SampleGarment& garment = Dress(false);
    QMenu* menu = Window().Get2DSeamLineMenu();
    TandrelKeldar& w = Window();
    // Gathers the visible actions in the order of the list below, not in menu order, so the
    // expected vectors must keep that same order.
    const auto visibleAfterPopup = [&] {
        PopupAndClose(menu, [&] { w.Popup2DSeamLineMenu(10, 10); });
        std::vector<QAction*> visible;
        for (QAction* action : {w.action_Reverse_SeamLine, w.action_Delete_SeamLine, w.actionActivate_Seam_Line,
                 w.actionDeactivate_Seam_Line, w.actionShow_Seam_Line, w.actionHide_Seam_Line,
                 w.actionShow_All_Seam_Lines}) {
            if (action->isVisible())
                visible.push_back(action);
        }
        return visible;
    };
    Tandrel::SeamLinePair& seam = garment.GetSideSeam(0);
    g_Library.DeselectAll();
    // With no pair selected there is nothing to activate, deactivate, show or hide, so three
    // general items are left.
    EXPECT_EQ(visibleAfterPopup(),
        (std::vector<QAction*> {w.action_Reverse_SeamLine, w.action_Delete_SeamLine, w.actionShow_All_Seam_Lines}));

    seam.SetVisible(true);
    seam.SetActive(true);
    seam.Select();
    // A shown, active pair can be deactivated or hidden. The two opposite changes would do nothing
    // and are missing, which makes five of the seven.
    EXPECT_EQ(visibleAfterPopup(),
        (std::vector<QAction*> {w.action_Reverse_SeamLine, w.action_Delete_SeamLine, w.actionDeactivate_Seam_Line,
            w.actionHide_Seam_Line, w.actionShow_All_Seam_Lines}));
    // The items left out are disabled as well as invisible.
    EXPECT_FALSE(w.actionShow_Seam_Line->isEnabled());
    EXPECT_FALSE(w.actionActivate_Seam_Line->isEnabled());

    // One hidden, inactive pair beside it: every change is offered.
    Tandrel::SeamLinePair& other = garment.GetSideSeam(1);
    other.SetVisible(false);
    other.SetActive(false);
    other.Select();
    // The list holds seven actions, so a size of seven means all of them. The selection now
    // contains a pair for either direction of both changes.
    EXPECT_EQ(visibleAfterPopup().size(), 7u);
}

TEST_F(BuiltWindow, TheTwoDimensionalPatternMenuOffersCopyAsInternalShapeForAPattern)
{
    Tandrel::SampleGarment& garment = Dress(false);
    TandrelKeldar& w = Window();
    // All three actions start in the opposite of the expected state, so the test passes only if
    // the popup changes each of them.
    w.action_Copy_As_Internal_Polygon->setVisible(false);
    w.action_Copy_As_Pattern->setVisible(true);
    w.action_Convert_to_Hole->setVisible(true);
    g_Library.DeselectAll();
    garment.GetFront().Select();
    PopupAndClose(w.Get2DPatternMenu(), [&] { w.Popup2DPatternMenu(10, 10); });
    EXPECT_TRUE(w.action_Copy_As_Internal_Polygon->isVisible());
    EXPECT_FALSE(w.action_Copy_As_Pattern->isVisible());
    EXPECT_FALSE(w.action_Convert_to_Hole->isVisible());
}

TEST_F(BuiltWindow, UpdateMenuRunsWhenItsMenusAreAboutToShow)
{
    TandrelKeldar& w = Window();
    Scene()->SetPerspective(false);
    // Emitting the signal by hand runs what is connected to it without opening a menu on the
    // screen.
    emit w.menu_Window->aboutToShow();
    // The check mark and the text both follow the perspective flag, and both are compared because
    // UpdateMenu sets them separately from the user's own click.
    EXPECT_TRUE(w.actionTo_Orthographic->isChecked());
    EXPECT_EQ(w.actionTo_Orthographic->text(), QStringLiteral("To Orthographic"));
    Scene()->SetPerspective(true);
    emit w.Get2DConnectedSeamLineMenu()->aboutToShow();
    EXPECT_FALSE(w.actionTo_Orthographic->isChecked());
    EXPECT_EQ(w.actionTo_Orthographic->text(), QStringLiteral("To Perspective"));
    // The avatar menu is not one of them.
    Scene()->SetPerspective(false);
    // The scene is orthographic again, yet the action still shows the state of the previous
    // update, which proves that this menu did not start one.
    emit w.GetAvatarMenu()->aboutToShow();
    EXPECT_FALSE(w.actionTo_Orthographic->isChecked());
}

TEST_F(BuiltWindow, UpdateMenuWithoutAGarmentOrPickedPattern)
{
    TandrelKeldar& w = Window();
    w.action_ClothFill->setChecked(true);
    // A placeholder text, so that the caption found below must have been written by UpdateMenu.
    w.actionArrange_to_Plane->setText(QStringLiteral("something"));
    // Gizmo mode 2 goes with the local coordinate action; the other two must end unchecked.
    Scene()->SetGizmoMode(2);
    w.UpdateMenu();
    // No seam-line pair at all: nothing to show.
    EXPECT_FALSE(w.actionShow_All_Seam_Lines->isEnabled());
    // No picked pattern: both connected choices.
    EXPECT_TRUE(w.actionActivate_All_Connected_Seam_Lines2D->isVisible());
    EXPECT_TRUE(w.actionDeactivate_All_Connected_Seam_Lines2D->isVisible());
    EXPECT_EQ(w.actionArrange_to_Plane->text(), QStringLiteral("Arrange as Curved"));
    EXPECT_EQ(w.GetActivateMenu()->title(), QStringLiteral("Activate"));
    EXPECT_EQ(w.GetFreezeMenu()->title(), QStringLiteral("Freeze"));
    // Without a garment the fill action keeps the check it was given above. The next test has a
    // garment and expects the same action unchecked.
    EXPECT_TRUE(w.action_ClothFill->isChecked());
    EXPECT_TRUE(w.action_Local_Coordinate_Gizmo->isChecked());
    EXPECT_FALSE(w.action_World_Coordinate_Gizmo->isChecked());
    EXPECT_FALSE(w.action_Screen_Coordinate_Gizmo->isChecked());
    EXPECT_TRUE(w.action_AvatarFill->isChecked());
    EXPECT_TRUE(w.action_ToolBarSimulation->isChecked());
    EXPECT_FALSE(w.action_AnimationPlay->isChecked());
}

TEST_F(BuiltWindow, UpdateMenuFollowsThePickedPatternAndItsSeams)
{
    Tandrel::SampleGarment& garment = Dress(true);
    TandrelKeldar& w = Window();
    Tandrel::Pattern& front = garment.GetFront();
    front.Select();
    // Selecting the pattern does not by itself settle what the scene has picked; this brings the
    // picked id in line with the selection.
    Scene()->SyncPickedObject();
    // UpdateMenu looks at the picked pattern, so the checks below would mean nothing if this id
    // did not match.
    ASSERT_EQ(Scene()->GetPickedId(), front.GetMatMesh()->GetId());
    front.SetFrozen(true, nullptr, false);
    w.UpdateMenu();
    EXPECT_EQ(w.GetFreezeMenu()->title(), QStringLiteral("UnFreeze"));
    // Arrangement type 1 offers the flat arrangement, and other types offer the curved one. The
    // expected text is taken from the pattern, so the test holds for either starting type.
    EXPECT_EQ(w.actionArrange_to_Plane->text(),
        front.GetArrangementType() == 1 ? QStringLiteral("Arrange as Flat") : QStringLiteral("Arrange as Curved"));
    EXPECT_TRUE(w.action_ClothTexture->isChecked());
    EXPECT_FALSE(w.action_ClothFill->isChecked());
    // Every pair shown: nothing to show.
    for (Tandrel::SeamLinePair* pair : Editor().GetSeamLinePairList())
        pair->SetVisible(true);
    w.UpdateMenu();
    EXPECT_FALSE(w.actionShow_All_Seam_Lines->isEnabled());
    // One hidden pair among the shown ones is enough to enable the action again.
    garment.GetSideSeam(0).SetVisible(false);
    w.UpdateMenu();
    EXPECT_TRUE(w.actionShow_All_Seam_Lines->isEnabled());
    front.SetFrozen(false, nullptr, false);
}
