#include "PropertyBrowser/Core/QtProperty.h"

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QQueue>
#include <QSet>

class QtPropertyData {
public:
    QtProperty* q_ptr = nullptr;
    QSet<QtProperty*> parents;
    QList<QtProperty*> subProperties;
    QString toolTip;
    QString statusTip;
    QString whatsThis;
    QString name;
    bool enabled = true;
    bool modified = false;
    QtAbstractPropertyManager* manager = nullptr;
};

QtProperty::QtProperty(QtAbstractPropertyManager* manager)
    : d_ptr(new QtPropertyData)
{
    d_ptr->q_ptr = this;
    d_ptr->manager = manager;
}

QtProperty::~QtProperty()
{
    // Loops run over copies: the slots the signals reach may change the sets.
    const QSet<QtProperty*> parents = d_ptr->parents;
    for (QtProperty* parent : parents)
        Q_EMIT parent->d_ptr->manager->propertyRemoved(this, parent);
    d_ptr->manager->forgetProperty(this);
    for (QtProperty* child : d_ptr->subProperties)
        child->d_ptr->parents.remove(this);
    for (QtProperty* parent : parents)
        parent->d_ptr->subProperties.removeAll(this);
    delete d_ptr;
}

QtAbstractPropertyManager* QtProperty::propertyManager() const
{
    return d_ptr->manager;
}

QString QtProperty::propertyName() const
{
    return d_ptr->name;
}

QString QtProperty::toolTip() const
{
    return d_ptr->toolTip;
}

QString QtProperty::statusTip() const
{
    return d_ptr->statusTip;
}

QString QtProperty::whatsThis() const
{
    return d_ptr->whatsThis;
}

bool QtProperty::isEnabled() const
{
    return d_ptr->enabled;
}

bool QtProperty::isModified() const
{
    return d_ptr->modified;
}

bool QtProperty::hasValue() const
{
    return d_ptr->manager->hasValue(this);
}

QIcon QtProperty::valueIcon() const
{
    return d_ptr->manager->valueIcon(this);
}

QString QtProperty::valueText() const
{
    return d_ptr->manager->valueText(this);
}

QList<QtProperty*> QtProperty::subProperties() const
{
    return d_ptr->subProperties;
}

void QtProperty::addSubProperty(QtProperty* property)
{
    QtProperty* after = d_ptr->subProperties.isEmpty() ? nullptr : d_ptr->subProperties.last();
    insertSubProperty(property, after);
}

void QtProperty::insertSubProperty(QtProperty* property, QtProperty* afterProperty)
{
    if (property == nullptr || property == this)
        return;
    // Refuse a cycle: this property must not lie in the new one's subtree.
    QQueue<QtProperty*> pending;
    QSet<QtProperty*> visited;
    pending.enqueue(property);
    while (!pending.isEmpty()) {
        QtProperty* next = pending.dequeue();
        if (next == this)
            return;
        for (QtProperty* child : next->d_ptr->subProperties) {
            if (!visited.contains(child)) {
                visited.insert(child);
                pending.enqueue(child);
            }
        }
    }
    if (d_ptr->subProperties.contains(property))
        return;
    const qsizetype afterIndex = afterProperty ? d_ptr->subProperties.indexOf(afterProperty) : -1;
    QtProperty* reportedAfter = afterIndex >= 0 ? afterProperty : nullptr;
    d_ptr->subProperties.insert(afterIndex + 1, property);
    property->d_ptr->parents.insert(this);
    Q_EMIT d_ptr->manager->propertyInserted(property, this, reportedAfter);
}

void QtProperty::removeSubProperty(QtProperty* property)
{
    if (property == nullptr || !d_ptr->subProperties.contains(property))
        return;
    Q_EMIT d_ptr->manager->propertyRemoved(property, this);
    d_ptr->subProperties.removeAll(property);
    property->d_ptr->parents.remove(this);
}

void QtProperty::setEnabled(bool enabled)
{
    if (d_ptr->enabled == enabled)
        return;
    d_ptr->enabled = enabled;
    Q_EMIT d_ptr->manager->propertyChanged(this);
}

void QtProperty::setPropertyName(const QString& name)
{
    if (d_ptr->name == name)
        return;
    d_ptr->name = name;
    Q_EMIT d_ptr->manager->propertyChanged(this);
}
