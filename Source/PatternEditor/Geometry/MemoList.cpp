#include "PatternEditor/Geometry/MemoList.h"

#include "Common/BinaryIO.h"

#include <cstdint>

namespace Tandrel {

namespace {

// Empty text (its length field), position, weights and triangle.
constexpr std::int64_t MIN_MEMO_RECORD_SIZE = 4 + 8 + 8 + 4;

} // namespace

void MemoList::Draw(const mat3& world) const
{
    for (const Memo* memo : *this)
        memo->Draw(world);
}

void MemoList::Write(FILE* file) const
{
    for (const Memo* memo : *this)
        memo->Write(file);
}

bool MemoList::Read(FILE* file, unsigned version, PatternEditor* owner, Pattern* pattern, Shape2D* shape)
{
    Clear(true);
    if (version < FIRST_MEMO_VERSION)
        return true;
    std::int32_t count = 0;
    if (!ReadInt32(file, count) || !HasBytesFor(file, count, MIN_MEMO_RECORD_SIZE))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        Memo* memo = new Memo(owner, pattern, shape);
        if (!memo->Read(file)) {
            delete memo;
            Clear(true);
            return false;
        }
        PushBack(memo);
    }
    return true;
}

} // namespace Tandrel
