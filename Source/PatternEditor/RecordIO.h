// Little-endian field access for the pattern records of garment files. Each
// read returns false at the end of the file; BytesLeft bounds the counts a
// record announces before anything is allocated for them.
#pragma once

#include <cstdint>
#include <cstdio>

namespace Tandrel::RecordIO {

bool ReadInt32(FILE* file, std::int32_t& value);
bool ReadUInt32(FILE* file, std::uint32_t& value);
bool ReadFloat(FILE* file, float& value);
bool ReadByte(FILE* file, std::uint8_t& value);

void WriteInt32(FILE* file, std::int32_t value);
void WriteUInt32(FILE* file, std::uint32_t value);
void WriteFloat(FILE* file, float value);
void WriteByte(FILE* file, std::uint8_t value);

// Bytes between the current position and the end of the file.
long long BytesLeft(FILE* file);
// True when count items of itemSize bytes each can still follow.
bool CountFits(FILE* file, std::int32_t count, long long itemSize);

} // namespace Tandrel::RecordIO
