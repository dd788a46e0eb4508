#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

QtStringPropertyManager::QtStringPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtStringPropertyManager::~QtStringPropertyManager()
{
    clear();
}

QRegularExpression QtStringPropertyManager::AcceptEveryText()
{
    return QRegularExpression(
        QRegularExpression::anchoredPattern(QStringLiteral(".*")), QRegularExpression::DotMatchesEverythingOption);
}

QString QtStringPropertyManager::value(const QtProperty* property) const
{
    return m_Values.value(property).val;
}

QRegularExpression QtStringPropertyManager::regExp(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    return found == m_Values.cend() ? QRegularExpression() : found.value().regExp;
}

void QtStringPropertyManager::setValue(QtProperty* property, const QString& val, bool bSignalBlock)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end())
        return;
    Record& record = found.value();
    if (record.val == val)
        return;
    if (record.regExp.isValid()) {
        const QRegularExpression whole(
            QRegularExpression::anchoredPattern(record.regExp.pattern()), record.regExp.patternOptions());
        if (!whole.match(val).hasMatch())
            return;
    }
    record.val = val;
    Q_EMIT propertyChanged(property);
    if (!bSignalBlock)
        Q_EMIT valueChanged(property, val);
}

void QtStringPropertyManager::setRegExp(QtProperty* property, const QRegularExpression& regExp)
{
    const auto found = m_Values.find(property);
    if (found == m_Values.end() || found.value().regExp == regExp)
        return;
    found.value().regExp = regExp;
    Q_EMIT regExpChanged(property, regExp);
}

QString QtStringPropertyManager::valueText(const QtProperty* property) const
{
    return m_Values.value(property).val;
}

void QtStringPropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = Record();
}

void QtStringPropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
