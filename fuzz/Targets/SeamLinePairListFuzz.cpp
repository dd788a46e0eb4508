// The seam line pairs of a garment file (SeamLinePairList::Read) into the
// editor that holds the seed garment's patterns, as the garment reader
// reads them after the pattern list.
#include "FuzzTarget.h"
#include "ReadScope.h"
#include "SeedGarment.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    scope.ReadSeedGarment(false);
    TandrelFuzz::ReadRecord(data, size, [&](FILE* file, std::uint32_t version) {
        scope.Editor().GetSeamLinePairList().Read(file, version, &scope.Editor(), 0, 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "seed-garment", TandrelFuzz::Records().seamPairList, {75, 69, 64, 52, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(seam_line_pair_list, Run, Seeds)
