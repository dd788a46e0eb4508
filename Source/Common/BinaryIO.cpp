#include "Common/BinaryIO.h"

#include <bit>
#include <cstring>
#include <utility>

namespace Tandrel {

namespace {

static_assert(sizeof(float) == 4 && sizeof(double) == 8);

template <typename T> T SwapToLittleEndian(T value)
{
    if constexpr (std::endian::native == std::endian::little)
        return value;
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i)
        std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T> bool ReadValue(FILE* file, T& value)
{
    T stored;
    if (std::fread(&stored, sizeof(T), 1, file) != 1)
        return false;
    value = SwapToLittleEndian(stored);
    return true;
}

template <typename T> bool WriteValue(FILE* file, T value)
{
    const T stored = SwapToLittleEndian(value);
    return std::fwrite(&stored, sizeof(T), 1, file) == 1;
}

} // namespace

bool ReadInt32(FILE* file, int32_t& value)
{
    return ReadValue(file, value);
}
bool ReadUInt32(FILE* file, uint32_t& value)
{
    return ReadValue(file, value);
}
bool ReadInt64(FILE* file, int64_t& value)
{
    return ReadValue(file, value);
}
bool ReadFloat(FILE* file, float& value)
{
    return ReadValue(file, value);
}
bool ReadDouble(FILE* file, double& value)
{
    return ReadValue(file, value);
}
bool ReadByte(FILE* file, uint8_t& value)
{
    return ReadValue(file, value);
}

bool ReadBool(FILE* file, bool& value)
{
    uint8_t byte;
    if (!ReadByte(file, byte))
        return false;
    value = byte != 0;
    return true;
}

bool ReadBytes(FILE* file, void* data, size_t size)
{
    return size == 0 || std::fread(data, 1, size, file) == size;
}

bool WriteInt32(FILE* file, int32_t value)
{
    return WriteValue(file, value);
}
bool WriteUInt32(FILE* file, uint32_t value)
{
    return WriteValue(file, value);
}
bool WriteInt64(FILE* file, int64_t value)
{
    return WriteValue(file, value);
}
bool WriteFloat(FILE* file, float value)
{
    return WriteValue(file, value);
}
bool WriteDouble(FILE* file, double value)
{
    return WriteValue(file, value);
}
bool WriteByte(FILE* file, uint8_t value)
{
    return WriteValue(file, value);
}
bool WriteBool(FILE* file, bool value)
{
    return WriteByte(file, value ? 1 : 0);
}

bool WriteBytes(FILE* file, const void* data, size_t size)
{
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

int64_t BytesRemaining(FILE* file)
{
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    return end > position ? int64_t(end - position) : 0;
}

bool HasBytesFor(FILE* file, int64_t count, int64_t elementSize)
{
    if (count < 0 || elementSize < 0)
        return false;
    if (count == 0 || elementSize == 0)
        return true;
    return count <= BytesRemaining(file) / elementSize;
}

} // namespace Tandrel
