// A shown main window whose "Preference" command opens the preferences
// dialog in a real window: the test's steps run while the dialog is up (in
// place of its modal loop), then it closes as by "Close". Helpers find and
// click the rows of its trees and lists as a person does.
#pragma once

#include "MainWindow/BuiltWindow.h"

#include "Dialogs/Program/DialogPreference.h"
#include "Support/ActiveWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace TandrelTest {

class PreferenceWindow : public BuiltWindow {
protected:
    // Opens the dialog by the menu action and runs the steps in it; false
    // when the dialog did not run.
    bool WithPreferences(const std::function<void(DialogPreference&)>& steps)
    {
        bool ran = false;
        m_Dialogs.Act("DialogPreference", [&](QDialog& dialog) {
            auto& preferences = static_cast<DialogPreference&>(dialog);
            preferences.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&preferences));
            ran = true;
            steps(preferences);
            preferences.CloseButton->click();
            return preferences.result();
        });
        Window().actionPreference->trigger();
        return ran;
    }

    // The row of the command (or menu) of that object name; the first one
    // when it is in several menus.
    static QTreeWidgetItem* Row(const DialogPreference& dialog, const QString& name)
    {
        QTreeWidgetItemIterator it(dialog.Shortcut);
        for (; *it != nullptr; ++it) {
            if ((*it)->data(DialogPreference::kActionColumn, Qt::UserRole).toString() == name)
                return *it;
        }
        return nullptr;
    }

    // A click on the row's first column.
    static void ClickRow(QTreeWidget& tree, QTreeWidgetItem* row)
    {
        tree.scrollToItem(row);
        QRect cell = tree.visualItemRect(row);
        cell.setWidth(tree.header()->sectionSize(DialogPreference::kActionColumn));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    // A click on the check box of the row's check column.
    static void ClickCheckBox(QTreeWidget& tree, QTreeWidgetItem* row)
    {
        tree.scrollToItem(row);
        QStyleOptionViewItem option;
        option.initFrom(&tree);
        option.rect = tree.visualItemRect(row);
        option.rect.setLeft(tree.header()->sectionViewportPosition(DialogPreference::kCheckColumn));
        option.rect.setWidth(tree.header()->sectionSize(DialogPreference::kCheckColumn));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    static void ShowPage(DialogPreference& dialog, int row)
    {
        QListWidget& list = *dialog.SelectListWidget;
        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(list.item(row)).center());
    }

    static QVariant Stored(const QString& key) { return Tandrel::SettingsArea("preference").value(key); }
};

} // namespace TandrelTest
