// Stand-ins for operations of the pin code, which replaces this file when
// it lands.
#include "Cloth/ClothController.h"

namespace Tandrel {

void ClothController::ApplyPins() {}

void ClothController::AddPin(int32_t vertex, int32_t) { PinVertex(static_cast<uint32_t>(vertex)); }

void ClothController::RemovePin(int32_t vertex) { FreeVertex(static_cast<uint32_t>(vertex)); }

} // namespace Tandrel
