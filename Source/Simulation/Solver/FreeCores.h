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
// counts again. On a virtual machine whose host runs short of cores, the
// host takes time from the processors that run ("steal"): the count it gave
// is then the most for a while, twice as long each time it recurs, since a
// rise would only find the host short again.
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

    // Host steal of at least this many cores in a sample caps the count.
    static constexpr double StolenCores = 0.5;
    // How long the first cap holds, and the longest any holds.
    static constexpr double FirstCapSeconds = 2.0;
    static constexpr double LongestCapSeconds = 64.0;

    // The count kept from samples of one process.
    class Estimate {
    public:
        explicit Estimate(int cores);
        // A sample over `wallSeconds`: the processors' idle seconds in all,
        // the process's processor seconds and the seconds the host took
        // from the processors. Returns the count after it.
        int Add(double wallSeconds, double idleSeconds, double processSeconds, double stolenSeconds = 0.0);
        int Count() const { return m_Count; }

    private:
        int m_Cores;
        int m_Count;
        // The target of the latest sample that differed from the count, 0
        // for none.
        int m_Pending = 0;
        // The samples' seconds so far.
        double m_Clock = 0.0;
        // The cap from the host's steal (0 for none): it holds m_CapHold
        // after the latest sample with steal, until m_CapEnd. The next cap
        // holds m_NextHold, which halves after as long without a cap.
        int m_Cap = 0;
        double m_CapEnd = 0.0;
        double m_CapHold = FirstCapSeconds;
        double m_NextHold = FirstCapSeconds;
        double m_CleanSeconds = 0.0;
    };

    // The idle seconds (idle and waiting for input or output) in a
    // system processor table's per-processor lines whose processor is
    // listed in `processors` (all when empty); negative when the text
    // holds none of them. `ticksPerSecond` is the table's unit. The
    // seconds the host took from those processors ("steal", 0 where the
    // lines do not have it) go to `stolenSeconds` when given.
    static double IdleSeconds(const char* text, size_t length, const std::vector<int>& processors,
        double ticksPerSecond, double* stolenSeconds = nullptr);
};

// The processor time every thread of the process has used, seconds;
// negative when it cannot be read.
double ProcessSeconds();

} // namespace Tandrel
