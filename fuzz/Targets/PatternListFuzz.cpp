// The pattern list of a garment file (PatternList::Read) into a pattern
// editor, as the garment loader reads it. Byte 0 is the garment-file
// version; the rest is the record.
#include "FuzzTarget.h"
#include "ReadScope.h"
#include "SeedGarment.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    TandrelFuzz::ReadRecord(data, size, [&](FILE* file, std::uint32_t version) {
        scope.Editor().GetPatternList().Read(file, version, &scope.Editor(), "/garments/a.pac", 0, 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "seed-garment", TandrelFuzz::Records().patternList, {75, 74, 68, 64, 57, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(pattern_list, Run, Seeds)
