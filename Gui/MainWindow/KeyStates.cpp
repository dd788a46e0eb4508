#include "MainWindow/KeyStates.h"

namespace Tandrel {

std::map<int, bool> g_KeyStates;

} // namespace Tandrel
