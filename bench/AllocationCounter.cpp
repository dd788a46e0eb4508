#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_Allocations {0};

} // namespace

namespace {

void* CountedAllocation(std::size_t size) noexcept
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

} // namespace

// Every form of new and delete goes through malloc and free, so that memory
// one form allocates another form may free (libraries mix them, and the
// sanitizers check that the two sides match).
void* operator new(std::size_t size)
{
    if (void* block = CountedAllocation(size))
        return block;
    std::abort();
}
void* operator new[](std::size_t size)
{
    if (void* block = CountedAllocation(size))
        return block;
    std::abort();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace TandrelBench {

long AllocationCount()
{
    return g_Allocations.load(std::memory_order_relaxed);
}

} // namespace TandrelBench
