// Switches the calling thread to '.' as the decimal separator for as long as
// it lives, whatever the process or the user's locale, so that a block of
// scanf/printf calls in a text record reads and writes the same bytes
// everywhere. Only the numeric category changes; text stays as it was.
#pragma once

#include <clocale>
#include <locale.h>

namespace Tandrel {

class CNumericLocaleScope {
public:
    CNumericLocaleScope()
    {
        const locale_t current = duplocale(LC_GLOBAL_LOCALE);
        if (current == static_cast<locale_t>(nullptr))
            return;
        m_Locale = newlocale(LC_NUMERIC_MASK, "C", current);
        if (m_Locale == static_cast<locale_t>(nullptr)) {
            freelocale(current);
            return;
        }
        m_Previous = uselocale(m_Locale);
    }
    ~CNumericLocaleScope()
    {
        if (m_Locale != static_cast<locale_t>(nullptr)) {
            uselocale(m_Previous);
            freelocale(m_Locale);
        }
    }
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    locale_t m_Locale = static_cast<locale_t>(nullptr);
    locale_t m_Previous = static_cast<locale_t>(nullptr);
};

} // namespace Tandrel
