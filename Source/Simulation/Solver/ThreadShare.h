// The thread count of the collision passes: a parallel region over a small
// mesh costs more in starting and joining its threads than it saves, the
// more so on a busy machine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <omp.h>

namespace Tandrel {

// Each thread of a collision pass gets at least this many elements.
constexpr size_t MinElementsPerThread = 1000;

// One thread per MinElementsPerThread elements, at most limit and the OpenMP
// maximum, at least 1.
inline int ThreadsForElements(size_t count, size_t limit = SIZE_MAX)
{
    const size_t byWork = std::max<size_t>(1, count / MinElementsPerThread);
    const size_t available = static_cast<size_t>(std::max(1, omp_get_max_threads()));
    return static_cast<int>(std::max<size_t>(1, std::min({byWork, limit, available})));
}

} // namespace Tandrel
