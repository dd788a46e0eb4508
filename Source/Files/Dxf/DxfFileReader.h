// The ASCII DXF file reader: fills a DxfDrawing with the LAYER, LTYPE, STYLE
// and DIMSTYLE tables, the blocks with their entities and the ENTITIES
// section; the HEADER and every other section, unknown tables and unknown
// entities are passed over. It reads the file forward through a 32 KiB
// window with one remembered position to look a group ahead, and keeps
// coordinates as read. Lines end at LF, CR LF or CR; over-long lines are cut
// to the field that receives them and reading goes on; numbers that are not
// finite read as 0.
#pragma once

#include <cstdint>
#include <cstdio>

namespace Tandrel {

struct DxfDrawing;

// Files of this size or more are refused (positions are 32-bit).
constexpr std::int64_t DXF_MAX_FILE_SIZE = 0x80000000LL;

// Reads the file at path (8-bit) into the drawing; the ENTITIES section goes
// to the store of the block with id targetBlockId, or to ENTITIES for 0.
// True when the file was opened, read and closed without error, whatever it
// held. Without a drawing: a warning box and false.
bool DxfReadFile(DxfDrawing* drawing, const char* path, std::int32_t targetBlockId);
// The same on an open, seekable stream from its current position to its
// end; the stream stays open.
bool DxfReadStream(DxfDrawing* drawing, FILE* file, std::int32_t targetBlockId);

} // namespace Tandrel
