#include "Simulation/Solver/ThreadWaits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

void ApplyThreadWaitPolicy(char** argv)
{
    if (std::getenv(SpinCountVariable) != nullptr || std::getenv(WaitPolicyVariable) != nullptr)
        return;
    char count[32];
    std::snprintf(count, sizeof count, "%lld", static_cast<long long>(PausesFor(RuntimeSpinNanoseconds)));
    if (setenv(SpinCountVariable, count, 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: the runtime keeps its own spin, and the variable
    // would only tell programs started from here otherwise.
    unsetenv(SpinCountVariable);
}

} // namespace Tandrel
