#include "GuiBase/MainFrameBase.h"

#include "GuiBase/View3DBase.h"

namespace Tandrel {

namespace {
MainFrameBase* g_ProgramMainFrame = nullptr;
}

void MainFrameBase::StopSimulationTimer()
{
    if (View3DBase* view = GetView3D())
        view->StartTimer(false);
}

void MainFrameBase::StartSimulationTimer()
{
    if (View3DBase* view = GetView3D())
        view->StartTimer(true);
}

MainFrameBase* ProgramMainFrame()
{
    return g_ProgramMainFrame;
}

void SetProgramMainFrame(MainFrameBase* mainFrame)
{
    g_ProgramMainFrame = mainFrame;
}

} // namespace Tandrel
