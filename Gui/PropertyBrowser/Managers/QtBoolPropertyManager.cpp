#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"

#include "PropertyBrowser/Managers/ValueTemplates.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

QIcon DrawCheckBox(bool checked)
{
    QStyleOptionButton option;
    option.state |= (checked ? QStyle::State_On : QStyle::State_Off) | QStyle::State_Enabled;
    QStyle* style = QApplication::style();
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option);
    const int side = std::max(width, height);
    QPixmap pixmap(width, side);
    pixmap.fill(Qt::transparent);
    {
        option.rect = QRect(0, 0, width, height);
        QPainter painter(&pixmap);
        if (side > height)
            painter.translate(0, (side - height) / 2);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    }
    return QIcon(pixmap);
}

} // namespace

QtBoolPropertyManager::QtBoolPropertyManager(QObject* parent)
    : QtAbstractPropertyManager(parent)
{
}

QtBoolPropertyManager::~QtBoolPropertyManager()
{
    clear();
}

bool QtBoolPropertyManager::value(const QtProperty* property) const
{
    return m_Values.value(property, false);
}

void QtBoolPropertyManager::setValue(QtProperty* property, bool val)
{
    PropertyValues::StoreSimpleValue(this, m_Values, &QtBoolPropertyManager::valueChanged, property, val);
}

QString QtBoolPropertyManager::valueText(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    if (found == m_Values.cend())
        return QString();
    return found.value() ? QStringLiteral("On") : QStringLiteral("Off");
}

QIcon QtBoolPropertyManager::valueIcon(const QtProperty* property) const
{
    const auto found = m_Values.constFind(property);
    if (found == m_Values.cend())
        return QIcon();
    static const QIcon checkedIcon = DrawCheckBox(true);
    static const QIcon uncheckedIcon = DrawCheckBox(false);
    return found.value() ? checkedIcon : uncheckedIcon;
}

void QtBoolPropertyManager::createValueRecord(QtProperty* property)
{
    m_Values[property] = false;
}

void QtBoolPropertyManager::removeValueRecord(QtProperty* property)
{
    m_Values.remove(property);
}
