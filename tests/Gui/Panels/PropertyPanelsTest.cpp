// The panel operations: highlight and visibility of rows in whichever
// browser shows them, the tab switch, and the panel set-up.
#include "Gui/Panels/PanelsFixture.h"

#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using TandrelTest::PanelsFixture;

const QColor kOrange(200, 100, 50, 255);

using PropertyPanelsTest = PanelsFixture;

TEST_F(PropertyPanelsTest, BothBrowsersShareTheFactoriesAndStartInteractive)
{
    for (QtTreePropertyBrowser* browser : {m_Panels->m_BasicBrowser, m_Panels->m_FabricBrowser}) {
        EXPECT_EQ(browser->resizeMode(), QtTreePropertyBrowser::Interactive);
        EXPECT_EQ(browser->splitterPosition(), 140);
    }
    EXPECT_EQ(m_Panels->m_BasicBrowser->parentWidget(), m_Form.tabProperty);
    EXPECT_EQ(m_Panels->m_FabricBrowser->parentWidget(), m_Form.tabFabricProperty);
    EXPECT_EQ(m_Form.gridLayout_100->indexOf(m_Panels->m_BasicBrowser), 0);
    EXPECT_EQ(m_Form.gridLayout_200->indexOf(m_Panels->m_FabricBrowser), 0);
}

TEST_F(PropertyPanelsTest, AHighlightPaintsOnlyTheBrowserThatShowsTheRow)
{
    QtProperty* stiffness = Key("SuK");
    QtBrowserItem* item = m_Panels->m_FabricBrowserItems.value(stiffness);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(m_Panels->m_BasicBrowserItems.contains(stiffness));
    m_Panels->SetPropertyHighlight(stiffness, true);
    EXPECT_TRUE(stiffness->m_bHighlight);
    EXPECT_EQ(m_Panels->m_FabricBrowser->backgroundColor(item), kOrange);
    m_Panels->SetPropertyHighlight(stiffness, false);
    EXPECT_FALSE(stiffness->m_bHighlight);
    EXPECT_FALSE(m_Panels->m_FabricBrowser->backgroundColor(item).isValid());

    // A property in neither browser only takes the flag.
    m_Panels->SetPropertyHighlight(Key("TextureMaterialAmbient"), true);
    EXPECT_TRUE(Key("TextureMaterialAmbient")->m_bHighlight);
}

TEST_F(PropertyPanelsTest, HidingARowHidesItInItsOwnBrowserOnly)
{
    QtProperty* transparency
        = m_Panels->UnkeyedRow(QStringLiteral("patternMaterial"), QStringLiteral("Transparency Type"));
    ASSERT_NE(transparency, nullptr);
    QtBrowserItem* item = m_Panels->m_FabricBrowserItems.value(transparency);
    m_Panels->SetPropertyVisible(transparency, false);
    EXPECT_FALSE(m_Panels->m_FabricBrowser->isItemVisible(item));
    EXPECT_TRUE(m_Panels->m_FabricBrowser->isItemVisible(m_Panels->m_FabricBrowserItems.value(Key("Alpha"))));
    m_Panels->SetPropertyVisible(transparency, true);
    EXPECT_TRUE(m_Panels->m_FabricBrowser->isItemVisible(item));
}

TEST_F(PropertyPanelsTest, SwitchingTabsClearsTheOtherBrowsersCurrentRow)
{
    QtBrowserItem* basicItem = m_Panels->m_BasicBrowserItems.value(Key("TimeStep"));
    QtBrowserItem* fabricItem = m_Panels->m_FabricBrowserItems.value(Key("SuK"));
    m_Panels->m_BasicBrowser->setCurrentItem(basicItem);
    m_Form.tabWidgetProperty->setCurrentWidget(m_Form.tabFabricProperty);
    EXPECT_EQ(m_Panels->m_BasicBrowser->currentItem(), nullptr);
    EXPECT_EQ(static_cast<QTreeWidget*>(m_Panels->m_BasicBrowser->treeWidget())->currentItem(), nullptr);
    m_Panels->m_FabricBrowser->setCurrentItem(fabricItem);
    m_Form.tabWidgetProperty->setCurrentWidget(m_Form.tabProperty);
    EXPECT_EQ(m_Panels->m_FabricBrowser->currentItem(), nullptr);
}

} // namespace
