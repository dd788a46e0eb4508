#include "Simulation/Solver/ThreadWaits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/auxv.h>
#include <unistd.h>

namespace Tandrel {

namespace {

// Pauses per timing; a few microseconds on any processor.
constexpr int64_t TimedPauses = 2000;
constexpr int Timings = 5;

} // namespace

int64_t PausesFor(int64_t nanoseconds)
{
    // The shortest of a few timings: a timing the system interrupted is
    // only longer.
    double fastest = 1e30;
    for (int t = 0; t < Timings; ++t) {
        const auto start = std::chrono::steady_clock::now();
        for (int64_t k = 0; k < TimedPauses; ++k)
            PauseOnce();
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        fastest = std::min(fastest, elapsed.count() / static_cast<double>(TimedPauses));
    }
    return std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(nanoseconds) / std::max(fastest, 0.01)));
}

namespace {

// Set beside the spin count when the program set it, so that the started
// copy knows the count is its own to clear.
constexpr const char* SpinCountSetVariable = "TANDREL_SPINCOUNT_SET";

// True when /proc/self/exe is the file this process was started as: not so
// when the dynamic loader was started with the program as its argument, and
// then starting /proc/self/exe again would start the loader without it.
bool StartedAsItsOwnFile()
{
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started == nullptr)
        return false;
    char* own = realpath("/proc/self/exe", nullptr);
    char* named = realpath(started, nullptr);
    const bool same = own != nullptr && named != nullptr && std::strcmp(own, named) == 0;
    std::free(own);
    std::free(named);
    return same;
}

int64_t RuntimeSpinCount()
{
    return std::clamp(PausesFor(RuntimeSpinNanoseconds), MinRuntimeSpinCount, MaxRuntimeSpinCount);
}

} // namespace

void ApplyThreadWaitPolicy(char** argv)
{
    if (std::getenv(SpinCountSetVariable) != nullptr) {
        // The runtime read the count as it loaded; programs started from
        // here get the environment the user gave.
        unsetenv(SpinCountVariable);
        unsetenv(SpinCountSetVariable);
        return;
    }
    if (std::getenv(SpinCountVariable) != nullptr || std::getenv(WaitPolicyVariable) != nullptr)
        return;
    if (!StartedAsItsOwnFile())
        return;
    char count[32];
    std::snprintf(count, sizeof count, "%lld", static_cast<long long>(RuntimeSpinCount()));
    if (setenv(SpinCountVariable, count, 1) != 0 || setenv(SpinCountSetVariable, "1", 1) != 0) {
        unsetenv(SpinCountVariable);
        return;
    }
    execv("/proc/self/exe", argv);
    // Not started again: the runtime keeps its own spin, and the variables
    // would only tell programs started from here otherwise.
    unsetenv(SpinCountVariable);
    unsetenv(SpinCountSetVariable);
}

} // namespace Tandrel
