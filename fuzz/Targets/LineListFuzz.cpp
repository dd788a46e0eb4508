// The line list of a shape record (LineList::Read) after its point list.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Lines/LineList.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::PointList points(true);
        if (!points.Read(file, version))
            return;
        Tandrel::LineList lines(true);
        lines.Read(file, version, points);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().lineList);
}

} // namespace

TANDREL_FUZZ_TARGET(line_list, Run, Seeds)
