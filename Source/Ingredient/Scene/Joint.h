// A skeleton joint: a 3D scene node of element type JOINT, made by the
// COLLADA reader for every <node type="JOINT">. Skins find their joints
// among these nodes and the avatar takes the first one as its root joint.
// Owned by its parent node like any other node.
#pragma once

#include "Ingredient/Scene/Transformer3D.h"

namespace Tandrel {

class Joint : public Transformer3D {
public:
    Joint();
    ~Joint() override;
};

} // namespace Tandrel
