// The memos of a shape record (MemoList::Read): the count, then the memos.
#include "FuzzTarget.h"
#include "SeedGarment.h"

#include "PatternEditor/Shapes/Shape2D.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::ReadRecord(data, size, [](FILE* file, std::uint32_t version) {
        Tandrel::Shape2D shape;
        shape.GetMemos().Read(file, version, nullptr, nullptr, &shape);
    });
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::AddRecordSeeds(seeds, "everything", TandrelFuzz::Records().memos, {75, 53});
}

} // namespace

TANDREL_FUZZ_TARGET(memo_list, Run, Seeds)
