// The constructor's connections, exclusive groups and default shortcuts,
// exercised by triggering the real window's actions by object name.
#include "MainWindow/BuiltWindow.h"

#include "AnimationEditor/AnimationEditor.h"
#include "Common/SettingsStore.h"
#include "Dialogs/Program/DialogOctane.h"
#include "PatternEditor/Patterns/PatternList.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QFileDialog>
#include <QKeySequence>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using TandrelTest::BuiltWindow;

namespace {

// Searches only the window's direct children, so an action of the same name held by a nested
// widget is not picked up. A miss is recorded with the name, the test goes on, and the caller gets
// null.
QAction* ActionNamed(TandrelKeldar& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    EXPECT_NE(action, nullptr) << name;
    return action;
}

// The match is on the whole string, class prefix and parentheses included, such as
// "View2D::OnPointAdd()". Callers add the prefix to their row's slot and leave out the rows whose
// slot is still waiting.
bool Awaited(const TandrelKeldar& window, const QString& slot)
{
    const std::vector<QString>& awaited = window.GetAwaitedConnections();
    return std::find(awaited.begin(), awaited.end(), slot) != awaited.end();
}

} // namespace

TEST_F(BuiltWindow, EveryConnectionRowFindsItsSlotOrWaitsForTheViewAndFileCommands)
{
    // The streamed text is evaluated only when the expectation fails, so front() is reached only
    // with at least one entry in the list.
    EXPECT_TRUE(Window().GetUnresolvedConnections().empty())
        << Window().GetUnresolvedConnections().front().toStdString();
    // Only the file commands, the views' command slots and the second-start
    // message may still be waiting.
    for (const QString& slot : Window().GetAwaitedConnections()) {
        // Prefixes are compared, not whole names: "TandrelKeldar::OnFileLoadAvatar()" passes
        // through OnFile, while a waiting slot outside these prefixes fails the test and is named.
        const bool expected = slot.startsWith(QLatin1String("View2D::")) || slot.startsWith(QLatin1String("View3D::"))
            || slot.startsWith(QLatin1String("TandrelKeldar::OnFile")) || slot.startsWith(QLatin1String("TandrelKeldar::OnImport"))
            || slot.startsWith(QLatin1String("TandrelKeldar::OnExport")) || slot.startsWith(QLatin1String("TandrelKeldar::OnMerge"))
            || slot.startsWith(QLatin1String("TandrelKeldar::OnPacx"))
            || slot.startsWith(QLatin1String("TandrelKeldar::OnLoadBackgroundTexture"))
            || slot.startsWith(QLatin1String("TandrelKeldar::AppMessage"));
        EXPECT_TRUE(expected) << slot.toStdString();
    }
    // The count goes into the test report as a property; no limit is put on it here.
    RecordProperty("awaited_connections", static_cast<int>(Window().GetAwaitedConnections().size()));
}

TEST_F(BuiltWindow, EachTwoDimensionalToolActionSetsItsToolAndTheRunMode)
{
    struct Row {
        const char* action;
        const char* slot;
        int tool;
        bool setsRunMode;
    };
    // action_PatternEdit is checked from the start. As the last row, its trigger comes after the
    // rows that choose other tools.
    const Row rows[] = {
        {"action_TransformShape", "OnTransformShape()", 19, true},
        {"action_PatternCreate", "OnPatternCreate()", 0, true},
        {"action_PointAdd", "OnPointAdd()", 8, true},
        {"action_SeamAdd", "OnSeamAdd()", 5, true},
        {"action_SeamModify", "OnSeamModify()", 9, true},
        {"action_ChangeToCurve", "OnChangeToCurve()", 10, true},
        {"action_SeamLineAdd", "OnAddSeamline()", 6, true},
        {"action_EditTexture", "OnEditTexture()", 11, true},
        {"action_CreateRectanglePattern", "OnCreateRectanglePattern()", 1, true},
        {"actionCreate_Circle_Pattern", "OnCreateCirclePattern()", 15, true},
        {"actionCreate_Inner_Circle", "OnCreateInnerCircle()", 16, true},
        {"action_CreateDart", "OnCreateDart()", 2, true},
        {"action_CreateInnerPolygon", "OnCreateInnerPolygon()", 3, true},
        {"action_CreateInnerRectangle", "OnCreateInnerRectangle()", 4, true},
        {"action_Insert_Memo", "OnInsertMemo()", 18, false},
        {"action_PatternEdit", "OnPatternEdit()", 7, true},
    };
    // Counts the rows really exercised, so that a run in which every slot is still waiting is
    // reported as skipped and not as passed.
    int checked = 0;
    for (const Row& row : rows) {
        if (Awaited(Window(), QLatin1String("View2D::") + QLatin1String(row.slot)))
            continue;
        ++checked;
        // Reset for each row, or the 1 left by the row before would satisfy this one. It also lets
        // the memo row, which expects 0, show that its action leaves the run mode alone.
        Tandrel::g_RunMode = 0;
        ActionNamed(Window(), row.action)->trigger();
        EXPECT_EQ(Editor().GetMode(), row.tool) << row.action;
        EXPECT_EQ(Tandrel::g_RunMode, row.setsRunMode ? 1 : 0) << row.action;
        EXPECT_TRUE(ActionNamed(Window(), row.action)->isChecked()) << row.action;
    }
    if (checked == 0)
        GTEST_SKIP() << "the 2D window's tool slots have not landed";
}

TEST_F(BuiltWindow, TheFourDeleteActionsReachTheSameTwoDimensionalDelete)
{
    Dress(false);
    for (const char* name : {"actionDelete_Point", "actionDelete_Line", "action_Delete_SeamLine", "actionDelete"}) {
        Tandrel::PatternList& patterns = Editor().GetPatternList();
        ASSERT_FALSE(patterns.IsEmpty());
        // Leaves exactly the first pattern selected, whatever the previous pass left behind, which
        // is why each action is expected to lower the size by one.
        Tandrel::g_Library.DeselectAll();
        patterns[0]->Select();
        const auto before = patterns.Size();
        ActionNamed(Window(), name)->trigger();
        EXPECT_EQ(patterns.Size(), before - 1) << name;
        // Each pass uses up one pattern, and without any there is no patterns[0] to select.
        // Reaching all four names takes a garment of at least four patterns.
        if (patterns.IsEmpty())
            break;
    }
}

TEST_F(BuiltWindow, ASpeedActionSetsTheMotionControllersSpeedAndTheButtonsIcon)
{
    QToolButton* speedButton = nullptr;
    // The button is recognised by the menu it carries, so neither its object name nor its place in
    // a toolbar matters.
    for (QToolButton* button : Window().findChildren<QToolButton*>()) {
        if (button->menu() == Window().menuPlay_Speed)
            speedButton = button;
    }
    ASSERT_NE(speedButton, nullptr);
    // QIcon has no equality operator, so the cache key stands in for the picture. It has to be
    // read before the trigger, which replaces the icon.
    const qint64 normalIcon = speedButton->icon().cacheKey();
    QAction* fourTimes = ActionNamed(Window(), "action_4Times");
    fourTimes->trigger();
    EXPECT_FLOAT_EQ(Tandrel::g_Library.GetMotion().m_Speed, 4.0f);
    EXPECT_NE(speedButton->icon().cacheKey(), normalIcon);
    EXPECT_TRUE(fourTimes->isChecked());
    EXPECT_FALSE(ActionNamed(Window(), "action_normalTime")->isChecked());
}

TEST_F(BuiltWindow, TheGroupsStartWithTheirChecksAndStayExclusive)
{
    // Read before anything is triggered, since a trigger in one of the exclusive groups would move
    // its check.
    for (const char* name : {"action_ClothTexture", "action_AvatarFill", "action_PatternEdit", "actionEnglish",
             "actionChange_to_Simulation_Mode", "actionEdit_Pattern_in_3D", "actionNormal_Simulation",
             "actionSeam_Line_Color", "action_normalTime", "action_Screen_Coordinate_Gizmo"})
        EXPECT_TRUE(ActionNamed(Window(), name)->isChecked()) << name;

    QActionGroup* languages = Window().GetLanguageGroup();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->actions().size(), 9);
    // actions() returns a new list on each call. Holding it in a local makes begin() and end()
    // belong to the same list.
    const auto checkedCount = [&] {
        const QList<QAction*> actions = languages->actions();
        return std::count_if(actions.begin(), actions.end(), [](QAction* action) { return action->isChecked(); });
    };
    EXPECT_EQ(checkedCount(), 1);
    Window().actionFrench->trigger();
    EXPECT_EQ(checkedCount(), 1);
    // The count of one would also hold if the check had stayed on English; this shows that it
    // moved to French.
    EXPECT_EQ(languages->checkedAction(), Window().actionFrench);

    Window().action_ClothWireFrame->trigger();
    EXPECT_FALSE(Window().action_ClothTexture->isChecked());
    EXPECT_TRUE(Window().action_ClothWireFrame->isChecked());
}

TEST_F(BuiltWindow, VisibilityActionsShowAndHideTheirDocksAndBars)
{
    // isVisible() is false for any child of a hidden window, so without this the expectation after
    // the second toggle could not hold.
    Window().show();
    QToolBar* seamBar = nullptr;
    for (QToolBar* bar : Window().GetToolBars()) {
        if (bar->windowTitle() == QLatin1String("Seam Toolbar") || bar->objectName() == QLatin1String("Seam Toolbar"))
            seamBar = bar;
    }
    ASSERT_NE(seamBar, nullptr);
    for (QAction* action : {Window().actionScene_Browser, Window().action_ToolBarSeam}) {
        // Starting from checked makes the first toggle below the hiding one and the second the
        // showing one. setChecked() and toggle() emit toggled() but not triggered(), so it is the
        // toggled() path that is exercised here.
        action->setChecked(true);
        // Both arms are cast to QWidget* because a conditional expression needs one common type
        // for the dock and the toolbar.
        QWidget* target = action == Window().actionScene_Browser ? static_cast<QWidget*>(Window().dockWidgetSelection)
                                                                 : static_cast<QWidget*>(seamBar);
        action->toggle();
        EXPECT_FALSE(target->isVisible()) << action->objectName().toStdString();
        action->toggle();
        EXPECT_TRUE(target->isVisible()) << action->objectName().toStdString();
    }
}

TEST_F(BuiltWindow, TheDefaultShortcutsAreRecordedAndAStaleOneGoesAtTheNextConstruction)
{
    {
        Tandrel::SettingsArea preference("preference");
        Tandrel::SettingsGroupScope group(preference, {TandrelKeldar::kDefaultShortcutGroup});
        // V stands under two actions on purpose of the check: the record is kept by action name,
        // so one key can appear more than once.
        const std::pair<const char*, const char*> expected[] = {{"action_NewFile", "Ctrl+N"},
            {"action_SimStop", "Space"}, {"action_AddCurvePoint", "V"}, {"action_Edit_Curve_Point", "V"},
            {"actionRest_Pose", "Ctrl+Alt+Shift+Y"}, {"actionDelete", "Del"}, {"action_ViewGrid", "\""},
            {"actionSwitching_Window", "Ctrl+Tab"}};
        // Compared as key sequences and not as text. PortableText reads names such as "Ctrl" and
        // "Del" the same way in every interface language.
        for (const auto& [name, keys] : expected)
            EXPECT_EQ(preference.value(QLatin1String(name)).value<QKeySequence>(),
                QKeySequence(QLatin1String(keys), QKeySequence::PortableText))
                << name;
        // The entry must be missing before it is planted below, so that its absence after the
        // second construction means that it was removed.
        EXPECT_FALSE(preference.contains(QStringLiteral("action_ShowShadow")));
        // One a later release took away.
        preference.setValue(QStringLiteral("action_ShowShadow"), QKeySequence(QStringLiteral("Ctrl+9")));
    }
    // The old window is destroyed first. With the assignment alone, make_unique would build the
    // new window while the old one was still alive.
    m_Window.reset();
    m_Window = std::make_unique<TandrelKeldar>(nullptr, nullptr, nullptr, Qt::WindowFlags(), QString());
    Tandrel::SettingsArea preference("preference");
    preference.beginGroup(QLatin1String(TandrelKeldar::kDefaultShortcutGroup));
    EXPECT_FALSE(preference.contains(QStringLiteral("action_ShowShadow")));
    // An entry still in use must be there after the stale one is gone; a group left empty would
    // pass the check above but not this one.
    EXPECT_TRUE(preference.contains(QStringLiteral("action_NewFile")));
}

TEST_F(BuiltWindow, TheWindowsOwnCommandsOpenTheirDialogsOrSayWhyNot)
{
    // The message field picks the check. Null means exactly one modal run, of the class in dialog,
    // and no message at all; otherwise the messages must be exactly that one text.
    struct Row {
        const char* action;
        const char* dialog;  // the modal dialog it runs, or null
        const char* message; // the message it shows, or null
    };
    const Row rows[] = {
        {"actionPreference", "DialogPreference", nullptr},
        {"action_AppAbout", "DialogAbout", nullptr},
        {"action_FilePrint", "QPrintDialog", nullptr},
        {"action_FilePrintPreview", "QPrintPreviewDialog", nullptr},
        {"actionChange_Background_Color", "QColorDialog", nullptr},
        {"action_AccFileMaker", "DialogMessageBox", "Failed to open - No Avatar"},
        {"actionAvatar_Sizing_Controller", "DialogMessageBox", "No Avatar"},
        {"actionKorean", "DialogMessageBox", "You must restart this program for the change to take effect."},
    };
    for (const Row& row : rows) {
        // Both recorders are emptied for each row, because the comparisons below are on whole
        // lists and a leftover from the row before would fail them.
        m_Dialogs.Clear();
        TandrelTest::MessageBoxes().Clear();
        ActionNamed(Window(), row.action)->trigger();
        std::vector<std::string> runs;
        for (const auto& run : m_Dialogs.Runs())
            runs.push_back(run.className);
        // Message boxes are recorded in two places, and the two lists are joined so that a text
        // counts wherever it was caught. A text caught twice would make two entries and fail the
        // comparison.
        std::vector<QString> messages = TandrelTest::MessageTexts();
        for (const QString& text : m_Dialogs.MessageTexts())
            messages.push_back(text);
        if (row.message == nullptr) {
            EXPECT_EQ(runs, std::vector<std::string> {row.dialog}) << row.action;
            EXPECT_TRUE(messages.empty()) << row.action;
        } else {
            EXPECT_EQ(messages, std::vector<QString> {QLatin1String(row.message)}) << row.action;
        }
    }

    // The renderer's options are modeless.
    m_Dialogs.Clear();
    ActionNamed(Window(), "actionRender_with_Octane")->trigger();
    ASSERT_NE(Window().GetOctaneDialog(), nullptr);
    EXPECT_TRUE(Window().GetOctaneDialog()->isVisible());
    // A modeless dialog is shown without a modal loop, so it must be visible while the list of
    // runs stays empty.
    EXPECT_TRUE(m_Dialogs.Runs().empty());
    Window().GetOctaneDialog()->close();
}

TEST_F(BuiltWindow, AFileActionOpensTheChooserWithItsFilter)
{
    const std::pair<const char*, const char*> rows[] = {
        {"OnImportOBJ()", "OBJ File (*.obj)"},
        {"OnFileLoadAvatar()", "Body File (*.dae *.obj *.stl *.avt)"},
    };
    // Paired with rows by index: actions[i] is the action expected to reach rows[i].first, so both
    // arrays must keep the same order and length.
    QAction* const actions[] = {Window().action_ImportOBJ, Window().action_LoadAvatar};
    int checked = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (Awaited(Window(), QLatin1String("TandrelKeldar::") + QLatin1String(rows[i].first)))
            continue;
        ++checked;
        // New for each row and filled only by the handler below. If no chooser opens it stays
        // empty, and the filter check fails.
        QStringList filters;
        m_Dialogs.Act("QFileDialog", [&](QDialog& dialog) {
            filters = static_cast<QFileDialog&>(dialog).nameFilters();
            // Rejecting the chooser ends the command once its filters have been read, without a
            // file being picked.
            return static_cast<int>(QDialog::Rejected);
        });
        actions[i]->trigger();
        EXPECT_TRUE(filters.contains(QLatin1String(rows[i].second))) << rows[i].first;
    }
    if (checked == 0)
        GTEST_SKIP() << "the file commands have not landed";
}
