// The way message boxes reach the user. The main window installs a backend
// that runs its modal DialogMessageBox; tests and batch work install the
// headless backend, which never blocks. Without a backend, the text goes to
// the standard error stream and the box counts as closed without a button.
// The installer owns the backend and keeps it alive while it is installed.
#pragma once

#include <QString>

namespace Tandrel {

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    // Runs one modal box of the given kind (MessageBoxType) and returns its
    // button code (MessageBoxResult).
    virtual int Run(const QString& text, int type) = 0;
};

// Null uninstalls. Returns the backend that was installed before.
MessageBoxBackend* SetMessageBoxBackend(MessageBoxBackend* backend);
MessageBoxBackend* GetMessageBoxBackend();

// The code a box of the given kind returns when closed without a button.
int ClosedMessageBoxResult(int type);

} // namespace Tandrel
