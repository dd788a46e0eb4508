// The "Shortcut And Menu" page, opened by "Preference" in the main window:
// the tree of the menu bar's commands, keys pressed on a row (stored under
// the menu path, applied at once, taken from their former owner, Return
// refused), check states alone and in exclusive groups, and the restore of
// the built-in shortcuts.
#include "Dialogs/Program/PreferenceWindow.h"

#include <QActionGroup>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenu>
#include <QSignalSpy>

using TandrelTest::PreferenceWindow;

namespace {

// Object names of three commands, by which the tests find their rows in the tree. They do not
// depend on the visible menu texts.
const QString kNew = QStringLiteral("action_NewFile");
const QString kActivate = QStringLiteral("actionActivate_All_Patterns_with_Seam_Lines");
const QString kSceneBrowser = QStringLiteral("actionScene_Browser");
// Storage keys are the object names of the menus from the outside in, then "shortcuts", then the
// command. A command in a submenu therefore has both menus in its key, as the next constant shows.
const QString kNewKey = QStringLiteral("menu_File/shortcuts/action_NewFile");
const QString kActivateKey
    = QStringLiteral("menu_3DCloth/menu_Pattern_Arrangement/shortcuts/actionActivate_All_Patterns_with_Seam_Lines");
const QString kSceneBrowserKey = QStringLiteral("menu_Window/shortcuts/actionScene_Browser");

// The portable form reads the same on each platform, "Ctrl+K" for example, so it can be compared
// with literals. The native form may use other names or symbols.
QString ShortcutOf(const QAction* action)
{
    return action->shortcut().toString(QKeySequence::PortableText);
}

class ShortcutPage : public PreferenceWindow {
protected:
    // The key pressed on the row, as a person does: the row clicked first.
    static void PressOn(DialogPreference& dialog, QTreeWidgetItem* row, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        ClickRow(*dialog.Shortcut, row);
        // A fatal check in a helper leaves only the helper, not the test that called it. The key
        // is then not sent, and the caller goes on to its own checks.
        ASSERT_EQ(dialog.Shortcut->currentItem(), row);
        // The key goes to the tree as a whole, which applies it to the current row. That is why
        // the row must be current first.
        QTest::keyClick(dialog.Shortcut, key, modifiers);
    }
};

} // namespace

// Prepares two stored values before the dialog opens, looks at the rows, and after the dialog has
// closed looks at which keys were added to the settings.
TEST_F(ShortcutPage, TheTreeListsTheEnabledMenusAndCommandsAndSeedsTheirMissingKeys)
{
    {
        // The inner block ends the life of this settings object before the dialog is opened, so
        // both values are in place when the tree is filled.
        Tandrel::SettingsArea preference("preference");
        preference.setValue(QStringLiteral("menu_File/shortcuts/action_FilePrintPreview"), QStringLiteral("Ctrl+F9"));
        preference.setValue(QStringLiteral("menu_Window/check/actionScene_Browser"), 0);
    }
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        QTreeWidget& tree = *dialog.Shortcut;
        EXPECT_EQ(tree.headerItem()->text(0), QStringLiteral("Action"));
        EXPECT_EQ(tree.headerItem()->text(1), QStringLiteral("Shortcut Key"));
        EXPECT_EQ(tree.headerItem()->text(2), QStringLiteral("Check"));
        // Rows are told apart by the object name kept as user data in the first column, not by the
        // text shown there.
        QStringList menus;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            menus << tree.topLevelItem(i)->data(0, Qt::UserRole).toString();
        EXPECT_EQ(menus.first(), QStringLiteral("menu_File"));
        EXPECT_TRUE(menus.contains(QStringLiteral("menuRender")));

        QTreeWidgetItem* newFile = Row(dialog, kNew);
        // The checks after this one use the row's pointer, so a missing row must end the function
        // here. It leaves only the lambda; the checks after WithPreferences still run.
        ASSERT_NE(newFile, nullptr);
        EXPECT_EQ(newFile->type(), DialogPreference::kItemType);
        EXPECT_EQ(newFile->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("menu_File"));
        EXPECT_EQ(newFile->text(1), QStringLiteral("Ctrl+N"));
        // A stored key is shown, not applied.
        EXPECT_EQ(Row(dialog, QStringLiteral("action_FilePrintPreview"))->text(1), QStringLiteral("Ctrl+F9"));
        // The stored Ctrl+F9 is visible in the row, while the window's own action still has no
        // shortcut. Filling the tree must not change the window.
        EXPECT_TRUE(Window().action_FilePrintPreview->shortcut().isEmpty());
        QTreeWidgetItem* browser = Row(dialog, kSceneBrowser);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->checkState(2), Qt::Unchecked);
        // The same holds for check states: the stored 0 gives an empty box although the command
        // itself is still checked.
        EXPECT_TRUE(Window().actionScene_Browser->isChecked());
        // A submenu stands under its menu, named by its object name.
        QTreeWidgetItem* activate = Row(dialog, kActivate);
        ASSERT_NE(activate, nullptr);
        EXPECT_EQ(activate->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("menu_Pattern_Arrangement"));
        EXPECT_EQ(activate->parent()->parent()->data(0, Qt::UserRole).toString(), QStringLiteral("menu_3DCloth"));
        // A disabled command has no row.
        EXPECT_EQ(Row(dialog, QStringLiteral("action_MovieRecord")), nullptr);
    }));
    // Seeded as the dialog opened: the current shortcut and check state.
    EXPECT_EQ(Stored(kNewKey).toString(), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(Stored(kActivateKey).toString(), QStringLiteral("Ctrl+K"));
    // Check states are stored as numbers of Qt::CheckState: 2 is checked and 0 unchecked. Of this
    // group the filled style is the one in force at the start.
    EXPECT_EQ(Stored(QStringLiteral("menu_3DAvatar/menuAvatar_Rendering_Style/check/action_AvatarFill")).toInt(), 2);
    EXPECT_EQ(
        Stored(QStringLiteral("menu_3DAvatar/menuAvatar_Rendering_Style/check/action_AvatarWireFrame")).toInt(), 0);
    // Seeding fills gaps only. The command is checked, which would have been stored as 2, but the
    // 0 written at the top of the test stays.
    EXPECT_EQ(Stored(QStringLiteral("menu_Window/check/actionScene_Browser")).toInt(), 0);
    EXPECT_FALSE(Tandrel::SettingsArea("preference")
                     .contains(QStringLiteral("menu_Environment/menu_Camera/shortcuts/action_MovieRecord")));
}

// Ctrl+K belongs to the command that activates the patterns when this test starts. Giving it to
// the scene browser therefore exercises both the new assignment and the loss by the old owner.
TEST_F(ShortcutPage, AKeyPressedOnACommandBecomesItsOnlyShortcutAtOnce)
{
    Window().show();
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        QTreeWidgetItem* browser = Row(dialog, kSceneBrowser);
        PressOn(dialog, browser, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(browser->text(1), QStringLiteral("Ctrl+K"));
        EXPECT_EQ(ShortcutOf(Window().actionScene_Browser), QStringLiteral("Ctrl+K"));
        // Its former owner lost it, in the tree, the settings and the window.
        EXPECT_EQ(Row(dialog, kActivate)->text(1), QString());
        EXPECT_TRUE(Window().actionActivate_All_Patterns_with_Seam_Lines->shortcut().isEmpty());
        // The key press was taken by the tree and did not close the dialog.
        EXPECT_TRUE(dialog.isVisible());
    }));
    EXPECT_EQ(Stored(kSceneBrowserKey).toString(), QStringLiteral("Ctrl+K"));
    EXPECT_EQ(Stored(kActivateKey).toString(), QString());

    // Ctrl+K in the window now runs the command it was given, once.
    ASSERT_TRUE(TandrelTest::ActivateWindow(&Window()));
    // Both spies are made after the dialog has closed, so they count what the key press below
    // causes and nothing from the assignment.
    QSignalSpy browserRuns(Window().actionScene_Browser, &QAction::triggered);
    QSignalSpy activateRuns(Window().actionActivate_All_Patterns_with_Seam_Lines, &QAction::triggered);
    // Qt reports a shortcut held by two enabled actions as ambiguous and triggers neither. One run
    // here and none for the former owner show that the key has a single owner in the window as
    // well.
    QTest::keyClick(&Window(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(browserRuns.count(), 1);
    EXPECT_EQ(activateRuns.count(), 0);
    // The command was checked before, so one run switches its dock off.
    EXPECT_FALSE(Window().dockWidgetSelection->isVisible());
}

TEST_F(ShortcutPage, ReturnIsRefusedModifiersAloneAndMenuRowsChangeNothingOtherKeysAreTaken)
{
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        QTreeWidgetItem* newFile = Row(dialog, kNew);
        // Empties the record after the dialog has opened, so that the list checked below holds
        // just the answer to the Return key.
        TandrelTest::MessageBoxes().Clear();
        PressOn(dialog, newFile, Qt::Key_Return, Qt::NoModifier);
        // A refusal does not bring back the old shortcut. Ctrl+N is gone from the row, the action
        // and the settings, and the row stays empty until another key is pressed.
        EXPECT_EQ(newFile->text(1), QString());
        EXPECT_TRUE(Window().action_NewFile->shortcut().isEmpty());
        EXPECT_EQ(Stored(kNewKey).toString(), QString());
        EXPECT_EQ(TandrelTest::MessageTexts(),
            (std::vector<QString> {QStringLiteral("This key cannot be registered as shortcut.")}));

        // The last field is what the row shows after the press, which is not always the key
        // pressed.
        struct Press {
            const char* what;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* shown;
        };
        // The order matters, since each press starts from the result of the one before. Shift
        // alone and Control alone still show "Ctrl+Return" because a modifier by itself changes
        // nothing and that was the last key taken.
        const Press presses[] = {
            {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "Ctrl+Return"},
            {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "Ctrl+Return"},
            {"Control alone", Qt::Key_Control, Qt::ControlModifier, "Ctrl+Return"},
            {"Escape", Qt::Key_Escape, Qt::NoModifier, "Esc"},
            {"Down", Qt::Key_Down, Qt::NoModifier, "Down"},
            {"Tab", Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {"Alt+Shift+F3", Qt::Key_F3, Qt::AltModifier | Qt::ShiftModifier, "Alt+Shift+F3"},
        };
        for (const Press& press : presses) {
            // No row is clicked again in this loop, so each key relies on the row still being
            // current.
            QTest::keyClick(dialog.Shortcut, press.key, press.modifiers);
            EXPECT_EQ(newFile->text(1), QLatin1String(press.shown)) << press.what;
            EXPECT_EQ(ShortcutOf(Window().action_NewFile), QLatin1String(press.shown)) << press.what;
            // Down and Tab would normally move the selection or the focus away. The row must stay
            // current, or the next key would go to another command.
            EXPECT_EQ(dialog.Shortcut->currentItem(), newFile) << press.what;
            // Checked for Escape above all, which closes a dialog unless something inside takes
            // the key.
            EXPECT_TRUE(dialog.isVisible()) << press.what;
        }

        // A menu row takes no key.
        QTreeWidgetItem* fileMenu = Row(dialog, QStringLiteral("menu_File"));
        PressOn(dialog, fileMenu, Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(fileMenu->text(1), QString());
        EXPECT_TRUE(dialog.isVisible());
    }));
    EXPECT_EQ(Stored(kNewKey).toString(), QStringLiteral("Alt+Shift+F3"));
    // By the pattern of the other keys, this is where a shortcut of the top-level File menu would
    // be stored, as it has no menu above it.
    EXPECT_FALSE(Tandrel::SettingsArea("preference").contains(QStringLiteral("shortcuts/menu_File")));
}

TEST_F(ShortcutPage, AnExclusiveGroupKeepsOneMemberCheckedAndACommandAloneFollowsItsBox)
{
    const QString style = QStringLiteral("menu_3DAvatar/menuAvatar_Rendering_Style/check/");
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        QTreeWidgetItem* fill = Row(dialog, QStringLiteral("action_AvatarFill"));
        QTreeWidgetItem* onlyFill = Row(dialog, QStringLiteral("action_AvatarOnlyFill"));
        QTreeWidgetItem* wire = Row(dialog, QStringLiteral("action_AvatarWireFrame"));
        // Counts real runs of the command, because a box that only changed its look would leave
        // the view as it was.
        QSignalSpy onlyFillRuns(Window().action_AvatarOnlyFill, &QAction::triggered);

        // Before the click the group is at its seeded state, with the filled style checked. The
        // click has to move the mark from there, not just add a second one.
        ClickCheckBox(*dialog.Shortcut, onlyFill);
        EXPECT_EQ(onlyFill->checkState(2), Qt::Checked);
        EXPECT_EQ(fill->checkState(2), Qt::Unchecked);
        EXPECT_EQ(wire->checkState(2), Qt::Unchecked);
        EXPECT_TRUE(Window().action_AvatarOnlyFill->isChecked());
        EXPECT_FALSE(Window().action_AvatarFill->isChecked());
        EXPECT_EQ(onlyFillRuns.count(), 1);
        // The states of the other members are written too, not only that of the clicked one.
        // Otherwise two members could be stored as checked.
        EXPECT_EQ(Stored(style + QStringLiteral("action_AvatarOnlyFill")).toInt(), 2);
        EXPECT_EQ(Stored(style + QStringLiteral("action_AvatarFill")).toInt(), 0);
        EXPECT_EQ(Stored(style + QStringLiteral("action_AvatarWireFrame")).toInt(), 0);

        // The checked member stays checked when its box is clicked.
        ClickCheckBox(*dialog.Shortcut, onlyFill);
        // A plain check box would turn itself off on the second click, leaving the group with no
        // member checked in the tree, so the row has to be set back.
        EXPECT_EQ(onlyFill->checkState(2), Qt::Checked);
        EXPECT_TRUE(Window().action_AvatarOnlyFill->isChecked());
        EXPECT_EQ(Stored(style + QStringLiteral("action_AvatarOnlyFill")).toInt(), 2);

        // A command in no group: unchecked, stored 0, run once.
        QTreeWidgetItem* browser = Row(dialog, kSceneBrowser);
        // Made just before the click, so the single run counted below can only come from the box.
        QSignalSpy browserRuns(Window().actionScene_Browser, &QAction::triggered);
        ClickCheckBox(*dialog.Shortcut, browser);
        EXPECT_EQ(browser->checkState(2), Qt::Unchecked);
        EXPECT_FALSE(Window().actionScene_Browser->isChecked());
        EXPECT_EQ(browserRuns.count(), 1);
        EXPECT_EQ(Stored(QStringLiteral("menu_Window/check/actionScene_Browser")).toInt(), 0);
    }));
}

TEST_F(ShortcutPage, RestoringTheDefaultsGivesEveryActionItsBuiltInShortcut)
{
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        // These two presses cover three cases for the restore: a command that gained a key it
        // never had, one that lost its own, and one whose key was replaced.
        PressOn(dialog, Row(dialog, kSceneBrowser), Qt::Key_K, Qt::ControlModifier);
        PressOn(dialog, Row(dialog, kNew), Qt::Key_F7, Qt::NoModifier);
        // Makes sure the key really was taken away. Without that, the restore of Ctrl+K checked
        // below would prove nothing.
        ASSERT_EQ(Row(dialog, kActivate)->text(1), QString());
        dialog.InitBtn->click();
        EXPECT_EQ(Row(dialog, kNew)->text(1), QStringLiteral("Ctrl+N"));
        EXPECT_EQ(Row(dialog, kActivate)->text(1), QStringLiteral("Ctrl+K"));
        // This command has no built-in shortcut, so restoring means emptying it. If it kept
        // Ctrl+K, the key would have two owners again.
        EXPECT_EQ(Row(dialog, kSceneBrowser)->text(1), QString());
    }));
    // Checked again after the dialog has closed, on the actions and then in the settings, as the
    // tree alone would not show whether the restore reached them.
    EXPECT_EQ(ShortcutOf(Window().action_NewFile), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(ShortcutOf(Window().actionActivate_All_Patterns_with_Seam_Lines), QStringLiteral("Ctrl+K"));
    EXPECT_TRUE(Window().actionScene_Browser->shortcut().isEmpty());
    EXPECT_EQ(Stored(kNewKey).toString(), QStringLiteral("Ctrl+N"));
    EXPECT_EQ(Stored(kActivateKey).toString(), QStringLiteral("Ctrl+K"));
    EXPECT_EQ(Stored(kSceneBrowserKey).toString(), QString());
}
