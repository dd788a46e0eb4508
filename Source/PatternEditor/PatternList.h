// A list of patterns: the scene root's owning pattern library and the
// non-owning lists of the editor, the cloth controller and the selections.
#pragma once

#include "Ingredient/TransformerVector.h"
#include "PatternEditor/Pattern.h"

namespace Tandrel {

class PatternList : public TransformerVector<Pattern*> {
public:
    explicit PatternList(bool owns = false)
        : TransformerVector<Pattern*>(owns)
    {
    }
};

} // namespace Tandrel
