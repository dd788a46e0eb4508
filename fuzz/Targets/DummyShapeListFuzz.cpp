// The base lines of a pattern record (DummyShape2DList::Read).
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Geometry/DummyShape2D.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    // The list lives inside the callback, so each record is read into a new, empty one.
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::DummyShape2DList shapes(true);
        shapes.Read(file, version, nullptr, nullptr);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    // One set of bytes goes in with three version numbers, 75 being SeedRecords::Version.
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().baseLines, {75, 65, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(dummy_shape_list, Run, Seeds)
