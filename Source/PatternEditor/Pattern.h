// A sewing pattern: the 2D shape of the pattern window that is meshed and
// simulated as one piece of cloth. Owned by its pattern list; the scene root
// and seam pairs count themselves in its reference count.
#pragma once

#include "Ingredient/Transformer2D.h"

namespace Tandrel {

class Pattern : public Transformer2D {
public:
    Pattern() { SetType(ElementType2DPattern); }
};

} // namespace Tandrel
