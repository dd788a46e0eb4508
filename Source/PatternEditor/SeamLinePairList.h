// A list of seam-line pairs: the scene root's owning library and the
// non-owning lists of the editor and the cloth controller.
#pragma once

#include "Ingredient/ElementVector.h"
#include "PatternEditor/SeamLinePair.h"

namespace Tandrel {

class SeamLinePairList : public ElementVector<SeamLinePair*> {
public:
    explicit SeamLinePairList(bool owns = false)
        : ElementVector<SeamLinePair*>(owns)
    {
    }
};

} // namespace Tandrel
