// The "View Control" page, opened by "Preference" in the main window: the
// first start's bindings, the presets, a binding changed by hand, the lock
// of the key boxes under "Left Mouse Button + Alt", and the zoom increment
// reaching the 3D view's next wheel event.
#include "Dialogs/Program/PreferenceWindow.h"

#include "Ingredient/Content/Camera.h"
#include "Views/GraphicsView.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QWheelEvent>

#include <array>
#include <cmath>

using TandrelTest::PreferenceWindow;

namespace {

// Prefix of the view control keys within the "preference" settings area; its trailing slash lets a
// key name be appended directly.
const QString kGroup = QStringLiteral("View Control/3D ViewControl/");

// The seventeen preset keys in their order, and each preset's values.
const char* const kPresetKeys[]
    = {"AVPanning_key1", "AVPanning_key2", "AVPanning_mouse", "AVPopupMenu_key1", "AVPopupMenu_key2",
        "AVPopupMenu_mouse", "AVRotation_key1", "AVRotation_key2", "AVRotation_mouse", "AVSelect_key1", "AVSelect_key2",
        "AVSelect_mouse", "AVMultiSelect_key1", "AVMultiSelect_key2", "AVZoom_key1", "AVZoom_key2", "AVZoom_mouse"};
// The values pair by position with kPresetKeys and are combo box indices. In the key boxes 0 reads
// "None", 2 "Alt" and 3 "Shift"; in the zoom mouse box 3 reads "Left and Right Mouse Button". So
// the last 3 here puts AVZoom_mouse on both buttons.
const std::array<int, 17> kDefaultValues = {0, 0, 2, 0, 0, 1, 0, 0, 1, 0, 0, 0, 3, 1, 0, 0, 3};
const std::array<int, 17> kMayaValues = {2, 0, 2, 0, 0, 1, 2, 0, 0, 0, 0, 0, 3, 0, 2, 0, 1};
const std::array<int, 17> kMaxValues = {0, 0, 2, 0, 0, 1, 2, 0, 2, 0, 0, 0, 1, 0, 1, 2, 2};

class ViewControlPage : public PreferenceWindow {
protected:
    // A missing entry gives an invalid QVariant, which toInt turns into 0, so only a nonzero
    // expectation also proves that the key was stored.
    static int StoredInt(const char* key) { return Stored(kGroup + QLatin1String(key)).toInt(); }

    // The direction is passed apart because it differs between presets, 1 for Default and 0 for
    // Maya and 3ds Max, while the increment is expected to be 1.0 for each of them.
    static void ExpectStoredPreset(const std::array<int, 17>& values, int direction, const char* what)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(StoredInt(kPresetKeys[i]), values[i]) << what << " " << kPresetKeys[i];
        EXPECT_DOUBLE_EQ(Stored(kGroup + QStringLiteral("ZoomIncrement")).toDouble(), 1.0) << what;
        EXPECT_EQ(StoredInt("ZoomDirection"), direction) << what;
    }

    // The dolly of one wheel notch on the 3D view, in millimetres.
    float WheelStep()
    {
        // Needs a scene with a camera, which the caller builds and checks before. Each call leaves
        // the camera where the wheel took it.
        Tandrel::Camera& camera = *Window().GetView3D()->GetCamera();
        const vec3 before = camera.GetEyePosition();
        QWidget* viewport = Window().GetView3DWidget()->GetGraphicsView()->viewport();
        const QPointF centre(viewport->width() / 2.0, viewport->height() / 2.0);
        // Qt counts wheel angles in eighths of a degree, so 120 is 15 degrees, one notch of a
        // common mouse.
        QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        // sendEvent returns after the event is handled, so the move can be read at once. Taking
        // its length makes the result the same for either zoom direction.
        const vec3 moved = camera.GetEyePosition() - before;
        return std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);
    }
};

} // namespace

TEST_F(ViewControlPage, AFirstStartShowsTheDefaultBindingsUnderUserPreset)
{
    // WithPreferences returns false when the steps did not run; without the assertion, the checks
    // inside a skipped lambda would go unnoticed.
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 2);
        EXPECT_EQ(dialog.AVPreset->currentText(), QStringLiteral("User Preset"));
        EXPECT_EQ(dialog.AVPanning_mouse->currentText(), QStringLiteral("Middle Mouse Button"));
        EXPECT_EQ(dialog.AVRotation_mouse->currentText(), QStringLiteral("Right Mouse Button"));
        EXPECT_EQ(dialog.AVZoom_mouse->currentText(), QStringLiteral("Left and Right Mouse Button"));
        EXPECT_EQ(dialog.AVZoom_key1->currentText(), QStringLiteral("None"));
        EXPECT_EQ(dialog.ZoomDirection->currentText(), QStringLiteral("Backward"));
        EXPECT_DOUBLE_EQ(dialog.ZoomIncrement->value(), 1.0);
        EXPECT_EQ(dialog.AVPanning_mouse->count(), 3);
        EXPECT_EQ(dialog.AVZoom_mouse->count(), 4);
        EXPECT_EQ(dialog.AVPreset->count(), 4);
        for (QComboBox* key : {dialog.AVPanning_key1, dialog.AVZoom_key2, dialog.AVRotation_key1})
            EXPECT_TRUE(key->isEnabled()) << key->objectName().toStdString();
    }));
    // Read after the dialog closed: the settings hold the Default values although no box was
    // touched and the stored preset is 0, the user's own.
    ExpectStoredPreset(kDefaultValues, 1, "untouched");
    EXPECT_EQ(StoredInt("AVPreset"), 0);
}

TEST_F(ViewControlPage, EachPresetStoresItsColumnAndAChangeByHandMakesItTheUsersOwn)
{
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 2);
        // The checks follow while the dialog is still open, so a choice has to reach the settings
        // at once, not on closing.
        dialog.AVPreset->setCurrentIndex(DialogPreference::MaxPreset);
        ExpectStoredPreset(kMaxValues, 0, "3ds Max");
        EXPECT_EQ(StoredInt("AVPreset"), 3);
        EXPECT_EQ(dialog.AVZoom_key2->currentText(), QStringLiteral("Alt"));

        dialog.AVPreset->setCurrentIndex(DialogPreference::MayaPreset);
        // Coming from 3ds Max, AVZoom_key2 has to fall from 2 back to 0: a preset overwrites all
        // its keys, zeros included.
        ExpectStoredPreset(kMayaValues, 0, "Maya");
        EXPECT_EQ(StoredInt("AVPreset"), 2);
        EXPECT_EQ(dialog.AVPreset->currentText(), QStringLiteral("Maya Preset"));
        // Rotation on the left button with Alt: both key boxes locked, the
        // first showing Alt.
        EXPECT_EQ(dialog.AVRotation_mouse->currentText(), QStringLiteral("Left Mouse Button + Alt"));
        EXPECT_EQ(dialog.AVRotation_key1->currentText(), QStringLiteral("Alt"));
        EXPECT_FALSE(dialog.AVRotation_key1->isEnabled());
        EXPECT_FALSE(dialog.AVRotation_key2->isEnabled());
        EXPECT_TRUE(dialog.AVPanning_key1->isEnabled());

        // A binding changed by hand: "User Preset", the binding stored, the
        // rest kept.
        dialog.AVPopupMenu_key2->setCurrentIndex(3);
        EXPECT_EQ(dialog.AVPreset->currentText(), QStringLiteral("User Preset"));
        EXPECT_EQ(StoredInt("AVPreset"), 0);
        EXPECT_EQ(StoredInt("AVPopupMenu_key2"), 3);
        // 2 is Maya's value here (3ds Max has 1), so the other bindings survive the switch to
        // "User Preset".
        EXPECT_EQ(StoredInt("AVZoom_key1"), 2);
        EXPECT_EQ(StoredInt("AVRotation_mouse"), 0);

        // Choosing "User Preset" keeps the stored bindings.
        dialog.AVPreset->setCurrentIndex(DialogPreference::DefaultPreset);
        ExpectStoredPreset(kDefaultValues, 1, "Default");
        dialog.AVPreset->setCurrentIndex(DialogPreference::UserPreset);
        ExpectStoredPreset(kDefaultValues, 1, "User after Default");
        EXPECT_EQ(StoredInt("AVPreset"), 0);
        EXPECT_EQ(dialog.AVPanning_mouse->currentText(), QStringLiteral("Middle Mouse Button"));
    }));
}

TEST_F(ViewControlPage, LeftButtonWithAltLocksTheBindingsKeysWithAltFirstAndTheZoomDirectionStaysFree)
{
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 2);
        // Shift is set before the button so that the lock can be seen to force the first key only,
        // the second staying at 3.
        dialog.AVPanning_key2->setCurrentIndex(3);
        dialog.AVPanning_mouse->setCurrentIndex(0);
        EXPECT_EQ(dialog.AVPanning_key1->currentText(), QStringLiteral("Alt"));
        EXPECT_EQ(dialog.AVPanning_key2->currentText(), QStringLiteral("Shift"));
        EXPECT_FALSE(dialog.AVPanning_key1->isEnabled());
        EXPECT_FALSE(dialog.AVPanning_key2->isEnabled());
        EXPECT_EQ(StoredInt("AVPanning_key1"), 2);
        EXPECT_EQ(StoredInt("AVPanning_key2"), 3);
        EXPECT_EQ(StoredInt("AVPanning_mouse"), 0);
        // Index 2, the middle button, unlocks both boxes, but the forced Alt remains.
        dialog.AVPanning_mouse->setCurrentIndex(2);
        EXPECT_TRUE(dialog.AVPanning_key1->isEnabled());
        EXPECT_TRUE(dialog.AVPanning_key2->isEnabled());
        EXPECT_EQ(dialog.AVPanning_key1->currentText(), QStringLiteral("Alt"));

        dialog.AVZoom_mouse->setCurrentIndex(0);
        EXPECT_FALSE(dialog.AVZoom_key1->isEnabled());
        EXPECT_FALSE(dialog.AVZoom_key2->isEnabled());
        EXPECT_TRUE(dialog.ZoomDirection->isEnabled());
    }));

    // Stored with the left button and another first key: shown as Alt and
    // locked, and nothing is written as the dialog opens.
    {
        // Written past the dialog, where choosing the left button also sets the first key to 2, as
        // for panning above.
        Tandrel::SettingsArea preference("preference");
        preference.setValue(kGroup + QStringLiteral("AVRotation_mouse"), 0);
        preference.setValue(kGroup + QStringLiteral("AVRotation_key1"), 1);
    }
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        EXPECT_EQ(dialog.AVRotation_key1->currentText(), QStringLiteral("Alt"));
        EXPECT_FALSE(dialog.AVRotation_key1->isEnabled());
        // Checked before "Close" is clicked: the box shows Alt, index 2, while the stored 1 is
        // untouched.
        EXPECT_EQ(StoredInt("AVRotation_key1"), 1);
    }));
}

TEST_F(ViewControlPage, TheIncrementScalesTheNextWheelZoomAtOnce)
{
    Scene()->BuildDefaultScene();
    ASSERT_NE(Window().GetView3D()->GetCamera(), nullptr);
    const float step = WheelStep();
    // A step of 0 would make the final comparison hold trivially, as 2.5 times 0 is 0.
    ASSERT_GT(step, 0.0f);
    ASSERT_TRUE(WithPreferences([&](DialogPreference& dialog) {
        ShowPage(dialog, 2);
        // Selecting all makes the typed text replace the old value rather than join it.
        dialog.ZoomIncrement->selectAll();
        QTest::keyClicks(dialog.ZoomIncrement, QStringLiteral("2.5"));
        QTest::keyClick(dialog.ZoomIncrement, Qt::Key_Return);
    }));
    EXPECT_DOUBLE_EQ(Stored(kGroup + QStringLiteral("ZoomIncrement")).toDouble(), 2.5);
    EXPECT_EQ(StoredInt("AVPreset"), 0);
    // The second notch starts where the first left the camera, so the length of a notch must not
    // depend on the position. A first step of 10 would need 25, give or take 0.01.
    EXPECT_NEAR(WheelStep(), 2.5f * step, 1e-3f * step);
}
