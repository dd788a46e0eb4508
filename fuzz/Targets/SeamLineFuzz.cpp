// One seam line record (SeamLine::Read) against the seed garment's
// patterns, which the record names by index.
#include "FuzzTarget.h"
#include "ReadScope.h"
#include "SeedGarment.h"

#include "PatternEditor/Seams/SeamLine.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    scope.ReadSeedGarment(false);
    TandrelFuzz::ReadRecord(data, size, [&](FILE* file, std::uint32_t version) {
        Tandrel::SeamLine seamLine;
        seamLine.Read(file, version, &scope.Editor(), 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const std::vector<std::string>& seamLines = TandrelFuzz::Records().seamLines;
    for (std::size_t i = 0; i < seamLines.size(); ++i)
        TandrelFuzz::AddRecordSeeds(seeds, "seed-garment-" + std::to_string(i), seamLines[i], {75});
}

} // namespace

TANDREL_FUZZ_TARGET(seam_line, Run, Seeds)
