// A temporary file for record round trips: write, rewind, read, and look at
// the raw bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace TandrelTest {

class RecordFile {
public:
    RecordFile()
        : m_file(std::tmpfile())
    {
    }
    explicit RecordFile(const std::string& text)
        : m_file(std::tmpfile())
    {
        std::fwrite(text.data(), 1, text.size(), m_file);
        std::rewind(m_file);
    }
    explicit RecordFile(const std::vector<std::uint8_t>& bytes)
        : m_file(std::tmpfile())
    {
        std::fwrite(bytes.data(), 1, bytes.size(), m_file);
        std::rewind(m_file);
    }
    ~RecordFile() { std::fclose(m_file); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    FILE* Get() const { return m_file; }
    void Rewind() const { std::rewind(m_file); }

    // Every byte written so far; leaves the file rewound.
    std::vector<std::uint8_t> Bytes() const
    {
        std::fflush(m_file);
        std::rewind(m_file);
        std::vector<std::uint8_t> bytes;
        int c;
        while ((c = std::fgetc(m_file)) != EOF)
            bytes.push_back(static_cast<std::uint8_t>(c));
        std::rewind(m_file);
        return bytes;
    }

    long Position() const { return std::ftell(m_file); }

private:
    FILE* m_file;
};

inline std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(value);
}

inline float FloatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(Int32At(bytes, offset));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace TandrelTest
