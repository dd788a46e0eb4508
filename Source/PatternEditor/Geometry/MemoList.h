// The memos of one shape, in the order they were made; owns them. Also the
// memo part of the shape record of garment files (from version 53).
#pragma once

#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/Memo.h"

#include <cstdio>

namespace Tandrel {

class MemoList : public SuperVector<Memo*> {
public:
    MemoList()
        : SuperVector<Memo*>(true)
    {
    }
    MemoList(const MemoList&) = delete;
    MemoList& operator=(const MemoList&) = delete;

    static constexpr unsigned FIRST_MEMO_VERSION = 53;

    void Draw(const mat3& world) const;
    // The memo records; the shape record writes the count before them.
    void Write(FILE* file) const;
    // Nothing below version 53; from 53 the int32 count, then the records.
    // Deletes the memos held before. A count the bytes left cannot hold or
    // a broken record leaves the list empty and returns false.
    bool Read(FILE* file, unsigned version, PatternEditor* owner, Pattern* pattern, Shape2D* shape);
};

} // namespace Tandrel
