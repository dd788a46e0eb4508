// The fabric and dynamics values that open every pattern record
// (PatternDynamicsProperties::Read).
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Patterns/PatternDynamicsProperties.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        // Built anew for each input, so values left by one record cannot carry over into the next.
        Tandrel::PatternDynamicsProperties values;
        // The version comes from a single input byte, at most 255, so the cast to int keeps its
        // value.
        values.Read(file, static_cast<int>(version));
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().dynamics, {75, 72, 67, 66, 65, 50});
}

} // namespace

TANDREL_FUZZ_TARGET(pattern_dynamics, Run, Seeds)
