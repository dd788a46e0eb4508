// The cloth controller's record of a garment file (the stream constructor:
// solver block, measurements) against the seed garment's patterns and
// seam-line pairs, read afresh for every input.
#include "FuzzTarget.h"
#include "ReadScope.h"
#include "SeedGarment.h"

#include "Cloth/ClothController.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    scope.ReadSeedGarment(true);
    TandrelFuzz::ReadRecord(data, size, [&](FILE* file, std::uint32_t version) {
        Tandrel::PatternEditor& editor = scope.Editor();
        bool notFitted = false;
        Tandrel::ClothController controller(file, version, {}, editor.GetPatternList(),
            editor.GetSeamLinePairList(), Tandrel::g_Library.GetSimulationProperties().GetSolverProperties(),
            Tandrel::ClothControllerDisplayState(), notFitted);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const TandrelFuzz::SeedRecords& records = TandrelFuzz::Records();
    TandrelFuzz::AddRecordSeeds(seeds, "seed-garment", records.clothRecord, {75, 65, 64});
    TandrelFuzz::AddRecordSeeds(seeds, "without-cloth", records.emptyClothRecord, {75});
}

} // namespace

TANDREL_FUZZ_TARGET(cloth_controller, Run, Seeds)
