// Attribute conversions shared by the XML readers (PacX garment documents and
// partner pattern documents): C-locale text to numbers, where text that does
// not convert, a number out of range or a value that is not finite (inf,
// nan) reads as 0, and an absent attribute reads as empty text.
#pragma once

#include <QString>

#include <cstdint>

class QDomElement;

namespace Tandrel {

float XmlTextToFloat(const QString& text);
std::int32_t XmlTextToInt(const QString& text);
std::uint32_t XmlTextToUInt(const QString& text);

float XmlFloatAttribute(const QDomElement& element, const QString& name);
std::int32_t XmlIntAttribute(const QDomElement& element, const QString& name);
std::uint32_t XmlUIntAttribute(const QDomElement& element, const QString& name);
// True exactly for the text "true".
bool XmlFlagAttribute(const QDomElement& element, const QString& name);

} // namespace Tandrel
