// The controller that deforms a skinned mesh by the joints of the avatar's
// skeleton. Owned by the scene root's controller library; the joints' nodes
// list it among their controllers.
#pragma once

#include "Ingredient/Scene/Controller.h"

namespace Tandrel {

class SkinController : public Controller {
public:
    SkinController() { SetType(ElementTypeSkinController); }

    // Whether the bound joints' world matrices differ from the stored ones.
    virtual bool HaveJointsMoved() const { return false; }
    // As HaveJointsMoved, marking the skin mesh changed when they moved.
    virtual void CheckJointsMoved() { }
    virtual void ClearRebuildFlag() { }
    virtual void StoreJointMatrices() { }
};

} // namespace Tandrel
