// Every text format of the program writes and reads numbers with a '.',
// whatever the user's locale. Qt adopts the user's locale for the C library
// when the application object is made, so the program calls this right
// after creating it (the test main does the same).
#pragma once

namespace Tandrel {

void SetupNumericLocale();

} // namespace Tandrel
