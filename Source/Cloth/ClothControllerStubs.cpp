// Stand-ins for operations of the pin and render-shape code, which replace
// this file when they land.
#include "Cloth/ClothController.h"

namespace Tandrel {

void ClothController::ApplyPins() {}

void ClothController::UpdateRenderData(bool) {}

void ClothController::AddPin(int32_t vertex, int32_t) { PinVertex(static_cast<uint32_t>(vertex)); }

void ClothController::RemovePin(int32_t vertex) { FreeVertex(static_cast<uint32_t>(vertex)); }

} // namespace Tandrel
