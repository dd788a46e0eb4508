/*
 * Sends addresses through one shared, replaceable opener and falls back to QDesktopServices while
 * that opener is empty.
 */
#include "Shell/DesktopOpener.h"

#include <QDesktopServices>

namespace Tandrel {

namespace {

DesktopOpener& InstalledOpener()
{
    static DesktopOpener opener;
    return opener;
}

} // namespace

bool OpenDesktopAddress(const QUrl& address)
{
    const DesktopOpener& opener = InstalledOpener();
    return opener ? opener(address) : QDesktopServices::openUrl(address);
}

DesktopOpener SetDesktopOpener(DesktopOpener opener)
{
    DesktopOpener previous = std::move(InstalledOpener());
    InstalledOpener() = std::move(opener);
    return previous;
}

DesktopOpenerScope::DesktopOpenerScope(DesktopOpener opener)
    : m_Previous(SetDesktopOpener(std::move(opener)))
{
}

DesktopOpenerScope::~DesktopOpenerScope()
{
    // Nested scopes must end in reverse order, because each puts back the opener it found when it
    // began.
    SetDesktopOpener(std::move(m_Previous));
}

} // namespace Tandrel
