// A list of controllers: the scene root's owning controller library, and
// the non-owning controller list of every 3D node.
#pragma once

#include "Ingredient/Scene/Controller.h"
#include "Ingredient/Scene/ElementVector.h"

namespace Tandrel {

class ControllerLibrary : public ElementVector<Controller*> {
public:
    explicit ControllerLibrary(bool owns = false)
        : ElementVector<Controller*>(owns)
    {
    }
};

} // namespace Tandrel
