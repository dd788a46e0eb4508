/*
 * Both masks start at 0: no button and no modifier held.
 */
#include "Common/InputState.h"

namespace Tandrel {

std::int32_t g_MouseButtons = 0;
std::int32_t g_KeyModifiers = 0;

} // namespace Tandrel
