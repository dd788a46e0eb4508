#include "Files/XmlAttributes.h"

#include <QDomElement>

#include <cmath>

namespace Tandrel {

float XmlTextToFloat(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

std::int32_t XmlTextToInt(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

std::uint32_t XmlTextToUInt(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    return ok ? value : 0;
}

float XmlFloatAttribute(const QDomElement& element, const QString& name)
{
    return XmlTextToFloat(element.attribute(name));
}

std::int32_t XmlIntAttribute(const QDomElement& element, const QString& name)
{
    return XmlTextToInt(element.attribute(name));
}

std::uint32_t XmlUIntAttribute(const QDomElement& element, const QString& name)
{
    return XmlTextToUInt(element.attribute(name));
}

bool XmlFlagAttribute(const QDomElement& element, const QString& name)
{
    return element.attribute(name) == QLatin1String("true");
}

} // namespace Tandrel
