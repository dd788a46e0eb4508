// Reads the list records of garment files that hold a count and then one
// record per element: an int32 count in the binary form, a "<label> N" line
// and a "<prefix>i]" line before every element in the text form of versions
// before 50. The caller's reader creates and keeps each element.
#pragma once

#include "Common/BinaryIO.h"
#include "PatternEditor/Geometry/TextRecordReader.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Tandrel {

// Longer than any element label ("DummyShape[12345]").
constexpr std::size_t MAX_LIST_LABEL_LENGTH = 32;

// readElement() reads one element and returns false when it is broken. A
// count that the bytes left cannot hold at minElementSize each, a missing
// label or a broken element ends the read with false; the elements read
// before it are the caller's.
template <typename ReadElement>
bool ReadListRecord(FILE* file, bool binary, const char* countLabel, const char* elementPrefix,
    std::int64_t minElementSize, ReadElement readElement)
{
    std::int32_t count = 0;
    if (binary) {
        if (!ReadInt32(file, count))
            return false;
    } else {
        TextRecordReader text(file);
        if (!text.Expect(countLabel) || !text.ReadInt(count))
            return false;
    }
    if (!HasBytesFor(file, count, minElementSize))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (!binary) {
            TextRecordReader text(file);
            std::string label;
            if (!text.ReadToken(label, MAX_LIST_LABEL_LENGTH) || label.rfind(elementPrefix, 0) != 0)
                return false;
            text.SkipWhitespace();
        }
        if (!readElement())
            return false;
    }
    return true;
}

} // namespace Tandrel
