// Starts as the program does (the thread-wait policy first in main), then
// prints the spin count its process image was started with and runs the
// program its arguments name, as a child, with the environment it has now.
#include "Simulation/Solver/ThreadWaits.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The value the variable had when this process image started (the kernel's
// copy of the environment), or "none".
std::string StartedWith(const char* name)
{
    std::ifstream file("/proc/self/environ", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string prefix = std::string(name) + "=";
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        const std::string entry = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (entry.compare(0, prefix.size(), prefix) == 0)
            return entry.substr(prefix.size());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return "none";
}

} // namespace

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    std::printf("started with %s=%s\n", Tandrel::SpinCountVariable, StartedWith(Tandrel::SpinCountVariable).c_str());
    std::fflush(stdout);
    if (argc < 2)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
