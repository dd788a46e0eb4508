// The one place every modal dialog of the program runs: RunModalDialog
// executes it (QDialog::exec) unless a hook is installed, which then runs
// the dialog in its place. Tests install a hook to script dialogs (fill in
// values, press a button, close by the title bar) and to record which ones
// were opened. While a modal dialog or a file command of the window runs,
// the window's own work is under way (WindowWorkScope): what arrives from
// outside the window meanwhile waits for its end.
#pragma once

#include <functional>

class QDialog;
class QString;
class QWidget;

namespace Tandrel {

// Returns the dialog's result code: QDialog::Accepted (1) or Rejected (0).
using ModalDialogHook = std::function<int(QDialog& dialog)>;

int RunModalDialog(QDialog& dialog);

// An empty hook restores QDialog::exec. Returns the hook installed before.
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);

// A file chooser (Qt's own dialog, not the platform's) run through
// RunModalDialog: an existing file to open, or any name to save; the chosen
// path, empty when cancelled.
QString RunFileChooser(
    QWidget* parent, const QString& caption, const QString& folder, const QString& filter, bool save);
// RunFileChooser starting in the folder the settings area keeps under the
// key; a chosen file's folder (with a trailing "/") replaces it.
QString RunFileChooserIn(
    QWidget* parent, const QString& caption, const char* area, const char* key, const QString& filter, bool save);

// The window runs a modal dialog or a file command of its own for the
// scope's lifetime; scopes nest. RunModalDialog holds one around every
// dialog.
class WindowWorkScope {
public:
    WindowWorkScope();
    WindowWorkScope(const WindowWorkScope&) = delete;
    WindowWorkScope& operator=(const WindowWorkScope&) = delete;
    ~WindowWorkScope();
};
bool IsWindowWorkRunning();
// Called from the event loop after the last scope ended (queued, so that
// it never runs inside the command that ended); an empty function removes
// it. The callee tests IsWindowWorkRunning again: another dialog may have
// opened before the call was delivered.
void SetWindowWorkEndedHandler(std::function<void()> handler);

// Installs a hook for its lifetime and puts the previous one back.
class ModalDialogHookScope {
public:
    explicit ModalDialogHookScope(ModalDialogHook hook);
    ModalDialogHookScope(const ModalDialogHookScope&) = delete;
    ModalDialogHookScope& operator=(const ModalDialogHookScope&) = delete;
    ~ModalDialogHookScope();

private:
    ModalDialogHook m_Previous;
};

} // namespace Tandrel
