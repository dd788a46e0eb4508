#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"

#include "PropertyBrowser/Managers/ValueTemplates.h"

#include <algorithm>

namespace {
const int kMaximumDecimals = 13;
}

QtDoublePropertyManager::QtDoublePropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtDoublePropertyManager::~QtDoublePropertyManager()
{
    clear();
}

double QtDoublePropertyManager::value(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::val, 0.0);
}

double QtDoublePropertyManager::minimum(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::minVal, 0.0);
}

double QtDoublePropertyManager::maximum(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::maxVal, 0.0);
}

double QtDoublePropertyManager::singleStep(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::singleStep, 0.0);
}

int QtDoublePropertyManager::decimals(const QtProperty* property) const
{
    return PropertyValues::FieldOf(m_Values, property, &Record::decimals, 0);
}

void QtDoublePropertyManager::setValue(QtProperty* property, double val, bool bSignalBlock)
{
    PropertyValues::StoreClampedValue(
        this, m_Values, &QtDoublePropertyManager::valueChanged, property, val, bSignalBlock);
}

void QtDoublePropertyManager::setMinimum(QtProperty* property, double minVal)
{
    PropertyValues::ChangeOneBorder(this, m_Values, &QtDoublePropertyManager::rangeChanged,
        &QtDoublePropertyManager::valueChanged, property, minVal, true);
}

void QtDoublePropertyManager::setMaximum(QtProperty* property, double maxVal)
{
    PropertyValues::ChangeOneBorder(this, m_Values, &QtDoublePropertyManager::rangeChanged,
        &QtDoublePropertyManager::valueChanged, property, maxVal, false);
}

void QtDoublePropertyManager::setRange(QtProperty* property, double minVal, double maxVal)
{
    PropertyValues::ChangeBothBorders(this, m_Values, &QtDoublePropertyManager::rangeChanged,
        &QtDoublePropertyManager::valueChanged, property, minVal, maxVal);
}

void QtDoublePropertyManager::setSingleStep(QtProperty* property, double step)
{
    PropertyValues::ChangeSingleStep(this, m_Values, &QtDoublePropertyManager::singleStepChanged, property, step);
}

void QtDoublePropertyManager::setDecimals(QtProperty* property, int prec)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end())
        return;
    prec = std::clamp(prec, 0, kMaximumDecimals);
    if (found.value().decimals == prec)
        return;
    found.value().decimals = prec;
    Q_EMIT decimalsChanged(property, prec);
}

QString QtDoublePropertyManager::valueText(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    if (found == m_Values.cend())
        return QString();
    return QString::number(found.value().val, 'f', found.value().decimals);
}

void QtDoublePropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = Record();
}

void QtDoublePropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
