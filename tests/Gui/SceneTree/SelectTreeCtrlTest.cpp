// The object browser as the user works it: clicks in the scene tree select
// in the scene with one undo step (none when nothing changes, none for a
// rebuild), the "Show" column hides and shows seam lines and patterns, a
// right click on seam lines opens their menu, and the board and placement
// bars add and delete. Stale items of deleted elements are passed over.
#include "Gui/Panels/PanelWindow.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "Support/Screenshots.h"

#include <QDockWidget>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using Tandrel::g_Library;
using TandrelTest::PanelWindow;

namespace {

// The helpers keep no pointers between calls: tree, seams and items are looked up anew each time,
// so a rebuild in the middle of a test leaves nothing stale here.
class ObjectBrowser : public PanelWindow {
protected:
    SelectTreeCtrl& SceneTree() { return *Window().GetSceneTree(); }
    // The index is not checked here. The tests use 0 and 1, so the loaded project must have at
    // least two seam line pairs.
    Tandrel::SeamLinePair& Seam(int index) { return *Editor().GetSeamLinePairList()[static_cast<std::size_t>(index)]; }
    // Names the icon by comparing pixels: the item's icon in column 1 and the two resource images
    // are rendered at 10 x 10 and compared whole. An empty string means neither matched, so a
    // check for "Show" or "Hide" then fails. The element must have an item in the tree, as the
    // result of FindItem is used unchecked.
    QString IconName(const Tandrel::Element& element)
    {
        // The tree paints the Off state of the column's icon.
        const QIcon icon = SceneTree().FindItem(&element)->icon(1);
        const QImage painted = icon.pixmap(QSize(10, 10), QIcon::Normal, QIcon::Off).toImage();
        const QImage show = QIcon(QStringLiteral(":/TandrelKeldar/Resources/Icon/Show.png")).pixmap(10, 10).toImage();
        const QImage hide = QIcon(QStringLiteral(":/TandrelKeldar/Resources/Icon/Hide.png")).pixmap(10, 10).toImage();
        return painted == show ? QStringLiteral("Show") : painted == hide ? QStringLiteral("Hide") : QString();
    }
    // Null in two cases: the undo position is negative, so there is no record to look at, or the
    // record there is of another kind and the cast fails. A non-null result therefore proves that
    // the last step was a selection.
    const Tandrel::UnReSelection* LastSelectionRecord()
    {
        return Position() < 0
            ? nullptr
            : dynamic_cast<const Tandrel::UnReSelection*>(Editor().GetUndoRecord(static_cast<std::size_t>(Position())));
    }
};

} // namespace

TEST_F(ObjectBrowser, ARebuildRecordsNothingAndAChangedSelectionOneStep)
{
    // The selection is set on the elements themselves, not by clicks, and the records are counted
    // afterwards, so whatever these calls record does not blur the comparison.
    g_Library.DeselectAll();
    Front().Select();
    const std::size_t records = Records();
    Window().RebuildAllTrees(&Front());
    EXPECT_EQ(Records(), records);
    EXPECT_TRUE(Front().IsSelected());
    EXPECT_FALSE(Back().IsSelected());
    EXPECT_TRUE(SceneTree().FindItem(&Front())->isSelected());

    // Clicking what is selected already changes nothing.
    ClickItem(SceneTree(), Front());
    EXPECT_EQ(Records(), records);
    ClickItem(SceneTree(), Back());
    // One record must cover both halves of the change, selecting the back and deselecting the
    // front. The test stops here on another count, since the next check reads the record at the
    // current position.
    ASSERT_EQ(Records(), records + 1);
    ASSERT_NE(LastSelectionRecord(), nullptr);
    EXPECT_TRUE(Back().IsSelected());
    EXPECT_FALSE(Front().IsSelected());
    // The panel follows at once.
    EXPECT_EQ(Shown(), std::vector<Tandrel::Element*> {&Back()});
    // A single undo has to bring back both patterns' state, and the tree's item has to follow the
    // scene.
    Undo();
    EXPECT_TRUE(Front().IsSelected());
    EXPECT_FALSE(Back().IsSelected());
    EXPECT_TRUE(SceneTree().FindItem(&Front())->isSelected());
}

TEST_F(ObjectBrowser, SelectedSiblingsOfOneKindGoToThePanelTogether)
{
    ClickItem(SceneTree(), Seam(0));
    // The 0 is the name column. Ctrl adds to the selection, where the plain click before it
    // started a new one.
    ClickItem(SceneTree(), Seam(1), 0, Qt::ControlModifier);
    ASSERT_TRUE(Seam(0).IsSelected());
    ASSERT_TRUE(Seam(1).IsSelected());
    std::vector<Tandrel::Element*> shown = Shown();
    // Both lists are sorted by address because the order in which siblings are collected is not
    // part of the rule.
    std::sort(shown.begin(), shown.end());
    std::vector<Tandrel::Element*> seams {&Seam(0), &Seam(1)};
    std::sort(seams.begin(), seams.end());
    EXPECT_EQ(shown, seams);
    // A pattern selected among them is of another kind.
    ClickItem(SceneTree(), Front(), 0, Qt::ControlModifier);
    // Emptied first, so that the size of 2 below counts what this call gives and nothing from the
    // panel.
    shown.clear();
    SceneTree().CollectSelectedSiblings(&Seam(0), shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), &Front()), 0);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ObjectBrowser, TheShowColumnHidesTheSelectedSeamLinesAndItsIconFollows)
{
    // Wide enough for the "Show" column.
    Window().resizeDocks({Window().dockWidgetSelection}, {420}, Qt::Horizontal);
    EXPECT_EQ(IconName(Seam(0)), QStringLiteral("Show"));
    ClickItem(SceneTree(), Seam(0));
    ClickItem(SceneTree(), Seam(1), 0, Qt::ControlModifier);
    const std::size_t records = Records();
    // Column 1 holds the icon. Ctrl is held so that the click does not ask for a new selection:
    // both seams are to be hidden by a click on one.
    ClickItem(SceneTree(), Seam(0), 1, Qt::ControlModifier);
    EXPECT_FALSE(Seam(0).IsVisible());
    EXPECT_FALSE(Seam(1).IsVisible());
    // A lower bound, as the test does not fix how many records hiding two seams takes.
    EXPECT_GE(Records(), records + 1);
    EXPECT_EQ(IconName(Seam(0)), QStringLiteral("Hide"));
    EXPECT_EQ(IconName(Seam(1)), QStringLiteral("Hide"));
    // The row is scrolled into view and pending events are handled before the picture is taken, so
    // that it shows the changed icons.
    SceneTree().scrollTo(SceneTree().indexFromItem(SceneTree().FindItem(&Seam(0)), 0));
    QCoreApplication::processEvents();
    TandrelTest::SaveScreenshot(
        static_cast<QWidget&>(*Window().dockWidgetSelection), QStringLiteral("dockWidgetSelection"));
    Undo();
    EXPECT_TRUE(Seam(0).IsVisible());
}

TEST_F(ObjectBrowser, TheShowColumnHidesAndShowsPatternsIn3D)
{
    Window().resizeDocks({Window().dockWidgetSelection}, {420}, Qt::Horizontal);
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr);
    // These mesh pointers are read again after the clicks, so the test relies on hiding to switch
    // the meshes' visibility and not to replace them.
    Tandrel::MatMesh* front = cloth->RenderMeshOf(Front());
    Tandrel::MatMesh* back = cloth->RenderMeshOf(Back());
    ASSERT_TRUE(front != nullptr && back != nullptr);
    EXPECT_EQ(IconName(Front()), QStringLiteral("Show"));

    // No click on the name comes first: the icon alone is enough to hide this pattern, and the
    // back must stay as it is.
    ClickItem(SceneTree(), Front(), 1);
    EXPECT_TRUE(Front().IsHidden());
    // The pattern and its 3D mesh each answer for their own state, in opposite senses, so both are
    // checked.
    EXPECT_FALSE(front->IsVisible());
    EXPECT_FALSE(Back().IsHidden());
    EXPECT_EQ(IconName(Front()), QStringLiteral("Hide"));
    EXPECT_EQ(IconName(Back()), QStringLiteral("Show"));
    SceneTree().scrollTo(SceneTree().indexFromItem(SceneTree().FindItem(&Front()), 0));
    QCoreApplication::processEvents();
    TandrelTest::SaveScreenshot(
        static_cast<QWidget&>(*Window().dockWidgetSelection), QStringLiteral("dockWidgetSelection-pattern-hidden"));

    // A second click shows it again.
    ClickItem(SceneTree(), Front(), 1);
    EXPECT_FALSE(Front().IsHidden());
    EXPECT_TRUE(front->IsVisible());
    EXPECT_EQ(IconName(Front()), QStringLiteral("Show"));

    // With both selected, a click on one hides both.
    ClickItem(SceneTree(), Front());
    ClickItem(SceneTree(), Back(), 0, Qt::ControlModifier);
    ClickItem(SceneTree(), Back(), 1, Qt::ControlModifier);
    EXPECT_TRUE(Front().IsHidden());
    EXPECT_TRUE(Back().IsHidden());
    EXPECT_FALSE(back->IsVisible());
    EXPECT_EQ(IconName(Back()), QStringLiteral("Hide"));
    // A rebuild keeps what is hidden.
    Window().RebuildAllTrees(nullptr);
    // IconName finds the item again, so this reads the icon of the tree as rebuilt.
    EXPECT_EQ(IconName(Front()), QStringLiteral("Hide"));
}

TEST_F(ObjectBrowser, ARightClickOnSeamLinesOpensTheirMenuAndOnAPatternNothing)
{
    ClickItem(SceneTree(), Seam(0));
    ClickItem(SceneTree(), Seam(1), 0, Qt::ControlModifier);
    QMenu* menu = Window().Get2DSeamLineMenu();
    ASSERT_NE(menu, nullptr);
    QTreeWidgetItem* item = SceneTree().FindItem(&Seam(1));
    // visualRect gives viewport coordinates, which is why the mouse events go to the viewport and
    // not to the tree itself.
    const QPoint at = SceneTree().visualRect(SceneTree().indexFromItem(item, 0)).center();
    // The menu is expected on the press, before any release. It must open without blocking: a menu
    // run with exec() would hold the test on this line.
    QTest::mousePress(SceneTree().viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(menu->isVisible());
    // Closed by hand so that the check on the pattern below starts from a hidden menu; were it
    // visible there, that press would have opened it.
    menu->hide();
    QTest::mouseRelease(SceneTree().viewport(), Qt::RightButton, Qt::NoModifier, at);

    item = SceneTree().FindItem(&Front());
    const QPoint onPattern = SceneTree().visualRect(SceneTree().indexFromItem(item, 0)).center();
    QTest::mousePress(SceneTree().viewport(), Qt::RightButton, Qt::NoModifier, onPattern);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseRelease(SceneTree().viewport(), Qt::RightButton, Qt::NoModifier, onPattern);
}

TEST_F(ObjectBrowser, BoardsAreAddedSelectedAndDeleted)
{
    Pick(Front());
    Window().tabWidgetSelection->setCurrentWidget(Window().tabArrangementBV);
    SelectTreeCtrl& boards = *Window().GetArrangementBVTree();
    // Serves as count and as index: a new board goes to the end, so with 2 boards before, the new
    // one is at index 2.
    const std::size_t before = g_Library.GetPans().Size();
    boards.OnAddPan();
    ASSERT_EQ(g_Library.GetPans().Size(), before + 1);
    Tandrel::Pan* board = g_Library.GetPans()[before];
    EXPECT_TRUE(board->IsSelected());
    EXPECT_TRUE(boards.FindItem(board)->isSelected());
    EXPECT_EQ(Shown(), std::vector<Tandrel::Element*> {board});
    EXPECT_TRUE(GroupShown("pan"));
    // The boards hang under a single group item, which stays when a board is deleted.
    ASSERT_EQ(boards.topLevelItemCount(), 1);
    EXPECT_TRUE(boards.topLevelItem(0)->isExpanded());

    const std::size_t records = Records();
    boards.OnDeletePan();
    // The board pointer is not used from here on, since its element has left the library.
    EXPECT_EQ(g_Library.GetPans().Size(), before);
    ASSERT_EQ(boards.topLevelItemCount(), 1);
    EXPECT_EQ(boards.topLevelItem(0)->text(0), QStringLiteral("Board"));
    EXPECT_EQ(boards.topLevelItem(0)->childCount(), static_cast<int>(before));
    // The deselection of what else was selected is the step; the panel is
    // empty.
    EXPECT_EQ(Records(), records + 1);
    EXPECT_TRUE(Shown().empty());

    // With only the group selected nothing goes; the tree is rebuilt.
    boards.setCurrentItem(boards.topLevelItem(0));
    boards.OnDeletePan();
    EXPECT_EQ(boards.topLevelItemCount(), 1);

    // The bar's file buttons ask for a board file; fitting changes nothing
    // without an avatar.
    m_Dialogs.Clear();
    for (QToolButton* button : Window().tabArrangementBV->findChildren<QToolButton*>()) {
        if (button->text() == QLatin1String("open") || button->text() == QLatin1String("save")
            || button->text() == QLatin1String("fitting"))
            button->click();
    }
    // Three buttons are clicked but two dialogs are expected, one for "open" and one for "save";
    // "fitting" must bring up none. A file button not found by its text would also make the count
    // fall short.
    ASSERT_EQ(m_Dialogs.Runs().size(), 2u);
    for (const TandrelTest::ScriptedDialogs::Run& run : m_Dialogs.Runs())
        EXPECT_EQ(run.className, "QFileDialog");
    EXPECT_EQ(g_Library.GetPans().Size(), before);
}

TEST_F(ObjectBrowser, PointsAreAddedAndDeletedAndAStaleSiblingIsPassedOver)
{
    Window().tabWidgetSelection->setCurrentWidget(Window().tabArrangementPoint);
    SelectTreeCtrl& points = *Window().GetArrangementPointTree();
    points.OnAdd();
    points.OnAdd();
    // Exactly 2 also means that the library held no points before the two adds, so indexes 0 and 1
    // are the new ones.
    ASSERT_EQ(g_Library.GetArrangements().Size(), 2u);
    Tandrel::Arrangement* first = g_Library.GetArrangements()[0];
    Tandrel::Arrangement* second = g_Library.GetArrangements()[1];
    EXPECT_EQ(Shown(), std::vector<Tandrel::Element*> {second});
    EXPECT_TRUE(points.FindItem(second)->isSelected());

    // The first point goes without a rebuild of the tree: its item stays
    // with an id that names nothing.
    g_Library.RemoveArrangements({first});
    std::vector<Tandrel::Element*> shown;
    points.CollectSelectedSiblings(second, shown);
    EXPECT_EQ(shown, std::vector<Tandrel::Element*> {second});
    EXPECT_TRUE(points.GetSelectedElements() == std::vector<Tandrel::Element*> {second});

    points.OnDelete();
    // One point went through the library and one through the tree, 2 - 1 - 1 = 0. The child count
    // of 0 below shows that the stale item went too.
    EXPECT_EQ(g_Library.GetArrangements().Size(), 0u);
    EXPECT_EQ(points.topLevelItem(0)->text(0), QStringLiteral("Placement"));
    EXPECT_EQ(points.topLevelItem(0)->childCount(), 0);
}
