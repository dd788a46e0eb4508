// The pin list that ends the line and pattern records (PinList::Read). The
// record has no version of its own; byte 0 is taken as one all the same.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Geometry/PinList.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t) {
        Tandrel::PinList pins(true);
        pins.Read(file);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().pins, {75});
}

} // namespace

TANDREL_FUZZ_TARGET(pin_list, Run, Seeds)
