// Which keys are held: the program-wide map from Qt key code to a held flag,
// written by the main window's key handlers and read by the cloth's vertex
// picking (W held pins instead of dragging). An entry is made, as false,
// the first time a key is looked up; it lives for the whole run.
#pragma once

#include <map>

namespace Tandrel {

extern std::map<int, bool> g_KeyStates;

} // namespace Tandrel
