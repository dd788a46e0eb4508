/*
 * Matches the current mouse event against view-control bindings kept in the settings, and passes
 * requests on to whichever 2D and 3D views exist. A binding test reads two key codes and a button
 * code, turns them into Qt bits and compares these with g_MouseButtons and g_KeyModifiers, so
 * those globals must already describe the event. The other functions seed missing settings, copy
 * arrangement preferences into g_Library, and start or stop the 3D view's timer. GetView2D and
 * GetView3D may return null, which is checked at each use.
 */
#include "GuiBase/MainFrameBase.h"

#include "Common/InputState.h"
#include "Common/SettingsNumbers.h"
#include "Common/SettingsStore.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <limits>

namespace Tandrel {

namespace {

MainFrameBase* g_ProgramMainFrame = nullptr;

int ReadViewControlCode(const QString& name, const QString& subgroup)
{
    SettingsArea settings("preference");
    settings.beginGroup(QString::fromLatin1(MainFrameBase::VIEW_CONTROL_GROUP));
    settings.beginGroup(subgroup);
    // A missing entry, or text that is no number, gives 0, which means no modifier for a key but
    // the left button for a mouse entry.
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
    // The two keys are combined by OR, so their order does not matter and either may be 0: codes 3
    // and 1 require Shift and Ctrl together.
    const int modifiers = MainFrameBase::ReadViewControlKey(base + QStringLiteral("_key1"))
        | MainFrameBase::ReadViewControlKey(base + QStringLiteral("_key2"));
    return MainFrameBase::MatchesBinding(
        modifiers, MainFrameBase::ReadViewControlMouse(base + QStringLiteral("_mouse")));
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

// The stored value when the key exists, else the current one, written; a
// stored value that is not a finite number keeps the current one.
float ReadOrKeepFloat(QSettings& settings, const char* key, float current)
{
    const QString name = QString::fromLatin1(key);
    if (settings.contains(name)) {
        return static_cast<float>(ReadBoundedNumber(
            settings, name, current, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()));
    }
    settings.setValue(name, current);
    return current;
}

} // namespace

bool MainFrameBase::IsModified()
{
    // Marked scene changes count even when there is no 2D view or editor to ask.
    if (IsMarkedModified())
        return true;
    View2DBase* view = GetView2D();
    const PatternEditor* editor = view ? view->GetPatternEditor() : nullptr;
    return editor && editor->IsModified();
}

void MainFrameBase::InitViewControlSettings(QSettings& settings)
{
    SettingsGroupScope groups(settings, {VIEW_CONTROL_GROUP, VIEW_CONTROL_SUBGROUP});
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
        // The inner block ends this group scope before "Etc" is opened, so that the two paths do
        // not nest.
        SettingsGroupScope groups(settings, {"menu_3DCloth", "menu_Pattern_Arrangement", "check"});
        const QString key = QStringLiteral("actionArrange_to_Plane");
        if (settings.contains(key)) {
            g_Library.SetArrangementType(settings.value(key).toInt() != 0 ? 1 : 0);
        } else {
            // Unlike the two numbers below, a missing flag does not keep the library's current
            // value: type 1 is set and stored.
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
    // An extra left button is accepted by adding it to the requirement before the exact
    // comparison. A right-button binding therefore also matches left and right together, so with
    // the default codes such a drag satisfies both IsRotateBinding and IsZoomBinding, and the
    // order in which a caller asks decides.
    if (!(requiredButtons & MOUSE_BUTTON_LEFT) && (buttons & MOUSE_BUTTON_LEFT))
        requiredButtons |= MOUSE_BUTTON_LEFT;
    const bool buttonsMatch = buttons == requiredButtons;
    constexpr int bothTolerated = KEY_MODIFIER_CONTROL | KEY_MODIFIER_SHIFT;
    // Held Shift or Ctrl is added to the requirement in the same way, while a required key that is
    // not held still fails the comparison. A Shift binding accepts Ctrl+Shift but not Ctrl alone,
    // where the requirement grows to Ctrl+Shift. Alt is not added, so it must match exactly.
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
    // The modifiers are compared as a whole, so Ctrl+Alt with the left button passes while Alt
    // alone does not.
    return g_MouseButtons == MOUSE_BUTTON_LEFT && g_KeyModifiers != KEY_MODIFIER_ALT;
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

MainFrameBase* ProgramMainFrame()
{
    return g_ProgramMainFrame;
}

void SetProgramMainFrame(MainFrameBase* mainFrame)
{
    // Only the pointer is stored: the previous window is not deleted, and null or another window
    // must be set before this one is destroyed, since ProgramMainFrame returns the pointer as it
    // stands.
    g_ProgramMainFrame = mainFrame;
}

} // namespace Tandrel
