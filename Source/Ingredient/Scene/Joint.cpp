#include "Ingredient/Scene/Joint.h"

namespace Tandrel {

Joint::Joint()
{
    SetType(ElementTypeJoint);
}

Joint::~Joint() = default;

} // namespace Tandrel
