// The cores other programs leave to this process: the idle time of the
// processors it may run on and its own processor time over the latest
// sample, in cores. Parallel regions that choose their thread count take
// at most this many threads, so that the solver's threads do not outnumber
// the cores they can have and wait at barriers for one another's turn on a
// core. On a machine shared with busy programs the count settles within a
// few samples: threads beyond it take their cores from those programs at
// first, which shows them holding fewer, and each sample moves it closer.
// The count follows a change only when two samples in a row move it the
// same way, so that one sample's noise does not make every region time its
// counts again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tandrel {

class FreeCores {
public:
    // The shortest time between two samples.
    static constexpr double SampleSeconds = 0.1;

    // Takes a sample when SampleSeconds have passed since the last one.
    // Called between steps; a call while another thread samples returns.
    static void Sample();
    // The latest count: the processor count until the first sample, and
    // while the system's figures cannot be read; at least 1.
    static int Count();

    // The count kept from samples of one process.
    class Estimate {
    public:
        explicit Estimate(int cores);
        // A sample over `wallSeconds`: the processors' idle seconds in all
        // and the process's processor seconds. Returns the count after it.
        int Add(double wallSeconds, double idleSeconds, double processSeconds);
        int Count() const { return m_Count; }

    private:
        int m_Cores;
        int m_Count;
        // The target of the latest sample that differed from the count, 0
        // for none.
        int m_Pending = 0;
    };

    // The idle seconds (idle and waiting for input or output) in a
    // system processor table's per-processor lines whose processor is
    // listed in `processors` (all when empty); negative when the text
    // holds none of them. `ticksPerSecond` is the table's unit.
    static double IdleSeconds(const char* text, size_t length, const std::vector<int>& processors, double ticksPerSecond);
};

// The processor time every thread of the process has used, seconds;
// negative when it cannot be read.
double ProcessSeconds();

} // namespace Tandrel
