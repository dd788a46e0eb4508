// Stand-ins for operations of the pin and render-shape code, which replace
// this file when they land.
#include "Cloth/ClothController.h"

namespace Tandrel {

void ClothController::ApplyPins() {}

void ClothController::UpdateRenderData(bool) {}

} // namespace Tandrel
