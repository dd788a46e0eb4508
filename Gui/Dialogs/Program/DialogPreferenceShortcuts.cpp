// The "Shortcut And Menu" page: the menu bar's commands as a tree, each with
// its shortcut and, when checkable, its check state, stored in "preference"
// under the command's menu path ("shortcuts" and "check" groups) and
// applied to the main window's action at once. One shortcut belongs to one
// command: a key given to a command is taken from every other row.
#include "Dialogs/Program/DialogPreference.h"

#include "Common/ErrorReport.h"
#include "Common/SettingsStore.h"
#include "MainWindow/TandrelKeldar.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTreeWidget>

namespace {

const char* const kShortcutsGroup = "shortcuts";
const char* const kCheckGroup = "check";
constexpr int kChecked = 2;
constexpr int kUnchecked = 0;
// The modifiers a shortcut carries; the keypad flag is not one of them.
constexpr Qt::KeyboardModifiers kShortcutModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

QString PortableText(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::PortableText);
}

// A stored shortcut as text, whether it was stored as text or as a key
// sequence.
QString StoredShortcutText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QKeySequence)
        return PortableText(value.value<QKeySequence>());
    return value.toString();
}

QString RowName(const QTreeWidgetItem* row)
{
    return row->data(DialogPreference::kActionColumn, Qt::UserRole).toString();
}

bool IsRefusedKey(const QString& text)
{
    return text.compare(QLatin1String("Return"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0;
}

bool IsModifierAlone(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt;
}

// The menus shown in the tree: named and enabled, in child order.
QList<QMenu*> ShownChildMenus(const QMenu* menu)
{
    QList<QMenu*> menus;
    for (QMenu* child : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->objectName().isEmpty() && child->isEnabled())
            menus.push_back(child);
    }
    return menus;
}

QTreeWidgetItem* MakeRow(const QString& text, const QString& name)
{
    auto* row = new QTreeWidgetItem(DialogPreference::kItemType);
    row->setText(DialogPreference::kActionColumn, text);
    row->setData(DialogPreference::kActionColumn, Qt::UserRole, name);
    return row;
}

void CollectLeavesBelow(QTreeWidgetItem* row, QList<QTreeWidgetItem*>& leaves)
{
    if (row->childCount() == 0) {
        leaves.push_back(row);
        return;
    }
    for (int i = 0; i < row->childCount(); ++i)
        CollectLeavesBelow(row->child(i), leaves);
}

// Opens one group per ancestor of the row, outermost first, named by the
// ancestor's data: the group path of the command's menu.
int EnterMenuPath(QTreeWidgetItem* row, QSettings& settings)
{
    QStringList path;
    for (QTreeWidgetItem* parent = row->parent(); parent != nullptr; parent = parent->parent())
        path.prepend(RowName(parent));
    for (const QString& group : path)
        settings.beginGroup(group);
    return static_cast<int>(path.size());
}

void LeaveGroups(QSettings& settings, int depth)
{
    for (int i = 0; i < depth; ++i)
        settings.endGroup();
}

} // namespace

QWidget* DialogPreference::BuildShortcutPage()
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("shortcutAndMenuPage"));
    auto* layout = new QGridLayout(page);
    layout->setObjectName(QStringLiteral("gridLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    Shortcut = new QTreeWidget(page);
    Shortcut->setObjectName(QStringLiteral("Shortcut"));
    Shortcut->setColumnCount(3);
    Shortcut->setHeaderLabels({tr("Action"), tr("Shortcut Key"), tr("Check")});
    Shortcut->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Shortcut->setDropIndicatorShown(false);
    Shortcut->setDragEnabled(false);
    Shortcut->setDragDropMode(QAbstractItemView::NoDragDrop);
    Shortcut->setSelectionBehavior(QAbstractItemView::SelectRows);
    Shortcut->setTextElideMode(Qt::ElideRight);
    Shortcut->setRootIsDecorated(true);
    Shortcut->setUniformRowHeights(false);
    Shortcut->setAnimated(true);
    Shortcut->setExpandsOnDoubleClick(false);
    Shortcut->header()->setCascadingSectionResizes(true);
    layout->addWidget(Shortcut, 0, 0, 1, 2);

    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    InitBtn = new QPushButton(tr("Restore the default shortcut keys"), page);
    InitBtn->setObjectName(QStringLiteral("InitBtn"));
    layout->addWidget(InitBtn, 1, 1);
    return page;
}

// --- The tree ---

void DialogPreference::BuildMenuTree(QMenu* menu)
{
    if (menu->title().isEmpty())
        return;
    QTreeWidgetItem* row = MakeRow(menu->title(), menu->objectName());
    Shortcut->addTopLevelItem(row);
    AddMenuItems(menu, row);
}

// A submenu's own menu action has no object name: the submenu appears once,
// as a menu row after the commands.
void DialogPreference::AddMenuItems(QMenu* menu, QTreeWidgetItem* row)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName().isEmpty() || !action->isEnabled())
            continue;
        QTreeWidgetItem* command = MakeRow(action->text(), action->objectName());
        command->setText(kShortcutColumn, PortableText(action->shortcut()));
        if (action->isCheckable())
            command->setCheckState(kCheckColumn, Qt::Unchecked);
        row->addChild(command);
    }
    for (QMenu* child : ShownChildMenus(menu)) {
        QTreeWidgetItem* submenu = MakeRow(child->title(), child->objectName());
        row->addChild(submenu);
        AddMenuItems(child, submenu);
    }
}

QList<QTreeWidgetItem*> DialogPreference::CollectLeaves() const
{
    QList<QTreeWidgetItem*> leaves;
    for (int i = 0; i < Shortcut->topLevelItemCount(); ++i)
        CollectLeavesBelow(Shortcut->topLevelItem(i), leaves);
    return leaves;
}

// Matching is by name over the whole tree; a missing key is seeded with
// the action's current state. Nothing is applied: the main window did that
// at its start.
void DialogPreference::LoadMenuSettings(QMenu* menu, QSettings& settings, const QList<QTreeWidgetItem*>& leaves)
{
    settings.beginGroup(menu->objectName());
    for (QMenu* child : ShownChildMenus(menu))
        LoadMenuSettings(child, settings, leaves);
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name.isEmpty())
            continue;
        for (QTreeWidgetItem* leaf : leaves) {
            if (RowName(leaf) != name)
                continue;
            settings.beginGroup(QLatin1String(kShortcutsGroup));
            if (settings.contains(name)) {
                leaf->setText(kShortcutColumn, StoredShortcutText(settings.value(name)));
            } else {
                const QString current = PortableText(action->shortcut());
                settings.setValue(name, current);
                leaf->setText(kShortcutColumn, current);
            }
            settings.endGroup();
            if (!action->isCheckable())
                continue;
            settings.beginGroup(QLatin1String(kCheckGroup));
            if (settings.contains(name)) {
                leaf->setCheckState(
                    kCheckColumn, settings.value(name).toInt() == kChecked ? Qt::Checked : Qt::Unchecked);
            } else {
                settings.setValue(name, action->isChecked() ? kChecked : kUnchecked);
                leaf->setCheckState(kCheckColumn, action->isChecked() ? Qt::Checked : Qt::Unchecked);
            }
            settings.endGroup();
        }
    }
    settings.endGroup();
}

void DialogPreference::SaveShortcut(QTreeWidgetItem* row, const QString& name, QSettings& settings, const QString& text)
{
    const int depth = EnterMenuPath(row, settings);
    settings.beginGroup(QLatin1String(kShortcutsGroup));
    settings.setValue(name, text);
    settings.endGroup();
    LeaveGroups(settings, depth);
}

void DialogPreference::SaveCheckState(QTreeWidgetItem* row, const QString& name, QSettings& settings, int state)
{
    const int depth = EnterMenuPath(row, settings);
    settings.beginGroup(QLatin1String(kCheckGroup));
    settings.setValue(name, state);
    settings.endGroup();
    LeaveGroups(settings, depth);
}

// Children before their own comparison; the current row keeps its key.
void DialogPreference::ClearDuplicateShortcut(QTreeWidgetItem* row, const QString& text)
{
    for (int i = 0; i < row->childCount(); ++i) {
        QTreeWidgetItem* child = row->child(i);
        ClearDuplicateShortcut(child, text);
        if (child != Shortcut->currentItem() && child->text(kShortcutColumn) == text)
            child->setText(kShortcutColumn, QString());
    }
}

QActionGroup* DialogPreference::FindActionGroup(const QString& name) const
{
    for (QAction* action : m_MainWindow->GetEnabledActions()) {
        if (action->objectName() == name)
            return action->actionGroup();
    }
    return nullptr;
}

void DialogPreference::RefreshShortcutColumn(const QList<QTreeWidgetItem*>& leaves)
{
    for (QAction* action : m_MainWindow->GetEnabledActions()) {
        for (QTreeWidgetItem* leaf : leaves) {
            if (RowName(leaf) == action->objectName())
                leaf->setText(kShortcutColumn, PortableText(action->shortcut()));
        }
    }
}

// --- Key capture ---

bool DialogPreference::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Shortcut)
        return QDialog::eventFilter(watched, event);
    QTreeWidgetItem* current = Shortcut->currentItem();
    const bool onCommand = current != nullptr && current->childCount() == 0;
    // Claimed before any window's shortcut can take the key: the key press
    // must reach the row.
    if (event->type() == QEvent::ShortcutOverride) {
        if (!onCommand)
            return false;
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!onCommand)
        return true;
    if (IsModifierAlone(key->key())) {
        key->ignore();
        return true;
    }
    const QKeySequence sequence(QKeyCombination(key->modifiers() & kShortcutModifiers, Qt::Key(key->key())));
    // Stored and applied, or refused, through the row's change.
    current->setText(kShortcutColumn, PortableText(sequence));
    const QString kept = current->text(kShortcutColumn);
    if (!kept.isEmpty()) {
        for (int i = 0; i < Shortcut->topLevelItemCount(); ++i)
            ClearDuplicateShortcut(Shortcut->topLevelItem(i), kept);
    }
    return true;
}

// --- Changes of a row ---

void DialogPreference::OnValueChanged(QTreeWidgetItem* item, int column)
{
    const QString name = RowName(item);
    if (column == kShortcutColumn) {
        const QString text = item->text(kShortcutColumn);
        if (IsRefusedKey(text)) {
            // The emptied cell arrives here again, stored and applied.
            item->setText(kShortcutColumn, QString());
            Tandrel::ShowMessage(tr("This key cannot be registered as shortcut."));
            return;
        }
        Tandrel::SettingsArea preference("preference");
        SaveShortcut(item, name, preference, text);
        m_MainWindow->SetActionShortcut(name, text);
        return;
    }
    if (column != kCheckColumn)
        return;
    Tandrel::SettingsArea preference("preference");
    if (QActionGroup* group = FindActionGroup(name)) {
        CheckGroupMember(item, group, preference);
        return;
    }
    const int state = item->checkState(kCheckColumn) == Qt::Checked ? kChecked : kUnchecked;
    SaveCheckState(item, name, preference, state);
    m_MainWindow->SetActionCheckState(name, state);
}

// The edited row always ends checked, also when its box was cleared; the
// group's other members end unchecked, in the tree and in the settings.
void DialogPreference::CheckGroupMember(QTreeWidgetItem* row, QActionGroup* group, QSettings& settings)
{
    const QSignalBlocker quietTree(Shortcut);
    const QString chosen = RowName(row);
    const QList<QTreeWidgetItem*> leaves = CollectLeaves();
    const QList<QAction*> members = group->actions();
    for (QAction* action : members) {
        const QString name = action->objectName();
        for (QTreeWidgetItem* leaf : leaves) {
            if (RowName(leaf) != name)
                continue;
            const bool isChosen = name == chosen;
            leaf->setCheckState(kCheckColumn, isChosen ? Qt::Checked : Qt::Unchecked);
            SaveCheckState(leaf, name, settings, isChosen ? kChecked : kUnchecked);
            m_MainWindow->TriggerCheckedAction(name, isChosen ? kChecked : kUnchecked, members);
        }
    }
}

// Every enabled action of the window is reset, also one without a row;
// only rows store their keys. No duplicate removal runs here.
void DialogPreference::OnSetDefaultShortcutKey()
{
    {
        Tandrel::SettingsArea preference("preference");
        preference.beginGroup(QLatin1String(TandrelKeldar::kDefaultShortcutGroup));
        const QStringList keys = preference.childKeys();
        for (QAction* action : m_MainWindow->GetEnabledActions()) {
            action->setShortcut(QKeySequence());
            for (const QString& key : keys) {
                if (key == action->objectName())
                    action->setShortcut(
                        QKeySequence(StoredShortcutText(preference.value(key)), QKeySequence::PortableText));
            }
        }
        preference.endGroup();
    }
    RefreshShortcutColumn(CollectLeaves());
}
