#include "GuiBase/MainFrameBase.h"

#include "Common/SettingsStore.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

namespace Tandrel {

int g_MouseButtons = 0;
int g_KeyModifiers = 0;

namespace {

MainFrameBase* g_ProgramMainFrame = nullptr;

const char* const kViewControlSubgroup = "3D ViewControl";

int ReadViewControlCode(const QString& name, const QString& subgroup)
{
    SettingsArea settings("preference");
    settings.beginGroup(QStringLiteral("View Control"));
    settings.beginGroup(subgroup);
    const int code = settings.value(name, 0).toInt();
    settings.endGroup();
    settings.endGroup();
    return code;
}

int BindingModifiers(const char* key1, const char* key2)
{
    const QString subgroup = QString::fromLatin1(kViewControlSubgroup);
    return MainFrameBase::ReadViewControlKey(QString::fromLatin1(key1), subgroup)
        | MainFrameBase::ReadViewControlKey(QString::fromLatin1(key2), subgroup);
}

int BindingButtons(const char* mouse)
{
    return MainFrameBase::ReadViewControlMouse(
        QString::fromLatin1(mouse), QString::fromLatin1(kViewControlSubgroup));
}

struct ViewControlDefault {
    const char* key;
    int value;
};

// In the order they are written.
const ViewControlDefault kViewControlDefaults[] = {
    {"AVPanning_key1", 0},
    {"AVPanning_key2", 0},
    {"AVPanning_mouse", 2},
    {"AVPopupMenu_key1", 0},
    {"AVPopupMenu_key2", 0},
    {"AVPopupMenu_mouse", 1},
    {"AVRotation_key1", 0},
    {"AVRotation_key2", 0},
    {"AVRotation_mouse", 1},
    {"AVSelect_key1", 0},
    {"AVSelect_key2", 0},
    {"AVSelect_mouse", 0},
    {"AVMultiSelect_key1", 3},
    {"AVMultiSelect_key2", 1},
    {"AVZoom_key1", 0},
    {"AVZoom_key2", 0},
    {"AVZoom_mouse", 3},
};
constexpr float kDefaultZoomIncrement = 1.0f;
constexpr int kDefaultZoomDirection = 1;
constexpr int kDefaultPreset = 0;

// The stored value when the key exists, else the current one, written.
float ReadOrKeepFloat(QSettings& settings, const char* key, float current)
{
    const QString name = QString::fromLatin1(key);
    if (settings.contains(name))
        return static_cast<float>(settings.value(name).toDouble());
    settings.setValue(name, current);
    return current;
}

} // namespace

void MainFrameBase::InitViewControlSettings(QSettings& settings)
{
    SettingsGroupScope groups(settings, {"View Control", kViewControlSubgroup});
    for (const ViewControlDefault& entry : kViewControlDefaults)
        ReadOrInitialise(settings, QString::fromLatin1(entry.key), entry.value);
    ReadOrInitialise(settings, QStringLiteral("ZoomIncrement"), kDefaultZoomIncrement);
    ReadOrInitialise(settings, QStringLiteral("ZoomDirection"), kDefaultZoomDirection);
    ReadOrInitialise(settings, QStringLiteral("AVPreset"), kDefaultPreset);
}

void MainFrameBase::LoadArrangementPreferences()
{
    SettingsArea settings("preference");
    {
        SettingsGroupScope groups(settings, {"menu_3DCloth", "menu_Pattern_Arrangement", "check"});
        const QString key = QStringLiteral("actionArrange_to_Plane");
        if (settings.contains(key)) {
            g_Library.SetArrangementType(settings.value(key).toInt() != 0 ? 1 : 0);
        } else {
            g_Library.SetArrangementType(1);
            settings.setValue(key, 1);
        }
    }
    SettingsGroupScope groups(settings, {"Etc"});
    g_Library.SetArrangementPointRadius(
        ReadOrKeepFloat(settings, "ArrangementPointRadius", g_Library.GetArrangementPointRadius()));
    g_Library.SetParticleDistance(ReadOrKeepFloat(settings, "ParticleDistance", g_Library.GetParticleDistance()));
}

int MainFrameBase::ReadViewControlKey(const QString& name, const QString& subgroup)
{
    switch (ReadViewControlCode(name, subgroup)) {
    case 1:
        return kControlModifier;
    case 2:
        return kAltModifier;
    case 3:
        return kShiftModifier;
    default:
        return 0;
    }
}

int MainFrameBase::ReadViewControlMouse(const QString& name, const QString& subgroup)
{
    switch (ReadViewControlCode(name, subgroup)) {
    case 0:
        return kLeftButton;
    case 1:
        return kRightButton;
    case 2:
        return kMiddleButton;
    case 3:
        return kLeftButton | kRightButton;
    default:
        return 0;
    }
}

bool MainFrameBase::MatchesBinding(int requiredModifiers, int requiredButtons)
{
    const int buttons = g_MouseButtons;
    const int modifiers = g_KeyModifiers;
    if (!(requiredButtons & kLeftButton) && (buttons & kLeftButton))
        requiredButtons |= kLeftButton;
    const bool buttonsMatch = buttons == requiredButtons;
    const int controlAndShift = kControlModifier | kShiftModifier;
    if ((requiredModifiers & controlAndShift) != controlAndShift)
        requiredModifiers |= modifiers & controlAndShift;
    return buttonsMatch && modifiers == requiredModifiers;
}

bool MainFrameBase::IsRotateBinding() const
{
    return MatchesBinding(BindingModifiers("AVRotation_key1", "AVRotation_key2"), BindingButtons("AVRotation_mouse"));
}

bool MainFrameBase::IsPanBinding() const
{
    return MatchesBinding(BindingModifiers("AVPanning_key1", "AVPanning_key2"), BindingButtons("AVPanning_mouse"));
}

bool MainFrameBase::IsPopupMenuBinding() const
{
    return MatchesBinding(
        BindingModifiers("AVPopupMenu_key1", "AVPopupMenu_key2"), BindingButtons("AVPopupMenu_mouse"));
}

bool MainFrameBase::IsZoomBinding() const
{
    return MatchesBinding(BindingModifiers("AVZoom_key1", "AVZoom_key2"), BindingButtons("AVZoom_mouse"));
}

bool MainFrameBase::IsLeftDragWithoutAlt() const
{
    return g_MouseButtons == kLeftButton && g_KeyModifiers != kAltModifier;
}

void MainFrameBase::RefreshViews()
{
    if (View3DBase* view3d = GetView3D())
        view3d->ResetDragState();
    if (View2DBase* view2d = GetView2D()) {
        if (PatternEditor* editor = view2d->GetPatternEditor())
            editor->StartOverOperation();
    }
}

void MainFrameBase::RefreshViewsAndStopTimer()
{
    RefreshViews();
    StopSimulationTimer();
}

void MainFrameBase::RefreshViewsAndStartTimer()
{
    RefreshViews();
    StartSimulationTimer();
}

void MainFrameBase::StopSimulationTimer()
{
    if (View3DBase* view3d = GetView3D())
        view3d->StartTimer(false);
}

void MainFrameBase::StartSimulationTimer()
{
    if (View3DBase* view3d = GetView3D())
        view3d->StartTimer(true);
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
