#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothHooksScope.h"
#include "Cloth/SampleDrape.h"
#include "Common/TDProgressBar.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using Tandrel::SampleDrape;
using Tandrel::View3DBase;

namespace {

// The run mode is program-wide; each test leaves it as it found it.
struct RunModeScope {
    explicit RunModeScope(int mode)
        : m_Saved(Tandrel::g_RunMode)
    {
        Tandrel::g_RunMode = mode;
    }
    ~RunModeScope() { Tandrel::g_RunMode = m_Saved; }
    int m_Saved;
};

// Progress label and value of each tick while the view prepares the cloth.
std::vector<std::pair<QString, int>> TickThroughPreparation(View3DBase& view)
{
    std::vector<std::pair<QString, int>> ticks;
    for (int k = 0; k < 60; ++k) {
        view.OnTimer();
        if (!view.IsDraping())
            break;
        ticks.emplace_back(g_ProgressBar->Label(), g_ProgressBar->value());
    }
    return ticks;
}

} // namespace

TEST(View3DBase, AnimationTickWithNothingToPlayOnlyWritesTheStatusLine)
{
    RunModeScope mode(0);
    View3DBase view;
    view.OnTimer();
    const QRegularExpressionMatch match = QRegularExpression(
        QStringLiteral(R"(^Speed +[\d.]+ fps F +0 I +0 P +0 S +0 O +0 A +\d+ R +(\d+) T +(\d+) $)"))
                                              .match(view.GetStatusText());
    ASSERT_TRUE(match.hasMatch()) << view.GetStatusText().toStdString();
    EXPECT_EQ(match.captured(1), match.captured(2));
}

TEST(View3DBase, RebuildingFromAnEditorWithoutPatternsLeavesNoCloth)
{
    SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
    Tandrel::PatternEditor empty;
    drape.GetView().RebuildCloth(empty, false);
    EXPECT_EQ(Tandrel::g_Library.GetClothController(), nullptr);
}

TEST(View3DBase, PreparationFoldsFirstOnlyWithFoldLines)
{
    struct Case {
        bool foldLine;
        int foldingTicks;
    };
    for (const Case& c : {Case {false, 0}, Case {true, 10}}) {
        const TandrelTest::ClothHooksScope hooks;
        RunModeScope mode(1);
        SampleDrape drape;
        Tandrel::Pattern& front = drape.GetGarment().GetFront();
        auto* crease = new Tandrel::Shape2D(
            {{-400.0f, -150.0f}, {-400.0f, 150.0f}}, &front, &drape.GetGarment().GetEditor(), false, false);
        front.AddChild(crease);
        front.GetInternalShapes().PushBack(crease);
        front.GetInternalShapeOwners().PushBack(crease);
        front.GetInternalShapeOwners().SetOwns(true);
        crease->SetFoldValue(c.foldLine ? 0.5f : 0.0f);
        ASSERT_TRUE(drape.Build());
        drape.GetView().SetSimulating(true);

        const auto ticks = TickThroughPreparation(drape.GetView());
        const int total = c.foldingTicks + 30;
        ASSERT_EQ(static_cast<int>(ticks.size()), total) << c.foldLine;
        for (int k = 0; k < total; ++k) {
            EXPECT_EQ(ticks[k].first, k < c.foldingTicks ? QStringLiteral("Folding") : QStringLiteral("Draping"));
            EXPECT_EQ(ticks[k].second, k * 100 / total) << k;
        }
        // The staged preparation restored the states it saved.
        EXPECT_TRUE(drape.GetCloth()->GetSavedPatternActive().empty());
        EXPECT_TRUE(drape.GetGarment().GetBack().IsSimulationActive());
        // Stopping and starting again starts no new preparation: the cloth
        // is draped and sewn.
        drape.GetView().SetSimulating(false);
        drape.GetView().SetSimulating(true);
        drape.GetView().OnTimer();
        EXPECT_FALSE(drape.GetView().IsDraping());
    }
}

TEST(View3DBase, PickFollowsTheFirstSelectedClothPiece)
{
    const TandrelTest::ClothHooksScope hooks;
    Tandrel::ShapeSceneHooks shapeHooks = Tandrel::Shape2D::SceneHooks();
    Tandrel::PatternClothHooks clothHooks = Tandrel::Pattern::ClothHooks();
    Tandrel::ClothController::FillRenderHooks(shapeHooks, clothHooks);
    Tandrel::Shape2D::SetSceneHooks(shapeHooks);
    Tandrel::Pattern::SetClothHooks(clothHooks);
    SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    View3DBase& view = drape.GetView();
    EXPECT_FALSE(view.IsSimulating());
    view.SetSimulating(true);
    EXPECT_TRUE(view.IsSimulating());
    view.SetSimulating(false);

    Tandrel::Pattern& back = drape.GetGarment().GetBack();
    back.Select();
    view.SyncPickedObject();
    const Tandrel::MatMesh* mesh = back.GetMatMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(view.GetPickedElementId(), mesh->GetId());
    // Nothing selected any more: the picked cloth piece is let go.
    back.DeselectAll();
    view.SyncPickedObject();
    EXPECT_EQ(view.GetPickedElementId(), 0);
}
