// Keeps a window that is put back where it was (a stored geometry, or a
// place worked out from the main window's) on a screen, so that its title
// bar and its buttons are where a person can reach them.
#pragma once

class QWidget;

namespace Tandrel {

// The window's frame moved, and shrunk where it is larger, into the
// available geometry of the screen that holds most of it (the one nearest
// to it when it meets none); a frame inside a screen stays as it is.
void KeepOnScreen(QWidget& window);

} // namespace Tandrel
