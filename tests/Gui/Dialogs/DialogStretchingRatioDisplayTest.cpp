// The stress and strain map tool window, shown and hidden by its action in
// the main window: what it first shows, the units, the bounds typed in each
// map (a tie or a crossing stopping short of the other bound), the three
// directions, and the redraws it asks for.
#include "MainWindow/BuiltWindow.h"

#include "Dialogs/DialogStretchingRatioDisplay.h"
#include "Dialogs/TitleBar.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <QRadioButton>
#include <QTest>

using TandrelTest::BuiltWindow;

namespace {

class StressStrainMap : public BuiltWindow {
protected:
    DialogStretchingRatioDisplay& Open()
    {
        Window().actionStretching_Ratio_Display_Option->trigger();
        auto* dialog = Window().findChild<DialogStretchingRatioDisplay*>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        return *dialog;
    }

    // Typed into the box and finished with Return, as a person does.
    static void Type(QDoubleSpinBox& box, double value)
    {
        box.selectAll();
        QTest::keyClicks(&box, QString::number(value));
        QTest::keyClick(&box, Qt::Key_Return);
    }
};

} // namespace

TEST_F(StressStrainMap, TheFirstShowingIsTheStrainMapFromNinetyFiveToOneHundredAndFivePercent)
{
    DialogStretchingRatioDisplay& map = Open();
    QTest::qWait(100);
    TandrelTest::SaveScreenshot(map, QStringLiteral("DialogStretchingRatioDisplay"));
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Stress/Strain Map Preference"));
    EXPECT_FALSE(map.isModal());
    EXPECT_TRUE(map.radioButtonStrain->isChecked());
    EXPECT_FALSE(map.groupBox_3->isEnabled());
    EXPECT_TRUE(map.radioButton_gfcm2->isChecked());
    EXPECT_EQ(map.doubleSpinBoxMin->text(), QStringLiteral("95.0 %"));
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("105.0 %"));
    for (QCheckBox* box : {map.checkBoxWeftStretching, map.checkBoxWarpStretching, map.checkBoxShearing})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(map.doubleSpinBoxMin->keyboardTracking());

    // The action hides it again; closed by its title bar, the action's
    // check mark follows the next time a menu opens.
    Window().actionStretching_Ratio_Display_Option->trigger();
    EXPECT_FALSE(map.isVisible());
    Open();
    ASSERT_TRUE(Window().actionStretching_Ratio_Display_Option->isChecked());
    auto* bar = dynamic_cast<Tandrel::TitleBar*>(map.layout()->menuBar());
    ASSERT_NE(bar, nullptr);
    bar->GetCloseButton()->click();
    EXPECT_FALSE(map.isVisible());
    Window().menu_3DCloth->popup(QPoint(0, 0));
    Window().menu_3DCloth->hide();
    EXPECT_FALSE(Window().actionStretching_Ratio_Display_Option->isChecked());
}

TEST_F(StressStrainMap, TheStressBoundsStayInKilopascalWhateverTheUnitShown)
{
    DialogStretchingRatioDisplay& map = Open();
    map.radioButtonStress->click();
    EXPECT_EQ(Tandrel::g_Library.GetStressDisplayMode(), 1);
    EXPECT_TRUE(map.groupBox_3->isEnabled());
    EXPECT_EQ(map.doubleSpinBoxMin->text(), QStringLiteral("-102.04 gf/cm2"));
    map.radioButton_mmHg->click();
    EXPECT_EQ(map.doubleSpinBoxMin->text(), QStringLiteral("-75.10 mmHg"));
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("75.10 mmHg"));
    EXPECT_FLOAT_EQ(Tandrel::g_Library.GetPressureMinimum(), -10.0f);
    EXPECT_FLOAT_EQ(Tandrel::g_Library.GetPressureMaximum(), 10.0f);
    map.radioButton_kPa->click();
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("10.00 kPa"));
    map.radioButton_gfcm2->click();
    EXPECT_EQ(Tandrel::g_Library.GetPressureUnit(), Tandrel::PressureUnitGramForcePerSquareCentimetre);

    // 50 gf/cm2 is 4.9 kPa; 150 gf/cm2 passes the 10 kPa maximum, so the
    // minimum stops 1 kPa short of it.
    Type(*map.doubleSpinBoxMin, 50.0);
    EXPECT_NEAR(Tandrel::g_Library.GetPressureMinimum(), 4.9f, 1e-5f);
    Type(*map.doubleSpinBoxMin, 150.0);
    EXPECT_FLOAT_EQ(Tandrel::g_Library.GetPressureMinimum(), 9.0f);
    EXPECT_EQ(map.doubleSpinBoxMin->text(), QStringLiteral("91.84 gf/cm2"));
    EXPECT_FLOAT_EQ(Tandrel::g_Library.GetPressureMaximum(), 10.0f);
    Type(*map.doubleSpinBoxMax, 20.0);
    EXPECT_FLOAT_EQ(Tandrel::g_Library.GetPressureMaximum(), 10.0f);
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("102.04 gf/cm2"));
}

TEST_F(StressStrainMap, ATieOrACrossingOfTheStrainBoundsStopsOnePointShortAndTheOtherBoundStays)
{
    DialogStretchingRatioDisplay& map = Open();
    struct Step {
        const char* what;
        bool minimum;
        double typed;
        float storedMinimum;
        float storedMaximum;
        const char* shown;
    };
    const Step steps[] = {
        {"a minimum equal to the maximum", true, 105.0, 1.04f, 1.05f, "104.0 %"},
        {"a maximum below the minimum", false, 90.0, 1.04f, 1.05f, "105.0 %"},
        {"a minimum of 90", true, 90.0, 0.90f, 1.05f, "90.0 %"},
        {"a maximum below it", false, 80.0, 0.90f, 0.91f, "91.0 %"},
        {"a maximum of 120", false, 120.0, 0.90f, 1.20f, "120.0 %"},
    };
    for (const Step& step : steps) {
        Type(step.minimum ? *map.doubleSpinBoxMin : *map.doubleSpinBoxMax, step.typed);
        EXPECT_NEAR(Tandrel::g_Library.GetStrainMinimum(), step.storedMinimum, 1e-6f) << step.what;
        EXPECT_NEAR(Tandrel::g_Library.GetStrainMaximum(), step.storedMaximum, 1e-6f) << step.what;
        EXPECT_EQ((step.minimum ? map.doubleSpinBoxMin : map.doubleSpinBoxMax)->text(), QLatin1String(step.shown))
            << step.what;
    }
    // Typing changes nothing until the edit is finished.
    map.doubleSpinBoxMin->selectAll();
    QTest::keyClicks(map.doubleSpinBoxMin, QStringLiteral("50"));
    EXPECT_NEAR(Tandrel::g_Library.GetStrainMinimum(), 0.90f, 1e-6f);
    QTest::keyClick(map.doubleSpinBoxMin, Qt::Key_Return);
    EXPECT_NEAR(Tandrel::g_Library.GetStrainMinimum(), 0.50f, 1e-6f);
}

TEST_F(StressStrainMap, TheDirectionsAndAChangeMadeWhileHiddenReachTheNextShowing)
{
    DialogStretchingRatioDisplay& map = Open();
    map.checkBoxWarpStretching->click();
    EXPECT_TRUE(Tandrel::g_Library.GetShowWeft());
    EXPECT_FALSE(Tandrel::g_Library.GetShowWarp());
    EXPECT_TRUE(Tandrel::g_Library.GetShowShear());
    map.checkBoxShearing->click();
    EXPECT_FALSE(Tandrel::g_Library.GetShowShear());

    // The 3D view's stress command while the window is hidden.
    Window().actionStretching_Ratio_Display_Option->trigger();
    ASSERT_FALSE(map.isVisible());
    Tandrel::g_Library.SetStressDisplayMode(1);
    Tandrel::g_Library.SetShowStrains(true, true, true);
    Open();
    EXPECT_TRUE(map.radioButtonStress->isChecked());
    EXPECT_TRUE(map.checkBoxShearing->isChecked());
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("102.04 gf/cm2"));
    // Clicking the unit already checked still reloads: a bound changed
    // elsewhere shows.
    Tandrel::g_Library.SetPressureRange(-10.0f, 5.0f);
    map.radioButton_gfcm2->click();
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("51.02 gf/cm2"));
    // Choosing the strain map changes the flag only.
    map.radioButtonStrain->click();
    EXPECT_EQ(Tandrel::g_Library.GetStressDisplayMode(), 0);
    EXPECT_EQ(map.doubleSpinBoxMax->text(), QStringLiteral("105.0 %"));
}
