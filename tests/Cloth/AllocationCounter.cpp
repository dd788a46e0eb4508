// Counts allocations while an AllocationCounter lives. Under the address
// sanitizer its malloc hook sees every allocation (operator new included);
// otherwise the unaligned global allocation functions are replaced by
// counting forms over malloc and free.
#include "Cloth/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_Counting {false};
std::atomic<long> g_Allocations {0};

void CountAllocation()
{
    if (g_Counting.load(std::memory_order_relaxed))
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, std::size_t), void (*freeHook)(const volatile void*));

namespace {

void MallocHook(const volatile void*, std::size_t)
{
    CountAllocation();
}

void FreeHook(const volatile void*) { }

void InstallCounter()
{
    static const int installed = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
    (void)installed;
}

} // namespace

#else

namespace {

void InstallCounter() { }

void* Allocate(std::size_t size)
{
    CountAllocation();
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
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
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
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

#endif

namespace TandrelTest {

AllocationCounter::AllocationCounter()
{
    InstallCounter();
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
