// The test binary's replacement of the global allocation functions: plain
// malloc and free, with a count while an AllocationCounter lives.
#include "Cloth/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_Counting {false};
std::atomic<long> g_Allocations {0};

void* Allocate(std::size_t size)
{
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    std::abort();
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace TandrelTest {

AllocationCounter::AllocationCounter()
{
    g_Allocations = 0;
    g_Counting = true;
}

AllocationCounter::~AllocationCounter()
{
    g_Counting = false;
}

long AllocationCounter::Count() const
{
    return g_Allocations.load();
}

} // namespace TandrelTest
