// What the XML readers (PacX garment documents and partner pattern
// documents) share: opening and parsing a document with their reports, and
// the attribute conversions: C-locale text to numbers, where text that does
// not convert, a number out of range or a value that is not finite (inf,
// nan) reads as 0, and an absent attribute reads as empty text.
#pragma once

#include <QString>

#include <cstdint>

class QDomDocument;
class QDomElement;
class QFile;
class QIODevice;

namespace Tandrel {

// Opens the file for reading as text; false, after "Cannot read file
// %1:\n%2." (context names the translation context), when it cannot be.
bool OpenXmlFile(QFile& file, const char* context);
// Parses the device's whole content (namespace processing on) and closes
// it; false, after "Parse error at line %1, column %2:\n%3", when the text is
// not well-formed.
bool ParseXmlDocument(QIODevice& device, QDomDocument& document, const char* context);

float XmlTextToFloat(const QString& text);
std::int32_t XmlTextToInt(const QString& text);
std::uint32_t XmlTextToUInt(const QString& text);

float XmlFloatAttribute(const QDomElement& element, const QString& name);
std::int32_t XmlIntAttribute(const QDomElement& element, const QString& name);
std::uint32_t XmlUIntAttribute(const QDomElement& element, const QString& name);
// True exactly for the text "true".
bool XmlFlagAttribute(const QDomElement& element, const QString& name);

} // namespace Tandrel
