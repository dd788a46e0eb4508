#include "Dialogs/ModalDialog.h"

#include <QDialog>

#include <utility>

namespace Tandrel {

namespace {

ModalDialogHook& InstalledHook()
{
    static ModalDialogHook hook;
    return hook;
}

} // namespace

int RunModalDialog(QDialog& dialog)
{
    // A copy: the hook may install another while it runs.
    const ModalDialogHook hook = InstalledHook();
    if (hook)
        return hook(dialog);
    return dialog.exec();
}

ModalDialogHook SetModalDialogHook(ModalDialogHook hook)
{
    return std::exchange(InstalledHook(), std::move(hook));
}

ModalDialogHookScope::ModalDialogHookScope(ModalDialogHook hook)
    : m_Previous(SetModalDialogHook(std::move(hook)))
{
}

ModalDialogHookScope::~ModalDialogHookScope()
{
    SetModalDialogHook(std::move(m_Previous));
}

} // namespace Tandrel
