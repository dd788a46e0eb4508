// Private part of QtTreePropertyBrowser, shared with its tree and delegate.
#pragma once

#include <QColor>
#include <QIcon>
#include <QMap>

class QModelIndex;
class QTreeWidgetItem;
class QWidget;
class QtBrowserItem;
class QtProperty;
class QtPropertyEditorDelegate;
class QtPropertyEditorView;
class QtTreePropertyBrowser;

class QtTreePropertyBrowserData {
public:
    QtTreePropertyBrowser* q_ptr = nullptr;
    QMap<QtBrowserItem*, QTreeWidgetItem*> itemToRow;
    QMap<QTreeWidgetItem*, QtBrowserItem*> rowToItem;
    QMap<QtBrowserItem*, QColor> itemToBackground;
    QtPropertyEditorView* tree = nullptr;
    bool headerVisible = true;
    int resizeMode = 1;
    QtPropertyEditorDelegate* delegate = nullptr;
    bool markPropertiesWithoutValue = false;
    // True while a tree selection is handed to the browser.
    bool browserChangeGuard = false;
    QIcon expandIcon;

    QtProperty* indexToProperty(const QModelIndex& index) const;
    QtBrowserItem* indexToBrowserItem(const QModelIndex& index) const;
    QTreeWidgetItem* indexToRow(const QModelIndex& index) const;
    bool hasValue(QTreeWidgetItem* row) const;
    bool lastColumn(int column) const;
    QTreeWidgetItem* editedRow() const;
    QColor effectiveBackgroundColor(QtBrowserItem* item) const;
    QWidget* createEditor(QtProperty* property, QWidget* parent) const;

    void updateItem(QTreeWidgetItem* row);
    void enableItem(QTreeWidgetItem* row) const;
    void disableItem(QTreeWidgetItem* row) const;
    void disableSubtree(QTreeWidgetItem* row) const;
    void updateRowsWithoutValue();
};
