// One seam line pair record (SeamLinePair::Read) against the seed
// garment's patterns.
#include "FuzzTarget.h"
#include "ReadScope.h"
#include "SeedGarment.h"

#include "PatternEditor/Seams/SeamLinePair.h"

namespace {

// The seed garment is read first because the pair refers to its patterns through the editor. The
// scope stands outside the callback, so that editor outlives every pair read against it. Each
// stored pair becomes a seed group with its index in the name.
void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    scope.ReadSeedGarment(false);
    TandrelFuzz::ReadRecord(data, size, [&](FILE* file, std::uint32_t version) {
        Tandrel::SeamLinePair pair;
        pair.Read(file, version, &scope.Editor(), 0, 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const std::vector<std::string>& pairs = TandrelFuzz::Records().seamPairs;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        TandrelFuzz::AddRecordSeeds(seeds, "seed-garment-" + std::to_string(i), pairs[i], {75, 69, 64, 52, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(seam_line_pair, Run, Seeds)
