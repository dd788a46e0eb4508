#include "Shell/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void RegisterShellResources()
{
    Q_INIT_RESOURCE(TandrelKeldarShell);
}

namespace Tandrel {

void InitShellResources()
{
    static const bool registered = (RegisterShellResources(), true);
    (void)registered;
}

} // namespace Tandrel
