// The doors a person takes to a property panel row in the main window: the
// panel's tab shown, the row scrolled to and a click on its value, which
// opens the row's editor.
#pragma once

#include "MainWindow/TandrelKeldar.h"
#include "Panels/PropertyPanels.h"
#include "PropertyBrowser/Core/QtBrowserItem.h"
#include "PropertyBrowser/Core/QtProperty.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidget>

namespace TandrelTest {

// Opens the row's editor as a click on its value does; the editor widget of
// the class, or null.
template <class Editor> Editor* OpenPanelEditor(TandrelKeldar& window, QtProperty* property)
{
    Tandrel::PropertyPanels& panels = *window.GetPropertyPanels();
    const bool fabric = panels.m_FabricBrowserItems.contains(property);
    QtTreePropertyBrowser* browser = fabric ? panels.m_FabricBrowser : panels.m_BasicBrowser;
    window.tabWidgetProperty->setCurrentWidget(fabric ? window.tabFabricProperty : window.tabProperty);
    QtBrowserItem* item = (fabric ? panels.m_FabricBrowserItems : panels.m_BasicBrowserItems).value(property);
    auto* tree = static_cast<QTreeWidget*>(browser->treeWidget());
    QTreeWidgetItem* row = browser->rowOf(item);
    tree->scrollToItem(row);
    const QRect cell = tree->visualRect(tree->indexFromItem(row, 1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCoreApplication::processEvents();
    return tree->viewport()->findChild<Editor*>();
}

} // namespace TandrelTest
