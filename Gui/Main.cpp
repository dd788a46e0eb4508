// The program's entry. With a display it starts the main window; without
// one a start without arguments hands over to the headless drape beside
// it, and a command line (which may hold the access token) is refused.
#include "Shell/Startup.h"
#include "Simulation/Solver/ThreadWaits.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

bool HasDisplay()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// Replaces this process with the drape (argv holds the program path only).
int RunHeadlessDrape(char** argv)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path drape = (error ? std::filesystem::path(argv[0]) : self).parent_path() / "TandrelDrape";
    argv[0] = const_cast<char*>(drape.c_str());
    execv(drape.c_str(), argv);
    std::perror(drape.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    if (!HasDisplay()) {
        if (argc > 1) {
            std::fprintf(stderr, "No display: a command line needs one (./run starts a private display)\n");
            return 1;
        }
        std::printf("No display: the main window needs one; draping the sample skirt headless instead\n");
        std::fflush(stdout);
        return RunHeadlessDrape(argv);
    }
    return Tandrel::RunProgram(argc, argv);
}
