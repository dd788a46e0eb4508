// One line record (Line::Read) after the point list it names its ends in,
// as the shape record holds them.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Lines/Line.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::PointList points(true);
        if (!points.Read(file, version))
            return;
        Tandrel::Line line;
        line.Read(file, version, points);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const std::vector<std::string>& lines = TandrelFuzz::Records().lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        TandrelFuzz::AddRecordSeeds(seeds, "everything-" + std::to_string(i), lines[i]);
}

} // namespace

TANDREL_FUZZ_TARGET(line, Run, Seeds)
