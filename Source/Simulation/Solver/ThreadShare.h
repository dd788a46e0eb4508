// How the parallel regions of the solver and the collision passes divide
// their loops: the thread limit set by the "Number of CPU in Use" setting,
// contiguous shares of a range, and the fixed blocks of the reductions,
// whose partial sums do not depend on the number of threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <omp.h>

namespace Tandrel {

// The most threads a region may use: the process-wide thread count (the
// setting) and the processor count, at least 1.
inline int ThreadLimit()
{
    return std::max(1, std::min(omp_get_max_threads(), omp_get_num_procs()));
}

// One thread per 1000 elements, at most ThreadLimit(), at least 1: for the
// avatar's per-vertex loops, which take no timed choice.
inline int ThreadsForElements(size_t count)
{
    return static_cast<int>(std::max<size_t>(1, std::min<size_t>(count / 1000, static_cast<size_t>(ThreadLimit()))));
}

struct WorkRange {
    uint32_t begin;
    uint32_t end;
};

// Thread `thread` of `threads` takes the contiguous share [begin, end) of
// [0, count), as a static schedule does.
inline WorkRange ShareOf(uint32_t count, int thread, int threads)
{
    const uint64_t n = count;
    const uint64_t t = static_cast<uint64_t>(thread);
    const uint64_t k = static_cast<uint64_t>(std::max(1, threads));
    return {static_cast<uint32_t>(n * t / k), static_cast<uint32_t>(n * (t + 1) / k)};
}

// Reductions sum each block of this many elements in order and then the
// block sums in order, so a result is the same at every thread count.
constexpr uint32_t ReductionBlockSize = 128;

inline uint32_t ReductionBlockCount(uint32_t count)
{
    return (count + ReductionBlockSize - 1) / ReductionBlockSize;
}

inline WorkRange ReductionBlock(uint32_t block, uint32_t count)
{
    return {block * ReductionBlockSize, std::min(count, (block + 1) * ReductionBlockSize)};
}

} // namespace Tandrel
