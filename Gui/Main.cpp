// The program's entry: the start-up of the main window and its event loop.
// Without a display there is no window; ./run then starts a private one.
#include "Shell/Startup.h"
#include "Simulation/Solver/ThreadWaits.h"

int main(int argc, char** argv)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    return Tandrel::RunProgram(argc, argv);
}
