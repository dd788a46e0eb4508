// The main window shown with its default scene and, unless a test's fixture
// draws its own garment, the sample skirt with its cloth in the pattern
// window (the view timer not running), and the doors
// a user takes to the property panels: a pick in the pattern window, a
// click in a tree, a row edited through its manager as its editor does or
// through the editor widget itself, and Ctrl+Z / Ctrl+Y through the Edit
// menu's actions.
#pragma once

#include "MainWindow/BuiltWindow.h"
#include "Gui/Panels/PanelDoors.h"

#include "Common/SettingsStore.h"
#include "Ingredient/Content/Camera.h"
#include "Panels/PropertyPanels.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PropertyBrowser/Core/QtBrowserItem.h"
#include "PropertyBrowser/Core/QtProperty.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"
#include "SceneTree/SelectTreeCtrl.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace TandrelTest {

class PanelWindow : public BuiltWindow {
protected:
    void SetUp() override
    {
        BuiltWindow::SetUp();
        Tandrel::SettingsArea path("Path");
        path.setValue(QStringLiteral("projectFilePath"), m_Folder.path() + QStringLiteral("/absent.ZPrj"));
        Window().resize(1280, 900);
        Window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
        Window().LoadStartupProject();
        MessageBoxes().Clear();
        if (m_WithSkirt)
            Dress(true);
        Window().RebuildAllTrees(nullptr);
        // The pattern window looks at the skirt's two panels.
        Editor().GetCamera()->SetEyePosition(vec3(0.0f, 0.0f, 1000.0f));
    }

    Tandrel::PropertyPanels& Panels() { return *Window().GetPropertyPanels(); }
    QtProperty* Key(const char* key) { return Panels().PropertyOfKey(QString::fromLatin1(key)); }
    Tandrel::Pattern& Front() { return *Editor().GetPatternList()[0]; }
    Tandrel::Pattern& Back() { return *Editor().GetPatternList()[1]; }
    const std::vector<Tandrel::Element*>& Shown() { return Panels().GetPanelElements(); }

    // A group or row is shown when its browser item's row is.
    bool IsShown(QtProperty* property)
    {
        if (QtBrowserItem* item = Panels().m_BasicBrowserItems.value(property, nullptr))
            return Panels().m_BasicBrowser->isItemVisible(item);
        if (QtBrowserItem* item = Panels().m_FabricBrowserItems.value(property, nullptr))
            return Panels().m_FabricBrowser->isItemVisible(item);
        return false;
    }
    bool GroupShown(const char* groupKey) { return IsShown(Panels().Group(QString::fromLatin1(groupKey))); }
    std::vector<QString> ShownGroups()
    {
        std::vector<QString> shown;
        for (auto it = Panels().m_GroupToKey.cbegin(); it != Panels().m_GroupToKey.cend(); ++it) {
            if (IsShown(it.key()))
                shown.push_back(it.value());
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    QString Text(const char* key) { return Key(key)->valueText(); }

    // The pattern window: a left press and release on the point (world
    // millimetres), with Shift when adding to the selection.
    void ClickIn2D(const vec2& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TandrelTest::ClickPatternPoint(Window(), point, modifiers);
    }
    void Pick(Tandrel::Pattern& pattern, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ClickIn2D(static_cast<Tandrel::Shape2D&>(pattern).GetBoundingBoxCenter(), modifiers);
    }

    // A click on the element's item in a tree (the column, the button and
    // the modifiers as given).
    void ClickItem(SelectTreeCtrl& tree, const Tandrel::Element& element, int column = 0,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidgetItem* item = tree.FindItem(&element);
        ASSERT_NE(item, nullptr);
        QCoreApplication::processEvents();
        tree.scrollTo(tree.indexFromItem(item, column));
        const QRect cell = tree.visualRect(tree.indexFromItem(item, column));
        ASSERT_TRUE(tree.viewport()->rect().contains(cell.center()));
        QTest::mouseClick(tree.viewport(), button, modifiers, cell.center());
        QCoreApplication::processEvents();
    }

    // Opens the row's editor as a click on its value does; the editor
    // widget of the class, or null.
    template <class Editor> Editor* OpenEditor(QtProperty* property)
    {
        return OpenPanelEditor<Editor>(Window(), property);
    }

    // The editor's undo stack through the Edit menu.
    std::size_t Records() { return Editor().GetUndoCount(); }
    int Position() { return Editor().GetCurrentUndoIndex(); }
    void Undo() { Window().action_EditUndo->trigger(); }
    void Redo() { Window().action_EditRedo->trigger(); }

    QTemporaryDir m_Folder;
    bool m_WithSkirt = true;
};

} // namespace TandrelTest
