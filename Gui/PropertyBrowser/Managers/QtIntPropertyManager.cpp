#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include "PropertyBrowser/Managers/ValueTemplates.h"

QtIntPropertyManager::QtIntPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtIntPropertyManager::~QtIntPropertyManager()
{
    clear();
}

int QtIntPropertyManager::value(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::val, 0);
}

int QtIntPropertyManager::minimum(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::minVal, 0);
}

int QtIntPropertyManager::maximum(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::maxVal, 0);
}

int QtIntPropertyManager::singleStep(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::singleStep, 0);
}

void QtIntPropertyManager::setValue(QtProperty* property, int val, bool bSignalBlock)
{
    PropertyValues::StoreClampedValue(this, m_Values, &QtIntPropertyManager::valueChanged, property, val, bSignalBlock);
}

void QtIntPropertyManager::setMinimum(QtProperty* property, int minVal)
{
    PropertyValues::ChangeOneBorder(this, m_Values, &QtIntPropertyManager::rangeChanged,
        &QtIntPropertyManager::valueChanged, property, minVal, true);
}

void QtIntPropertyManager::setMaximum(QtProperty* property, int maxVal)
{
    PropertyValues::ChangeOneBorder(this, m_Values, &QtIntPropertyManager::rangeChanged,
        &QtIntPropertyManager::valueChanged, property, maxVal, false);
}

void QtIntPropertyManager::setRange(QtProperty* property, int minVal, int maxVal)
{
    PropertyValues::ChangeBothBorders(this, m_Values, &QtIntPropertyManager::rangeChanged,
        &QtIntPropertyManager::valueChanged, property, minVal, maxVal);
}

void QtIntPropertyManager::setSingleStep(QtProperty* property, int step)
{
    PropertyValues::ChangeSingleStep(this, m_Values, &QtIntPropertyManager::singleStepChanged, property, step);
}

QString QtIntPropertyManager::valueText(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    return found == m_Values.cend() ? QString() : QString::number(found.value().val);
}

void QtIntPropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = Record();
}

void QtIntPropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
