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
        Fill(text.data(), text.size());
    }
    explicit RecordFile(const std::vector<std::uint8_t>& bytes)
        : m_file(std::tmpfile())
    {
        Fill(bytes.data(), bytes.size());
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
    // An empty vector's data may be null, which fwrite must not be given.
    void Fill(const void* data, std::size_t size)
    {
        if (size > 0)
            std::fwrite(data, 1, size, m_file);
        std::rewind(m_file);
    }

    FILE* m_file;
};

// Record bytes built field by field in memory order, which is the records'
// little-endian order on the machines the tests run on.
class RecordBytes {
public:
    template <typename T> RecordBytes& Add(T value)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof value);
        return *this;
    }
    const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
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
