#include "PatternEditor/Geometry/TextRecordReader.h"

#include <cctype>
#include <charconv>
#include <cstring>

namespace Tandrel {

namespace {

// Longer than any number or label these records hold; a longer token is
// not a valid field.
constexpr std::size_t MAX_NUMBER_LENGTH = 64;

} // namespace

void TextRecordReader::SkipWhitespace()
{
    int c;
    while ((c = std::fgetc(m_file)) != EOF) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            std::ungetc(c, m_file);
            return;
        }
    }
}

bool TextRecordReader::ReadToken(std::string& token, std::size_t maxLength)
{
    token.clear();
    SkipWhitespace();
    int c;
    while ((c = std::fgetc(m_file)) != EOF) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            std::ungetc(c, m_file);
            break;
        }
        if (token.size() == maxLength)
            return false;
        token.push_back(static_cast<char>(c));
    }
    return !token.empty();
}

bool TextRecordReader::ReadInt(std::int32_t& value)
{
    std::string token;
    if (!ReadToken(token, MAX_NUMBER_LENGTH))
        return false;
    const char* first = token.data();
    const char* last = first + token.size();
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last;
}

bool TextRecordReader::ReadFloat(float& value)
{
    std::string token;
    if (!ReadToken(token, MAX_NUMBER_LENGTH))
        return false;
    const char* first = token.data();
    const char* last = first + token.size();
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == last;
}

bool TextRecordReader::Expect(const char* literal)
{
    std::string token;
    return ReadToken(token, std::strlen(literal)) && token == literal;
}

} // namespace Tandrel
