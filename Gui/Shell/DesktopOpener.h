// The one way the program hands an address to the desktop (the user's web
// browser): QDesktopServices::openUrl, unless a replacement is installed,
// as tests do to record what would open.
#pragma once

#include <QUrl>

#include <functional>

namespace Tandrel {

// True when the desktop took the address.
using DesktopOpener = std::function<bool(const QUrl& address)>;

bool OpenDesktopAddress(const QUrl& address);

// An empty opener restores the desktop's. Returns the one installed before.
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// Installs an opener for its lifetime and puts the previous one back.
class DesktopOpenerScope {
public:
    explicit DesktopOpenerScope(DesktopOpener opener);
    DesktopOpenerScope(const DesktopOpenerScope&) = delete;
    DesktopOpenerScope& operator=(const DesktopOpenerScope&) = delete;
    ~DesktopOpenerScope();

private:
    DesktopOpener m_Previous;
};

} // namespace Tandrel
