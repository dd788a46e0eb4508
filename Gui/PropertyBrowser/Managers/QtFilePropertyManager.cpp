#include "PropertyBrowser/Managers/QtFilePropertyManager.h"

QtFilePropertyManager::QtFilePropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtFilePropertyManager::~QtFilePropertyManager()
{
    clear();
}

QString QtFilePropertyManager::value(const QtProperty* property) const
{
    return m_Values.value(property);
}

void QtFilePropertyManager::setValue(QtProperty* property, const QString& val)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end())
        return;
    found.value() = val;
    Q_EMIT propertyChanged(property);
    Q_EMIT valueChanged(property, val);
}

QString QtFilePropertyManager::valueText(const QtProperty* property) const
{
    return m_Values.value(property);
}

void QtFilePropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = QString();
}

void QtFilePropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
