// The solver's settings line of a simulation preset
// (DeforZelmProperties::Read); byte 0 is the preset file's version.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "Simulation/Solver/DeforZelmProperties.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::DeforZelmProperties settings;
        settings.Read(file, static_cast<int>(version));
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "current", TandrelFuzz::Records().solverSettings, {5, 4, 1});
}

} // namespace

TANDREL_FUZZ_TARGET(solver_settings, Run, Seeds)
