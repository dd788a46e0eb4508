// Little-endian reads and writes of the scalar fields of binary records on C
// stdio streams. Every read returns false when the stream ends before the
// whole value is read (the value is then left unchanged); record readers use
// BytesRemaining or HasBytesFor to check a count read from the file before
// they allocate or loop over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Tandrel {

bool ReadInt32(FILE* file, int32_t& value);
bool ReadUInt32(FILE* file, uint32_t& value);
bool ReadInt64(FILE* file, int64_t& value);
bool ReadFloat(FILE* file, float& value);
bool ReadDouble(FILE* file, double& value);
// One byte; any value other than 0 reads as true.
bool ReadBool(FILE* file, bool& value);
bool ReadByte(FILE* file, uint8_t& value);
// Exactly size bytes or false.
bool ReadBytes(FILE* file, void* data, size_t size);

// The writes return false when the stream refuses the bytes.
bool WriteInt32(FILE* file, int32_t value);
bool WriteUInt32(FILE* file, uint32_t value);
bool WriteInt64(FILE* file, int64_t value);
bool WriteFloat(FILE* file, float value);
bool WriteDouble(FILE* file, double value);
// One byte, 1 or 0.
bool WriteBool(FILE* file, bool value);
bool WriteByte(FILE* file, uint8_t value);
bool WriteBytes(FILE* file, const void* data, size_t size);

// Bytes between the current position and the end of the file; 0 when the
// stream cannot tell (it is not seekable).
int64_t BytesRemaining(FILE* file);
// True when count elements of elementSize bytes each can still be read:
// count is not negative and count x elementSize <= BytesRemaining, without
// overflow.
bool HasBytesFor(FILE* file, int64_t count, int64_t elementSize);

} // namespace Tandrel
