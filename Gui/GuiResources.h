// The pictures compiled into the program (cursors, icons) under
// ":/TandrelKeldar/Resources/" and the avatar editor's under
// ":/AvatarEditor/". The GUI library is static, so its resources are
// registered by a call rather than by the linker.
#pragma once

namespace Tandrel {

// Registers them once; later calls do nothing.
void InitGuiResources();

} // namespace Tandrel
