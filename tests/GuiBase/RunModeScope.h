// Sets the program-wide run mode for a test and puts the old one back.
#pragma once

#include "GuiBase/View3DBase.h"

namespace TandrelTest {

struct RunModeScope {
    explicit RunModeScope(int mode)
        : m_Saved(Tandrel::g_RunMode)
    {
        Tandrel::g_RunMode = mode;
    }
    ~RunModeScope() { Tandrel::g_RunMode = m_Saved; }
    RunModeScope(const RunModeScope&) = delete;
    RunModeScope& operator=(const RunModeScope&) = delete;
    int m_Saved;
};

} // namespace TandrelTest
