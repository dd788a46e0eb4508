// The services the running program wires itself once its window and views
// exist: the pattern editor's camera for shape handles, the cloth's drawing
// hooks (run mode, sewing-thread colour, label text), the label renderer of
// the pattern and cloth views, the message boxes as the program's dialogs,
// and the progress bar over the main window. Start-up installs them and
// removes them at shutdown; the headless drape and the tests install their
// own.
#pragma once

class QWidget;
class TDProgressBar;

namespace Tandrel {

class MessageBoxBackend;
class SceneGraph;

// The sewing-thread colour of the cloth's seams: 0 red, 1 each seam line's
// own colour.
extern int g_SewingThreadColour;

// Set to "print" (by batch runs and tests only), the message boxes are
// printed on standard error ("Message: " and the text) in place of the
// program's dialogs, and every question is answered No, so that a run
// without a user never blocks.
inline constexpr const char* kMessageBoxesVariable = "TANDREL_MESSAGE_BOXES";

// The message boxes become the program's DialogMessageBox, or printed boxes
// as kMessageBoxesVariable says. Returns the backend installed before.
MessageBoxBackend* InstallDialogMessageBoxes();
void RemoveDialogMessageBoxes(MessageBoxBackend* previous);

// While a command line runs nobody may be there to click: the program's
// dialogs give way to the printed boxes. False, changing nothing, when
// the dialogs are not what is installed (printed already, or a test's
// boxes).
bool PrintMessageBoxesForCommandLine();
// The program's dialogs again in place of the printed boxes.
void ShowMessageBoxesAfterCommandLine();
// The printed boxes are installed: nobody is there to click.
bool MessageBoxesArePrinted();

// The hooks that draw and the progress bar, owned by the main window.
void InstallDrawingServices(TDProgressBar* progressBar, QWidget* mainWindow);
void RemoveDrawingServices();

// The avatar file a loaded PacX document names goes to the 3D view's avatar
// loading (default import settings, replacing the avatar).
void InstallAvatarLoading(SceneGraph* sceneGraph);
void RemoveAvatarLoading();

} // namespace Tandrel
