/*
 * Converts text between QString and the stored bytes for binary and text records. Binary fields
 * carry their length in front, while text fields are found by scanning for quotes and line ends.
 * Each reader leaves the stream where the next read should start.
 */
#include "Common/StringIO.h"

#include "Common/BinaryIO.h"

#include <QList>

namespace Tandrel {

namespace {
constexpr int kMaxQuotedCharacters = 2048;
}

QByteArray EncodeStoredText(const QString& text)
{
    return text.toLocal8Bit();
}

QString DecodeStoredText(const char* bytes, qsizetype size)
{
    return QString::fromLocal8Bit(bytes, size);
}

void WriteString(FILE* file, const QString& text)
{
    const QByteArray bytes = EncodeStoredText(text);
    // The count is of encoded bytes, not characters: in UTF-8 an accented letter can take two.
    WriteInt32(file, static_cast<int32_t>(bytes.size()));
    WriteBytes(file, bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool ReadString(FILE* file, QString& text)
{
    text.clear();
    int32_t size = 0;
    // The count is checked before the buffer is allocated, so a damaged record cannot ask for a
    // huge one.
    if (!ReadInt32(file, size) || !HasBytesFor(file, size, 1))
        return false;
    QByteArray bytes(size, Qt::Uninitialized);
    if (!ReadBytes(file, bytes.data(), static_cast<size_t>(size)))
        return false;
    text = DecodeStoredText(bytes);
    return true;
}

void ReadQuotedString(FILE* file, QString& text)
{
    text.clear();
    QByteArray collected;
    bool inside = false;
    // Characters before the opening quote and the quotes themselves use up the limit too.
    for (int i = 0; i < kMaxQuotedCharacters; ++i) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '"') {
            if (inside)
                break;
            inside = true;
        } else if (inside)
            collected.append(static_cast<char>(c));
    }
    text = DecodeStoredText(collected);
}

void SkipLineEnd(FILE* file)
{
    bool passedLineEnd = false;
    for (;;) {
        const int c = std::fgetc(file);
        if (c == '\r' || c == '\n') {
            passedLineEnd = true;
            continue;
        }
        if (c == EOF && !passedLineEnd)
            return;
        // The character just read belongs to the next non-empty line, so it is put back.
        if (passedLineEnd) {
            // At the end of the file this steps back onto the last line end.
            std::fseek(file, -1, SEEK_CUR);
            return;
        }
    }
}

QString StripQuotes(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('"'));
    if (first < 0)
        return text;
    const qsizetype last = text.lastIndexOf(QLatin1Char('"'));
    if (last == first)
        return text.mid(first + 1);
    return text.mid(first + 1, last - first - 1);
}

} // namespace Tandrel
