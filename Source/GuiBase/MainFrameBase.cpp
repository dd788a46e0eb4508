#include "GuiBase/MainFrameBase.h"

#include "GuiBase/InputState.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QSettings>

namespace Tandrel {

namespace {

MainFrameBase* g_ProgramMainFrame = nullptr;

int ReadViewControlCode(const QString& name, const QString& subgroup)
{
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("preference"));
    settings.beginGroup(QString::fromLatin1(MainFrameBase::VIEW_CONTROL_GROUP));
    settings.beginGroup(subgroup);
    return settings.value(name, 0).toInt();
}

int ModifierOfKeyCode(int code)
{
    switch (code) {
    case 1:
        return KEY_MODIFIER_CONTROL;
    case 2:
        return KEY_MODIFIER_ALT;
    case 3:
        return KEY_MODIFIER_SHIFT;
    default:
        return 0;
    }
}

int ButtonsOfButtonCode(int code)
{
    switch (code) {
    case 0:
        return MOUSE_BUTTON_LEFT;
    case 1:
        return MOUSE_BUTTON_RIGHT;
    case 2:
        return MOUSE_BUTTON_MIDDLE;
    case 3:
        return MOUSE_BUTTON_LEFT | MOUSE_BUTTON_RIGHT;
    default:
        return 0;
    }
}

bool MatchesStoredBinding(const char* prefix)
{
    const QString base = QString::fromLatin1(prefix);
    const int modifiers = MainFrameBase::ReadViewControlKey(base + QStringLiteral("_key1"))
        | MainFrameBase::ReadViewControlKey(base + QStringLiteral("_key2"));
    return MainFrameBase::MatchesBinding(
        modifiers, MainFrameBase::ReadViewControlMouse(base + QStringLiteral("_mouse")));
}

} // namespace

bool MainFrameBase::IsModified()
{
    if (m_Modified)
        return true;
    View2DBase* view = GetView2D();
    const PatternEditor* editor = view ? view->GetPatternEditor() : nullptr;
    return editor && editor->IsModified();
}

void MainFrameBase::StartSimulationTimer()
{
    if (View3DBase* view = GetView3D())
        view->StartTimer(true);
}

void MainFrameBase::StopSimulationTimer()
{
    if (View3DBase* view = GetView3D())
        view->StartTimer(false);
}

int MainFrameBase::ReadViewControlKey(const QString& name, const QString& subgroup)
{
    return ModifierOfKeyCode(ReadViewControlCode(name, subgroup));
}

int MainFrameBase::ReadViewControlMouse(const QString& name, const QString& subgroup)
{
    return ButtonsOfButtonCode(ReadViewControlCode(name, subgroup));
}

bool MainFrameBase::MatchesBinding(int requiredModifiers, int requiredButtons)
{
    const int buttons = g_MouseButtons;
    const int modifiers = g_KeyModifiers;
    if (!(requiredButtons & MOUSE_BUTTON_LEFT) && (buttons & MOUSE_BUTTON_LEFT))
        requiredButtons |= MOUSE_BUTTON_LEFT;
    const bool buttonsMatch = buttons == requiredButtons;
    constexpr int bothTolerated = KEY_MODIFIER_CONTROL | KEY_MODIFIER_SHIFT;
    if ((requiredModifiers & bothTolerated) != bothTolerated) {
        for (const int key : {KEY_MODIFIER_SHIFT, KEY_MODIFIER_CONTROL}) {
            if ((modifiers & key) && !(requiredModifiers & key))
                requiredModifiers |= key;
        }
    }
    return buttonsMatch && modifiers == requiredModifiers;
}

bool MainFrameBase::IsRotateBinding()
{
    return MatchesStoredBinding("AVRotation");
}

bool MainFrameBase::IsPanBinding()
{
    return MatchesStoredBinding("AVPanning");
}

bool MainFrameBase::IsPopupMenuBinding()
{
    return MatchesStoredBinding("AVPopupMenu");
}

bool MainFrameBase::IsZoomBinding()
{
    return MatchesStoredBinding("AVZoom");
}

bool MainFrameBase::IsLeftDragWithoutAlt()
{
    return g_MouseButtons == MOUSE_BUTTON_LEFT && g_KeyModifiers != KEY_MODIFIER_ALT;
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
