// How the parallel regions of the solver and the collision passes divide
// their loops: the thread limit set by the "Number of CPU in Use" setting,
// contiguous shares of a range, and the fixed blocks of the reductions,
// whose partial sums do not depend on the number of threads.
#pragma once

#include "Simulation/Solver/ThreadChoice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <omp.h>
#include <vector>

namespace Tandrel {

// The most threads a region may use: the process-wide thread count (the
// setting) and the processor count, at least 1.
inline int ThreadLimit()
{
    return std::max(1, std::min(omp_get_max_threads(), omp_get_num_procs()));
}

// The threads a region takes now: the limit, at most the cores other
// programs leave free. Per-thread lists are sized by ThreadLimit().
inline int ThreadsInUse()
{
    return ThreadChoice::InUse(ThreadLimit());
}

// The team for a loop over `count` tasks: every thread, or one thread for
// a single task. A team of another size makes the runtime end the pool's
// surplus threads and start them again for the next larger team.
inline int ThreadsForTasks(int64_t count)
{
    return count > 1 ? ThreadLimit() : 1;
}

// The solver's loops over vertices hand out chunks of this many vertices
// to the threads as they ask, so that a thread whose core is shared with
// another program takes fewer.
constexpr int VertexChunk = 512;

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

// The chunks of `size` elements that cover [0, count), and chunk `chunk`
// of them.
inline uint32_t ChunksOf(uint32_t count, uint32_t size)
{
    return (count + size - 1) / size;
}

inline WorkRange ChunkOf(uint32_t count, uint32_t chunk, uint32_t size)
{
    return {chunk * size, std::min(count, (chunk + 1) * size)};
}

// Reductions sum each block of this many elements in order and then the
// block sums in order, so a result is the same at every thread count.
constexpr uint32_t ReductionBlockSize = 128;

inline uint32_t ReductionBlockCount(uint32_t count)
{
    return ChunksOf(count, ReductionBlockSize);
}

inline WorkRange ReductionBlock(uint32_t block, uint32_t count)
{
    return ChunkOf(count, block, ReductionBlockSize);
}

// Loops outside the solver (skinning, cache frames) give each thread at
// least this many elements: a parallel region over a small mesh costs more
// in starting and joining its threads than it saves.
constexpr size_t MinElementsPerThread = 1000;

// One thread per MinElementsPerThread elements, at most limit and the
// thread limit, at least 1.
inline int ThreadsForElements(size_t count, size_t limit = SIZE_MAX)
{
    const size_t byWork = std::max<size_t>(1, count / MinElementsPerThread);
    const size_t available = static_cast<size_t>(ThreadsInUse());
    return static_cast<int>(std::max<size_t>(1, std::min({byWork, limit, available})));
}

// How many elements the first `count` lists hold.
template <typename T> size_t TotalOf(const std::vector<std::vector<T>>& lists, int count)
{
    const size_t n = std::min(lists.size(), static_cast<size_t>(std::max(0, count)));
    size_t total = 0;
    for (size_t k = 0; k < n; ++k)
        total += lists[k].size();
    return total;
}

// Gives every thread's list room for `total`, all of the last pass, so that
// another count of threads, or another split of the same work, needs no
// memory; twice that when it grows, so that a slowly growing total
// reallocates seldom.
template <typename T> void KeepRoomForAll(std::vector<std::vector<T>>& lists, size_t total)
{
    for (std::vector<T>& list : lists) {
        if (list.capacity() < total)
            list.reserve(2 * total);
    }
}

// Room for `total` elements, at least doubling the capacity when it grows:
// reserving exactly would allocate again at every pass of a slowly growing
// list.
template <typename T> void ReserveGrowing(std::vector<T>& list, size_t total)
{
    if (total > list.capacity())
        list.reserve(std::max(total, 2 * list.capacity()));
}

// Empties `into` and appends the first `count` lists to it in order.
template <typename T> void JoinThreadLists(const std::vector<std::vector<T>>& lists, int count, std::vector<T>& into)
{
    const size_t n = std::min(lists.size(), static_cast<size_t>(std::max(0, count)));
    into.clear();
    ReserveGrowing(into, TotalOf(lists, count));
    for (size_t k = 0; k < n; ++k)
        into.insert(into.end(), lists[k].begin(), lists[k].end());
}

} // namespace Tandrel
