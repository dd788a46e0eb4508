/*
 * Sets the number category alone; the locale's other categories stay as they were.
 */
#include "Common/NumericLocale.h"

#include <clocale>

namespace Tandrel {

void SetupNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace Tandrel
