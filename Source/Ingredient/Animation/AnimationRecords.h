// Pieces shared by the record forms of the animation classes: the clipping
// of keys or frames to a saved time range, the matrix field of the binary
// records, and the number fields and record ends of the text form.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace Tandrel {

// Tolerance of the clipping comparisons (s).
constexpr float kClipEpsilon = 0.00001f;

// One entry of a clipped sequence: stored key `index` (weight 0), or a
// boundary at `time` between keys index and index + 1 with the blend
// weight of the later one.
struct ClippedEntry {
    uint32_t index;
    float weight;
    float time;
    bool boundary;
};

// Calls visit for every entry of the keys (count of them, time(i) their
// times, increasing) clipped to from..to: the keys within the range
// (kClipEpsilon either side) and, for a boundary lying strictly inside a
// segment, a blended entry at the boundary, the from boundary before the
// to boundary. Counting and writing walk the same entries.
template <typename Time, typename Visit> void WalkClippedKeys(uint32_t count, Time time, float from, float to, Visit visit)
{
    for (uint32_t i = 0; i < count; ++i) {
        const float ti = time(i);
        if (ti >= from - kClipEpsilon && ti <= to + kClipEpsilon)
            visit(ClippedEntry {i, 0.0f, ti, false});
        if (i + 1 == count)
            break;
        const float next = time(i + 1);
        for (const float bound : {from, to}) {
            if (ti + kClipEpsilon < bound && bound < next - kClipEpsilon)
                visit(ClippedEntry {i, (bound - ti) / (next - ti), bound, true});
        }
    }
}

template <typename Time> uint32_t CountClippedKeys(uint32_t count, Time time, float from, float to)
{
    uint32_t clipped = 0;
    WalkClippedKeys(count, time, from, to, [&clipped](const ClippedEntry&) { ++clipped; });
    return clipped;
}

// Sixteen floats, column-major.
bool WriteMatrix(FILE* file, const mat4& m);
bool ReadMatrix(FILE* file, mat4& m);

// The text form's numbers: "%f" each followed by a blank, the matrix row by
// row (elements 0, 4, 8, 12, 1, ...). The caller holds the C numeric locale.
bool WriteMatrixText(FILE* file, const mat4& m);
bool ReadMatrixText(FILE* file, mat4& m);
// "|^^|", or "\n" in version 1 of the text form.
bool WriteRecordEnd(FILE* file, int version);
// Skips white space, then the record end: "|^^|" exactly, or (version 1)
// nothing further.
bool ReadRecordEnd(FILE* file, int version);
// The text form of version 1 ends its records with line breaks.
constexpr int kFirstTextVersion = 1;

} // namespace Tandrel
