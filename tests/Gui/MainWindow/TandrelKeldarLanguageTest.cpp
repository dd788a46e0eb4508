// The menu check states and shortcuts kept in "preference", their restore
// on the first tick, the shortcut conflict search and the language choice.
#include "MainWindow/BuiltWindow.h"

#include "Common/SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include <map>

using TandrelTest::BuiltWindow;

namespace {

// The settings group of a menu: its menu-bar menu, then each submenu.
QString GroupOf(const QMenu* menu)
{
    // Builds the path from the inside out: every QMenu level is prepended and the walk stops at
    // the first parent that is not a menu, here the menu bar. A menuLanguage menu parented to
    // menu_Setting gives "menu_Setting/menuLanguage".
    QStringList names;
    for (const QObject* level = menu; qobject_cast<const QMenu*>(level) != nullptr; level = level->parent())
        names.prepend(level->objectName());
    return names.join(QLatin1Char('/'));
}

struct Placed {
    QString group;
    QAction* action;
};

// Every named action of the enabled named menus, under its menu's group.
void CollectPlaced(const QObject& parent, std::vector<Placed>& placed)
{
    // The search takes direct children and recurses, so an unnamed or disabled menu cuts off its
    // whole subtree, enabled submenus included.
    for (QMenu* menu : parent.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (menu->objectName().isEmpty() || !menu->isEnabled())
            continue;
        // Submenus are collected before the menu's own actions, so an action that sits in both
        // appears first under the deeper group.
        CollectPlaced(*menu, placed);
        // actions() lists what the menu displays, whoever owns it, separators too. Entries without
        // an object name are dropped because the name is the last part of their settings key.
        for (QAction* action : menu->actions()) {
            if (!action->objectName().isEmpty())
                placed.push_back({GroupOf(menu), action});
        }
    }
}

std::vector<Placed> PlacedActions(TandrelKeldar& window)
{
    std::vector<Placed> placed;
    CollectPlaced(*window.menuBar(), placed);
    return placed;
}

Placed Find(TandrelKeldar& window, QAction* action)
{
    // The list is collected afresh and lives until the loop ends; the match is returned by value,
    // so nothing refers back into it.
    for (const Placed& entry : PlacedActions(window)) {
        if (entry.action == action)
            return entry;
    }
    // A nonfatal failure is recorded here because the fatal ASSERT macros can't be used in a
    // function that returns a value.
    ADD_FAILURE() << action->objectName().toStdString() << " is in no menu";
    return {};
}

void Store(const QString& key, const QVariant& value)
{
    Tandrel::SettingsArea preference("preference");
    preference.setValue(key, value);
}

QVariant Stored(const QString& key)
{
    Tandrel::SettingsArea preference("preference");
    return preference.value(key);
}

// For the group "menu_Setting/menuLanguage" and the action "actionEnglish" the key is
// "menu_Setting/menuLanguage/check/actionEnglish".
QString CheckKey(const Placed& entry)
{
    return entry.group + QLatin1String("/check/") + entry.action->objectName();
}

QString ShortcutKey(const Placed& entry)
{
    return entry.group + QLatin1String("/shortcuts/") + entry.action->objectName();
}

// The trailing slash lets the tests append an action name or "type" directly.
const QString kLanguageChecks = QStringLiteral("menu_Setting/menuLanguage/check/");

} // namespace

TEST_F(BuiltWindow, AFirstRestoreChangesNothingAndStoresEveryMenuActionsValues)
{
    // The restore starts from the program's state.
    Window().UpdateMenu();
    // Keyed by the action itself, so one that is placed in two menus has a single entry with one
    // check state and one shortcut.
    std::map<QAction*, std::pair<bool, QKeySequence>> before;
    for (const Placed& entry : PlacedActions(Window()))
        before[entry.action] = {entry.action->isChecked(), entry.action->shortcut()};
    // Guards the loop below, which would pass without checking anything if the walk found no
    // actions.
    ASSERT_GT(before.size(), 100u);

    Window().RestoreMenuSettings();

    // The menus are walked again after the restore. An action missing from the snapshot would be
    // compared with the map's default, unchecked and without a shortcut.
    for (const Placed& entry : PlacedActions(Window())) {
        const std::string name = entry.action->objectName().toStdString();
        EXPECT_EQ(entry.action->isChecked(), before[entry.action].first) << name;
        EXPECT_EQ(entry.action->shortcut(), before[entry.action].second) << name;
        // PortableText spells a shortcut the same on each platform, whereas the native form can
        // differ.
        EXPECT_EQ(Stored(ShortcutKey(entry)).toString(), entry.action->shortcut().toString(QKeySequence::PortableText))
            << name;
        // Check states are stored as 2 or 0, the values of Qt::Checked and Qt::Unchecked. A
        // missing key would also read as 0 through toInt(), so the other branch tests isValid()
        // instead.
        if (entry.action->isEnabled() && entry.action->isCheckable())
            EXPECT_EQ(Stored(CheckKey(entry)).toInt(), entry.action->isChecked() ? 2 : 0) << name;
        else
            EXPECT_FALSE(Stored(CheckKey(entry)).isValid()) << name;
    }
    EXPECT_EQ(Stored(QStringLiteral("menu_File/shortcuts/action_NewFile")).toString(), QStringLiteral("Ctrl+N"));
}

TEST_F(BuiltWindow, AStoredCheckRunsTheHandlerOnceAndADisabledActionKeepsItsState)
{
    QAction* browser = Window().actionScene_Browser;
    QAction* frameRate = Window().actionShow_Frame_Rate;
    ASSERT_TRUE(browser->isCheckable() && frameRate->isCheckable());
    // Both actions start unchecked, so a stored 2 asks for a real change, and only the enabled one
    // may make it.
    browser->setChecked(false);
    frameRate->setChecked(false);
    frameRate->setEnabled(false);
    Store(CheckKey(Find(Window(), browser)), 2);
    Store(CheckKey(Find(Window(), frameRate)), 2);
    Store(ShortcutKey(Find(Window(), frameRate)), QStringLiteral("Ctrl+Alt+F"));
    QSignalSpy browserRuns(browser, &QAction::triggered);
    QSignalSpy frameRateRuns(frameRate, &QAction::triggered);

    Window().RestoreMenuSettings();

    EXPECT_TRUE(browser->isChecked());
    // Triggering a checkable action toggles it. One run turns unchecked into checked, while a
    // second would turn it back.
    EXPECT_EQ(browserRuns.count(), 1);
    EXPECT_FALSE(frameRate->isChecked());
    EXPECT_EQ(frameRateRuns.count(), 0);
    // The shortcut of a disabled action is restored all the same.
    EXPECT_EQ(frameRate->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+F")));

    // The preferences dialog's way: 0 ends unchecked through one trigger,
    // any other value does nothing.
    Window().SetActionCheckState(browser->objectName(), 0);
    EXPECT_FALSE(browser->isChecked());
    Window().SetActionCheckState(browser->objectName(), 1);
    EXPECT_FALSE(browser->isChecked());
    // One run came from the restore and one from the 0; the call with 1 added none.
    EXPECT_EQ(browserRuns.count(), 2);
}

TEST_F(BuiltWindow, AnEmptyStoredShortcutKeepsTheDefaultOnlyWhileNoOtherMenuHoldsIt)
{
    QAction* newFile = Window().action_NewFile;
    const QString key = ShortcutKey(Find(Window(), newFile));
    // The constructor's defaults never count as assigned.
    EXPECT_FALSE(Window().IsShortcutAssigned(QStringLiteral("Ctrl+N")));

    // The key exists but holds an empty string, which differs from a key that was never stored.
    Store(key, QString());
    Window().RestoreMenuSettings();
    // No other action claims Ctrl+N, so the default survives, is written back over the empty value
    // and from now on counts as assigned.
    EXPECT_EQ(newFile->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(Stored(key).toString(), QStringLiteral("Ctrl+N"));
    EXPECT_TRUE(Window().IsShortcutAssigned(QStringLiteral("Ctrl+N")));

    // The user gave Ctrl+N to another action and cleared this one.
    Store(key, QString());
    // The first restore filled the key again, so it had to be emptied once more. Now the stored
    // Ctrl+N of the other action wins and this default is dropped.
    Store(ShortcutKey(Find(Window(), Window().action_FileLoadCloth)), QStringLiteral("Ctrl+N"));
    Window().RestoreMenuSettings();
    EXPECT_TRUE(newFile->shortcut().isEmpty());
    EXPECT_EQ(Window().action_FileLoadCloth->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
}

TEST_F(BuiltWindow, AnActionWithoutObjectNameIsLeftOutOfTheRestore)
{
    // The menu is the action's parent and so deletes it; addAction() alone would not take
    // ownership.
    auto* unnamed = new QAction(QStringLiteral("Unnamed"), Window().menu_Edit);
    unnamed->setCheckable(true);
    unnamed->setEnabled(false);
    unnamed->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+U")));
    Window().menu_Edit->addAction(unnamed);
    Window().RestoreMenuSettings();
    Tandrel::SettingsArea preference("preference");
    for (const char* group : {"menu_Edit/shortcuts", "menu_Edit/check"}) {
        preference.beginGroup(QLatin1String(group));
        for (const QString& name : preference.childKeys())
            EXPECT_FALSE(name.isEmpty()) << group;
        // Without this the second group would open inside the first, as
        // "menu_Edit/shortcuts/menu_Edit/check".
        preference.endGroup();
    }
    EXPECT_FALSE(Window().IsShortcutAssigned(QStringLiteral("Ctrl+Alt+U")));
}

TEST_F(BuiltWindow, ChoosingTheLanguageInEffectSaysNothingAndAnotherAsksForARestart)
{
    // "type" holds the language in effect, against which a choice is compared. It lies in the same
    // group as the check states of the language actions.
    Store(kLanguageChecks + QLatin1String("type"), QStringLiteral("English"));
    Window().actionEnglish->trigger();
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_EQ(Stored(kLanguageChecks + QLatin1String("actionEnglish")).toInt(), 2);

    // A translated caption still stands for its language.
    Window().actionKorean->setText(QStringLiteral("Koreanisch"));
    Window().actionKorean->trigger();
    ASSERT_EQ(TandrelTest::MessageTexts().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageTexts().front(),
        QStringLiteral("You must restart this program for the change to take effect."));
    // Counts the languages stored as 2. Exactly one may remain, so choosing Korean must also have
    // reset English to 0.
    int chosen = 0;
    for (QAction* action : Window().GetLanguageGroup()->actions()) {
        const int value = Stored(kLanguageChecks + action->objectName()).toInt();
        EXPECT_TRUE(value == 0 || value == 2) << action->objectName().toStdString();
        chosen += value == 2 ? 1 : 0;
    }
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(Stored(kLanguageChecks + QLatin1String("actionKorean")).toInt(), 2);
    // The choice changes the check states and leaves "type" alone, so English stays in effect
    // until a restart.
    EXPECT_EQ(Stored(kLanguageChecks + QLatin1String("type")).toString(), QStringLiteral("English"));

    // Back to the language in effect before a restart: no message, and the
    // next start keeps it.
    TandrelTest::MessageBoxes().Clear();
    // The comparison is with "type" and not with the last choice. Going from Korean back to
    // English therefore needs no restart and raises no message.
    Window().actionEnglish->trigger();
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    EXPECT_EQ(Stored(kLanguageChecks + QLatin1String("actionEnglish")).toInt(), 2);
    EXPECT_EQ(Stored(kLanguageChecks + QLatin1String("actionKorean")).toInt(), 0);
}
