// Switches the calling thread to the "C" locale for as long as it lives, so
// that the text records of the solver read and write '.' as the decimal
// separator whatever the user's locale. Created on the stack around a
// block of scanf/printf calls.
#pragma once

#include <clocale>
#include <locale.h>

namespace Tandrel {

class CNumericLocaleScope {
public:
    CNumericLocaleScope()
        : m_CLocale(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr)))
    {
        if (m_CLocale)
            m_Previous = uselocale(m_CLocale);
    }
    ~CNumericLocaleScope()
    {
        if (m_CLocale) {
            uselocale(m_Previous);
            freelocale(m_CLocale);
        }
    }
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    locale_t m_CLocale;
    locale_t m_Previous = static_cast<locale_t>(nullptr);
};

} // namespace Tandrel
