// Base of every value manager: creates and owns its properties and announces
// structural changes (insertions, removals, destruction, data changes) to the
// browsers that show them. The typed managers add the values.
#pragma once

#include "PropertyBrowser/Core/QtProperty.h"

#include <QObject>
#include <QSet>

class QtAbstractPropertyManagerData;

class QtAbstractPropertyManager : public QObject {
    Q_OBJECT

public:
    explicit QtAbstractPropertyManager(QObject* parent = nullptr);
    // Deletes every property it created (each deletion is announced).
    ~QtAbstractPropertyManager() override;

    QSet<QtProperty*> properties() const;
    // A new property with the name, or null when createProperty gives none.
    QtProperty* addProperty(const QString& name = QString());
    void clear() const;

Q_SIGNALS:
    void propertyInserted(QtProperty* property, QtProperty* parent, QtProperty* after);
    void propertyChanged(QtProperty* property);
    void propertyRemoved(QtProperty* property, QtProperty* parent);
    void propertyDestroyed(QtProperty* property);

protected:
    virtual bool hasValue(const QtProperty* property) const;
    virtual QIcon valueIcon(const QtProperty* property) const;
    virtual QString valueText(const QtProperty* property) const;
    virtual void createValueRecord(QtProperty* property) = 0;
    virtual void removeValueRecord(QtProperty* property);
    virtual QtProperty* createProperty();

private:
    friend class QtProperty;
    // Step of a property's destruction: announce and forget it when it is
    // one of ours.
    void forgetProperty(QtProperty* property);

    QtAbstractPropertyManagerData* d_ptr;
};
