// The pins of one line or pattern. Whether the list owns its pins is set by
// the holder; the pin-list record (count, then the pin records) ends both
// the line record and the pattern record.
#pragma once

#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/Pin.h"

#include <cstdio>

namespace Tandrel {

class PinList : public SuperVector<Pin*> {
public:
    explicit PinList(bool owns = false)
        : SuperVector<Pin*>(owns)
    {
    }
    PinList(const PinList&) = delete;
    PinList& operator=(const PinList&) = delete;

    void WriteBinary(FILE* file) const;
    // Appends the pins of one record. A count the file cannot hold or a
    // truncated pin leaves the list as it was and returns false.
    bool Read(FILE* file);
};

} // namespace Tandrel
