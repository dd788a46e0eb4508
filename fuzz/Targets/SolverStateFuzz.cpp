// The solver's state block of a garment file (DeforZelm::Read), without
// colliders, with the scene root's settings.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "Ingredient/Scene/Library.h"
#include "Simulation/Solver/DeforZelm.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::DeforZelm solver;
        solver.Read(file, static_cast<int>(version), {},
            Tandrel::g_Library.GetSimulationProperties().GetSolverProperties());
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "seed-garment", TandrelFuzz::Records().solverState, {75, 74, 72, 67, 66, 60, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(solver_state, Run, Seeds)
