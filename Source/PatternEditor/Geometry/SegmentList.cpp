#include "PatternEditor/Geometry/SegmentList.h"

#include <unordered_set>

namespace Tandrel {

bool SegmentList::SharesSegment(const SegmentList& other) const
{
    const std::unordered_set<Segment*> mine(begin(), end());
    for (Segment* segment : other) {
        if (mine.count(segment))
            return true;
    }
    return false;
}

} // namespace Tandrel
