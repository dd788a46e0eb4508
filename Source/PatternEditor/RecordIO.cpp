/*
 * Turns record fields into bytes and back, with the lowest byte first whatever the byte order of
 * the machine. The four-byte reads and writes all pass through ReadLE32 and WriteLE32, and signed
 * and float values only change type around them.
 */
#include "PatternEditor/RecordIO.h"

#include <bit>
#include <cstring>

namespace Tandrel::RecordIO {

namespace {

bool ReadLE32(FILE* file, std::uint32_t& value)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4)
        return false;
    // The bytes 78 56 34 12 (hex) give 0x12345678. Each byte is widened to unsigned before its
    // shift, since a plain int would overflow into the sign bit at 24.
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
        | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

void WriteLE32(FILE* file, std::uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

} // namespace

bool ReadInt32(FILE* file, std::int32_t& value)
{
    std::uint32_t bits;
    if (!ReadLE32(file, bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ReadUInt32(FILE* file, std::uint32_t& value)
{
    return ReadLE32(file, value);
}

bool ReadFloat(FILE* file, float& value)
{
    std::uint32_t bits;
    if (!ReadLE32(file, bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool ReadByte(FILE* file, std::uint8_t& value)
{
    // Kept as an int until the EOF test, so that a data byte of 0xFF is not taken for the end of
    // the file.
    const int c = std::fgetc(file);
    if (c == EOF)
        return false;
    value = static_cast<std::uint8_t>(c);
    return true;
}

void WriteInt32(FILE* file, std::int32_t value)
{
    WriteLE32(file, static_cast<std::uint32_t>(value));
}
void WriteUInt32(FILE* file, std::uint32_t value)
{
    WriteLE32(file, value);
}
void WriteFloat(FILE* file, float value)
{
    WriteLE32(file, std::bit_cast<std::uint32_t>(value));
}
void WriteByte(FILE* file, std::uint8_t value)
{
    std::fputc(value, file);
}

// Seeks to the end and back, so the caller's position is kept. A failed seek or position query
// gives 0, which makes CountFits refuse any positive count of real items.
long long BytesLeft(FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? end - here : 0;
}

bool CountFits(FILE* file, std::int32_t count, long long itemSize)
{
    // The product is taken in 64 bits: a count of 100,000,000 items of 45 bytes would overflow 32
    // bits and could seem to fit.
    return count >= 0 && static_cast<long long>(count) * itemSize <= BytesLeft(file);
}

} // namespace Tandrel::RecordIO
