// The continuous gestures through their editors in the panels: a slider
// dragged from press to release changes the objects at every position and
// leaves one undo step; the colour dialog previews on every shown material,
// puts their colours back on Cancel and leaves one step on OK. Commits
// whose capture does not belong to them still record the true old values.
#include "Gui/Panels/PanelWindow.h"

#include "Dialogs/TDColorDialog.h"
#include "Ingredient/Content/Material.h"
#include "PropertyBrowser/Editors/QtColorEditWidget.h"
#include "PropertyBrowser/Editors/QtSliderAndSpinEditWidget.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"
#include "Support/Screenshots.h"

#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

using TandrelTest::PanelWindow;

namespace {

// Drives the editors' own widgets rather than the panel's slots, so the whole way from widget
// signal to material and undo record is tested.
class Gestures : public PanelWindow {
protected:
    // Press, the positions, release: as the mouse drags the row's slider.
    void Drag(QtProperty* property, std::initializer_list<int> positions)
    {
        auto* editor = OpenEditor<QtSliderAndSpinEditWidget>(property);
        // A failed ASSERT leaves only this helper, not the test; the test then fails on the empty
        // m_DuringDrag.
        ASSERT_NE(editor, nullptr);
        QSlider* slider = editor->slider();
        // setSliderDown emits sliderPressed and, below, sliderReleased. Without this pair the
        // moves would be separate changes instead of one gesture.
        slider->setSliderDown(true);
        for (int position : positions) {
            slider->setSliderPosition(position);
            // Read after each move and before the release, which shows that the material follows
            // the drag and does not wait for its end.
            m_DuringDrag.push_back(Front().GetMaterial()->GetShininess());
        }
        slider->setSliderDown(false);
    }

    // Asks the pattern for its material at each call, so the checks see the current one even after
    // an undo.
    Tandrel::Material& FrontMaterial() { return *Front().GetMaterial(); }
    Tandrel::Material& BackMaterial() { return *Back().GetMaterial(); }

    // Opens the row's colour dialog through its editor; the user's part
    // is played by the action.
    void EditColour(const char* key, std::function<int(TDColorDialog&)> user)
    {
        // Must be set up before the click, because the dialog runs inside it. The action is
        // captured by copy, as the script may be kept after this function returns.
        m_Dialogs.Act("TDColorDialog", [user](QDialog& dialog) { return user(static_cast<TDColorDialog&>(dialog)); });
        auto* editor = OpenEditor<QtColorEditWidget>(Key(key));
        ASSERT_NE(editor, nullptr);
        // Returns only when the dialog has closed, so callers can check the outcome right after
        // EditColour.
        editor->button()->click();
    }

    std::vector<float> m_DuringDrag;
};

} // namespace

// Three positions but one record: undo goes from 90 straight to 10, not to 60.
TEST_F(Gestures, AShininessDragIsOneStepAndUndoGivesTheValueBeforeThePress)
{
    FrontMaterial().SetShininess(10.0f);
    Pick(Front());
    const std::size_t records = Records();
    Drag(Key("Shininess"), {30, 60, 90});
    EXPECT_EQ(m_DuringDrag, (std::vector<float> {30.0f, 60.0f, 90.0f}));
    EXPECT_EQ(FrontMaterial().GetShininess(), 90.0f);
    // Nothing of the gesture may stay behind, or the next commit could take these captured values
    // for its own.
    EXPECT_FALSE(Panels().m_SliderPressed);
    EXPECT_EQ(Panels().GetDragValueCount(), 0u);
    ASSERT_EQ(Records(), records + 1);
    Undo();
    EXPECT_EQ(FrontMaterial().GetShininess(), 10.0f);
    Redo();
    EXPECT_EQ(FrontMaterial().GetShininess(), 90.0f);
}

TEST_F(Gestures, AReleaseWithoutItsPressRecordsTheValuesTheTargetsHad)
{
    FrontMaterial().SetShininess(10.0f);
    Pick(Front());
    // Captured on another row's objects: not the old values of this one.
    Panels().SliderValueChanged(Key("Layer"), 0, 1);
    // Makes sure that a foreign capture really is present; without it the test would prove nothing
    // about ignoring one.
    ASSERT_EQ(Panels().GetDragValueCount(), 1u);
    // Changed after the capture and after the row was filled, so 40 can only come from the
    // material itself at the moment of the commit.
    FrontMaterial().SetShininess(40.0f);
    Panels().SliderValueChanged(Key("Shininess"), 70, 0);
    EXPECT_EQ(FrontMaterial().GetShininess(), 70.0f);
    Undo();
    EXPECT_EQ(FrontMaterial().GetShininess(), 40.0f);
}

// The materials start red and blue, so a restore that gave both the same colour would be noticed.
TEST_F(Gestures, ADiffusePreviewThenCancelRestoresBothMaterials)
{
    FrontMaterial().SetDiffuse(vec4(1.0f, 0.0f, 0.0f, 1.0f));
    BackMaterial().SetDiffuse(vec4(0.0f, 0.0f, 1.0f, 1.0f));
    Window().UpdatePropertyPanel({&FrontMaterial(), &BackMaterial()});
    const std::size_t records = Records();
    std::vector<vec4> previewed;
    EditColour("MatDiffuse", [&](TDColorDialog& dialog) {
        for (const QColor& colour : {QColor(255, 128, 0), QColor(0, 255, 0)}) {
            dialog.setCurrentColor(colour);
            // Reads the second material, since a preview that reached only the first would
            // otherwise go unseen.
            previewed.push_back(BackMaterial().GetDiffuse());
        }
        dialog.show();
        // Lets the dialog paint before the picture is taken.
        QCoreApplication::processEvents();
        TandrelTest::SaveScreenshot(dialog, QStringLiteral("TDColorDialog"));
        dialog.hide();
        // This return value stands for Cancel; the dialog's own reject is not called.
        return int(QDialog::Rejected);
    });
    // Also catches a dialog that never opened, and guards the two indexes below.
    ASSERT_EQ(previewed.size(), 2u);
    EXPECT_EQ(previewed[0], vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(previewed[1], vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(FrontMaterial().GetDiffuse(), vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(BackMaterial().GetDiffuse(), vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Neither the previews nor the restore may leave an undo step.
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Panels().GetDragValueCount(), 0u);
}

// Two colours are previewed before OK, yet a single undo must skip the first one and give each
// material its own old colour.
TEST_F(Gestures, ADiffuseChosenWithOkIsOneStepBackToEachMaterialsColour)
{
    FrontMaterial().SetDiffuse(vec4(1.0f, 0.0f, 0.0f, 1.0f));
    BackMaterial().SetDiffuse(vec4(0.0f, 0.0f, 1.0f, 1.0f));
    Window().UpdatePropertyPanel({&FrontMaterial(), &BackMaterial()});
    const std::size_t records = Records();
    EditColour("MatDiffuse", [](TDColorDialog& dialog) {
        dialog.setCurrentColor(QColor(10, 20, 30));
        dialog.setCurrentColor(QColor(0, 255, 0));
        dialog.accept();
        // accept sets the result, which is handed on as the answer of the dialog's run.
        return dialog.result();
    });
    EXPECT_EQ(FrontMaterial().GetDiffuse(), vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(BackMaterial().GetDiffuse(), vec4(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_EQ(Records(), records + 1);
    Undo();
    EXPECT_EQ(FrontMaterial().GetDiffuse(), vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(BackMaterial().GetDiffuse(), vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

// With one material shown, the dialog opens on the colour that material already has, so OK changes
// nothing and must not add an empty undo step.
TEST_F(Gestures, OkOnTheUnchangedColourOfOneMaterialRecordsNothing)
{
    FrontMaterial().SetDiffuse(vec4(1.0f, 0.0f, 0.0f, 1.0f));
    Window().UpdatePropertyPanel({&FrontMaterial()});
    const std::size_t records = Records();
    EditColour("MatDiffuse", [](TDColorDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    EXPECT_EQ(Records(), records);
    // The captured colour is dropped even though no step was made.
    EXPECT_EQ(Panels().GetDragValueCount(), 0u);
}

TEST_F(Gestures, AColourCommittedOutsideTheDialogRecordsTheOldColours)
{
    FrontMaterial().SetBaseColor(vec3(0.2f, 0.2f, 0.2f));
    Pick(Front());
    // Read back from the material instead of repeating the literal, so the exact comparison after
    // the undo uses the value really held.
    const vec3 before = FrontMaterial().GetBaseColor();
    // The manager announces a colour with nothing captured.
    Panels().m_ColorManager->setValue(Key("TextureMaterialBaseColor"), QColor(255, 0, 0));
    EXPECT_EQ(FrontMaterial().GetBaseColor(), vec3(1.0f, 0.0f, 0.0f));
    Undo();
    EXPECT_EQ(FrontMaterial().GetBaseColor(), before);
}
