// Stand-ins for operations of the render-shape code, which replaces this
// file when it lands.
#include "Cloth/ClothController.h"

namespace Tandrel {

void ClothController::UpdateRenderData(bool) {}

} // namespace Tandrel
