// The benchmarks' count of heap allocations: every global operator new of
// the program (scalar and array) is counted, so that a step can show that
// it allocates nothing. Linked into each benchmark program.
#pragma once

namespace TandrelBench {

// operator new calls since the program started.
long AllocationCount();

} // namespace TandrelBench
