// A seam: two seam lines on pattern outlines that the cloth sews together.
// Owned by the scene root's seam-line-pair library; the editor and the
// cloth controller count themselves in its reference count.
#pragma once

#include "Ingredient/Element.h"

namespace Tandrel {

class SeamLinePair : public Element {
public:
    SeamLinePair() { SetType(ElementType2DSeamLine); }
    ~SeamLinePair() override = default;
};

} // namespace Tandrel
