// Completion marks of the system product's even partitions, so that an odd
// partition waits only for the two beside it instead of all threads for a
// barrier. A mark holds the number of the latest product that completed
// the partition: products are numbered on from one, so marks are never
// reset. A count of completions since the last resize lets rows that read
// anywhere (far and contact springs) wait for every even partition.
// Copies start with no marks.
#pragma once

#include "Simulation/Solver/ThreadWaits.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Tandrel {

class ProductMarks {
public:
    ProductMarks() = default;
    ProductMarks(const ProductMarks&) {}
    ProductMarks& operator=(const ProductMarks&)
    {
        m_Marks.reset();
        m_Count = 0;
        return *this;
    }

    // Room for `count` marks, unmarked, when the count changes; the next
    // product is `nextProduct`. Called outside parallel regions.
    void Resize(size_t count, uint64_t nextProduct)
    {
        if (m_Marks && count == m_Count)
            return;
        m_Marks = std::make_unique<Mark[]>(count);
        m_Count = count;
        m_FirstProduct = nextProduct;
        m_Completed.store(0, std::memory_order_relaxed);
    }

    // Partition k's part of `product` is complete: everything its thread
    // wrote before is seen by a thread that waits for the mark.
    // The stores and the sleeper count are sequentially consistent: a
    // waiter that counts itself before its last look at a value is either
    // seen here and woken, or sees the new value.
    void Set(size_t k, uint64_t product)
    {
        m_Marks[k].product.store(product);
        m_Completed.fetch_add(1);
        if (m_Sleepers.load() > 0) {
            m_Marks[k].product.notify_all();
            m_Completed.notify_all();
        }
    }

    void Wait(size_t k, uint64_t product) const { WaitFor(m_Marks[k].product, product); }

    // Every partition's part of `product` is complete (each product sets
    // every mark once).
    void WaitAll(uint64_t product) const { WaitFor(m_Completed, (product - m_FirstProduct + 1) * m_Count); }

private:
    // A wait is short while every thread has a core: a neighbour's share
    // ends within a few microseconds of one's own. Longer, the thread it
    // waits for has no core: spin this long, then sleep until the value
    // changes, so that the other thread may get this core. Only a sleeper
    // makes Set notify.
    static constexpr int64_t SpinNanoseconds = 2000;

    void WaitFor(const std::atomic<uint64_t>& value, uint64_t target) const
    {
        const auto reached = [&] { return value.load(std::memory_order_acquire) >= target; };
        if (SpinFor(SpinNanoseconds, reached))
            return;
        while (!reached()) {
            m_Sleepers.fetch_add(1);
            const uint64_t seen = value.load();
            if (seen < target)
                value.wait(seen);
            m_Sleepers.fetch_sub(1);
        }
    }

    struct alignas(64) Mark {
        std::atomic<uint64_t> product {0};
    };
    std::unique_ptr<Mark[]> m_Marks;
    size_t m_Count = 0;
    uint64_t m_FirstProduct = 1;
    alignas(64) std::atomic<uint64_t> m_Completed {0};
    alignas(64) mutable std::atomic<int> m_Sleepers {0};
};

} // namespace Tandrel
