#include "Common/ErrorReport.h"

#include <cstdio>
#include <cstdlib>

namespace Tandrel {

void CheckUnexpectedError(bool ok, const char* file, unsigned line)
{
    if (ok)
        return;
    std::fprintf(stderr, " Unexpected Error in (File: %s Line: %u).\n", file, line);
    std::abort();
}

} // namespace Tandrel
