// The property panels follow what the user picks: a pattern picked in the
// pattern window, the simulation settings from their command, an
// arrangement point or a seam-line pair clicked in a tree. Each shows
// exactly the groups that fit, with rows whose objects differ in orange;
// an empty selection hides every group.
#include "Gui/Panels/PanelWindow.h"

#include "Cloth/ClothController.h"
#include "Cloth/SimulationProperties.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"
#include "Support/Screenshots.h"

#include <QAction>

#include <gtest/gtest.h>

using Tandrel::g_Library;
using TandrelTest::PanelWindow;

namespace {

std::vector<QString> Keys(std::initializer_list<const char*> keys)
{
    std::vector<QString> sorted;
    for (const char* key : keys)
        sorted.push_back(QString::fromLatin1(key));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

TEST_F(PanelWindow, APickedPatternShowsItsGroupsAndAnEmptyPickHidesThemAll)
{
    Pick(Front());
    ASSERT_EQ(Shown(), std::vector<Tandrel::Element*> {&Front()});
    // The pick selects the pattern with its lines; the skirt has no
    // texture to place.
    EXPECT_EQ(ShownGroups(),
        Keys({"baseInfo", "2dshape", "selectLine", "matMesh", "selectionMesh", "pattern", "patternArrangeMent",
            "patternMaterial", "patternMatCCon"}));
    EXPECT_EQ(Text("Name"), Front().GetName());
    EXPECT_EQ(Text("ElmentType"), Front().GetTypeName());
    EXPECT_EQ(Text("SuK"), QString::number(static_cast<double>(Front().GetSuK()), 'f', 0));
    // The panel's values are loaded: no edit and no record came of them.
    EXPECT_TRUE(Panels().IsPanelReady());
    EXPECT_EQ(Front().GetSuK(), Back().GetSuK());
    TandrelTest::SaveScreenshot(*Window().tabProperty, QStringLiteral("tabProperty-pattern"));
    Window().tabWidgetProperty->setCurrentWidget(Window().tabFabricProperty);
    TandrelTest::SaveScreenshot(*Window().tabFabricProperty, QStringLiteral("tabFabricProperty-pattern"));

    // A click beside the patterns selects nothing: every group is hidden.
    ClickIn2D(vec2(1400.0f, 1400.0f));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ShownGroups().empty());
}

// The draping's end welds the seams and gives the cloth a new render shape:
// the trees take its items, and the picked pattern stays in the panel.
TEST_F(PanelWindow, ThePickedPatternStaysShownWhenTheDrapingEnds)
{
    Pick(Front());
    ASSERT_EQ(Shown(), std::vector<Tandrel::Element*> {&Front()});
    Tandrel::ClothController& cloth = *g_Library.GetClothController();
    ASSERT_TRUE(cloth.HasActiveSeamSpring());
    Scene()->SetSimulating(true);
    for (int tick = 0; tick < 200 && cloth.HasActiveSeamSpring(); ++tick)
        Scene()->OnTimer();
    Scene()->SetSimulating(false);
    ASSERT_FALSE(cloth.HasActiveSeamSpring()) << "the draping did not end";
    EXPECT_TRUE(Front().IsSelected());
    EXPECT_EQ(Shown(), std::vector<Tandrel::Element*> {&Front()});
    EXPECT_TRUE(GroupShown("pattern"));
}

TEST_F(PanelWindow, TwoPickedPatternsHighlightOnlyTheRowsThatDiffer)
{
    Front().SetMeshResolution(20.0f);
    Back().SetMeshResolution(30.0f);
    Pick(Front());
    Pick(Back(), Qt::ShiftModifier);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(Key("PatternEdgeLength")->m_bHighlight);
    EXPECT_FALSE(Key("SuK")->m_bHighlight);
    EXPECT_FALSE(Key("SuKSlider")->m_bHighlight);

    // Stretch values of one slider position: the value row differs, the
    // slider row does not.
    Front().OnSuKChanged(5000.0f);
    Back().OnSuKChanged(5200.0f);
    Window().UpdatePropertyPanel(Shown());
    EXPECT_TRUE(Key("SuK")->m_bHighlight);
    EXPECT_FALSE(Key("SuKSlider")->m_bHighlight);
}

TEST_F(PanelWindow, TheSimulationSettingsAloneShowInfoAndTheirOwnGroup)
{
    g_Library.GetSimulationProperties().SetPresetName(QStringLiteral("Best"));
    Window().actionSet_Simulation_Property->trigger();
    EXPECT_EQ(ShownGroups(), Keys({"baseInfo", "simulationProperty"}));
    EXPECT_TRUE(Window().actionBest_Simulation->isChecked());
    EXPECT_EQ(
        Panels().m_BasicBrowser->rowOf(Panels().m_BasicBrowserItems.value(Key("LoadSimulationProperty")))->text(1),
        QString());
    const float gravity = g_Library.GetSimulationProperties().GetSolverProperties().m_Gravity.y;
    EXPECT_EQ(Text("Gravity"), QString::number(static_cast<double>(gravity), 'f', 2));
}

TEST_F(PanelWindow, MaterialsWithDifferentDiffuseColoursShowBlackAndOrange)
{
    Tandrel::Material& first = *Front().GetMaterial();
    Tandrel::Material& second = *Back().GetMaterial();
    ASSERT_NE(&first, &second);
    first.SetAmbient(vec4(0.2f, 0.4f, 0.6f, 1.0f));
    second.SetAmbient(vec4(0.2f, 0.4f, 0.6f, 1.0f));
    first.SetDiffuse(vec4(1.0f, 0.0f, 0.0f, 1.0f));
    second.SetDiffuse(vec4(0.0f, 1.0f, 0.0f, 1.0f));
    Window().UpdatePropertyPanel({&first, &second});
    EXPECT_TRUE(GroupShown("meterial"));
    EXPECT_TRUE(Key("MatDiffuse")->m_bHighlight);
    EXPECT_EQ(Panels().m_ColorManager->value(Key("MatDiffuse")), QColor(0, 0, 0, 255));
    EXPECT_FALSE(Key("MatAmbient")->m_bHighlight);
    EXPECT_EQ(Panels().m_ColorManager->value(Key("MatAmbient")), QColor(51, 102, 153, 255));
}

TEST_F(PanelWindow, FoldValuesShowAsAnglesFromZeroToThreeSixty)
{
    Tandrel::SeamLinePair& pair = *Editor().GetSeamLinePairList()[0];
    ClickItem(*Window().GetSceneTree(), pair);
    ASSERT_EQ(Shown(), std::vector<Tandrel::Element*> {&pair});
    EXPECT_EQ(ShownGroups(), Keys({"baseInfo", "seamLinePair", "firstSeamLine", "secondSeamLine"}));
    const std::pair<float, const char*> cases[] = {{-1.0f, "0"}, {0.0f, "180"}, {1.0f, "360"}};
    for (const auto& [fold, angle] : cases) {
        pair.SetFoldValue(fold);
        Window().UpdatePropertyPanel(Shown());
        EXPECT_EQ(Text("RestAngle"), QLatin1String(angle)) << fold;
    }
}

TEST_F(PanelWindow, AnArrangementPointOnNoBoardShowsNotAssigned)
{
    auto* board = new Tandrel::Pan();
    board->SetName(QStringLiteral("Board A"));
    g_Library.AddPan(board);
    auto* point = new Tandrel::Arrangement();
    point->SetName(QStringLiteral("Point A"));
    point->SetBoardName(QStringLiteral("Board A"));
    point->SetPositionX(0.1f);
    g_Library.AddArrangement(point);
    g_Library.DeselectAll();
    Window().RebuildAllTrees(nullptr);
    Window().tabWidgetSelection->setCurrentWidget(Window().tabArrangementPoint);

    ClickItem(*Window().GetArrangementPointTree(), *point);
    ASSERT_EQ(Shown(), std::vector<Tandrel::Element*> {point});
    EXPECT_EQ(ShownGroups(), Keys({"baseInfo", "Arrangement"}));
    EXPECT_EQ(Text("ArrangementBoard"), QStringLiteral("Board A"));
    EXPECT_TRUE(IsShown(Key("ArcLength")));
    EXPECT_EQ(Text("ArcLength"), QStringLiteral("60"));

    point->SetBoardName(QStringLiteral("elsewhere"));
    Window().UpdatePropertyPanel(Shown());
    EXPECT_EQ(Text("ArrangementBoard"), QStringLiteral("not assigned"));
    for (const char* key : {"ArcLength", "NormalizedHeight", "Offset"})
        EXPECT_FALSE(IsShown(Key(key))) << key;
}

TEST_F(PanelWindow, OpacityShowsTheNearestPercent)
{
    // 0.15f is 15 * 0.01f, whose quotient by 0.01f truncates to 14.
    Front().GetMaterial()->SetAlpha(15 * 0.01f);
    Pick(Front());
    EXPECT_EQ(Text("Alpha"), QStringLiteral("15"));
}

TEST_F(PanelWindow, AColourTransparencyShowsItsColourRowInPlaceOfTheOpacity)
{
    Front().GetMaterial()->SetTransparency(Tandrel::TransparencyColorTransparency, 0, 0, vec4(0.2f, 0.4f, 0.6f, 1.0f));
    Pick(Front());
    QtProperty* blend = Key("BlendColor");
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(IsShown(blend));
    EXPECT_FALSE(IsShown(Key("Alpha")));
    EXPECT_EQ(Panels().m_ColorManager->value(blend), QColor(51, 102, 153, 255));
    EXPECT_EQ(Panels().UnkeyedRow(QStringLiteral("patternMaterial"), QStringLiteral("Transparency Type"))->valueText(),
        QStringLiteral("RGB_ZERO"));

    // Its colour goes to the material's transparency colour as one step.
    const std::size_t records = Records();
    Panels().m_ColorManager->setValue(blend, QColor(255, 0, 0));
    const vec4& colour = Front().GetMaterial()->GetTransparencyColor();
    EXPECT_EQ(vec3(colour.x, colour.y, colour.z), vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Records(), records + 1);

    // Back to an alpha mode: the opacity row returns, the colour row goes.
    Front().GetMaterial()->SetTransparency(Tandrel::TransparencyAlphaTransparency, 0, 0, vec4(0, 0, 0, 0.5f));
    Window().UpdatePropertyPanel(Shown());
    EXPECT_FALSE(IsShown(blend));
    EXPECT_TRUE(IsShown(Key("Alpha")));
    EXPECT_EQ(Text("Alpha"), QStringLiteral("50"));
}
