#include "BackgroundLoad.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TandrelBench {

namespace {

// Runs in the forked child: only async-signal-safe calls, no allocation,
// since the parent may have had other threads at the fork.
[[noreturn]] void Spin(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the death signal was armed.
    if (getppid() != parent)
        _exit(0);
    volatile double x = 1.0;
    for (;;)
        x = x * 1.000000001 + 1e-9;
}

} // namespace

BackgroundLoad::BackgroundLoad(int processes)
{
    const pid_t parent = getpid();
    for (int k = 0; k < processes; ++k) {
        const pid_t child = fork();
        if (child == 0)
            Spin(parent);
        if (child > 0)
            m_Children.push_back(child);
    }
}

BackgroundLoad::~BackgroundLoad()
{
    for (pid_t child : m_Children)
        kill(child, SIGKILL);
    for (pid_t child : m_Children)
        waitpid(child, nullptr, 0);
}

} // namespace TandrelBench
