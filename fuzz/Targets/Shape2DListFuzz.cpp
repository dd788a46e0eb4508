// The internal shapes of a pattern record (Shape2DList::Read).
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Shapes/Shape2D.h"

namespace {

// Reads the shapes into a local list with null for both object arguments, so the read has to
// manage without the objects a caller could pass there.
void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::Shape2DList shapes(true);
        shapes.Read(file, version, nullptr, nullptr, 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().internalShapes);
}

} // namespace

TANDREL_FUZZ_TARGET(shape2d_list, Run, Seeds)
