// A render shape: a mesh drawn with one render mesh per material. Owned by
// the scene root's render-shape list; the nodes it is attached to count
// themselves in its reference count.
#pragma once

#include "Ingredient/SceneObject.h"

namespace Tandrel {

class MatShape : public SceneObject {
public:
    MatShape() { SetType(ElementTypeMatShape); }
};

} // namespace Tandrel
