// Thread settings for the tests of one scope: the process-wide OpenMP
// count (the "Number of CPU in Use" setting), and a count every measured
// region takes instead of its choice.
#pragma once

#include "Simulation/Solver/ThreadChoice.h"

#include <omp.h>

namespace TandrelTest {

class ThreadCountScope {
public:
    explicit ThreadCountScope(int threads)
        : m_Saved(omp_get_max_threads())
    {
        omp_set_num_threads(threads);
    }
    ~ThreadCountScope() { omp_set_num_threads(m_Saved); }
    ThreadCountScope(const ThreadCountScope&) = delete;
    ThreadCountScope& operator=(const ThreadCountScope&) = delete;

private:
    int m_Saved;
};

// Every region of the step at a fixed count, or at the counts its measured
// times choose (0) with every processor allowed.
class FixedThreadScope {
public:
    explicit FixedThreadScope(int threads)
        : m_Threads(threads > 0 ? threads : omp_get_num_procs())
    {
        Tandrel::ThreadChoice::FixCount(threads);
    }
    ~FixedThreadScope() { Tandrel::ThreadChoice::FixCount(0); }
    FixedThreadScope(const FixedThreadScope&) = delete;
    FixedThreadScope& operator=(const FixedThreadScope&) = delete;

private:
    ThreadCountScope m_Threads;
};

} // namespace TandrelTest
