// One shape record (Shape2D::Read): flags, wings, matrix, points, lines
// and memos.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Shapes/Shape2D.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::Shape2D shape;
        shape.Read(file, version, nullptr, nullptr, 0);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().shape, {75, 64, 53, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(shape2d, Run, Seeds)
