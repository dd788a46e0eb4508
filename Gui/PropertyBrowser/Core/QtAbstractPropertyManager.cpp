#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

class QtAbstractPropertyManagerData {
public:
    QtAbstractPropertyManager* q_ptr = nullptr;
    // Owned.
    QSet<QtProperty*> properties;
};

QtAbstractPropertyManager::QtAbstractPropertyManager(QObject* parent)
    : QObject(parent)
    , d_ptr(new QtAbstractPropertyManagerData)
{
    d_ptr->q_ptr = this;
}

QtAbstractPropertyManager::~QtAbstractPropertyManager()
{
    clear();
    delete d_ptr;
}

QSet<QtProperty*> QtAbstractPropertyManager::properties() const
{
    return d_ptr->properties;
}

QtProperty* QtAbstractPropertyManager::addProperty(const QString& name)
{
    QtProperty* property = createProperty();
    if (property == nullptr)
        return nullptr;
    property->setPropertyName(name);
    d_ptr->properties.insert(property);
    createValueRecord(property);
    return property;
}

void QtAbstractPropertyManager::clear() const
{
    // Each deletion removes the property from the set.
    while (!d_ptr->properties.isEmpty())
        delete *d_ptr->properties.cbegin();
}

bool QtAbstractPropertyManager::hasValue(const QtProperty*) const
{
    return true;
}

QIcon QtAbstractPropertyManager::valueIcon(const QtProperty*) const
{
    return QIcon();
}

QString QtAbstractPropertyManager::valueText(const QtProperty*) const
{
    return QString();
}

void QtAbstractPropertyManager::removeValueRecord(QtProperty*)
{
}

QtProperty* QtAbstractPropertyManager::createProperty()
{
    return new QtProperty(this);
}

void QtAbstractPropertyManager::forgetProperty(QtProperty* property)
{
    if (!d_ptr->properties.contains(property))
        return;
    Q_EMIT propertyDestroyed(property);
    removeValueRecord(property);
    d_ptr->properties.remove(property);
}
