// Base of the browsers: shows chosen top-level properties with all their
// sub-properties as browser items, keeps the items in step with the managers
// and makes editors through the factory registered for each manager. A
// concrete browser (the tree browser) shows the items.
//
// The factory registry is process-wide: per browser, the factory of each
// manager; per manager and factory, the browsers that use the pair, so that
// one factory connects to a manager once however many browsers share them.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Core/QtBrowserItem.h"

#include <QWidget>

class QtAbstractPropertyBrowserData;
class QtAbstractPropertyManager;
class QtProperty;

class QtAbstractPropertyBrowser : public QWidget {
    Q_OBJECT

public:
    explicit QtAbstractPropertyBrowser(QWidget* parent = nullptr);
    // Deletes the items without announcing them and drops this browser from
    // the factory registry.
    ~QtAbstractPropertyBrowser() override;

    QList<QtProperty*> properties() const;
    QList<QtBrowserItem*> topLevelItems() const;
    QtBrowserItem* topLevelItem(QtProperty* property) const;
    // Every item of the property in this browser.
    QList<QtBrowserItem*> items(QtProperty* property) const;

    template <class PropertyManager>
    void setFactoryForManager(PropertyManager* manager, QtAbstractEditorFactory<PropertyManager>* factory)
    {
        if (manager != nullptr && factory != nullptr && registerFactory(manager, factory))
            factory->addPropertyManager(manager);
    }
    void unsetFactoryForManager(QtAbstractPropertyManager* manager);

    QtBrowserItem* currentItem() const;
    // Emits currentItemChanged when the item differs from the current one.
    void setCurrentItem(QtBrowserItem* item);

Q_SIGNALS:
    void currentItemChanged(QtBrowserItem* item);

public Q_SLOTS:
    // The property's new top-level item; null for a null property or one
    // already at top level.
    QtBrowserItem* addProperty(QtProperty* property);
    QtBrowserItem* insertProperty(QtProperty* property, QtProperty* afterProperty);
    void removeProperty(QtProperty* property);

protected:
    // An item was created and linked behind afterItem (null: first).
    virtual void itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem) = 0;
    // An item is about to be deleted; children are announced first.
    virtual void itemRemoved(QtBrowserItem* item) = 0;
    // The property of the item changed.
    virtual void itemChanged(QtBrowserItem* item) = 0;
    // The editor of the factory registered for the property's manager; null
    // without one.
    virtual QWidget* createEditor(QtProperty* property, QWidget* parent);

private Q_SLOTS:
    void slotPropertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after);
    void slotPropertyRemoved(QtProperty* property, QtProperty* parent);
    void slotPropertyDestroyed(QtProperty* property);
    void slotPropertyDataChanged(QtProperty* property);

private:
    friend class QtAbstractPropertyBrowserData;
    // The registry step: true when the factory must connect to the manager.
    bool registerFactory(QtAbstractPropertyManager* manager, QtAbstractEditorFactoryBase* factory);

    QtAbstractPropertyBrowserData* d_ptr;
};
