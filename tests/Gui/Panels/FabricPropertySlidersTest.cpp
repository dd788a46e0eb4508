// The fabric slider scales and loading a pattern's fabric into the rows.
#include "Gui/Panels/PanelsFixture.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Tandrel::PropertyPanels;

// The slider rows with a scale of their own. The names without "Slider", such as "SuK", are the
// value rows and have no scale.
const char* const kSliderKeys[] = {"SuKSlider", "SvKSlider", "HKSlider", "BuKSlider", "BvKSlider", "IDSSlider",
    "BLRSlider", "Density1Slider", "ClothFrictionSlider", "ClothPressureSlider", "BucklingStiffnessSlider"};

struct PositionCase {
    const char* key;
    int position;
    float value;
};

// Stepped scales clamp: SuKSlider at -4 gives the value of 0, and at 150 that of 99. Friction and
// pressure are linear and go on past 99, so 150 gives 1.5 and -40 gives -10. A key without a scale
// gives 0.
TEST(FabricSliders, PositionsGiveTheirValues)
{
    const PositionCase cases[] = {
        {"SuKSlider", 0, 1000.0f},
        {"SuKSlider", -4, 1000.0f},
        {"SuKSlider", 9, 10000.0f},
        {"SuKSlider", 50, 330000.0f},
        {"SuKSlider", 99, 10000000.0f},
        {"SuKSlider", 150, 10000000.0f},
        {"HKSlider", 93, 4000000.0f},
        {"BuKSlider", 28, 1000.0f},
        {"BuKSlider", 98, 1700000.0f},
        {"BuKSlider", 99, 2000000.0f},
        {"BvKSlider", 0, 0.0f},
        {"IDSSlider", 99, 0.0099f},
        {"BLRSlider", 50, 0.5f},
        {"Density1Slider", 0, 0.00003f},
        {"Density1Slider", 99, 0.0021f},
        {"Density1Slider", 120, 0.0021f},
        {"ClothFrictionSlider", 150, 150 * 0.01f},
        {"ClothPressureSlider", -40, -10.0f},
        {"BucklingStiffnessSlider", 25, 25 * 0.01f},
        {"SuK", 50, 0.0f},
    };
    // Each failure prints its key and position, as one loop runs all the cases.
    for (const PositionCase& c : cases)
        EXPECT_FLOAT_EQ(PropertyPanels::SliderPositionToValue(QString::fromLatin1(c.key), c.position), c.value)
            << c.key << " " << c.position;
}

struct ValueCase {
    const char* key;
    float value;
    int position;
};

// A value between two steps takes the upper one, not the nearest: 1800000 is closer to 1700000 at
// 98 than to 2000000 at 99, yet gives 99. Values outside a stepped scale go to its ends, 0 or 99.
TEST(FabricSliders, ValuesGiveTheirPositions)
{
    const ValueCase cases[] = {
        {"SuKSlider", 330000.0f, 50},
        {"SuKSlider", 10000000.0f, 99},
        {"HKSlider", 999.0f, 0},
        {"HKSlider", 20000000.0f, 99},
        {"BuKSlider", 1800000.0f, 99},
        {"BuKSlider", 1700000.0f, 98},
        {"IDSSlider", 0.5f, 99},
        {"IDSSlider", -1.0f, 0},
        {"ClothFrictionSlider", 1.5f, 150},
        {"ClothPressureSlider", 30.0f, 120},
        {"Density1Slider", 0.0005f, 47},
        {"Density1Slider", 0.0015f, 93},
        {"Density1Slider", 1.0f, 99},
        {"SuK", 330000.0f, 0},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(PropertyPanels::ValueToSliderPosition(QString::fromLatin1(c.key), c.value), c.position)
            << c.key << " " << c.value;
    // 1800000 comes back from the slider as 2000000.
    EXPECT_EQ(PropertyPanels::SliderPositionToValue(QStringLiteral("BuKSlider"),
                  PropertyPanels::ValueToSliderPosition(QStringLiteral("BuKSlider"), 1800000)),
        2000000.0f);
}

// Holds only if no two positions share a value and the float value is found again exactly. The
// other direction does not hold, as 1800000 shows.
TEST(FabricSliders, EveryPositionRoundTrips)
{
    for (const char* key : kSliderKeys) {
        const QString sliderKey = QString::fromLatin1(key);
        // Runs from 0 to 99, the full length of the stepped scales; friction and pressure have
        // positions beyond it that are not covered here.
        for (int position = 0; position <= 99; ++position) {
            const float value = PropertyPanels::SliderPositionToValue(sliderKey, position);
            EXPECT_EQ(PropertyPanels::ValueToSliderPosition(sliderKey, value), position) << key << " " << position;
        }
    }
}

class PhysicalPanel : public TandrelTest::PanelsFixture { };

TEST_F(PhysicalPanel, LoadsTheFirstPatternsFabricWithoutAnnouncingIt)
{
    Tandrel::Pattern pattern;
    pattern.SetSuK(10000000.0f, nullptr);
    pattern.SetBuK(1800000.0f, nullptr);
    pattern.SetClothPressure(30.0f, nullptr);
    pattern.SetDensity(0.0005f, nullptr);
    // The spies are in place before the first load, so they count signals from both the empty and
    // the filled one.
    QSignalSpy doubles(m_Panels->m_DoubleManager, &QtDoublePropertyManager::valueChanged);
    QSignalSpy sliders(m_Panels->m_SliderDoubleManager, &QtDoublePropertyManager::valueChanged);
    QSignalSpy ints(m_Panels->m_SliderIntManager, &QtIntPropertyManager::valueChanged);

    // An empty selection is allowed and leaves the row at 0, which also shows that the value
    // checked next comes from the pattern.
    m_Panels->UpdatePhysicalPropertyPanel({});
    EXPECT_EQ(m_Panels->m_DoubleManager->value(Key("SuK")), 0.0);
    m_Panels->UpdatePhysicalPropertyPanel({&pattern});
    EXPECT_EQ(m_Panels->m_DoubleManager->value(Key("SuK")), 10000000.0);
    EXPECT_EQ(m_Panels->m_SliderDoubleManager->value(Key("SuKSlider")), 99.0);
    EXPECT_EQ(m_Panels->m_SliderDoubleManager->value(Key("BuKSlider")), 99.0);
    // The value row keeps the exact 1800000 although its slider stands at 99, which means 2000000.
    // Writing the slider's value back on loading would change the fabric.
    EXPECT_EQ(m_Panels->m_DoubleManager->value(Key("BuK")), 1800000.0);
    // The pressure slider is an integer row that clamps to -100 .. 100.
    EXPECT_EQ(m_Panels->m_SliderIntManager->value(Key("ClothPressureSlider")), 100);
    // A pressure of 30 asks for position 120, which the slider row cuts to 100, or 25 in pressure.
    // The value row must not follow it.
    EXPECT_EQ(m_Panels->m_DoubleManager->value(Key("ClothPressure")), 30.0);
    EXPECT_EQ(m_Panels->m_SliderDoubleManager->value(Key("Density1Slider")), 47.0);
    // Counts cannot be negative, so a sum of 0 means that no manager sent a signal. Loading must
    // not look like an edit by the user.
    EXPECT_EQ(doubles.count() + sliders.count() + ints.count(), 0);
    // "Preset" has no names yet: the index is refused and nothing is chosen.
    EXPECT_EQ(m_Panels->m_EnumManager->value(Key("PhysicalPropertyName")), -1);
}

TEST_F(PhysicalPanel, ThePresetRowShowsTheFabricsPreset)
{
    auto& presets = Tandrel::g_Library.GetPhysicalPropertyPresets();
    // presets is a reference into the global library, so a copy is kept and put back at the end.
    // An early return in between would leave the two test presets to later tests.
    const auto saved = presets;
    presets.clear();
    for (const char* name : {"Cotton", "Silk"}) {
        Tandrel::PatternPhysicalProperty preset;
        preset.SetName(QString::fromLatin1(name));
        presets.push_back(preset);
    }
    // Same names in the same order as the presets, so that an index means the same in both lists.
    m_Panels->m_EnumManager->setEnumNames(Key("PhysicalPropertyName"), {"Cotton", "Silk"});
    Tandrel::Pattern pattern;
    // A copy: a new name reaches the pattern only through SetPhysicalProperty, and the row only
    // through another panel update.
    Tandrel::PatternPhysicalProperty fabric = pattern.GetPhysicalProperty();
    fabric.SetName(QStringLiteral("Silk"));
    pattern.SetPhysicalProperty(fabric);
    m_Panels->UpdatePhysicalPropertyPanel({&pattern});
    EXPECT_EQ(Key("PhysicalPropertyName")->valueText(), QStringLiteral("Silk"));
    fabric.SetName(QStringLiteral("Unknown"));
    pattern.SetPhysicalProperty(fabric);
    m_Panels->UpdatePhysicalPropertyPanel({&pattern});
    // A name that is not among the presets clears the choice; keeping Silk from the load before
    // would show a wrong preset.
    EXPECT_EQ(m_Panels->m_EnumManager->value(Key("PhysicalPropertyName")), -1);
    presets = saved;
}

} // namespace
