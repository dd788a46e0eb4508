// A list of scene nodes; see ElementVector and SuperVector.
#pragma once

#include "Ingredient/Scene/SceneObjectVector.h"

namespace Tandrel {

template <typename Ptr> class TransformerVector : public SceneObjectVector<Ptr> {
public:
    explicit TransformerVector(bool owns = false)
        : SceneObjectVector<Ptr>(owns)
    {
    }
};

} // namespace Tandrel
