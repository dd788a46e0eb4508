// Set-up and release of the triangulator's input/output record. Input
// lists are allocated with the triangulator's own allocator, so that one
// release routine frees input and output alike.
#pragma once

#include <cstddef>

#define REAL double
#define VOID void
extern "C" {
#include <triangle.h>
// Exported by the library but not declared in its header.
VOID* trimalloc(int size);
}
#undef VOID
#undef REAL

namespace Tandrel {

// Every list pointer null, every count 0.
void InitTriangulateIO(triangulateio& io);
// Frees every non-null list, then as InitTriangulateIO.
void FreeTriangulateIO(triangulateio& io);
// Two of the count points (x, y pairs) are the same point. The
// triangulator drops a repeated point and then fails on a segment that
// ends at it, so no input with one is handed to it.
bool HasRepeatedPoint(const double* points, int count);
// Room for count elements of T from the triangulator's allocator.
template <typename T> T* AllocateTriangulateList(std::size_t count)
{
    return static_cast<T*>(trimalloc(static_cast<int>(count == 0 ? sizeof(T) : count * sizeof(T))));
}

} // namespace Tandrel
