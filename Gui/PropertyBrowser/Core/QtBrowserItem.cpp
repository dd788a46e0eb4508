#include "PropertyBrowser/Core/QtBrowserItem.h"

#include "PropertyBrowser/Core/QtBrowserItemData.h"

QtBrowserItem::QtBrowserItem(QtAbstractPropertyBrowser* browser, QtProperty* property, QtBrowserItem* parent)
    : d_ptr(new QtBrowserItemData)
{
    d_ptr->browser = browser;
    d_ptr->property = property;
    d_ptr->parent = parent;
    d_ptr->q_ptr = this;
}

QtBrowserItem::~QtBrowserItem()
{
    delete d_ptr;
}

QtProperty* QtBrowserItem::property() const
{
    return d_ptr->property;
}

QtBrowserItem* QtBrowserItem::parent() const
{
    return d_ptr->parent;
}

QList<QtBrowserItem*> QtBrowserItem::children() const
{
    return d_ptr->children;
}

QtAbstractPropertyBrowser* QtBrowserItem::browser() const
{
    return d_ptr->browser;
}
