// The main window form in a real window: every action and menu against the
// expected table, the docks and tab pages, the icon images, and the default
// shortcuts firing. Saves TandrelKeldarClass.png and one picture per opened
// menu of the menu bar.
#include "Support/ActiveWindow.h"
#include "Form/TandrelKeldarClass.h"

#include "Gui/Form/ExpectedForm.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace TandrelTest;

// The icon file names in the expected tables are appended straight to this prefix, so it has to
// end with the slash.
const char* const kPrefix = ":/TandrelKeldar/Resources/";

QString Str(const char* text)
{
    // The tables hold plain char strings; an empty one becomes an empty QString, which compares
    // equal to an unset caption and parses to an empty key sequence.
    return QString::fromUtf8(text);
}

// The image as an icon keeps it: through a pixmap, whose premultiplied form
// rounds semi-transparent pixels by the processor's conversion routine.
QImage AsPixmapImage(const QString& path)
{
    // QImage treats images of different formats as unequal, so both sides of each icon comparison
    // are brought to ARGB32. The file goes through the same pixmap step as the icon and picks up
    // the same rounding.
    return QPixmap::fromImage(QImage(path)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// GoogleTest makes a new fixture object for each test, so an action toggled in one test starts in
// its initial state in the next.
class MainWindowForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window has to exist before setupUi, which builds the form's actions and widgets
        // under it and fills m_Form with plain pointers to them.
        m_Window = std::make_unique<QMainWindow>();
        m_Form.setupUi(m_Window.get());
    }

    void ShowActive()
    {
        m_Window->show();
        // Qt matches window shortcuts only in the active window, so being shown is not enough for
        // the tests that send keys.
        ASSERT_TRUE(TandrelTest::ActivateWindow(m_Window.get()));
    }

    // The search goes through the whole object tree and matches both type and name. It gives null
    // when nothing fits, which the table tests check before they use the result.
    QAction* Action(const char* name) const { return m_Window->findChild<QAction*>(Str(name)); }
    QMenu* Menu(const char* name) const { return m_Window->findChild<QMenu*>(Str(name)); }

    // The form's actions by object name (menu actions of submenus have none).
    std::map<QString, QAction*> NamedActions() const
    {
        // The map is keyed by object name, so two actions of one name would take a single place
        // and its size counts distinct names, not actions.
        std::map<QString, QAction*> actions;
        for (QAction* action : m_Window->findChildren<QAction*>()) {
            if (!action->objectName().isEmpty())
                actions[action->objectName()] = action;
        }
        return actions;
    }

    // Owns the widgets that the pointers in m_Form refer to, so those pointers are good only while
    // this window lives.
    std::unique_ptr<QMainWindow> m_Window;
    Ui::TandrelKeldarClass m_Form;
};

// Needs no window, because it checks the expected table itself. The other tests trust that table,
// so a row lost or doubled in an edit shows up here and not as a puzzling pass or failure there.
TEST(MainWindowFormTable, CountsAreThoseOfTheFormsSummary)
{
    int inMenus = 0, checkable = 0, on = 0, disabled = 0, shortcuts = 0, icons = 0;
    std::set<std::string> names;
    for (const ExpectedAction& row : kExpectedActions) {
        names.insert(row.objectName);
        // An empty string in the table means "none", so the first character is tested; comparing
        // the pointers would say nothing about the text. The boolean result adds 0 or 1 to the
        // count.
        inMenus += row.menu[0] != '\0';
        checkable += row.check != Check::No;
        on += row.check == Check::On;
        disabled += !row.enabled;
        shortcuts += row.shortcut[0] != '\0';
        icons += row.icon[0] != '\0';
    }
    // The set drops repeated names while the next check counts rows, so the two being equal at 291
    // proves that no object name occurs twice in the table.
    EXPECT_EQ(names.size(), 291u);
    EXPECT_EQ(std::size(kExpectedActions), 291u);
    // 222 of the 291 rows name a menu, which leaves 69 actions that stand on no widget.
    EXPECT_EQ(inMenus, 222);
    EXPECT_EQ(checkable, 134);
    // Actions that start checked are also among the 134 checkable ones, so 103 checkable actions
    // start unchecked.
    EXPECT_EQ(on, 31);
    EXPECT_EQ(disabled, 6);
    EXPECT_EQ(shortcuts, 93);
    EXPECT_EQ(icons, 54);
    EXPECT_EQ(std::size(kExpectedMenus), 42u);
}

TEST_F(MainWindowForm, EveryActionHasItsCaptionShortcutCheckStateAndIcon)
{
    const std::map<QString, QAction*> actions = NamedActions();
    // With 291 distinct names in the form and each of the table's 291 distinct names found below,
    // the form can have no named action that the table lacks.
    EXPECT_EQ(actions.size(), 291u);
    for (const ExpectedAction& row : kExpectedActions) {
        SCOPED_TRACE(row.objectName);
        QAction* action = Action(row.objectName);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->parent(), m_Window.get());
        EXPECT_EQ(action->text(), Str(row.caption));
        // Comparing key sequences and not texts makes the spelling of a shortcut irrelevant as
        // long as it parses to the same keys. A row without a shortcut expects an empty sequence.
        EXPECT_EQ(action->shortcut(), QKeySequence(Str(row.shortcut)));
        EXPECT_EQ(action->isCheckable(), row.check != Check::No);
        EXPECT_EQ(action->isChecked(), row.check == Check::On);
        EXPECT_EQ(action->isEnabled(), row.enabled);
        EXPECT_TRUE(action->isVisible());
        // Checked in both directions: a row without an icon name fails if the form sets an icon,
        // just as a missing icon does.
        EXPECT_EQ(action->icon().isNull(), row.icon[0] == '\0');
        if (row.icon[0] != '\0') {
            const QString path = Str(kPrefix) + Str(row.icon);
            // A missing file would load as a null image, and an icon asked for a pixmap of that
            // empty size gives a null image too, so the comparison below could pass without this
            // check.
            ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
            const QImage expected = AsPixmapImage(path);
            // The pixmap is asked for at the image's own size, so that the icon has no reason to
            // scale it and the pixels can be compared exactly.
            const QImage shown
                = action->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(MainWindowForm, IconSetsRegisterEveryImageUnderItsModeAndState)
{
    // The position of an image in a set selects its pair here: 0 is Normal/Off, 1 Normal/On, 2
    // Active/Off and 3 Selected/On. The order must match the table's, and a set may hold at most
    // these four images.
    const std::pair<QIcon::Mode, QIcon::State> forms[] = {{QIcon::Normal, QIcon::Off}, {QIcon::Normal, QIcon::On},
        {QIcon::Active, QIcon::Off}, {QIcon::Selected, QIcon::On}};
    for (const ExpectedIconSet& set : kExpectedIconSets) {
        SCOPED_TRACE(set.action);
        QAction* action = Action(set.action);
        ASSERT_NE(action, nullptr);
        for (std::size_t i = 0; i < set.images.size(); ++i) {
            // An empty name marks a pair for which the form registers no image. It is skipped
            // because QIcon then falls back on an image of another mode or state, which would say
            // nothing about the form.
            if (set.images[i][0] == '\0')
                continue;
            const QString path = Str(kPrefix) + Str(set.images[i]);
            ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
            const QImage expected = AsPixmapImage(path);
            const QImage shown = action->icon()
                                     .pixmap(expected.size(), forms[i].first, forms[i].second)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(shown, expected) << set.images[i];
        }
    }
}

TEST_F(MainWindowForm, TheFewDeviationsFromQtsDefaults)
{
    for (const char* name : {"action_MotionStart", "actionAnimation_Play"})
        EXPECT_EQ(Action(name)->shortcutContext(), Qt::WidgetShortcut) << name;
    for (const char* name : {"action_MotionStart", "actionArrange_to_Plane", "actionView_PatternEditer_V"})
        EXPECT_FALSE(Action(name)->autoRepeat()) << name;
    // The loops above show that the listed actions deviate; counting over all named actions shows
    // that no others do. action_MotionStart is in both lists, so the 2 and the 3 cover four
    // different actions.
    int widgetContexts = 0, noRepeat = 0;
    for (const auto& [name, action] : NamedActions()) {
        widgetContexts += action->shortcutContext() == Qt::WidgetShortcut;
        noRepeat += !action->autoRepeat();
    }
    EXPECT_EQ(widgetContexts, 2);
    EXPECT_EQ(noRepeat, 3);

    // Qt derives a tool tip from the action's text when none is set, so these are actions whose
    // tool tip is expected to hold this wording whatever the caption says.
    const std::pair<const char*, const char*> toolTips[] = {
        {"action_Change_To_Internal_Polygon", "Change To Internal Shape"},
        {"action_Convert_to_Shape", "Convert to Internal Shape"},
        {"actionDeactivate_All_Connected_Seam_Lines3D", "Deactivate Connected Seam Lines"},
        {"action_3DSeamModify", "Edit Seam Lines"},
        {"action_3DSeamLineAdd", "Free Sewing"},
        {"action_ToolBar_Avatar_Window_Edit", "Edit"},
        {"actionFreeze_Pattern_with_Seam_Lines", "Freeze Pattern With Seam Lines"},
    };
    for (const auto& [name, toolTip] : toolTips)
        EXPECT_EQ(Action(name)->toolTip(), Str(toolTip)) << name;
    EXPECT_TRUE(Action("actionShow_Base_Line")->font().kerning());
    EXPECT_EQ(Action("actionShow_Base_Line")->font().styleStrategy(), QFont::PreferAntialias);

    // Texts are kept exactly: trailing blanks and the accelerators.
    EXPECT_EQ(Action("actionShow_Frame_Rate")->text(), QStringLiteral("Show Frame Rate "));
    EXPECT_EQ(
        Action("actionActivate_Only_Shown_Seam_Lines")->text(), QStringLiteral("Activate Shown Seam Lines Only "));
    // The ampersand is part of the stored text and marks the next letter as the accelerator, so
    // dropping it would change how the menu is used from the keyboard.
    EXPECT_EQ(Action("actionView_PatternEditer_V")->text(), QStringLiteral("Show Pattern Window(&V)"));
    EXPECT_EQ(Action("action_FilePrintSetUp")->text(), QStringLiteral("Print Setting(&R)"));
    // Built from the key code and not from text, this checks the double quote independently of how
    // the table's shortcut string is parsed.
    EXPECT_EQ(Action("action_ViewGrid")->shortcut(), QKeySequence(Qt::Key_QuoteDbl));
}

TEST_F(MainWindowForm, CaptionsRepeatButObjectNamesTellTheActionsApart)
{
    EXPECT_EQ(Action("actionReverse_Horizontally")->text(), Action("action_ReflectLR")->text());
    EXPECT_EQ(Action("actionReverse_Horizontally")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    EXPECT_EQ(Action("action_ReflectLR")->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    // Two actions may share a key here because only one of them is placed on a widget; Qt does not
    // match the shortcut of an action that is on none.
    EXPECT_EQ(Action("action_Edit_Curve_Point")->shortcut(), Action("action_AddCurvePoint")->shortcut());
}

TEST_F(MainWindowForm, MenusStandInOrderWithTheirEntriesAndSeparators)
{
    std::set<QString> names;
    for (QMenu* menu : m_Window->findChildren<QMenu*>())
        names.insert(menu->objectName());
    // An unnamed menu would add an empty name to the set, so 42 also means that no menu was left
    // without a name beside the expected ones.
    EXPECT_EQ(names.size(), 42u);

    std::vector<QString> bar;
    // The question mark stands for a bar entry that opens no menu: the comparison below then fails
    // and shows its position, where reading a name from the null menu would crash.
    for (QAction* entry : m_Form.myMenuBar->actions())
        bar.push_back(entry->menu() ? entry->menu()->objectName() : QStringLiteral("?"));
    std::vector<QString> expectedBar;
    for (const ExpectedMenu& menu : kExpectedMenus) {
        // Rows without a parent are the menus of the bar. Their order in the table counts, because
        // the two lists are compared element by element.
        if (menu.parent[0] == '\0')
            expectedBar.push_back(Str(menu.objectName));
    }
    EXPECT_EQ(bar, expectedBar);
    // 11 of the 42 menus stand in the bar, so the other 31 are submenus. The size is asserted
    // before front and back are read, which an empty list does not allow.
    ASSERT_EQ(expectedBar.size(), 11u);
    EXPECT_EQ(expectedBar.front(), QStringLiteral("menu_File"));
    EXPECT_EQ(expectedBar.back(), QStringLiteral("menu_Help"));

    for (const ExpectedMenu& expected : kExpectedMenus) {
        SCOPED_TRACE(expected.objectName);
        QMenu* menu = Menu(expected.objectName);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), Str(expected.title));
        // The cast gives both branches the common type QWidget*, since a menu bar and a menu are
        // unrelated classes below it.
        QWidget* parent = expected.parent[0] == '\0' ? static_cast<QWidget*>(m_Form.myMenuBar) : Menu(expected.parent);
        EXPECT_EQ(menu->parentWidget(), parent);
        const QList<QAction*> entries = menu->actions();
        // The loop indexes the real entries by the table's length, so a difference in length has
        // to end the test here.
        ASSERT_EQ(entries.size(), static_cast<qsizetype>(expected.entries.size()));
        for (std::size_t i = 0; i < expected.entries.size(); ++i) {
            QAction* entry = entries[static_cast<qsizetype>(i)];
            const QString name = Str(expected.entries[i]);
            // Each kind of entry is recognised in its own way: "-" stands for a separator, a
            // submenu goes by its menu's name because its own action has none, and the rest by the
            // action's name.
            if (name == QStringLiteral("-"))
                EXPECT_TRUE(entry->isSeparator()) << i;
            else if (entry->menu() != nullptr)
                EXPECT_EQ(entry->menu()->objectName(), name) << i;
            else
                EXPECT_EQ(entry->objectName(), name) << i;
        }
    }
    EXPECT_FALSE(Menu("menu_OpenFile")->icon().isNull());
    EXPECT_FALSE(Menu("menu_SaveFile")->icon().isNull());
    // The two menus checked above are expected to be the only ones with an icon, so the total
    // catches an icon set on any other.
    int menusWithIcon = 0;
    for (QMenu* menu : m_Window->findChildren<QMenu*>())
        menusWithIcon += !menu->icon().isNull();
    EXPECT_EQ(menusWithIcon, 2);
    EXPECT_TRUE(Menu("menuPlay_Speed")->acceptDrops());
    EXPECT_FALSE(Menu("menuPlay_Speed")->isTearOffEnabled());
}

TEST_F(MainWindowForm, EveryActionStandsInItsMenuAndTheOthersOnNoWidget)
{
    for (const ExpectedAction& row : kExpectedActions) {
        SCOPED_TRACE(row.objectName);
        QAction* action = Action(row.objectName);
        // The list covers every widget or other object that the action was added to, so exactly
        // one holder also rules out a second menu or a tool bar.
        const QList<QObject*> holders = action->associatedObjects();
        if (row.menu[0] == '\0') {
            EXPECT_TRUE(holders.empty());
            continue;
        }
        ASSERT_EQ(holders.size(), 1);
        EXPECT_EQ(holders.front(), Menu(row.menu));
        // The menu path, from the menu bar down, in titles.
        QStringList titles;
        // Climbs from the menu through its parents and stops at the first that is not a menu, the
        // menu bar. Prepending puts the outermost first: a menu B inside a menu A collects B, then
        // A, and reads "A > B".
        for (QWidget* widget = Menu(row.menu); qobject_cast<QMenu*>(widget) != nullptr; widget = widget->parentWidget())
            titles.prepend(qobject_cast<QMenu*>(widget)->title());
        EXPECT_EQ(titles.join(QStringLiteral(" > ")), Str(row.menuPath));
    }
}

TEST_F(MainWindowForm, WindowCentralWidgetAndDocks)
{
    EXPECT_EQ(m_Window->objectName(), QStringLiteral("TandrelKeldarClass"));
    // The window has not been shown, so this is the size the form sets and not one adjusted by the
    // window system.
    EXPECT_EQ(m_Window->size(), QSize(894, 745));
    EXPECT_TRUE(m_Window->hasMouseTracking());
    EXPECT_EQ(m_Window->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(m_Window->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(m_Window->dockOptions(),
        QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    EXPECT_TRUE(m_Window->windowTitle().isEmpty());
    EXPECT_EQ(m_Window->centralWidget(), m_Form.centralWg);
    EXPECT_EQ(m_Form.centralWg->layout(), m_Form.gridLayout);
    EXPECT_EQ(m_Form.gridLayout->spacing(), 6);
    // The grid is expected to be there but empty: the form itself puts nothing into the central
    // widget.
    EXPECT_EQ(m_Form.gridLayout->count(), 0);
    EXPECT_EQ(m_Window->menuBar(), m_Form.myMenuBar);
    EXPECT_EQ(m_Window->statusBar(), m_Form.mainStatusBar);
    EXPECT_EQ(m_Form.mainStatusBar->objectName(), QStringLiteral("mainStatusBar"));

    // One expected dock with its tab widget. The pages and titles run in parallel, and current is
    // an index into them.
    struct DockCase {
        QDockWidget* dock;
        const char* title;
        QSize minimum;
        QTabWidget* tabs;
        std::vector<QString> pages;
        std::vector<QString> titles;
        int current;
    };
    // The initial tabs are the last ones: index 2 of three is "Arrangement BV" and index 1 of two
    // is "Fabric".
    const DockCase docks[] = {
        {m_Form.dockWidgetSelection, "Object Browser", QSize(295, 166), m_Form.tabWidgetSelection,
            {"tabScene", "tabArrangementPoint", "tabArrangementBV"}, {"Scene", "Arrangement Point", "Arrangement BV"},
            2},
        {m_Form.dockWidgetProperty, "Property Editor", QSize(151, 193), m_Form.tabWidgetProperty,
            {"tabProperty", "tabFabricProperty"}, {"Basic", "Fabric"}, 1},
    };
    for (const DockCase& c : docks) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.dock->windowTitle(), Str(c.title));
        EXPECT_EQ(m_Window->dockWidgetArea(c.dock), Qt::RightDockWidgetArea);
        EXPECT_FALSE(c.dock->isFloating());
        // The exact flags also say what is left out: without DockWidgetFloatable a dock can be
        // moved between areas and closed, but not detached.
        EXPECT_EQ(c.dock->features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        EXPECT_EQ(c.dock->allowedAreas(), Qt::AllDockWidgetAreas);
        EXPECT_EQ(c.dock->minimumSize(), c.minimum);
        EXPECT_TRUE(c.tabs->isMovable());
        EXPECT_TRUE(c.tabs->documentMode());
        // The page count is asserted first because the loop uses the tab index to read both
        // expected lists.
        ASSERT_EQ(c.tabs->count(), static_cast<int>(c.pages.size()));
        for (int i = 0; i < c.tabs->count(); ++i) {
            EXPECT_EQ(c.tabs->widget(i)->objectName(), c.pages[static_cast<std::size_t>(i)]);
            EXPECT_EQ(c.tabs->tabText(i), c.titles[static_cast<std::size_t>(i)]);
            auto* layout = qobject_cast<QGridLayout*>(c.tabs->widget(i)->layout());
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->spacing(), 0);
            // Default-constructed margins are zero on all four sides.
            EXPECT_EQ(layout->contentsMargins(), QMargins());
        }
        EXPECT_EQ(c.tabs->currentIndex(), c.current);
    }
    EXPECT_EQ(m_Form.dockWidgetSelection->sizePolicy().verticalStretch(), 100);
    EXPECT_EQ(m_Form.dockWidgetProperty->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
    EXPECT_EQ(m_Form.tabWidgetSelection->iconSize(), QSize(2, 2));
    EXPECT_EQ(m_Form.tabScene->layout(), m_Form.gridLayout_10);
    EXPECT_EQ(m_Form.tabArrangementPoint->layout(), m_Form.gridLayout_12);
    EXPECT_EQ(m_Form.tabArrangementBV->layout(), m_Form.gridLayout_13);
    EXPECT_EQ(m_Form.tabProperty->layout(), m_Form.gridLayout_100);
    EXPECT_EQ(m_Form.tabFabricProperty->layout(), m_Form.gridLayout_200);
}

TEST_F(MainWindowForm, DocksStandOneAboveTheOtherAndKeepTheirMinimumSizes)
{
    // The docks get their real places only when the window is laid out for showing, so geometry
    // read before this would mean little.
    ShowActive();
    const QRect selection = m_Form.dockWidgetSelection->geometry();
    const QRect property = m_Form.dockWidgetProperty->geometry();
    // Window coordinates grow downwards, so the smaller top belongs to the upper dock.
    EXPECT_LT(selection.top(), property.top());
    EXPECT_GE(selection.width(), 295);
    EXPECT_GE(selection.height(), 166);
    EXPECT_GE(property.height(), 193);
    EXPECT_GT(selection.left(), m_Form.centralWg->geometry().left());
    SaveScreenshot(*m_Window, QStringLiteral("TandrelKeldarClass"));
}

// Keys of the default set without a modifier: each fires its action in the
// active window. "V" fires only action_Edit_Curve_Point, the placed one.
TEST_F(MainWindowForm, SingleKeyShortcutsFire)
{
    ShowActive();
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Colon, "actionShow_Base_Line"},
        {Qt::Key_ParenRight, "actionShow_All_Patterns_in_Window"},
        {Qt::Key_Slash, "action_ActivateSnapping"},
        {Qt::Key_Apostrophe, "action_ActivateGrid"},
        {Qt::Key_QuoteDbl, "action_ViewGrid"},
        {Qt::Key_0, "actionCam_Bottom"},
        {Qt::Key_1, "actionFront_Right"},
        {Qt::Key_2, "action_CamFront"},
        {Qt::Key_4, "action_CamRight"},
        {Qt::Key_5, "actionCam_Top"},
        {Qt::Key_6, "action_CamLeft"},
        {Qt::Key_8, "action_CamBack"},
        {Qt::Key_Z, "action_PatternEdit"},
        {Qt::Key_V, "action_Edit_Curve_Point"},
        {Qt::Key_T, "action_EditTexture"},
        {Qt::Key_P, "action_InsertPrintTexture"},
    };
    // Watches the whole loop, so that a V reaching this action, which has the same shortcut, would
    // be counted whichever key it came with.
    QSignalSpy unplaced(Action("action_AddCurvePoint"), &QAction::triggered);
    for (const auto& [key, name] : keys) {
        // A new spy for each key starts at zero, so the count of 1 belongs to this key alone and a
        // double trigger fails as well.
        QSignalSpy spy(Action(name), &QAction::triggered);
        QTest::keyClick(m_Window.get(), key);
        EXPECT_EQ(spy.count(), 1) << name;
    }
    EXPECT_EQ(unplaced.count(), 0);
    // A checkable one toggles: "Show Base Line" started on.
    EXPECT_FALSE(Action("actionShow_Base_Line")->isChecked());
    // A shortcut with a modifier takes the same route, with Control passed along with the key.
    QSignalSpy quit(Action("action_AppExit"), &QAction::triggered);
    QTest::keyClick(m_Window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}

// One picture per menu of the menu bar, opened as a user opens it.
TEST_F(MainWindowForm, MenusOpenFromTheMenuBar)
{
    ShowActive();
    for (QAction* entry : m_Form.myMenuBar->actions()) {
        QMenu* menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        SCOPED_TRACE(menu->objectName().toStdString());
        // The click goes to the middle of the entry's own rectangle in the bar, so it opens this
        // menu whatever the captions' widths are.
        QTest::mouseClick(
            m_Form.myMenuBar, Qt::LeftButton, Qt::NoModifier, m_Form.myMenuBar->actionGeometry(entry).center());
        // The menu opens as a window of its own, and a picture taken before it is exposed could be
        // blank or incomplete.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        EXPECT_TRUE(menu->isVisible());
        SaveScreenshot(*menu, menu->objectName());
        // An open popup takes the mouse input, so each menu is closed before the next entry is
        // clicked. The short wait after it lets the pending events of the closing run.
        menu->hide();
        QTest::qWait(10);
    }
}

} // namespace
