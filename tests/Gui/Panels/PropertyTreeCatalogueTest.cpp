// The catalogue as BuildPropertyTrees leaves it: every key with its label,
// manager, range and decimals against the expected table, the 25 groups in
// their browsers, the values rows start with, and the editors rows open.
#include "Gui/Panels/ExpectedCatalogue.h"
#include "Gui/Panels/PanelsFixture.h"
#include "Support/Screenshots.h"

#include "PropertyBrowser/Core/QtBoolEdit.h"
#include "PropertyBrowser/Editors/QtColorEditWidget.h"
#include "PropertyBrowser/Editors/QtFontEditWidget.h"
#include "PropertyBrowser/Editors/QtPresetFileWidget.h"
#include "PropertyBrowser/Editors/QtSliderAndDoubleSpinEditWidget.h"
#include "PropertyBrowser/Editors/QtSliderAndSpinEditWidget.h"
#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtFilePropertyManager.h"
#include "PropertyBrowser/Managers/QtGroupPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

#include "Cloth/SimulationProperties.h"
#include "Ingredient/Scene/Library.h"

#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <map>
#include <set>

namespace {

using namespace TandrelTest;

class PropertyCatalogue : public PanelsFixture {
protected:
    QtAbstractPropertyManager* Manager(const std::string& name) const
    {
        const std::map<std::string, QtAbstractPropertyManager*> managers {
            {"m_DoubleManager", m_Panels->m_DoubleManager},
            {"m_SliderDoubleManager", m_Panels->m_SliderDoubleManager},
            {"m_FabricSaveManager", m_Panels->m_FabricSaveManager},
            {"m_FabricLoadManager", m_Panels->m_FabricLoadManager},
            {"m_SimulationSaveManager", m_Panels->m_SimulationSaveManager},
            {"m_SimulationLoadManager", m_Panels->m_SimulationLoadManager},
            {"m_StringManager", m_Panels->m_StringManager},
            {"m_ImagePathManager", m_Panels->m_ImagePathManager},
            {"m_ColorManager", m_Panels->m_ColorManager},
            {"m_EnumManager", m_Panels->m_EnumManager},
            {"m_BoolManager", m_Panels->m_BoolManager},
            {"m_SliderIntManager", m_Panels->m_SliderIntManager},
            {"m_IntManager", m_Panels->m_IntManager},
        };
        return managers.at(name);
    }

    // The top-level group above a property; null for one in no group.
    QtProperty* TopGroupOf(QtProperty* property) const
    {
        for (auto it = m_Panels->m_GroupToKey.cbegin(); it != m_Panels->m_GroupToKey.cend(); ++it) {
            if (Contains(it.key(), property))
                return it.key();
        }
        return nullptr;
    }

    static bool Contains(QtProperty* parent, QtProperty* property)
    {
        for (QtProperty* child : parent->subProperties()) {
            if (child == property || Contains(child, property))
                return true;
        }
        return false;
    }
};

TEST_F(PropertyCatalogue, EveryKeyHasItsLabelManagerRangeAndDecimals)
{
    EXPECT_EQ(m_Panels->m_KeyToProperty.size(), 142);
    EXPECT_EQ(m_Panels->m_PropertyToKey.size(), 142);
    EXPECT_EQ(std::size(kExpectedRows), 142u);
    for (const ExpectedRow& row : kExpectedRows) {
        SCOPED_TRACE(row.key);
        QtProperty* property = Key(row.key);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(m_Panels->KeyOfProperty(property), QString::fromLatin1(row.key));
        EXPECT_EQ(property->propertyName(), QString::fromUtf8(row.label));
        EXPECT_EQ(property->propertyManager(), Manager(row.manager));
        EXPECT_EQ(property->isEnabled(), !row.readOnly);
        QtProperty* group = TopGroupOf(property);
        if (row.group[0] == '\0') {
            EXPECT_EQ(group, nullptr);
        } else {
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(m_Panels->m_GroupToKey.value(group), QString::fromLatin1(row.group));
        }
        if (auto* doubles = qobject_cast<QtDoublePropertyManager*>(property->propertyManager())) {
            EXPECT_EQ(doubles->decimals(property), row.decimals);
            EXPECT_EQ(doubles->minimum(property), row.ranged ? row.minimum : -2147483647.0);
            EXPECT_EQ(doubles->maximum(property), row.ranged ? row.maximum : 2147483647.0);
            EXPECT_EQ(doubles->singleStep(property), 1.0);
        } else if (auto* ints = qobject_cast<QtIntPropertyManager*>(property->propertyManager())) {
            EXPECT_EQ(ints->minimum(property), row.ranged ? static_cast<int>(row.minimum) : -2147483647);
            EXPECT_EQ(ints->maximum(property), row.ranged ? static_cast<int>(row.maximum) : 2147483647);
        } else {
            EXPECT_FALSE(row.ranged);
        }
    }
}

TEST_F(PropertyCatalogue, TwentyFiveGroupsInTwoBrowsersBasicHiddenFabricShown)
{
    ASSERT_EQ(m_Panels->m_GroupToKey.size(), 25);
    const std::vector<QString> basic {"baseInfo", "simulationProperty", "Wind", "matrix", "Avatar", "Arrangement",
        "pan", "meterial", "matShape", "matMesh", "selectionMesh", "2dshape", "selectLine", "pattern",
        "patternArrangeMent", "light", "backgroundTexture", "grid", "keyMove", "seamLinePair", "firstSeamLine",
        "secondSeamLine"};
    const std::vector<QString> fabric {"patternMaterial", "patternMatCCon", "TextureRoot"};
    const auto keysOf = [this](QtTreePropertyBrowser* browser) {
        std::vector<QString> keys;
        for (QtProperty* group : browser->properties())
            keys.push_back(m_Panels->m_GroupToKey.value(group));
        return keys;
    };
    EXPECT_EQ(keysOf(m_Panels->m_BasicBrowser), basic);
    EXPECT_EQ(keysOf(m_Panels->m_FabricBrowser), fabric);
    for (QtBrowserItem* item : m_Panels->m_BasicBrowser->topLevelItems())
        EXPECT_FALSE(m_Panels->m_BasicBrowser->isItemVisible(item));
    for (QtBrowserItem* item : m_Panels->m_FabricBrowser->topLevelItems()) {
        EXPECT_TRUE(m_Panels->m_FabricBrowser->isItemVisible(item));
        EXPECT_TRUE(m_Panels->m_FabricBrowser->isExpanded(item));
    }
    EXPECT_FALSE(
        m_Panels->m_BasicBrowser->isExpanded(m_Panels->m_BasicBrowserItems.value(m_Panels->Group("baseInfo"))));
    EXPECT_TRUE(m_Panels->m_BasicBrowser->isExpanded(m_Panels->m_BasicBrowserItems.value(m_Panels->Group("Wind"))));

    // Each item map holds exactly the rows of its own browser's groups.
    for (auto it = m_Panels->m_BasicBrowserItems.cbegin(); it != m_Panels->m_BasicBrowserItems.cend(); ++it) {
        EXPECT_EQ(it.value()->browser(), m_Panels->m_BasicBrowser);
        EXPECT_FALSE(m_Panels->m_FabricBrowserItems.contains(it.key()));
    }
    for (auto it = m_Panels->m_FabricBrowserItems.cbegin(); it != m_Panels->m_FabricBrowserItems.cend(); ++it)
        EXPECT_EQ(it.value()->browser(), m_Panels->m_FabricBrowser);
    // The detached colours are in neither browser.
    EXPECT_FALSE(m_Panels->m_FabricBrowserItems.contains(Key("TextureMaterialAmbient")));
    EXPECT_FALSE(m_Panels->m_FabricBrowserItems.contains(Key("TextureMaterialDiffuse")));
    EXPECT_EQ(m_Panels->m_BlendColorProperty, nullptr);
    EXPECT_EQ(m_Form.tabWidgetProperty->currentWidget(), m_Form.tabProperty);
}

TEST_F(PropertyCatalogue, NestingOfSubGroupsSliderRowsAndTheColourRow)
{
    QtProperty* detail = m_Panels->UnkeyedRow(QStringLiteral("patternMatCCon"), QStringLiteral("Detail"));
    QtProperty* etc = m_Panels->UnkeyedRow(QStringLiteral("patternMatCCon"), QStringLiteral("Etc"));
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(etc, nullptr);
    EXPECT_EQ(m_Panels->Group(QStringLiteral("patternMatCCon"))->subProperties(),
        (QList<QtProperty*> {Key("PhysicalPropertyName"), Key("loadPhysical"), Key("savePhysical"), detail, etc}));
    EXPECT_EQ(detail->subProperties().size(), 11);
    EXPECT_EQ(Key("SuKSlider")->subProperties(), QList<QtProperty*> {Key("SuK")});
    EXPECT_EQ(Key("ClothPressureSlider")->subProperties(), QList<QtProperty*> {Key("ClothPressure")});
    EXPECT_EQ(etc->subProperties().size(), 6);
    EXPECT_EQ(Key("TextureMaterialBaseColor")->subProperties(),
        (QList<QtProperty*> {Key("TextureMaterialAmbientIntensity"), Key("TextureMaterialDiffuseIntensity")}));
    QtProperty* size = m_Panels->UnkeyedRow(QStringLiteral("TextureRoot"), QStringLiteral("Texture Size"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->subProperties(),
        (QList<QtProperty*> {Key("TextureScaleX"), Key("TextureScaleY"), Key("ConstrainProportions")}));
    EXPECT_EQ(m_Panels->Group(QStringLiteral("TextureRoot"))->subProperties().last(), Key("TexturePositionY"));
    // Rows without a key stay reachable, the seam rows once per seam.
    for (const char* label : {"Shape ID", "Starting Line ID", "Ending Line ID", "Starting Position (Ratio)",
             "Ending Position (Ratio)", "Length"}) {
        QtProperty* first = m_Panels->UnkeyedRow(QStringLiteral("firstSeamLine"), QString::fromLatin1(label));
        QtProperty* second = m_Panels->UnkeyedRow(QStringLiteral("secondSeamLine"), QString::fromLatin1(label));
        ASSERT_NE(first, nullptr) << label;
        ASSERT_NE(second, nullptr) << label;
        EXPECT_NE(first, second);
        EXPECT_FALSE(first->isEnabled());
    }
    EXPECT_FALSE(m_Panels->UnkeyedRow(QStringLiteral("baseInfo"), QStringLiteral("ID"))->isEnabled());
    EXPECT_FALSE(m_Panels->UnkeyedRow(QStringLiteral("light"), QStringLiteral("Light Type"))->isEnabled());
}

TEST_F(PropertyCatalogue, RowsStartWithTheirDefaultsMovedIntoRange)
{
    QtDoublePropertyManager* doubles = m_Panels->m_DoubleManager;
    QtIntPropertyManager* ints = m_Panels->m_IntManager;
    EXPECT_EQ(doubles->value(Key("TimeStep")), 0.000001);
    EXPECT_EQ(Key("TimeStep")->valueText(), QStringLiteral("0.000001"));
    EXPECT_EQ(doubles->value(Key("CGResidual")), 0.000001);
    for (const char* key : {"SubStepCount", "CGIterationCount", "SelfColIterationCount", "Number of CPU in Use"})
        EXPECT_EQ(ints->value(Key(key)), 1) << key;
    EXPECT_EQ(doubles->value(Key("PatternEdgeLength")), 1.0);
    EXPECT_EQ(doubles->value(Key("Lu")), 0.01);
    EXPECT_EQ(doubles->value(Key("Lv")), 0.01);
    EXPECT_EQ(Key("Lu")->valueText(), QStringLiteral("0.01"));
    EXPECT_EQ(doubles->value(Key("Thickness")), 0.1);
    EXPECT_EQ(doubles->value(Key("VisualThickness")), 0.1);
    EXPECT_EQ(doubles->value(Key("IDS")), static_cast<double>(0.000001f));
    EXPECT_EQ(doubles->value(Key("Density1")), static_cast<double>(0.000001f));
    EXPECT_EQ(Key("CGFinishingCondition")->valueText(), QStringLiteral("Iteration"));
    EXPECT_EQ(Key("Wind Type")->valueText(), QStringLiteral("Spherical"));
    EXPECT_EQ(Key("ArrangementType")->valueText(), QStringLiteral("Flat"));
    EXPECT_EQ(m_Panels->m_EnumManager->enumNames(Key("ArrangementType")), (QStringList {"Flat", "Curved"}));
    const auto& presets = Tandrel::g_Library.GetSimulationPresets();
    EXPECT_EQ(Key("SMPINDEX")->valueText(), presets.empty() ? QString() : presets.front().GetPresetName());
    EXPECT_EQ(m_Panels->m_EnumManager->value(Key("ArrangementName")), -1);
    EXPECT_EQ(m_Panels->m_SliderIntManager->value(Key("ClothPressureSlider")), 0);
    EXPECT_FALSE(m_Panels->m_ColorManager->value(Key("MatAmbient")).isValid());
    for (QtProperty* property : m_Panels->m_KeyToProperty)
        EXPECT_FALSE(property->m_bHighlight);
}

TEST_F(PropertyCatalogue, ValuesAreClampedToTheirRanges)
{
    m_Panels->m_DoubleManager->setValue(Key("Wind Decay"), 120);
    EXPECT_EQ(m_Panels->m_DoubleManager->value(Key("Wind Decay")), 100.0);
    m_Panels->m_DoubleManager->setValue(Key("AirDamping"), 1e38);
    EXPECT_EQ(m_Panels->m_DoubleManager->value(Key("AirDamping")), 1e38);
    m_Panels->m_SliderIntManager->setValue(Key("ClothPressureSlider"), -150);
    EXPECT_EQ(m_Panels->m_SliderIntManager->value(Key("ClothPressureSlider")), -100);
    EXPECT_EQ(m_Panels->KeyOfProperty(Key("RadiusZ")), QStringLiteral("RadiusZ"));
    EXPECT_EQ(Key("RadiusZ")->propertyName(), QStringLiteral("Radius Y"));
    EXPECT_EQ(Key("InsertSectionResolution")->propertyName(), QStringLiteral("Intersection Resolution"));
    EXPECT_FALSE(Key("ElmentType")->isEnabled());
}

// Clicks a row's value in its browser and returns the editor that opened.
class PropertyRowEditors : public PropertyCatalogue {
protected:
    QWidget* OpenEditor(const char* key)
    {
        QtProperty* property = Key(key);
        QtTreePropertyBrowser* browser
            = m_Panels->m_FabricBrowserItems.contains(property) ? m_Panels->m_FabricBrowser : m_Panels->m_BasicBrowser;
        QtBrowserItem* item = browser->items(property).front();
        for (QtBrowserItem* above = item; above != nullptr; above = above->parent()) {
            browser->setItemVisible(above, true);
            if (above != item)
                browser->setExpanded(above, true);
        }
        m_Form.tabWidgetProperty->setCurrentWidget(
            browser == m_Panels->m_FabricBrowser ? m_Form.tabFabricProperty : m_Form.tabProperty);
        auto* tree = static_cast<QTreeWidget*>(browser->treeWidget());
        QTreeWidgetItem* row = browser->rowOf(item);
        tree->scrollToItem(row);
        QCoreApplication::processEvents();
        const QRect cell = tree->visualRect(tree->indexFromItem(row, 1));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCoreApplication::processEvents();
        return tree->indexWidget(tree->indexFromItem(row, 1));
    }
};

TEST_F(PropertyRowEditors, RowsOpenTheEditorOfTheirManager)
{
    Show();
    const std::pair<const char*, const char*> cases[] = {
        {"SubStepCount", "QSpinBox"},
        {"TimeStep", "QDoubleSpinBox"},
        {"Ground Collision", "QtBoolEdit"},
        {"Name", "QLineEdit"},
        {"CGFinishingCondition", "QComboBox"},
        {"MatAmbient", "QtColorEditWidget"},
        {"ArcLength", "QtSliderAndSpinEditWidget"},
        {"LoadSimulationProperty", "QtSimulationPropertyWidget"},
        {"savePhysical", "QtPhysicalPropertyWidget"},
        {"GlobalMap", "QtFontEditWidget"},
        {"SuKSlider", "QtSliderAndDoubleSpinEditWidget"},
        {"SuK", "QDoubleSpinBox"},
    };
    for (const auto& [key, editorClass] : cases) {
        QWidget* editor = OpenEditor(key);
        ASSERT_NE(editor, nullptr) << key;
        EXPECT_STREQ(editor->metaObject()->className(), editorClass) << key;
    }
    // A read-only row offers none.
    EXPECT_EQ(OpenEditor("ElmentType"), nullptr);
    // The time step shows its six decimals in the editor too.
    auto* timeStep = qobject_cast<QDoubleSpinBox*>(OpenEditor("TimeStep"));
    ASSERT_NE(timeStep, nullptr);
    EXPECT_EQ(timeStep->decimals(), 6);
    EXPECT_EQ(timeStep->minimum(), 0.000001);
    // Fabric first: its rows shown and expanded as they are at start.
    OpenEditor("SuKSlider");
    SaveScreenshot(*m_Form.dockWidgetProperty, QStringLiteral("PropertyEditorFabric"));
    OpenEditor("TimeStep");
    SaveScreenshot(*m_Form.dockWidgetProperty, QStringLiteral("PropertyEditorBasic"));
    SaveScreenshot(*m_Window, QStringLiteral("TandrelKeldarClassPanels"));
}

} // namespace
