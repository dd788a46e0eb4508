// Counts the global operator new calls made while an instance lives, for
// tests of code that must not allocate. One counter at a time.
#pragma once

namespace TandrelTest {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};

} // namespace TandrelTest
