// Reads the whitespace-separated text records of garment files older than
// version 50. Numbers are parsed without the C library's locale, so a
// decimal comma in the user's locale never changes what "1.5" means.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Tandrel {

class TextRecordReader {
public:
    explicit TextRecordReader(FILE* file)
        : m_file(file)
    {
    }

    // Each read skips the whitespace before its token and fails (false) at
    // the end of the file or when the token is not of the asked form.
    bool ReadToken(std::string& token, std::size_t maxLength);
    bool ReadInt(std::int32_t& value);
    bool ReadFloat(float& value);
    // Matches a fixed label such as "PointCount:".
    bool Expect(const char* literal);
    // Consumes the whitespace (line ends included) up to the next token.
    void SkipWhitespace();

private:
    FILE* m_file;
};

} // namespace Tandrel
