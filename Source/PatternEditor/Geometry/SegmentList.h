// A list of segments: owning as a shape's outline segments, non-owning as
// the segments of a line or a seam.
#pragma once

#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/Segment.h"

namespace Tandrel {

class SegmentList : public SuperVector<Segment*> {
public:
    explicit SegmentList(bool owns = true)
        : SuperVector<Segment*>(owns)
    {
    }
    SegmentList(const SegmentList&) = delete;
    SegmentList& operator=(const SegmentList&) = delete;

    // Some segment is in both lists (pointer equality).
    bool SharesSegment(const SegmentList& other) const;
};

} // namespace Tandrel
