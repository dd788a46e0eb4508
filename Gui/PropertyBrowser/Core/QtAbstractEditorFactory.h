// The typed layer of every editor factory, one instance per manager class:
// the set of managers added to the factory and the connection to them. A
// factory derives from it and makes and wires its editor, and names the
// manager signals it follows.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactoryBase.h"
#include "PropertyBrowser/Core/QtProperty.h"

#include <QHash>
#include <QSet>

template <class PropertyManager> class QtAbstractEditorFactory : public QtAbstractEditorFactoryBase {
public:
    explicit QtAbstractEditorFactory(QObject* parent)
        : QtAbstractEditorFactoryBase(parent)
    {
    }

    QWidget* createEditor(QtProperty* property, QWidget* parent) override
    {
        PropertyManager* manager = propertyManager(property);
        return manager ? createEditor(manager, property, parent) : nullptr;
    }

    // A manager already served changes nothing; otherwise it is recorded,
    // followed and watched for its destruction.
    void addPropertyManager(PropertyManager* manager)
    {
        if (manager == nullptr || m_Managers.contains(manager))
            return;
        m_Managers.insert(manager);
        m_ManagerObjects.insert(manager, manager);
        connectPropertyManager(manager);
        connect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
    }

    void removePropertyManager(PropertyManager* manager)
    {
        if (!m_Managers.contains(manager))
            return;
        disconnect(manager, &QObject::destroyed, this, &QtAbstractEditorFactory::managerDestroyed);
        disconnectPropertyManager(manager);
        m_Managers.remove(manager);
        m_ManagerObjects.remove(manager);
    }

    QSet<PropertyManager*> propertyManagers() const { return m_Managers; }

    // The property's manager when the factory serves it, else null.
    PropertyManager* propertyManager(QtProperty* property) const
    {
        if (property == nullptr)
            return nullptr;
        return m_ManagerObjects.value(property->propertyManager(), nullptr);
    }

protected:
    virtual QWidget* createEditor(PropertyManager* manager, QtProperty* property, QWidget* parent) = 0;
    virtual void connectPropertyManager(PropertyManager* manager) = 0;
    virtual void disconnectPropertyManager(PropertyManager* manager) = 0;

    void releaseManager(QtAbstractPropertyManager* manager) override
    {
        if (PropertyManager* served = m_ManagerObjects.value(manager, nullptr))
            removePropertyManager(served);
    }

    void managerDestroyed(QObject* manager) override
    {
        // No disconnection: the manager is going, and only its QObject part
        // is left, so it is found by that address.
        const auto found = m_ManagerObjects.constFind(manager);
        if (found == m_ManagerObjects.cend())
            return;
        m_Managers.remove(found.value());
        m_ManagerObjects.erase(found);
    }

private:
    QSet<PropertyManager*> m_Managers;
    // The same managers keyed by their QObject part.
    QHash<QObject*, PropertyManager*> m_ManagerObjects;
};
