// The "View Control" page: the mouse buttons and modifier keys that pan,
// zoom and rotate the views and open the context menu, the wheel's zoom
// step and direction, and three ready-made sets of bindings. Every change
// is stored at once in "preference"/"View Control"/"3D ViewControl" under
// the widget's object name; the views read the keys at every mouse and
// wheel event, so nothing is applied to them here.
#include "Dialogs/Program/DialogPreference.h"

#include "Common/SettingsStore.h"
#include "Dialogs/NamedWidget.h"
#include "GuiBase/MainFrameBase.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// "Left Mouse Button + Alt": the binding's first key is fixed to Alt.
constexpr int kLeftButtonWithAlt = 0;
constexpr int kAltKey = 2;
constexpr int kPresetMaximumHeight = 20;

struct PresetValue {
    const char* key;
    std::array<int, 3> values; // "Default Preset", "Maya Preset", "3ds Max Preset"
};

// Written in this order; "ZoomIncrement" (1.0 in all three) and "AVPreset"
// follow.
const PresetValue kPresets[] = {
    {"AVPanning_key1", {0, 2, 0}},
    {"AVPanning_key2", {0, 0, 0}},
    {"AVPanning_mouse", {2, 2, 2}},
    {"AVPopupMenu_key1", {0, 0, 0}},
    {"AVPopupMenu_key2", {0, 0, 0}},
    {"AVPopupMenu_mouse", {1, 1, 1}},
    {"AVRotation_key1", {0, 2, 2}},
    {"AVRotation_key2", {0, 0, 0}},
    {"AVRotation_mouse", {1, 0, 2}},
    {"AVSelect_key1", {0, 0, 0}},
    {"AVSelect_key2", {0, 0, 0}},
    {"AVSelect_mouse", {0, 0, 0}},
    {"AVMultiSelect_key1", {3, 3, 1}},
    {"AVMultiSelect_key2", {1, 0, 0}},
    {"AVZoom_key1", {0, 2, 1}},
    {"AVZoom_key2", {0, 0, 2}},
    {"AVZoom_mouse", {3, 1, 2}},
};
constexpr float kPresetZoomIncrement = 1.0f;
const std::array<int, 3> kPresetZoomDirection = {1, 0, 0};

const char* const kMouseBoxes[] = {"AVPanning_mouse", "AVZoom_mouse", "AVRotation_mouse", "AVPopupMenu_mouse"};

// Enters "View Control"/"3D ViewControl" for its lifetime.
class ViewControlGroup {
public:
    explicit ViewControlGroup(QSettings& settings)
        : m_Scope(settings, {Tandrel::MainFrameBase::VIEW_CONTROL_GROUP, Tandrel::MainFrameBase::VIEW_CONTROL_SUBGROUP})
    {
    }

private:
    Tandrel::SettingsGroupScope m_Scope;
};

QStringList KeyItems()
{
    return {DialogPreference::tr("None"), DialogPreference::tr("Ctrl"), DialogPreference::tr("Alt"),
        DialogPreference::tr("Shift")};
}

QStringList MouseItems()
{
    return {DialogPreference::tr("Left Mouse Button + Alt"), DialogPreference::tr("Right Mouse Button"),
        DialogPreference::tr("Middle Mouse Button")};
}

// A group box with a binding's two key boxes and its mouse box, in that
// child order, on one line.
QGroupBox* MakeBindingBox(QWidget* page, const char* name, const QString& title, const char* prefix,
    const QStringList& mouseItems, QComboBox*& key1, QComboBox*& key2, QComboBox*& mouse, QBoxLayout*& rows)
{
    auto* box = new QGroupBox(title, page);
    box->setObjectName(QLatin1String(name));
    rows = new QVBoxLayout(box);
    auto* line = new QHBoxLayout();
    const QString base = QLatin1String(prefix);
    key1 = Tandrel::NamedCombo(box, base + QStringLiteral("_key1"), KeyItems());
    key2 = Tandrel::NamedCombo(box, base + QStringLiteral("_key2"), KeyItems());
    mouse = Tandrel::NamedCombo(box, base + QStringLiteral("_mouse"), mouseItems);
    for (QComboBox* combo : {key1, key2, mouse})
        line->addWidget(combo);
    rows->addLayout(line);
    return box;
}

} // namespace

QWidget* DialogPreference::BuildViewControlPage()
{
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("ViewControlPage"));
    auto* layout = new QGridLayout(page);
    layout->setObjectName(QStringLiteral("gridLayout_7"));
    QBoxLayout* rows = nullptr;

    layout->addWidget(MakeBindingBox(page, "groupBox_3", tr("Pan"), "AVPanning", MouseItems(), AVPanning_key1,
                          AVPanning_key2, AVPanning_mouse, rows),
        0, 0, 1, 2);

    QGroupBox* zoom = MakeBindingBox(page, "groupBox", tr("Zoom"), "AVZoom",
        MouseItems() << tr("Left and Right Mouse Button"), AVZoom_key1, AVZoom_key2, AVZoom_mouse, rows);
    auto* increment = new QHBoxLayout();
    auto* incrementLabel = new QLabel(tr("Increment"), zoom);
    incrementLabel->setObjectName(QStringLiteral("ZoomIncrementLable_4"));
    ZoomIncrement = new QDoubleSpinBox(zoom);
    ZoomIncrement->setObjectName(QStringLiteral("ZoomIncrement"));
    ZoomIncrement->setValue(1.0);
    increment->addWidget(incrementLabel);
    increment->addWidget(ZoomIncrement);
    rows->addLayout(increment);
    auto* direction = new QHBoxLayout();
    auto* directionLabel = new QLabel(tr("Direction"), zoom);
    directionLabel->setObjectName(QStringLiteral("ZoomDirectionLable_4"));
    ZoomDirection = Tandrel::NamedCombo(zoom, QStringLiteral("ZoomDirection"), {tr("Forward"), tr("Backward")});
    direction->addWidget(directionLabel);
    direction->addWidget(ZoomDirection);
    rows->addLayout(direction);
    layout->addWidget(zoom, 1, 0, 1, 2);

    layout->addWidget(MakeBindingBox(page, "groupBox_4", tr("Rotate (Avatar Window Only)"), "AVRotation", MouseItems(),
                          AVRotation_key1, AVRotation_key2, AVRotation_mouse, rows),
        2, 0, 1, 2);
    layout->addWidget(MakeBindingBox(page, "groupBox_5", tr("Pop-up"), "AVPopupMenu", MouseItems(), AVPopupMenu_key1,
                          AVPopupMenu_key2, AVPopupMenu_mouse, rows),
        3, 0, 1, 2);

    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 0);
    AVPreset = Tandrel::NamedCombo(page, QStringLiteral("AVPreset"),
        {tr("User Preset"), tr("Default Preset"), tr("Maya Preset"), tr("3ds Max Preset")});
    AVPreset->setMaximumHeight(kPresetMaximumHeight);
    layout->addWidget(AVPreset, 4, 1);
    layout->setRowStretch(5, 1);
    return page;
}

void DialogPreference::LoadViewControlPage()
{
    Tandrel::SettingsArea preference("preference");
    QStringList keys;
    {
        ViewControlGroup group(preference);
        keys = preference.childKeys();
    }
    LoadViewControlWidgets(ViewControlPage, preference, keys);
}

// Keys without a widget are ignored; a widget without a key keeps what it
// shows.
void DialogPreference::LoadViewControlWidgets(QWidget* parent, QSettings& settings, const QStringList& keys)
{
    for (QObject* child : parent->children()) {
        if (auto* combo = qobject_cast<QComboBox*>(child)) {
            if (keys.contains(combo->objectName())) {
                ViewControlGroup group(settings);
                combo->setCurrentIndex(settings.value(combo->objectName()).toInt());
            }
            UpdateModifierCombos(combo);
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(child)) {
            if (keys.contains(spin->objectName())) {
                ViewControlGroup group(settings);
                spin->setValue(settings.value(spin->objectName()).toDouble());
            }
        } else if (auto* box = qobject_cast<QGroupBox*>(child)) {
            LoadViewControlWidgets(box, settings, keys);
        }
    }
}

// With "Left Mouse Button + Alt" the binding's key boxes are locked and the
// first shows "Alt"; the second keeps its value. The zoom direction is
// never locked.
void DialogPreference::UpdateModifierCombos(QComboBox* combo)
{
    if (std::find_if(std::begin(kMouseBoxes), std::end(kMouseBoxes),
            [combo](const char* name) { return combo->objectName() == QLatin1String(name); })
        == std::end(kMouseBoxes))
        return;
    QWidget* box = combo->parentWidget();
    const bool locked = combo->currentIndex() == kLeftButtonWithAlt;
    bool first = true;
    for (QObject* child : box->children()) {
        auto* other = qobject_cast<QComboBox*>(child);
        if (other == nullptr || other == combo)
            continue;
        if (!locked) {
            other->setEnabled(true);
            continue;
        }
        if (other->objectName() != QLatin1String("ZoomDirection"))
            other->setEnabled(false);
        if (first)
            other->setCurrentIndex(kAltKey);
        first = false;
    }
}

// AVPreset shows "User Preset" without running its slot.
void DialogPreference::ShowUserPreset()
{
    const QSignalBlocker quiet(AVPreset);
    AVPreset->setCurrentIndex(UserPreset);
}

void DialogPreference::OnValueChanged(int index)
{
    ShowUserPreset();
    Tandrel::SettingsArea preference("preference");
    auto* combo = qobject_cast<QComboBox*>(sender());
    {
        ViewControlGroup group(preference);
        preference.setValue(QStringLiteral("AVPreset"), static_cast<int>(UserPreset));
    }
    if (combo == nullptr)
        return;
    // A key box that the lock sets to "Alt" arrives here again and stores
    // its 2.
    UpdateModifierCombos(combo);
    SaveViewControlCombo(combo, preference, index);
}

void DialogPreference::OnValueChanged(double value)
{
    ShowUserPreset();
    Tandrel::SettingsArea preference("preference");
    {
        ViewControlGroup group(preference);
        preference.setValue(QStringLiteral("AVPreset"), static_cast<int>(UserPreset));
    }
    SaveViewControlSpin(ZoomIncrement, preference, value);
}

// A preset replaces the whole group; "User Preset" keeps the stored
// bindings, so that choosing it loses nothing.
void DialogPreference::OnChangeDefaultViewControl(int index)
{
    Tandrel::SettingsArea preference("preference");
    if (index >= DefaultPreset && index <= MaxPreset) {
        const std::size_t column = static_cast<std::size_t>(index - DefaultPreset);
        {
            Tandrel::SettingsGroupScope group(preference, {Tandrel::MainFrameBase::VIEW_CONTROL_GROUP});
            preference.remove(QLatin1String(Tandrel::MainFrameBase::VIEW_CONTROL_SUBGROUP));
        }
        ViewControlGroup group(preference);
        for (const PresetValue& row : kPresets)
            preference.setValue(QLatin1String(row.key), row.values[column]);
        preference.setValue(QStringLiteral("ZoomIncrement"), kPresetZoomIncrement);
        preference.setValue(QStringLiteral("ZoomDirection"), kPresetZoomDirection[column]);
        preference.setValue(QStringLiteral("AVPreset"), index);
    }
    {
        // The boxes that change store their values again; AVPreset itself
        // is set below.
        const QSignalBlocker quiet(AVPreset);
        LoadViewControlPage();
    }
    const QSignalBlocker quiet(AVPreset);
    AVPreset->setCurrentIndex(index);
    ViewControlGroup group(preference);
    preference.setValue(QStringLiteral("AVPreset"), index);
}

void DialogPreference::SaveViewControlCombo(QComboBox* combo, QSettings& settings, int value)
{
    ViewControlGroup group(settings);
    settings.setValue(combo->objectName(), value);
}

void DialogPreference::SaveViewControlSpin(QDoubleSpinBox* spin, QSettings& settings, double value)
{
    ViewControlGroup group(settings);
    settings.setValue(spin->objectName(), value);
}
