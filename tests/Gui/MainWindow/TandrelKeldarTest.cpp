// The main window as its constructor leaves it: the views' format, the
// default start-up project, the language carried over from an earlier
// release, the panes, tool bars, play controls, trees and popups, the
// window's context menu, key routing, and the start-up options dialog.
#include "MainWindow/TandrelKeldar.h"

#include "AnimationEditor/AnimationEditor.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Dialogs/DialogGraphicOption.h"
#include "Gui/Shell/ScriptedDialogs.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "SceneTree/SelectTreeCtrl.h"
#include "Views/DummyMainFrame.h"
#include "Views/GraphicsView.h"
#include "Views/View2DWidget.h"
#include "Views/View3DWidget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QSurfaceFormat>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TandrelTest::ScriptedDialogs;

// Settings outlive the object that wrote them, so each test has to empty the areas it uses or it
// would read what another one stored.
void ClearArea(const char* area)
{
    Tandrel::SettingsArea settings(area);
    settings.clear();
}

// Separators become "|", so an expected list fixes the grouping as well as the order. The seam
// bar, for example, gives three names, "|" and one more name.
QStringList ActionNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (QAction* action : actions)
        names.append(action->isSeparator() ? QStringLiteral("|") : action->objectName());
    return names;
}

// No window is built in SetUp: the constructor reads the settings, so a test must be able to store
// its own before it calls Build.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* area : {"Graphic Option", "Path", "Language", "preference"})
            ClearArea(area);
        // The library is global and shared by every test in the program, so it is emptied before
        // the defaults and the scene are put in again.
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
        Tandrel::g_Library.InitScene();
    }
    void TearDown() override
    {
        // The window goes first, while the settings and the library it was built on are still
        // there. Anything its destructor stores is then cleared with the rest.
        m_Window.reset();
        for (const char* area : {"Graphic Option", "Path", "Language", "preference"})
            ClearArea(area);
        Tandrel::g_Library.Clear();
        Tandrel::g_Library.InitDefaults();
    }

    // The reference is good until m_Window is reset or Build is called again.
    TandrelKeldar& Build()
    {
        // The new window is constructed before the assignment deletes an old one. Tests that build
        // twice therefore reset m_Window first, or two windows would exist at once.
        m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
        return *m_Window;
    }

    // Declared before m_Window so that it is destroyed after it. It must also exist before Build,
    // because the constructor can already run a dialog.
    ScriptedDialogs m_Dialogs;
    std::unique_ptr<TandrelKeldar> m_Window;
};

// The choice is an exponent, not a count: 1 gives 2 samples, 3 gives 8 and 5 gives 32.
TEST(MainWindowFormat, TheAntialiasingChoiceGivesTwoToItsPowerSamplesWithAlpha)
{
    // Choice 0 asks for no multisampling. QSurfaceFormat reports -1 when no count was set, so both
    // 0 and -1 pass.
    EXPECT_LE(TandrelKeldar::ViewFormat(0).samples(), 0);
    for (int choice = 1; choice <= 5; ++choice) {
        const QSurfaceFormat format = TandrelKeldar::ViewFormat(choice);
        EXPECT_EQ(format.samples(), 1 << choice) << choice;
        EXPECT_EQ(format.alphaBufferSize(), 8) << choice;
        EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
    }
    EXPECT_EQ(TandrelKeldar::ViewFormat(3).samples(), 8);
}

TEST_F(MainWindowTest, AnEmptyStartupProjectBecomesTheOneInTheApplicationFolderAndAnyOtherStays)
{
    Build();
    // SetUp emptied the area, so the path found here was written by the constructor.
    EXPECT_EQ(Tandrel::SettingsArea("Path").value(QStringLiteral("projectFilePath")).toString(),
        Tandrel::GetApplicationDirPath() + QStringLiteral("Tandrel.ZPrj"));
    m_Window.reset();
    {
        // The inner block ends the settings object's life before the next window is built and
        // reads the area.
        Tandrel::SettingsArea path("Path");
        path.setValue(QStringLiteral("projectFilePath"), QStringLiteral("/nowhere/Other.ZPrj"));
    }
    Build();
    EXPECT_EQ(Tandrel::SettingsArea("Path").value(QStringLiteral("projectFilePath")).toString(),
        QStringLiteral("/nowhere/Other.ZPrj"));
}

// Three starts in a row on the same settings: a known older language, an unknown one, and a
// preference with no new older entry.
TEST_F(MainWindowTest, AnEarlierReleasesLanguageIsCarriedIntoThePreferenceAndItsStoreEmptied)
{
    {
        Tandrel::SettingsArea older("Language");
        older.setValue(QStringLiteral("type"), QStringLiteral("Korean"));
    }
    TandrelKeldar& window = Build();
    EXPECT_TRUE(window.actionKorean->isChecked());
    EXPECT_EQ(Tandrel::SettingsArea("preference").value(QStringLiteral("menu_Setting/menuLanguage/check/type")),
        QStringLiteral("Korean"));
    // With the older store emptied the move happens once; left in place, it would override a
    // language chosen later at every start.
    EXPECT_TRUE(Tandrel::SettingsArea("Language").allKeys().isEmpty());

    m_Window.reset();
    {
        Tandrel::SettingsArea older("Language");
        // The first start left Korean in the preference. An unknown older name still wins over it
        // and ends as English, not as the language stored before.
        older.setValue(QStringLiteral("type"), QStringLiteral("Klingon"));
    }
    EXPECT_TRUE(Build().actionEnglish->isChecked());
    EXPECT_EQ(Tandrel::SettingsArea("preference").value(QStringLiteral("menu_Setting/menuLanguage/check/type")),
        QStringLiteral("English"));

    m_Window.reset();
    {
        // Here the preference alone decides. The stored name has parentheses where the action has
        // an underscore, so the one cannot be made from the other by adding a prefix.
        Tandrel::SettingsArea preference("preference");
        preference.setValue(QStringLiteral("menu_Setting/menuLanguage/check/type"), QStringLiteral("Portuguese(Brazil)"));
    }
    EXPECT_TRUE(Build().actionPortuguese_Brazil->isChecked());
}

TEST_F(MainWindowTest, TheGraphicOptionsAskedFirstAreNotAskedOnceTurnedOff)
{
    Build();
    // Stops the test if no dialog ran, since the next line reads the first entry.
    ASSERT_FALSE(m_Dialogs.Runs().empty());
    EXPECT_EQ(m_Dialogs.Runs()[0].className, "DialogGraphicOption");
    // With nothing stored the choice is 2, which ViewFormat turns into 4 samples.
    EXPECT_EQ(m_Window->GetGraphicOptionDialog()->m_Samples, 2);
    m_Window.reset();
    // Forgets the first start's dialog, so that an empty list below speaks for the second start
    // alone.
    m_Dialogs.Clear();
    {
        Tandrel::SettingsArea options("Graphic Option");
        options.setValue(QStringLiteral("registryVersion"), 1);
        options.setValue(QStringLiteral("samples"), 3);
        options.setValue(QStringLiteral("turnOffOption"), true);
    }
    Build();
    EXPECT_TRUE(m_Dialogs.Runs().empty());
    // Skipping the dialog does not skip its options: the stored choice is still loaded and reaches
    // the 3D view, where 3 becomes 1 << 3 = 8 samples.
    EXPECT_EQ(m_Window->GetGraphicOptionDialog()->m_Samples, 3);
    EXPECT_EQ(m_Window->GetView3DWidget()->format().samples(), 8);
}

TEST_F(MainWindowTest, BothViewsSitInTheirPanesWithTheThreeDimensionalOneOnTheLeft)
{
    TandrelKeldar& window = Build();
    ASSERT_NE(window.GetView3D(), nullptr);
    ASSERT_NE(window.GetView2D(), nullptr);
    EXPECT_EQ(window.GetView3DWidget()->objectName(), QStringLiteral("widget3d"));
    EXPECT_EQ(window.GetView2DWidget()->objectName(), QStringLiteral("widget2d"));
    QSplitter* splitter = window.GetSplitter();
    EXPECT_EQ(splitter->objectName(), QStringLiteral("splitter"));
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    // indexOf gives -1 for a widget that is not directly in the splitter, so these two lines check
    // both membership and order.
    EXPECT_EQ(splitter->indexOf(window.Get3DPane()), 0);
    EXPECT_EQ(splitter->indexOf(window.Get2DPane()), 1);
    EXPECT_EQ(window.Get3DPane()->objectName(), QStringLiteral("dummyWin1"));
    EXPECT_EQ(window.Get2DPane()->objectName(), QStringLiteral("dummyWin2"));
    // isAncestorOf accepts any depth, so a container between pane and view would not break this.
    EXPECT_TRUE(window.Get3DPane()->isAncestorOf(window.GetView3DWidget()));
    EXPECT_TRUE(window.Get2DPane()->isAncestorOf(window.GetView2DWidget()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tandrel Keldar 2"));
    // isHidden tells the widget's own state. isVisible would also be false merely because the
    // window around it is not on screen.
    EXPECT_TRUE(window.GetFpsLabel()->isHidden());
    EXPECT_TRUE(window.GetAnimationEditor()->isHidden());
    EXPECT_EQ(window.dockWidgetArea(window.GetAnimationEditor()), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(window.actionChange_to_Simulation_Mode->isChecked());
    EXPECT_TRUE(window.action_PatternEdit->isChecked());
}

TEST_F(MainWindowTest, TenToolBarsInTheirPanesWithTheirContents)
{
    TandrelKeldar& window = Build();
    const std::vector<QToolBar*> bars = window.GetToolBars();
    // In the order GetToolBars returns them; the fixed indexes further down (0, 1, 3, 5, 7, 8)
    // rely on the same order.
    const char* names[] = {"Mode Change Toolbar", "Cloth Toolbar", "Animation Save Load Toolbar",
        "Animation Play Toolbar", "Avatar Toolbar", "Edit in 3D Toolbar", "3D Pattern Toolbar", "2D Pattern Toolbar",
        "Seam Toolbar", "Texture Toolbar"};
    // Must stop the test on a mismatch: more bars would read past the end of names, fewer would
    // break the fixed indexes below.
    ASSERT_EQ(bars.size(), 10u);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i]->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(bars[i]->windowTitle(), QLatin1String(names[i]));
        // The first seven bars, 0 to 6, belong to the 3D pane and the last three to the 2D pane.
        DummyMainFrame* pane = i < 7 ? window.Get3DPane() : window.Get2DPane();
        EXPECT_EQ(bars[i]->parentWidget(), pane) << names[i];
        EXPECT_EQ(pane->toolBarArea(bars[i]), Qt::TopToolBarArea) << names[i];
        // Only the two animation bars start hidden, in keeping with the simulation mode the window
        // starts in.
        EXPECT_EQ(bars[i]->isHidden(), i == 2 || i == 3) << names[i];
    }
    EXPECT_FALSE(bars[0]->styleSheet().isEmpty());
    EXPECT_EQ(ActionNames(bars[0]->actions()),
        QStringList({QStringLiteral("actionChange_to_Simulation_Mode"), QStringLiteral("actionChange_to_Animation_Mode")}));
    EXPECT_EQ(ActionNames(bars[8]->actions()),
        QStringList({QStringLiteral("action_SeamModify"), QStringLiteral("action_SeamAdd"),
            QStringLiteral("action_SeamLineAdd"), QStringLiteral("|"), QStringLiteral("action_Show2DSeamLine")}));
    // Separators count too, since ActionNames gives each of them an entry.
    EXPECT_EQ(ActionNames(bars[7]->actions()).size(), 13);
    EXPECT_EQ(ActionNames(bars[5]->actions()),
        QStringList({QStringLiteral("actionEdit_Pattern_in_3D"), QStringLiteral("|"),
            QStringLiteral("actionEdit_Seam_Lines_in_3D"), QStringLiteral("actionSegment_Sewing_in_3D"),
            QStringLiteral("actionFree_Sewing_in_3D"), QStringLiteral("|"), QStringLiteral("actionEdit_Texture_3D")}));
    EXPECT_TRUE(window.actionEdit_Texture_3D->isEnabled() && window.actionEdit_Texture_3D->isVisible());

    // The simulate button triggers "Simulate" and opens the three qualities.
    const QList<QToolButton*> clothButtons = bars[1]->findChildren<QToolButton*>();
    QToolButton* simulate = nullptr;
    // Found by its default action rather than by position, so other buttons on the bar may move
    // without breaking the test.
    for (QToolButton* button : clothButtons) {
        if (button->defaultAction() == window.action_SimStop)
            simulate = button;
    }
    ASSERT_NE(simulate, nullptr);
    // With this mode a click on the button itself triggers the default action, and only the arrow
    // beside it opens the menu.
    EXPECT_EQ(simulate->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(ActionNames(simulate->menu()->actions()),
        QStringList({QStringLiteral("actionNormal_Simulation"), QStringLiteral("actionComplete_Simulation"),
            QStringLiteral("actionBest_Simulation")}));

    // Play controls: the two modes and the speed menu on any click.
    QComboBox* mode = bars[3]->findChild<QComboBox*>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->itemText(0), QStringLiteral("Frame Stepping"));
    EXPECT_EQ(mode->itemText(1), QStringLiteral("Real Time"));
    QToolButton* speed = nullptr;
    // Compares menu pointers: the button must open the window's own speed menu, not a copy.
    // Buttons without a menu give null and do not match.
    for (QToolButton* button : bars[3]->findChildren<QToolButton*>()) {
        if (button->menu() == window.menuPlay_Speed)
            speed = button;
    }
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->popupMode(), QToolButton::InstantPopup);
    EXPECT_FALSE(speed->icon().isNull());
}

TEST_F(MainWindowTest, TheTreesAndTheArrangementButtonBars)
{
    TandrelKeldar& window = Build();
    SelectTreeCtrl* scene = window.GetSceneTree();
    EXPECT_EQ(scene->parentWidget(), window.tabScene);
    EXPECT_EQ(scene->columnCount(), 2);
    EXPECT_EQ(scene->headerItem()->text(0), QStringLiteral("Name"));
    EXPECT_EQ(scene->headerItem()->text(1), QStringLiteral("Show"));
    // This is the width a column gets when none is set for it.
    EXPECT_EQ(scene->header()->defaultSectionSize(), 260);
    EXPECT_EQ(window.GetArrangementPointTree()->headerItem()->text(0), QStringLiteral("Arrangement Point"));
    EXPECT_EQ(window.GetArrangementPointTree()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(window.GetArrangementBVTree()->headerItem()->text(0), QStringLiteral("Arrangement BV"));
    EXPECT_EQ(window.tabWidgetSelection->currentWidget(), window.tabScene);
    QStringList texts;
    // The search goes through all tabs and returns buttons in the order they were added. Those
    // without text are left out, such as the scroll buttons a QTabBar makes for itself.
    for (QToolButton* button : window.tabWidgetSelection->findChildren<QToolButton*>()) {
        if (!button->text().isEmpty())
            texts.append(button->text());
    }
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("open"), QStringLiteral("save"),
            QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("fitting"), QStringLiteral("open"),
            QStringLiteral("save")}));
}

TEST_F(MainWindowTest, TheWindowsOwnContextMenuListsTheFiveVisibilityActions)
{
    TandrelKeldar& window = Build();
    // The caller owns the menu. The pointer deletes it at the end of the test body, before
    // TearDown destroys the window.
    std::unique_ptr<QMenu> menu(window.BuildWindowContextMenu());
    EXPECT_EQ(ActionNames(menu->actions()),
        QStringList({QStringLiteral("action_WindowCloth"), QStringLiteral("action_WindowPattern"),
            QStringLiteral("actionScene_Browser"), QStringLiteral("action_WindowProperty"),
            QStringLiteral("actionAnimation_Editor")}));
}

TEST_F(MainWindowTest, AKeyPressWithNoViewFocusedReachesTheAnimationEditorAndTheKeyMap)
{
    TandrelKeldar& window = Build();
    // The key map lives in the global library, so it is emptied to make sure that the entry
    // checked below comes from this press.
    Tandrel::g_Library.GetKeyStates().clear();
    Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    motion.SetCurrentTime(0.0f);
    window.actionChange_to_Animation_Mode->trigger();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // Sent straight to the window, as a key arrives when no child widget has taken it. sendEvent
    // returns after the event is handled, so the results can be read at once.
    QApplication::sendEvent(&window, &press);
    EXPECT_FLOAT_EQ(motion.GetCurrentTime(), 1.0f / 30.0f) << "the time line steps one frame";
    EXPECT_TRUE(Tandrel::g_Library.GetKeyStates()[Qt::Key_Right]);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    // A release that also stepped would give 2/30 here. The key map, by contrast, must see the
    // release, or the key would stay down.
    EXPECT_FLOAT_EQ(motion.GetCurrentTime(), 1.0f / 30.0f) << "no releases";
    EXPECT_FALSE(Tandrel::g_Library.GetKeyStates()[Qt::Key_Right]);
}

} // namespace
