// One pattern record (Pattern::Read) on its own, without an editor.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Patterns/Pattern.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::Pattern pattern;
        // The null pointer takes the place where the pattern list target passes its editor; the
        // path is a fixed string.
        pattern.Read(file, version, nullptr, "/garments/shirt.pac", 0, 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const std::vector<std::string>& patterns = TandrelFuzz::Records().patterns;
    // The index keeps the seed names apart: two patterns give seed-garment-0 and seed-garment-1,
    // and an empty list adds none.
    for (std::size_t i = 0; i < patterns.size(); ++i)
        TandrelFuzz::AddRecordSeeds(seeds, "seed-garment-" + std::to_string(i), patterns[i], {75, 68, 57, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(pattern, Run, Seeds)
