// The menu check states and shortcuts kept in "preference" (one group per
// menu, nested like the menus): the restore run by the first tick, the
// shortcut conflict search, the three operations of the preferences dialog,
// and the language choice, which takes effect at the next start.
#include "MainWindow/TandrelKeldar.h"

#include "Common/ErrorReport.h"
#include "Common/SettingsStore.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

const char* const kShortcutsGroup = "shortcuts";
const char* const kCheckGroup = "check";
constexpr int kChecked = 2;
constexpr int kUnchecked = 0;

// The language each action stands for, by object name.
struct LanguageName {
    const char* objectName;
    const char* language;
};

constexpr LanguageName kLanguageNames[] = {
    {"actionEnglish", "English"},
    {"actionKorean", "Korean"},
    {"actionArabic", "Arabic"},
    {"actionChinese", "Chinese"},
    {"actionJapanese", "Japanese"},
    {"actionFrench", "French"},
    {"actionRussian", "Russian"},
    {"actionTurkish", "Turkish"},
    {"actionPortuguese_Brazil", "Portuguese(Brazil)"},
};

QString PortableText(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::PortableText);
}

// The menus directly below the parent that the restore walks: named and
// enabled.
QList<QMenu*> NamedEnabledMenus(const QObject& parent)
{
    QList<QMenu*> menus;
    for (QMenu* menu : parent.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!menu->objectName().isEmpty() && menu->isEnabled())
            menus.push_back(menu);
    }
    return menus;
}

// A trigger toggles the action into the other state and runs its handlers
// as a user's click does.
void TriggerInto(QAction& action, bool checked)
{
    action.setChecked(!checked);
    action.trigger();
}

} // namespace

QList<QAction*> TandrelKeldar::GetEnabledActions() const
{
    QList<QAction*> actions;
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (action->isEnabled())
            actions.push_back(action);
    }
    return actions;
}

void TandrelKeldar::RestoreMenuSettings()
{
    UpdateMenu();
    Tandrel::SettingsArea preference("preference");
    for (QMenu* menu : NamedEnabledMenus(*menuBar()))
        RestoreMenuActionSettings(menu, preference);
}

void TandrelKeldar::RestoreMenuActionSettings(QMenu* menu, QSettings& settings)
{
    settings.beginGroup(menu->objectName());
    for (QMenu* submenu : NamedEnabledMenus(*menu))
        RestoreMenuActionSettings(submenu, settings);
    for (QAction* action : menu->actions()) {
        // Separators and submenu entries have no object name; their values
        // would all share one empty key.
        const QString name = action->objectName();
        if (name.isEmpty())
            continue;

        settings.beginGroup(QLatin1String(kShortcutsGroup));
        if (settings.contains(name)) {
            const QString stored = settings.value(name).toString();
            const QString current = PortableText(action->shortcut());
            if (!stored.isEmpty())
                action->setShortcut(QKeySequence(stored, QKeySequence::PortableText));
            else if (!current.isEmpty() && !IsShortcutAssigned(current))
                settings.setValue(name, current);
            else
                action->setShortcut(QKeySequence());
        } else {
            settings.setValue(name, PortableText(action->shortcut()));
        }
        settings.endGroup();

        settings.beginGroup(QLatin1String(kCheckGroup));
        if (settings.contains(name) && action->isEnabled()) {
            const int stored = settings.value(name).toInt();
            if (stored == kChecked && !action->isChecked())
                TriggerInto(*action, true);
            else if (stored == kUnchecked && action->isChecked())
                TriggerInto(*action, false);
        } else if (action->isEnabled() && action->isCheckable()) {
            settings.setValue(name, action->isChecked() ? kChecked : kUnchecked);
        }
        settings.endGroup();
    }
    settings.endGroup();
}

bool TandrelKeldar::IsShortcutAssigned(const QString& text)
{
    Tandrel::SettingsArea preference("preference");
    bool found = false;
    for (const QString& group : preference.childGroups()) {
        if (!group.isEmpty() && group != QLatin1String(kDefaultShortcutGroup))
            FindShortcutInGroup(group, preference, text, found);
    }
    return found;
}

void TandrelKeldar::FindShortcutInGroup(const QString& group, QSettings& settings, const QString& text, bool& found)
{
    settings.beginGroup(group);
    for (const QString& child : settings.childGroups()) {
        if (child == QLatin1String(kShortcutsGroup)) {
            settings.beginGroup(child);
            for (const QString& key : settings.childKeys()) {
                if (settings.value(key).toString() == text)
                    found = true;
            }
            settings.endGroup();
        } else if (child != QLatin1String(kCheckGroup)) {
            FindShortcutInGroup(child, settings, text, found);
        }
    }
    settings.endGroup();
}

void TandrelKeldar::SetActionShortcut(const QString& name, const QVariant& value)
{
    for (QAction* action : GetEnabledActions()) {
        if (action->objectName() == name)
            action->setShortcut(QKeySequence(value.toString(), QKeySequence::PortableText));
    }
}

void TandrelKeldar::SetActionCheckState(const QString& name, const QVariant& value)
{
    const int state = value.toInt();
    if (state != kChecked && state != kUnchecked)
        return;
    for (QAction* action : GetEnabledActions()) {
        if (action->objectName() == name)
            TriggerInto(*action, state == kChecked);
    }
}

void TandrelKeldar::TriggerCheckedAction(const QString& name, const QVariant& value, const QList<QAction*>& actions)
{
    if (value.toInt() != kChecked)
        return;
    for (QAction* action : actions) {
        if (action->objectName() == name)
            TriggerInto(*action, true);
    }
}

void TandrelKeldar::StoreLanguageChecks(QAction* chosen, QSettings& settings, QActionGroup* group)
{
    for (QAction* action : group->actions())
        settings.setValue(action->objectName(), action == chosen ? kChecked : kUnchecked);
}

// The choice is stored by the action's object name, which no translation
// changes; its caption would.
void TandrelKeldar::OnChangeLanguage()
{
    QAction* chosen = m_LanguageGroup != nullptr ? m_LanguageGroup->checkedAction() : nullptr;
    if (chosen == nullptr)
        return;
    QString key = QStringLiteral("actionEnglish");
    QString language = QStringLiteral("English");
    for (const LanguageName& entry : kLanguageNames) {
        if (chosen->objectName() == QLatin1String(entry.objectName)) {
            key = QLatin1String(entry.objectName);
            language = QLatin1String(entry.language);
        }
    }
    Tandrel::SettingsArea preference("preference");
    Tandrel::SettingsGroupScope groups(preference, {"menu_Setting", "menuLanguage", kCheckGroup});
    preference.setValue(key, kChecked);
    // The whole group every time: going back to the language in effect
    // must also undo an earlier choice not yet restarted into.
    StoreLanguageChecks(chosen, preference, m_LanguageGroup);
    if (preference.value(QStringLiteral("type")).toString() != language)
        Tandrel::ShowMessage(tr("You must restart this program for the change to take effect."));
}
