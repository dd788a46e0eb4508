// Scans of the old text records of the solver state: one value and the
// white space after it. The caller holds a CNumericLocaleScope.
#pragma once

#include <cstdint>
#include <cstdio>

namespace Tandrel {

inline bool ScanFloat(FILE* file, float& value)
{
    return std::fscanf(file, "%f ", &value) == 1;
}

inline bool ScanInt(FILE* file, int32_t& value)
{
    int scanned = 0;
    if (std::fscanf(file, "%d ", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

// An index or count written with "%d"; a negative one is broken.
inline bool ScanIndex(FILE* file, uint32_t& value)
{
    int32_t scanned = 0;
    if (!ScanInt(file, scanned) || scanned < 0)
        return false;
    value = static_cast<uint32_t>(scanned);
    return true;
}

// A value the record carries but nothing uses.
inline bool SkipFloat(FILE* file)
{
    float unused = 0.0f;
    return ScanFloat(file, unused);
}

// Matches a literal; fscanf alone cannot tell a matched literal from a
// mismatched one. The format ends in "%n".
inline bool ScanLiteral(FILE* file, const char* format)
{
    int consumed = -1;
    std::fscanf(file, format, &consumed);
    return consumed >= 0;
}

} // namespace Tandrel
