// The side panels kept in step with the scene: which trees are asked or
// rebuilt and with what, what the property panel is handed, the title, and
// the status label.
#include "MainWindow/BuiltWindow.h"

#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Pan.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "SceneTree/SelectTreeCtrl.h"

#include <QAction>
#include <QLabel>
#include <QTest>

using Tandrel::g_Library;
using TandrelTest::BuiltWindow;

namespace {

// A board with one point on it in the scene root's lists.
struct Placement {
    Placement()
    {
        board = new Tandrel::Pan();
        board->SetName(QStringLiteral("Board A"));
        g_Library.AddPan(board);
        point = new Tandrel::Arrangement();
        point->SetName(QStringLiteral("Point A"));
        point->SetBoardName(board->GetName());
        g_Library.AddArrangement(point);
    }
    Tandrel::Pan* board;
    Tandrel::Arrangement* point;
};

QString CurrentText(SelectTreeCtrl* tree)
{
    return tree->currentItem() != nullptr ? tree->currentItem()->text(0) : QString();
}

} // namespace

TEST_F(BuiltWindow, AnArrangementPointIsSelectedInItsTreeAndTheSurfaceTreeIsNeverAsked)
{
    const Placement placement;
    Window().RebuildAllTrees(nullptr);
    SelectTreeCtrl* points = Window().GetArrangementPointTree();
    SelectTreeCtrl* boards = Window().GetArrangementBVTree();
    // Both arrangement trees were built; the items of the selected point
    // and board (each added selected) are current.
    EXPECT_EQ(points->topLevelItem(0)->text(0), QStringLiteral("Placement"));
    EXPECT_EQ(boards->topLevelItem(0)->text(0), QStringLiteral("Board"));
    EXPECT_EQ(CurrentText(points), QStringLiteral("Point A"));
    EXPECT_EQ(CurrentText(boards), QStringLiteral("Board A"));
    // The panel shows nothing for a rebuild without an element.
    EXPECT_TRUE(Window().GetSelectedElements().empty());

    Window().SelectInTrees(placement.point);
    EXPECT_EQ(CurrentText(points), QStringLiteral("Point A"));
    EXPECT_EQ(CurrentText(boards), QStringLiteral("Board A"));
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {placement.point});
    EXPECT_EQ(Window().GetSceneTree()->currentItem(), nullptr);

    // The board itself is found in the last tree; the point tree only
    // re-marks the scene's selection.
    Window().SelectInTrees(placement.board);
    EXPECT_EQ(CurrentText(boards), QStringLiteral("Board A"));
    EXPECT_EQ(CurrentText(points), QStringLiteral("Point A"));
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {placement.board});

    // Re-marking follows the scene: a deselected point leaves its tree
    // without a selected item.
    placement.point->Deselect();
    Window().SelectInTrees(placement.board);
    EXPECT_FALSE(points->FindItem(placement.point)->isSelected());
}

TEST_F(BuiltWindow, ATreeThatHoldsTheElementEndsTheRebuilding)
{
    Tandrel::SampleGarment& garment = Dress(false);
    const Placement placement;
    Window().RebuildAllTrees(nullptr);
    SelectTreeCtrl* points = Window().GetArrangementPointTree();
    // A mark that only a rebuild removes.
    points->topLevelItem(0)->setText(0, QStringLiteral("marked"));

    // A pattern is in the scene tree: the arrangement trees are left alone.
    garment.GetFront().Select();
    Window().RebuildAllTrees(&garment.GetFront());
    EXPECT_EQ(CurrentText(Window().GetSceneTree()), garment.GetFront().GetName());
    EXPECT_EQ(points->topLevelItem(0)->text(0), QStringLiteral("marked"));

    // An arrangement point is not: its tree is rebuilt with it selected.
    Window().RebuildAllTrees(placement.point);
    EXPECT_EQ(points->topLevelItem(0)->text(0), QStringLiteral("Placement"));
    EXPECT_EQ(CurrentText(points), QStringLiteral("Point A"));
}

TEST_F(BuiltWindow, TheSceneTreeSelectsTheFirstSelectedNodeOrClearsThePanel)
{
    Tandrel::SampleGarment& garment = Dress(false);
    g_Library.DeselectAll();
    garment.GetBack().Select();
    Window().RefreshSceneTree();
    EXPECT_EQ(CurrentText(Window().GetSceneTree()), garment.GetBack().GetName());
    // A pattern stands for the editor's selected patterns.
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {&garment.GetBack()});

    g_Library.DeselectAll();
    garment.GetFront().Select();
    Window().SelectInSceneTree(&garment.GetFront());
    EXPECT_EQ(CurrentText(Window().GetSceneTree()), garment.GetFront().GetName());
    EXPECT_FALSE(Window().GetSceneTree()->FindItem(&garment.GetBack())->isSelected());
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {&garment.GetFront()});
    // An element the tree does not hold: an empty panel.
    const Placement placement;
    Window().SelectInSceneTree(placement.point);
    EXPECT_TRUE(Window().GetSelectedElements().empty());
}

TEST_F(BuiltWindow, ThePanelShowsTheSelectedPatternsForAPieceAndTheElementOtherwise)
{
    Tandrel::SampleGarment& garment = Dress(true);
    g_Library.DeselectAll();
    // A 2D shape with no pattern selected: an empty panel.
    Window().ShowElementProperty(&garment.GetFront());
    EXPECT_TRUE(Window().GetSelectedElements().empty());

    garment.GetBack().Select();
    Window().ShowElementProperty(&garment.GetFront());
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {&garment.GetBack()});
    // A cloth piece stands for the garment's selected patterns.
    Window().ShowElementProperty(garment.GetFront().GetMatMesh());
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {&garment.GetBack()});
    // Anything else stands for itself.
    const Placement placement;
    Window().ShowElementProperty(placement.board);
    EXPECT_EQ(Window().GetSelectedElements(), std::vector<Tandrel::Element*> {placement.board});

    Window().SelectElements({placement.point, placement.board});
    EXPECT_EQ(Window().GetSelectedElements(), (std::vector<Tandrel::Element*> {placement.point, placement.board}));
}

TEST_F(BuiltWindow, TheStatusLabelKeepsItsTextWhileHiddenAndShowsTheLatestWhenAsked)
{
    QLabel* label = Window().GetFpsLabel();
    EXPECT_TRUE(label->isHidden());
    Window().SetStatusText(QStringLiteral("FPS 30"));
    Window().SetStatusText(QStringLiteral("FPS 31"));
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("FPS 31"));
    Window().actionShow_Frame_Rate->setChecked(false);
    Window().actionShow_Frame_Rate->trigger();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("FPS 31"));
    Window().actionShow_Frame_Rate->trigger();
    EXPECT_TRUE(label->isHidden());

    Window().SetTitleText(QStringLiteral("skirt.zpac"));
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("skirt.zpac"));
}

// Each change of the shown label composes the whole window: while no tick
// repaints the 3D view, a new line waits seconds after the last one shown.
TEST_F(BuiltWindow, TheShownStatusLabelTakesANewLineOnlyAfterAWaitWhileNothingRedraws)
{
    QLabel* label = Window().GetFpsLabel();
    Window().actionShow_Frame_Rate->setChecked(false);
    Window().actionShow_Frame_Rate->trigger();
    ASSERT_FALSE(label->isHidden());
    Window().SetStatusText(QStringLiteral("Speed 66.67 fps"));
    EXPECT_EQ(label->text(), QStringLiteral("Speed 66.67 fps"));
    Window().SetStatusText(QStringLiteral("Speed 65.79 fps"));
    EXPECT_EQ(label->text(), QStringLiteral("Speed 66.67 fps"));
    QTest::qWait(4100);
    Window().SetStatusText(QStringLiteral("Speed 64.10 fps"));
    EXPECT_EQ(label->text(), QStringLiteral("Speed 64.10 fps"));
    // Hidden again, the label keeps every line at once.
    Window().actionShow_Frame_Rate->trigger();
    Window().SetStatusText(QStringLiteral("Speed 63.00 fps"));
    EXPECT_EQ(label->text(), QStringLiteral("Speed 63.00 fps"));
}
