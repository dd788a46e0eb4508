// The point list of a shape record (PointList::Read).
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Geometry/PointList.h"

namespace {

// Each read fills a new list that is gone when the callback returns, so points from one input
// never mix with the next; the seeds frame one stored record.
void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::PointList points(true);
        points.Read(file, version);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().points);
}

} // namespace

TANDREL_FUZZ_TARGET(point_list, Run, Seeds)
