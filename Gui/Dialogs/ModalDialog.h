// The one place every modal dialog of the program runs: RunModalDialog
// executes it (QDialog::exec) unless a hook is installed, which then runs
// the dialog in its place. Tests install a hook to script dialogs (fill in
// values, press a button, close by the title bar) and to record which ones
// were opened.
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
