#include "PropertyBrowser/Core/QtAbstractPropertyBrowser.h"

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"
#include "PropertyBrowser/Core/QtBrowserItemData.h"

#include <QMap>
#include <QPointer>

namespace {

using FactoryOfManager = QMap<QtAbstractPropertyManager*, QPointer<QtAbstractEditorFactoryBase>>;
using BrowsersOfFactory = QMap<QtAbstractEditorFactoryBase*, QList<QtAbstractPropertyBrowser*>>;

// browser -> (manager -> factory). The factories are held weakly: a factory
// destroyed before a browser leaves no dangling entry to call.
QMap<QtAbstractPropertyBrowser*, FactoryOfManager>& BrowserFactories()
{
    static QMap<QtAbstractPropertyBrowser*, FactoryOfManager> map;
    return map;
}

// manager -> (factory -> browsers using the pair).
QMap<QtAbstractPropertyManager*, BrowsersOfFactory>& ManagerFactoryBrowsers()
{
    static QMap<QtAbstractPropertyManager*, BrowsersOfFactory> map;
    return map;
}

} // namespace

class QtAbstractPropertyBrowserData {
public:
    QtAbstractPropertyBrowser* q_ptr = nullptr;
    QList<QtProperty*> topLevelProperties;
    QMap<QtAbstractPropertyManager*, QList<QtProperty*>> managerToProperties;
    // Every registered property -> the parents it is shown through; null
    // stands for a top-level appearance.
    QMap<QtProperty*, QList<QtProperty*>> propertyToParents;
    QMap<QtProperty*, QtBrowserItem*> topLevelPropertyToItem;
    QList<QtBrowserItem*> topLevelItems;
    QMap<QtProperty*, QList<QtBrowserItem*>> propertyToItems;
    QtBrowserItem* currentItem = nullptr;

    void registerSubtree(QtProperty* property, QtProperty* parentProperty);
    void unregisterSubtree(QtProperty* property, QtProperty* parentProperty);
    void createItemsFor(QtProperty* property, QtProperty* parentProperty, QtProperty* afterProperty);
    QtBrowserItem* createItem(QtProperty* property, QtBrowserItem* parentItem, QtBrowserItem* afterItem);
    void removeItemsFor(QtProperty* property, QtProperty* parentProperty);
    void removeItem(QtBrowserItem* item);
    void deleteItemQuietly(QtBrowserItem* item);
    void connectManager(QtAbstractPropertyManager* manager, bool connect);
};

void QtAbstractPropertyBrowserData::connectManager(QtAbstractPropertyManager* manager, bool connect)
{
    QtAbstractPropertyBrowser* q = q_ptr;
    if (connect) {
        QObject::connect(
            manager, &QtAbstractPropertyManager::propertyInserted, q, &QtAbstractPropertyBrowser::slotPropertyInserted);
        QObject::connect(
            manager, &QtAbstractPropertyManager::propertyRemoved, q, &QtAbstractPropertyBrowser::slotPropertyRemoved);
        QObject::connect(manager, &QtAbstractPropertyManager::propertyDestroyed, q,
            &QtAbstractPropertyBrowser::slotPropertyDestroyed);
        QObject::connect(manager, &QtAbstractPropertyManager::propertyChanged, q,
            &QtAbstractPropertyBrowser::slotPropertyDataChanged);
        return;
    }
    QObject::disconnect(
        manager, &QtAbstractPropertyManager::propertyInserted, q, &QtAbstractPropertyBrowser::slotPropertyInserted);
    QObject::disconnect(
        manager, &QtAbstractPropertyManager::propertyRemoved, q, &QtAbstractPropertyBrowser::slotPropertyRemoved);
    QObject::disconnect(
        manager, &QtAbstractPropertyManager::propertyDestroyed, q, &QtAbstractPropertyBrowser::slotPropertyDestroyed);
    QObject::disconnect(
        manager, &QtAbstractPropertyManager::propertyChanged, q, &QtAbstractPropertyBrowser::slotPropertyDataChanged);
}

void QtAbstractPropertyBrowserData::registerSubtree(QtProperty* property, QtProperty* parentProperty)
{
    const auto found = propertyToParents.find(property);
    if (found != propertyToParents.end()) {
        found.value().append(parentProperty);
        return;
    }
    QtAbstractPropertyManager* manager = property->propertyManager();
    if (!managerToProperties.contains(manager))
        connectManager(manager, true);
    managerToProperties[manager].append(property);
    propertyToParents[property].append(parentProperty);
    const QList<QtProperty*> children = property->subProperties();
    for (QtProperty* child : children)
        registerSubtree(child, property);
}

void QtAbstractPropertyBrowserData::unregisterSubtree(QtProperty* property, QtProperty* parentProperty)
{
    const auto found = propertyToParents.find(property);
    if (found == propertyToParents.end())
        return;
    found.value().removeAll(parentProperty);
    if (!found.value().isEmpty())
        return;
    propertyToParents.erase(found);
    QtAbstractPropertyManager* manager = property->propertyManager();
    QList<QtProperty*>& ofManager = managerToProperties[manager];
    ofManager.removeAll(property);
    if (ofManager.isEmpty()) {
        connectManager(manager, false);
        managerToProperties.remove(manager);
    }
    const QList<QtProperty*> children = property->subProperties();
    for (QtProperty* child : children)
        unregisterSubtree(child, property);
}

void QtAbstractPropertyBrowserData::createItemsFor(
    QtProperty* property, QtProperty* parentProperty, QtProperty* afterProperty)
{
    // Places as (parent item, after item).
    QList<std::pair<QtBrowserItem*, QtBrowserItem*>> places;
    if (afterProperty != nullptr) {
        const QList<QtBrowserItem*> afterItems = propertyToItems.value(afterProperty);
        for (QtBrowserItem* afterItem : afterItems) {
            QtBrowserItem* parentItem = afterItem->parent();
            const bool matches
                = parentProperty ? (parentItem && parentItem->property() == parentProperty) : parentItem == nullptr;
            if (matches)
                places.emplaceBack(parentItem, afterItem);
        }
    } else if (parentProperty != nullptr) {
        const QList<QtBrowserItem*> parentItems = propertyToItems.value(parentProperty);
        for (QtBrowserItem* parentItem : parentItems)
            places.emplaceBack(parentItem, nullptr);
    } else {
        places.emplaceBack(nullptr, nullptr);
    }
    for (const auto& [parentItem, afterItem] : places)
        createItem(property, parentItem, afterItem);
}

QtBrowserItem* QtAbstractPropertyBrowserData::createItem(
    QtProperty* property, QtBrowserItem* parentItem, QtBrowserItem* afterItem)
{
    auto* item = new QtBrowserItem(q_ptr, property, parentItem);
    if (parentItem != nullptr) {
        QList<QtBrowserItem*>& siblings = parentItem->d_ptr->children;
        if (!siblings.contains(item))
            siblings.insert(afterItem ? siblings.indexOf(afterItem) + 1 : 0, item);
    } else {
        topLevelPropertyToItem[property] = item;
        topLevelItems.insert(afterItem ? topLevelItems.indexOf(afterItem) + 1 : 0, item);
    }
    propertyToItems[property].append(item);
    q_ptr->itemInserted(item, afterItem);

    QtBrowserItem* previous = nullptr;
    const QList<QtProperty*> children = property->subProperties();
    for (QtProperty* child : children)
        previous = createItem(child, item, previous);
    return item;
}

void QtAbstractPropertyBrowserData::removeItemsFor(QtProperty* property, QtProperty* parentProperty)
{
    QList<QtBrowserItem*> doomed;
    const QList<QtBrowserItem*> items = propertyToItems.value(property);
    for (QtBrowserItem* item : items) {
        QtBrowserItem* parentItem = item->parent();
        const bool matches
            = parentProperty ? (parentItem && parentItem->property() == parentProperty) : parentItem == nullptr;
        if (matches)
            doomed.append(item);
    }
    for (QtBrowserItem* item : doomed)
        removeItem(item);
}

void QtAbstractPropertyBrowserData::removeItem(QtBrowserItem* item)
{
    const QList<QtBrowserItem*> children = item->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        removeItem(*it);
    q_ptr->itemRemoved(item);

    QtProperty* property = item->property();
    if (QtBrowserItem* parentItem = item->parent()) {
        parentItem->d_ptr->children.removeAll(item);
    } else {
        if (topLevelPropertyToItem.value(property) == item)
            topLevelPropertyToItem.remove(property);
        topLevelItems.removeAll(item);
    }
    QList<QtBrowserItem*>& ofProperty = propertyToItems[property];
    ofProperty.removeAll(item);
    if (ofProperty.isEmpty())
        propertyToItems.remove(property);
    if (currentItem == item)
        currentItem = nullptr;
    delete item;
}

void QtAbstractPropertyBrowserData::deleteItemQuietly(QtBrowserItem* item)
{
    const QList<QtBrowserItem*> children = item->children();
    for (QtBrowserItem* child : children)
        deleteItemQuietly(child);
    delete item;
}

QtAbstractPropertyBrowser::QtAbstractPropertyBrowser(QWidget* parent)
    : QWidget(parent)
    , d_ptr(new QtAbstractPropertyBrowserData)
{
    d_ptr->q_ptr = this;
}

QtAbstractPropertyBrowser::~QtAbstractPropertyBrowser()
{
    const QList<QtBrowserItem*> items = d_ptr->topLevelItems;
    for (QtBrowserItem* item : items)
        d_ptr->deleteItemQuietly(item);
    // Drop this browser from the registry (no factory is called: it may be
    // going too), so that no later browser at this address inherits it.
    const FactoryOfManager factories = BrowserFactories().take(this);
    for (auto it = factories.cbegin(); it != factories.cend(); ++it) {
        auto managerIt = ManagerFactoryBrowsers().find(it.key());
        if (managerIt == ManagerFactoryBrowsers().end())
            continue;
        for (auto pairIt = managerIt.value().begin(); pairIt != managerIt.value().end();) {
            pairIt.value().removeAll(this);
            pairIt = pairIt.value().isEmpty() ? managerIt.value().erase(pairIt) : std::next(pairIt);
        }
        if (managerIt.value().isEmpty())
            ManagerFactoryBrowsers().erase(managerIt);
    }
    delete d_ptr;
}

QList<QtProperty*> QtAbstractPropertyBrowser::properties() const
{
    return d_ptr->topLevelProperties;
}

QList<QtBrowserItem*> QtAbstractPropertyBrowser::topLevelItems() const
{
    return d_ptr->topLevelItems;
}

QtBrowserItem* QtAbstractPropertyBrowser::topLevelItem(QtProperty* property) const
{
    return d_ptr->topLevelPropertyToItem.value(property, nullptr);
}

QList<QtBrowserItem*> QtAbstractPropertyBrowser::items(QtProperty* property) const
{
    return d_ptr->propertyToItems.value(property);
}

QtBrowserItem* QtAbstractPropertyBrowser::addProperty(QtProperty* property)
{
    QtProperty* after = d_ptr->topLevelProperties.isEmpty() ? nullptr : d_ptr->topLevelProperties.last();
    return insertProperty(property, after);
}

QtBrowserItem* QtAbstractPropertyBrowser::insertProperty(QtProperty* property, QtProperty* afterProperty)
{
    if (property == nullptr || d_ptr->topLevelProperties.contains(property))
        return nullptr;
    const qsizetype afterIndex = afterProperty ? d_ptr->topLevelProperties.indexOf(afterProperty) : -1;
    QtProperty* effectiveAfter = afterIndex >= 0 ? afterProperty : nullptr;
    d_ptr->createItemsFor(property, nullptr, effectiveAfter);
    d_ptr->registerSubtree(property, nullptr);
    d_ptr->topLevelProperties.insert(afterIndex + 1, property);
    return topLevelItem(property);
}

void QtAbstractPropertyBrowser::removeProperty(QtProperty* property)
{
    if (property == nullptr || !d_ptr->topLevelProperties.contains(property))
        return;
    d_ptr->topLevelProperties.removeAll(property);
    d_ptr->unregisterSubtree(property, nullptr);
    d_ptr->removeItemsFor(property, nullptr);
}

QtBrowserItem* QtAbstractPropertyBrowser::currentItem() const
{
    return d_ptr->currentItem;
}

void QtAbstractPropertyBrowser::setCurrentItem(QtBrowserItem* item)
{
    if (item == d_ptr->currentItem)
        return;
    d_ptr->currentItem = item;
    Q_EMIT currentItemChanged(item);
}

QWidget* QtAbstractPropertyBrowser::createEditor(QtProperty* property, QWidget* parent)
{
    const auto browserIt = BrowserFactories().constFind(this);
    if (browserIt == BrowserFactories().cend() || property == nullptr)
        return nullptr;
    QtAbstractEditorFactoryBase* factory = browserIt.value().value(property->propertyManager());
    return factory ? factory->createEditor(property, parent) : nullptr;
}

bool QtAbstractPropertyBrowser::registerFactory(
    QtAbstractPropertyManager* manager, QtAbstractEditorFactoryBase* factory)
{
    bool connectNeeded = true;
    const auto managerIt = ManagerFactoryBrowsers().constFind(manager);
    if (managerIt != ManagerFactoryBrowsers().cend() && managerIt.value().contains(factory)) {
        if (managerIt.value().value(factory).contains(this))
            return false;
        connectNeeded = false;
    }
    if (BrowserFactories().value(this).contains(manager))
        unsetFactoryForManager(manager);
    ManagerFactoryBrowsers()[manager][factory].append(this);
    BrowserFactories()[this][manager] = factory;
    return connectNeeded;
}

void QtAbstractPropertyBrowser::unsetFactoryForManager(QtAbstractPropertyManager* manager)
{
    auto browserIt = BrowserFactories().find(this);
    if (browserIt == BrowserFactories().end() || !browserIt.value().contains(manager))
        return;
    const QPointer<QtAbstractEditorFactoryBase> factory = browserIt.value().take(manager);
    if (browserIt.value().isEmpty())
        BrowserFactories().erase(browserIt);

    auto managerIt = ManagerFactoryBrowsers().find(manager);
    if (managerIt == ManagerFactoryBrowsers().end())
        return;
    for (auto pairIt = managerIt.value().begin(); pairIt != managerIt.value().end(); ++pairIt) {
        // At most one pair of the manager lists this browser.
        if (!pairIt.value().contains(this))
            continue;
        pairIt.value().removeAll(this);
        if (pairIt.value().isEmpty()) {
            managerIt.value().erase(pairIt);
            if (factory)
                factory->releaseManager(manager);
        }
        break;
    }
    if (managerIt.value().isEmpty())
        ManagerFactoryBrowsers().erase(managerIt);
}

void QtAbstractPropertyBrowser::slotPropertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after)
{
    if (!d_ptr->propertyToParents.contains(parent))
        return;
    d_ptr->createItemsFor(property, parent, after);
    d_ptr->registerSubtree(property, parent);
}

void QtAbstractPropertyBrowser::slotPropertyRemoved(QtProperty* property, QtProperty* parent)
{
    if (!d_ptr->propertyToParents.contains(parent))
        return;
    d_ptr->unregisterSubtree(property, parent);
    d_ptr->removeItemsFor(property, parent);
}

void QtAbstractPropertyBrowser::slotPropertyDestroyed(QtProperty* property)
{
    if (d_ptr->topLevelProperties.contains(property))
        removeProperty(property);
}

void QtAbstractPropertyBrowser::slotPropertyDataChanged(QtProperty* property)
{
    if (!d_ptr->propertyToParents.contains(property))
        return;
    const QList<QtBrowserItem*> items = d_ptr->propertyToItems.value(property);
    for (QtBrowserItem* item : items)
        itemChanged(item);
}
