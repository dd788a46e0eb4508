// Stand-ins for operations of the pin code, which replaces this file when
// it lands.
#include "Cloth/ClothController.h"

namespace Tandrel {

void ClothController::ApplyPins() {}

} // namespace Tandrel
