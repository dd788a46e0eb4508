// The shell's pictures compiled in under ":/TandrelKeldar/Resources/" (the
// splash screen, the title bar's logo and buttons, the play-speed, animation
// file and arrangement-bar pictures; Resources/TandrelKeldarShell.qrc). The
// GUI library is static, so they are registered by a call.
#pragma once

namespace Tandrel {

// Registers them once; later calls do nothing.
void InitShellResources();

} // namespace Tandrel
