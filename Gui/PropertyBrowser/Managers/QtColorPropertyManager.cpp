#include "PropertyBrowser/Managers/QtColorPropertyManager.h"

#include "PropertyBrowser/Core/ValueDisplay.h"

QtColorPropertyManager::QtColorPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtColorPropertyManager::~QtColorPropertyManager()
{
    clear();
}

QColor QtColorPropertyManager::value(const QtProperty* property) const
{
    return m_Values.value(property, QColor());
}

void QtColorPropertyManager::setValue(QtProperty* property, const QColor& val, bool bBlockSiganl)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end() || found.value() == val)
        return;
    found.value() = val;
    Q_EMIT propertyChanged(property);
    if (!bBlockSiganl)
        Q_EMIT valueChanged(property, val);
}

QString QtColorPropertyManager::valueText(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    return found == m_Values.cend() ? QString() : colorText(found.value());
}

QIcon QtColorPropertyManager::valueIcon(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    return found == m_Values.cend() ? QIcon() : colorSwatchIcon(QBrush(found.value()));
}

void QtColorPropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = QColor();
}

void QtColorPropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
