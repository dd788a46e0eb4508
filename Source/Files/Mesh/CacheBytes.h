// The byte orders of the vertex caches: the Maya cache and ".mdd" are
// big-endian, ".pc2" little-endian. Values are put into and taken from byte
// buffers, so whole frames go to and from the file in one call.
#pragma once

#include <cstdint>
#include <cstring>

namespace Tandrel {

inline void PutBigUInt32(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

inline void PutLittleUInt32(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

inline uint32_t GetBigUInt32(const unsigned char* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

inline uint32_t GetLittleUInt32(const unsigned char* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float BitsFloat(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Seconds to frame numbers in the exchange files: 30.000002 frames per
// second (a float whose bits are 0x41F00001, not exactly 30).
constexpr float kCacheFramesPerSecond = 30.000002f;
// Maya time: 200 ticks per frame.
constexpr int32_t kMayaTicksPerFrame = 200;

} // namespace Tandrel
