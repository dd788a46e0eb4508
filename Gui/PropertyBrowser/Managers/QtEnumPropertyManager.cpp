#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"

QtEnumPropertyManager::QtEnumPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtEnumPropertyManager::~QtEnumPropertyManager()
{
    clear();
}

int QtEnumPropertyManager::value(const QtProperty* property) const
{
    return m_Values.value(property).val;
}

QStringList QtEnumPropertyManager::enumNames(const QtProperty* property) const
{
    return m_Values.value(property).enumNames;
}

QMap<int, QIcon> QtEnumPropertyManager::enumIcons(const QtProperty* property) const
{
    return m_Values.value(property).enumIcons;
}

void QtEnumPropertyManager::setValue(QtProperty* property, int val, bool bSignalBlocked)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end())
        return;
    Record& record = found.value();
    if (val >= record.enumNames.count())
        return;
    if (val < 0)
        val = -1;
    if (record.val == val)
        return;
    record.val = val;
    Q_EMIT propertyChanged(property);
    if (!bSignalBlocked)
        Q_EMIT valueChanged(property, val);
}

void QtEnumPropertyManager::setEnumNames(QtProperty* property, const QStringList& names)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end() || found.value().enumNames == names)
        return;
    found.value().enumNames = names;
    found.value().val = names.isEmpty() ? -1 : 0;
    const int val = found.value().val;
    Q_EMIT enumNamesChanged(property, names);
    Q_EMIT propertyChanged(property);
    Q_EMIT valueChanged(property, val);
}

void QtEnumPropertyManager::setEnumIcons(QtProperty* property, const QMap<int, QIcon>& icons)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end())
        return;
    found.value().enumIcons = icons;
    Q_EMIT enumIconsChanged(property, icons);
    Q_EMIT propertyChanged(property);
}

QString QtEnumPropertyManager::valueText(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    if (found == m_Values.cend())
        return QString();
    const Record& record = found.value();
    return record.val >= 0 && record.val < record.enumNames.count() ? record.enumNames.at(record.val) : QString();
}

QIcon QtEnumPropertyManager::valueIcon(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    if (found == m_Values.cend())
        return QIcon();
    return found.value().enumIcons.value(found.value().val);
}

void QtEnumPropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = Record();
}

void QtEnumPropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
