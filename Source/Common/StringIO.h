// The text fields of the stored records: the length-prefixed string field of
// every binary record, and the quoted names and line ends of the text
// records. Texts are stored in the local 8-bit encoding (UTF-8 on Linux);
// EncodeStoredText and DecodeStoredText are the one conversion, used by every
// reader and writer here.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace Tandrel {

QByteArray EncodeStoredText(const QString& text);
QString DecodeStoredText(const char* bytes, qsizetype size);
inline QString DecodeStoredText(const QByteArray& bytes)
{
    return DecodeStoredText(bytes.constData(), bytes.size());
}

// A signed 32-bit little-endian byte count n, then n bytes of text; the empty
// text is four zero bytes.
void WriteString(FILE* file, const QString& text);
// False, with the text cleared, when the count is negative or larger than
// what is left of the file, or when the file ends early.
bool ReadString(FILE* file, QString& text);

// Skips to the first double quote and collects up to the next one, reading
// at most 2048 characters in all; the stream is left just after the closing
// quote. Without a closing quote the result is what was collected.
void ReadQuotedString(FILE* file, QString& text);
// Skips the rest of the current line and any empty lines after it, so that
// the first character of the next non-empty line is read next.
void SkipLineEnd(FILE* file);
// The text between the first and the last double quote; after the one quote
// when there is only one; the text itself when there is none.
QString StripQuotes(const QString& text);

// A float as the XML formats write it: up to six significant digits, "."
// whatever the locale.
inline QString XmlNumberText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 6);
}

} // namespace Tandrel
