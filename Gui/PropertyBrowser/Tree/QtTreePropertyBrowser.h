// The browser of the property panels: a two-column tree (names, values) with
// one row per browser item, per-item background colours, grid lines and an
// optional marking of rows without a value. A click on a value opens the
// editor that the factory registered for the property's manager makes.
// The tree and its delegate are children of the browser.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyBrowser.h"

#include <QColor>

class QModelIndex;
class QTreeWidgetItem;
class QtTreePropertyBrowserData;

class QtTreePropertyBrowser : public QtAbstractPropertyBrowser {
    Q_OBJECT
    Q_PROPERTY(int indentation READ indentation WRITE setIndentation)
    Q_PROPERTY(bool rootIsDecorated READ rootIsDecorated WRITE setRootIsDecorated)
    Q_PROPERTY(bool alternatingRowColors READ alternatingRowColors WRITE setAlternatingRowColors)
    Q_PROPERTY(bool headerVisible READ isHeaderVisible WRITE setHeaderVisible)
    Q_PROPERTY(ResizeMode resizeMode READ resizeMode WRITE setResizeMode)
    Q_PROPERTY(int splitterPosition READ splitterPosition WRITE setSplitterPosition)
    Q_PROPERTY(
        bool propertiesWithoutValueMarked READ propertiesWithoutValueMarked WRITE setPropertiesWithoutValueMarked)

public:
    enum ResizeMode { Interactive = 0, Stretch = 1, Fixed = 2, ResizeToContents = 3 };
    Q_ENUM(ResizeMode)

    explicit QtTreePropertyBrowser(QWidget* parent = nullptr);
    ~QtTreePropertyBrowser() override;

    int indentation() const;
    void setIndentation(int indentation);
    bool rootIsDecorated() const;
    void setRootIsDecorated(bool show);
    bool alternatingRowColors() const;
    void setAlternatingRowColors(bool enable);
    bool isHeaderVisible() const;
    void setHeaderVisible(bool visible);
    ResizeMode resizeMode() const;
    void setResizeMode(ResizeMode mode);
    // Width of the name column.
    int splitterPosition() const;
    void setSplitterPosition(int position);
    bool propertiesWithoutValueMarked() const;
    void setPropertiesWithoutValueMarked(bool mark);

    // The operations below change nothing for an item without a row.
    void setExpanded(QtBrowserItem* item, bool expanded);
    bool isExpanded(QtBrowserItem* item) const;
    void setItemVisible(QtBrowserItem* item, bool visible);
    bool isItemVisible(QtBrowserItem* item) const;
    // A valid colour becomes the item's background (inherited by descendant
    // rows without their own); an invalid one removes it.
    void setBackgroundColor(QtBrowserItem* item, const QColor& colour);
    QColor backgroundColor(QtBrowserItem* item) const;
    // Orange (200, 100, 50) for a highlighted row, m_normalColor (invalid)
    // otherwise; also takes the row out of the selection. Invalid for an
    // item without a row.
    QColor highlightColor(QtBrowserItem* item, bool highlight);
    // Blanks the value column until the property's next change.
    void clearValueText(QtBrowserItem* item);

    // The tree row of an item (null without one); for tests and the panels.
    QTreeWidgetItem* rowOf(QtBrowserItem* item) const;
    QWidget* treeWidget() const;

Q_SIGNALS:
    void collapsed(QtBrowserItem* item);
    void expanded(QtBrowserItem* item);

protected:
    void itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem) override;
    void itemRemoved(QtBrowserItem* item) override;
    void itemChanged(QtBrowserItem* item) override;

private Q_SLOTS:
    void slotCollapsed(const QModelIndex& index);
    void slotExpanded(const QModelIndex& index);
    void slotCurrentBrowserItemChanged(QtBrowserItem* item);
    void slotCurrentTreeItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

private:
    friend class QtTreePropertyBrowserData;

    // The colour of rows that are not highlighted; never changed.
    QColor m_normalColor;
    QtTreePropertyBrowserData* d_ptr;
};
