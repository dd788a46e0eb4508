// The controller that deforms a skinned mesh by the joints of the avatar's
// skeleton. Owned by the scene root's controller library; the joints' nodes
// list it among their controllers.
#pragma once

#include "Ingredient/Controller.h"

namespace Tandrel {

class SkinController : public Controller {
public:
    SkinController() { SetType(ElementTypeSkinController); }
};

} // namespace Tandrel
