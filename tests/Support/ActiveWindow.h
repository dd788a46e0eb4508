// Activating a shown window on the tests' Xvfb. Without a window manager
// the input focus goes to whichever window asked last, and the test
// programs run side by side on one server: another program's window can
// take the focus between the request and the wait, so the request is
// repeated until this window holds it.
#pragma once

#include <QTest>
#include <QWidget>

namespace TandrelTest {

inline bool ActivateWindow(QWidget* window)
{
    constexpr int Attempts = 20;
    constexpr int WaitMilliseconds = 500;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, WaitMilliseconds))
            return true;
    }
    return false;
}

} // namespace TandrelTest
