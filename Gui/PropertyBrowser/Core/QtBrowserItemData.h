// Private part of QtBrowserItem, shared with the browser that links items.
#pragma once

#include <QList>

class QtAbstractPropertyBrowser;
class QtBrowserItem;
class QtProperty;

class QtBrowserItemData {
public:
    QtAbstractPropertyBrowser* browser = nullptr;
    QtProperty* property = nullptr;
    QtBrowserItem* parent = nullptr;
    QtBrowserItem* q_ptr = nullptr;
    // Deleted by the browser.
    QList<QtBrowserItem*> children;
};
