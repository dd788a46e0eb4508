// A list of scene objects; see ElementVector and SuperVector.
#pragma once

#include "Ingredient/Scene/ElementVector.h"

namespace Tandrel {

template <typename Ptr> class SceneObjectVector : public ElementVector<Ptr> {
public:
    explicit SceneObjectVector(bool owns = false)
        : ElementVector<Ptr>(owns)
    {
    }
};

} // namespace Tandrel
