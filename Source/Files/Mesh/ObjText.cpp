/*
 * Pulls lines, tokens and numbers from a C stream by reading one character too far and putting it
 * back, which is all the pushback ungetc guarantees. The readers share no state but the stream's
 * position, and since they read without locking it, one thread at a time may use a given stream.
 * The number readers leave the line end unread, while ReadObjLine and ReadObjToken consume it, so
 * a caller done with a line's numbers still needs one of those to move on.
 */
#include "Files/Mesh/ObjText.h"

#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Tandrel {

namespace {

// Longest word that may still be "infinity".
constexpr size_t kLongestNumberWord = 8;

locale_t ClassicNumbers()
{
    // Created once and kept for the life of the process; it makes "." the decimal point even where
    // the process locale uses a comma.
    static const locale_t numbers = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return numbers;
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void PutBack(FILE* file, int c)
{
    if (c != EOF)
        std::ungetc(c, file);
}

// Reads the run of line ends that begins with c and puts back the first
// character after it.
void ReadLineEnds(FILE* file, int c)
{
    while (IsObjLineEnd(c))
        c = ReadObjChar(file);
    PutBack(file, c);
}

// The bounded text of a number being read.
class NumberText {
public:
    void Keep(int c)
    {
        // One byte stays free for the terminator; characters past the limit are dropped, though
        // the caller still reads them from the stream.
        if (m_Length + 1 < kObjBufferSize)
            m_Text[m_Length++] = static_cast<char>(c);
    }
    const char* Terminated()
    {
        m_Text[m_Length] = '\0';
        return m_Text;
    }
    size_t Length() const { return m_Length; }

private:
    char m_Text[kObjBufferSize];
    size_t m_Length = 0;
};

// Expects text to hold at most the sign, so "-Inf" becomes "-inf" and is compared from offset 1.
// On failure value is unchanged, but the letters are already consumed.
bool ReadNumberWord(FILE* file, int c, NumberText& text, float& value)
{
    const size_t signLength = text.Length();
    size_t letters = 0;
    while (IsLetter(c) && letters < kLongestNumberWord) {
        text.Keep(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        ++letters;
        c = ReadObjChar(file);
    }
    PutBack(file, c);
    const char* whole = text.Terminated();
    const char* word = whole + signLength;
    if (std::strcmp(word, "inf") != 0 && std::strcmp(word, "infinity") != 0 && std::strcmp(word, "nan") != 0)
        return false;
    value = strtof_l(whole, nullptr, ClassicNumbers());
    return true;
}

} // namespace

bool MatchObjWord(FILE* file, const char* word)
{
    for (const char* expected = word; *expected != '\0'; ++expected) {
        const int c = ReadObjChar(file);
        // A differing character other than a line end stays consumed.
        if (c != *expected) {
            if (IsObjLineEnd(c))
                PutBack(file, c);
            return false;
        }
    }
    return true;
}

void ReadObjLine(FILE* file, char* buffer)
{
    size_t length = 0;
    int c = ReadObjChar(file);
    while (IsObjBlank(c))
        c = ReadObjChar(file);
    while (c != EOF && !IsObjLineEnd(c)) {
        if (length + 1 < kObjBufferSize)
            buffer[length++] = static_cast<char>(c);
        c = ReadObjChar(file);
    }
    while (length > 0 && IsObjBlank(static_cast<unsigned char>(buffer[length - 1])))
        --length;
    buffer[length] = '\0';
    // Takes following empty lines too, so an empty line is not returned separately after this one.
    ReadLineEnds(file, c);
}

bool ReadObjToken(FILE* file, char* buffer)
{
    size_t length = 0;
    int c = ReadObjChar(file);
    while (IsObjBlank(c))
        c = ReadObjChar(file);
    while (c != EOF && !IsObjSpace(c)) {
        if (length + 1 < kObjBufferSize)
            buffer[length++] = static_cast<char>(c);
        c = ReadObjChar(file);
    }
    buffer[length] = '\0';
    if (c == EOF)
        return true;
    if (IsObjLineEnd(c)) {
        ReadLineEnds(file, c);
        return true;
    }
    // Only one blank was consumed: for "a " before a line end this call returns false, and the
    // next gives an empty token and true.
    return false;
}

bool ReadObjNumber(FILE* file, float& value)
{
    int c = ReadObjChar(file);
    while (IsObjBlank(c))
        c = ReadObjChar(file);
    NumberText text;
    if (c == '+' || c == '-') {
        text.Keep(c);
        c = ReadObjChar(file);
    }
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N')
        return ReadNumberWord(file, c, text, value);
    bool digits = false;
    while (IsDigit(c)) {
        text.Keep(c);
        digits = true;
        c = ReadObjChar(file);
    }
    if (c == '.') {
        text.Keep(c);
        c = ReadObjChar(file);
        while (IsDigit(c)) {
            text.Keep(c);
            digits = true;
            c = ReadObjChar(file);
        }
    }
    if (!digits) {
        // Only the last character goes back; a lone sign or point before it is lost.
        PutBack(file, c);
        return false;
    }
    if (c == 'e' || c == 'E') {
        text.Keep(c);
        c = ReadObjChar(file);
        if (c == '+' || c == '-') {
            text.Keep(c);
            c = ReadObjChar(file);
        }
        while (IsDigit(c)) {
            text.Keep(c);
            c = ReadObjChar(file);
        }
    }
    PutBack(file, c);
    // An exponent without digits is consumed but ignored, so "1e" gives 1; a value too large for
    // float becomes infinity.
    value = strtof_l(text.Terminated(), nullptr, ClassicNumbers());
    return true;
}

int ReadObjNumbers(FILE* file, float* values, int count)
{
    int read = 0;
    // With "1 2" and count 3 this returns 2 and leaves values[2] untouched.
    while (read < count && ReadObjNumber(file, values[read]))
        ++read;
    return read;
}

} // namespace Tandrel
