#include "Form/FormResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace.
static void RegisterFormResources()
{
    Q_INIT_RESOURCE(TandrelKeldarForm);
}

namespace Ui {

void InitFormResources()
{
    static const bool registered = (RegisterFormResources(), true);
    (void)registered;
}

} // namespace Ui
