#include "GuiResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void RegisterCompiledResources()
{
    Q_INIT_RESOURCE(TandrelKeldar);
    Q_INIT_RESOURCE(AvatarEditor);
}

namespace Tandrel {

void InitGuiResources()
{
    static const bool registered = (RegisterCompiledResources(), true);
    (void)registered;
}

} // namespace Tandrel
