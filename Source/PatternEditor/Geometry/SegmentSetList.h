// The segment sets of one cloth build; owns its sets. The pattern editor
// keeps one.
#pragma once

#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/SegmentSet.h"

namespace Tandrel {

class SegmentSetList : public SuperVector<SegmentSet*> {
public:
    explicit SegmentSetList(bool owns = true)
        : SuperVector<SegmentSet*>(owns)
    {
    }
    SegmentSetList(const SegmentSetList&) = delete;
    SegmentSetList& operator=(const SegmentSetList&) = delete;
};

} // namespace Tandrel
