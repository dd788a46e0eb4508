// The pictures of the main window form (action and menu icons, time-line,
// tree and combo-box pictures) under ":/TandrelKeldar/Resources/". The GUI
// library is static, so they are registered by a call rather than by the
// linker.
#pragma once

namespace Ui {

// Registers them once; later calls do nothing. setupUi calls it.
void InitFormResources();

} // namespace Ui
