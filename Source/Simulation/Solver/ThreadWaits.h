// How the solver's threads wait for one another: they spin for a fixed
// time and then sleep, so that a thread waiting for one that other
// programs keep from a core gives its own core up instead of burning it.
// The regions take no more threads than other programs leave cores free
// (FreeCores), so such waits are rare, and the spin is long enough that a
// thread seldom sleeps between the regions and barriers of a step: on a
// virtual machine a sleeping thread takes tens of microseconds to wake.
// The OpenMP runtime's barriers and idle threads spin for a count of pause
// instructions it reads from the environment as it loads, before main: the
// program sets that count for its own spin time and starts itself again.
#pragma once

#include <chrono>
#include <cstdint>

namespace Tandrel {

// The spin of the OpenMP runtime's waits (its barriers and its threads
// between regions) before they sleep. The runtime's own default is about
// 300,000 pauses, several milliseconds on most processors.
constexpr int64_t RuntimeSpinNanoseconds = 300000;

// The environment variable that sets the runtime's spin count, and the one
// that sets its wait policy; either, when set, is left as it is.
constexpr const char* SpinCountVariable = "GOMP_SPINCOUNT";
constexpr const char* WaitPolicyVariable = "OMP_WAIT_POLICY";

// The pause instructions that take `nanoseconds` on this processor, timed
// here (at least 1).
int64_t PausesFor(int64_t nanoseconds);

// The spin count written for RuntimeSpinNanoseconds, within these bounds
// whatever the timing gave: never longer than the runtime's own default.
constexpr int64_t MinRuntimeSpinCount = 1000;
constexpr int64_t MaxRuntimeSpinCount = 300000;

// With neither variable set: sets the spin count and replaces the process
// with the same program and arguments, so that the runtime reads it; the
// started copy clears the count again, so that no program it starts
// inherits it. Returns at once when a variable was set already, when the
// process was not started as the program's own file (through the dynamic
// loader, say), or when the program could not be started again. Call first
// in main.
void ApplyThreadWaitPolicy(char** argv);

inline void PauseOnce()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until done() holds or `nanoseconds` have passed; true when done()
// held. The clock is read every few pauses: a read costs several.
template <typename Done> bool SpinFor(int64_t nanoseconds, const Done& done)
{
    constexpr int PausesPerClockRead = 8;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::nanoseconds(nanoseconds);
    for (;;) {
        for (int k = 0; k < PausesPerClockRead; ++k) {
            if (done())
                return true;
            PauseOnce();
        }
        if (std::chrono::steady_clock::now() - start >= limit)
            return done();
    }
}

} // namespace Tandrel
