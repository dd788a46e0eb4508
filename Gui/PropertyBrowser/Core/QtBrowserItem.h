// One appearance of a property in a browser: a top-level property or a
// sub-property under the item of its parent. Created, linked and deleted by
// its browser only.
#pragma once

#include <QList>

class QtAbstractPropertyBrowser;
class QtBrowserItemData;
class QtProperty;

class QtBrowserItem {
public:
    QtProperty* property() const;
    // Null for a top-level item.
    QtBrowserItem* parent() const;
    QList<QtBrowserItem*> children() const;
    QtAbstractPropertyBrowser* browser() const;

private:
    friend class QtAbstractPropertyBrowser;
    friend class QtAbstractPropertyBrowserData;
    QtBrowserItem(QtAbstractPropertyBrowser* browser, QtProperty* property, QtBrowserItem* parent);
    ~QtBrowserItem();

    QtBrowserItemData* d_ptr;
};
