// The benchmarks' comma-separated number lists ("1,4,0") from their
// command lines.
#pragma once

#include <cstdlib>
#include <vector>

namespace TandrelBench {

// The numbers of the list; empty when any is not a number.
inline std::vector<long> ParseList(const char* text)
{
    std::vector<long> values;
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        values.push_back(std::strtol(p, &end, 10));
        if (end == p)
            return {};
        p = *end == ',' ? end + 1 : end;
    }
    return values;
}

} // namespace TandrelBench
