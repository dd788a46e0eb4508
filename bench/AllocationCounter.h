// The number of global operator new calls (every form) so far, for benchmarks of steps
// that must not allocate. The program that links AllocationCounter.cpp
// counts every allocation it makes.
#pragma once

namespace TandrelBench {

long AllocationCount();

} // namespace TandrelBench
