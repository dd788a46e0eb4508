// The textile coordination file (".tco"): which fabric image lies on each
// pattern of a garment and how it is placed, without the patterns. Binary,
// little-endian, no padding: int32 version (always 1), int32 count, then
// per pattern in list order a byte hasTexture and, when it is 1, the image
// path as a string field and five float32: offset x and y, scale x and y,
// rotation in degrees. The pattern editor saves and loads it
// (PatternEditor::SaveTextileCoordinationFile and
// PatternEditor::LoadTextileCoordinationFile); these are the record forms.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class Texture;

struct TextileCoordinationRecord {
    bool hasTexture = false;
    QString imagePath;
    vec2 offset {0.0f, 0.0f};
    vec2 scale {1.0f, 1.0f};
    float rotation = 0.0f; // degrees
};

struct TextileCoordinationHeader {
    std::int32_t version = 0;
    std::int32_t count = 0;
};

constexpr std::int32_t TEXTILE_COORDINATION_VERSION = 1;

// The record of a pattern's texture (null for none).
TextileCoordinationRecord MakeTextileCoordinationRecord(const Texture* texture);
bool WriteTextileCoordinationHeader(FILE* file, const TextileCoordinationHeader& header);
bool WriteTextileCoordinationRecord(FILE* file, const TextileCoordinationRecord& record);
// False when the file ends within the header or the count is negative.
bool ReadTextileCoordinationHeader(FILE* file, TextileCoordinationHeader& header);
// The next count records; false (out holding the records read before) at
// the first one cut short or damaged: a flag other than 0 or 1, a string
// longer than the bytes left, or a placement value that is not finite.
bool ReadTextileCoordinationRecords(FILE* file, std::size_t count, std::vector<TextileCoordinationRecord>& out);

} // namespace Tandrel
