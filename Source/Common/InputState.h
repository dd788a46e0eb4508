// The buttons and modifier keys of the current mouse event. Every mouse and
// wheel handler of both views clears and rewrites them from its event before
// it calls into the pattern editor or the 3D view base; the editor, the 3D
// view base and the main frame's binding tests read them. They keep their
// values after the handler returns.
#pragma once

#include <cstdint>

namespace Tandrel {

// Button bits of g_MouseButtons.
constexpr std::int32_t MOUSE_BUTTON_LEFT = 1;
constexpr std::int32_t MOUSE_BUTTON_RIGHT = 2;
constexpr std::int32_t MOUSE_BUTTON_MIDDLE = 4;
// Modifier bits of g_KeyModifiers: Qt's values; no other bit is kept.
constexpr std::int32_t KEY_MODIFIER_SHIFT = 0x02000000;
constexpr std::int32_t KEY_MODIFIER_CONTROL = 0x04000000;
constexpr std::int32_t KEY_MODIFIER_ALT = 0x08000000;

extern std::int32_t g_MouseButtons;
extern std::int32_t g_KeyModifiers;

} // namespace Tandrel
