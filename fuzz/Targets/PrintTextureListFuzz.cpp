// The prints of a pattern record (PrintTextureList::Read), read onto an
// empty pattern, which owns them afterwards as the pattern reader makes it.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::Pattern pattern;
        pattern.GetPrintTextures().Read(file, version, nullptr, &pattern, TandrelFuzz::ScratchFolder(), 0);
        pattern.GetPrintTextureOwners().Items() = pattern.GetPrintTextures().Items();
        pattern.GetPrintTextureOwners().SetOwns(true);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().prints, {75, 70, 60, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(print_texture_list, Run, Seeds)
