#include "Files/XmlReading.h"

#include "Common/ErrorReport.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <cmath>

namespace Tandrel {

bool OpenXmlFile(QFile& file, const char* context)
{
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    ShowMessage(QCoreApplication::translate(context, "Cannot read file %1:\n%2.").arg(file.fileName(), file.errorString()));
    return false;
}

bool ParseXmlDocument(QIODevice& device, QDomDocument& document, const char* context)
{
    QString error;
    int line = 0;
    int column = 0;
    const bool parsed = document.setContent(&device, true, &error, &line, &column);
    device.close();
    if (!parsed) {
        ShowMessage(QCoreApplication::translate(context, "Parse error at line %1, column %2:\n%3")
                        .arg(line)
                        .arg(column)
                        .arg(error));
    }
    return parsed;
}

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
