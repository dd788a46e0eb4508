#include "Ingredient/Animation/AnimationRecords.h"

#include "Common/BinaryIO.h"

namespace Tandrel {

namespace {

// Row-by-row order of the text form over the column-major elements.
constexpr int kRowOrder[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};

} // namespace

bool WriteMatrix(FILE* file, const mat4& m)
{
    bool ok = true;
    for (const float value : m.m)
        ok = WriteFloat(file, value) && ok;
    return ok;
}

bool ReadMatrix(FILE* file, mat4& m)
{
    mat4 read;
    for (float& value : read.m) {
        if (!ReadFloat(file, value))
            return false;
    }
    m = read;
    return true;
}

bool WriteMatrixText(FILE* file, const mat4& m)
{
    bool ok = true;
    for (int k = 0; k < 16; ++k)
        ok = std::fprintf(file, k == 15 ? "%f" : "%f ", static_cast<double>(m[kRowOrder[k]])) > 0 && ok;
    return ok;
}

bool ReadMatrixText(FILE* file, mat4& m)
{
    mat4 read;
    for (const int element : kRowOrder) {
        if (std::fscanf(file, "%f", &read[element]) != 1)
            return false;
    }
    m = read;
    return true;
}

bool WriteRecordEnd(FILE* file, int version)
{
    return std::fputs(version == kFirstTextVersion ? "\n" : "|^^|", file) >= 0;
}

bool ReadRecordEnd(FILE* file, int version)
{
    if (version == kFirstTextVersion)
        return std::fscanf(file, " ") >= 0 || std::feof(file);
    int end = -1;
    return std::fscanf(file, " |^^|%n", &end) >= 0 && end > 0;
}

} // namespace Tandrel
