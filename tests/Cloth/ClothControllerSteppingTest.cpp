#include "Cloth/ClothController.h"

#include "Cloth/ClothDraping.h"
#include "Cloth/ClothFixtures.h"
#include "Cloth/SimulationProperties.h"
#include "Simulation/Solver/Spring.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::ClothController;
using Tandrel::ClothDraping;
using Tandrel::Pattern;
using TandrelTest::TwoSquareGarment;

namespace {

bool SeamSpringsActive(const ClothController& cloth, const Tandrel::SeamLinePair& pair)
{
    bool all = true;
    for (const std::int32_t spring : pair.GetSeamSpringIndices())
        all = all && cloth.m_Springs[static_cast<std::size_t>(spring)].m_Active;
    return all;
}

} // namespace

TEST(ClothControllerStepping, DrapingTicksFoldThenDrape)
{
    struct Case {
        float foldValue;
        int foldingTicks;
        int divisor;
    };
    const Case cases[] = {{0.0f, 0, 30}, {0.5f, 10, 40}};
    for (const Case& c : cases) {
        TwoSquareGarment garment(TwoSquareGarment::SewnEdge, c.foldValue);
        ClothController& cloth = garment.Build();
        cloth.SetEnabled(true);
        Tandrel::SimulationProperties properties;
        ClothDraping draping;
        ASSERT_TRUE(cloth.NeedsDraping());
        ASSERT_TRUE(draping.StartIfNeeded(cloth));
        const int total = c.foldingTicks + ClothDraping::DrapingFrames;
        for (int tick = 0; tick < total; ++tick) {
            QString label;
            int progress = -1;
            ASSERT_TRUE(draping.Tick(cloth, properties, label, progress)) << tick;
            EXPECT_EQ(label, tick < c.foldingTicks ? QStringLiteral("Folding") : QStringLiteral("Draping")) << tick;
            EXPECT_EQ(progress, tick * 100 / c.divisor) << tick;
            if (tick == 0 && c.foldingTicks) {
                // Only the folded pattern moves: B is frozen and its seam off.
                EXPECT_TRUE(garment.A().IsSimulationActive());
                EXPECT_TRUE(garment.B().IsFrozen());
                EXPECT_FALSE(garment.B().IsSimulationActive());
                EXPECT_FALSE(garment.Pair().IsActive());
                EXPECT_FALSE(SeamSpringsActive(cloth, garment.Pair()));
            }
            if (tick == c.foldingTicks) {
                EXPECT_TRUE(garment.B().IsSimulationActive()) << "restored on the first draping tick";
                EXPECT_FALSE(garment.B().IsFrozen());
                EXPECT_TRUE(garment.Pair().IsActive());
                EXPECT_TRUE(SeamSpringsActive(cloth, garment.Pair()));
                EXPECT_TRUE(cloth.GetSavedPatternActive().empty());
            }
        }
        QString label;
        int progress = -1;
        EXPECT_FALSE(draping.Tick(cloth, properties, label, progress));
        EXPECT_FALSE(draping.IsActive());
        EXPECT_TRUE(garment.A().IsDraped());
        EXPECT_TRUE(garment.B().IsDraped());
    }
}

TEST(ClothControllerStepping, UpdateStepsOnlyWhileEnabled)
{
    TwoSquareGarment garment;
    ClothController& cloth = garment.Build();
    const vec3 before = cloth.m_Positions[0];
    Tandrel::DeforZelmProperties settings;
    settings.m_TimeStep = 0.5f;
    EXPECT_FALSE(cloth.Update(0.01, &settings));
    EXPECT_FLOAT_EQ(cloth.m_TimeStep, 0.01f);
    EXPECT_EQ(cloth.m_Positions[0].y, before.y);
    EXPECT_FALSE(garment.A().IsDraped());

    cloth.SetEnabled(true);
    cloth.InitializeCollision(false);
    EXPECT_TRUE(cloth.m_Prepared);
    EXPECT_TRUE(cloth.Update(0.02, nullptr));
    EXPECT_FLOAT_EQ(cloth.m_TimeStep, 0.02f);
    EXPECT_TRUE(garment.A().IsDraped());
    EXPECT_NE(cloth.m_Positions[0].y, before.y) << "gravity moved the cloth";
}

TEST(ClothControllerStepping, NeedsDrapingWhileSeamsAreOpenOrPatternsUndraped)
{
    struct Case {
        const char* name;
        bool pairActive;
        bool draped;
        float foldValue;
        bool expected;
    };
    const Case cases[] = {
        {"open outline seam", true, true, 0.0f, true},
        {"inactive seam, draped", false, true, 0.0f, false},
        {"inactive seam, not draped", false, false, 0.0f, false},
        {"fold line, not draped", false, false, 0.5f, true},
        {"fold line, draped", false, true, 0.5f, false},
    };
    for (const Case& c : cases) {
        TwoSquareGarment garment(TwoSquareGarment::SewnEdge, c.foldValue);
        garment.Pair().SetActive(c.pairActive);
        ClothController& cloth = garment.Build();
        garment.A().SetDraped(c.draped);
        garment.B().SetDraped(c.draped);
        EXPECT_EQ(cloth.NeedsDraping(), c.expected) << c.name;
        EXPECT_EQ(cloth.HasFoldLines(), c.foldValue != 0.0f) << c.name;
    }
}

TEST(ClothControllerStepping, SwitchingOffRestoresTheFoldingStatesOnce)
{
    TwoSquareGarment garment(TwoSquareGarment::SewnEdge, 0.5f);
    ClothController& cloth = garment.Build();
    EXPECT_TRUE(cloth.PatternHasFoldLine(0));
    EXPECT_FALSE(cloth.PatternHasFoldLine(1));
    EXPECT_FALSE(cloth.PatternHasFoldLine(2));
    // Nothing saved: switching off changes nothing.
    garment.B().SetFrozen(true, &cloth, false);
    cloth.SetEnabled(false);
    EXPECT_TRUE(garment.B().IsFrozen());
    garment.B().SetFrozen(false, &cloth, false);
    garment.B().SetSimulationActive(true, &cloth, false);

    cloth.SetEnabled(true);
    cloth.BeginFolding();
    ASSERT_EQ(cloth.GetSavedPatternActive(), (std::vector<bool> {true, true}));
    ASSERT_EQ(cloth.GetSavedPatternFrozen(), (std::vector<bool> {false, false}));
    ASSERT_EQ(cloth.GetSavedSeamActive(), (std::vector<bool> {true}));
    EXPECT_TRUE(garment.B().IsFrozen());
    EXPECT_FALSE(cloth.m_Triangles.empty());
    cloth.SetEnabled(false);
    EXPECT_FALSE(garment.B().IsFrozen());
    EXPECT_TRUE(garment.B().IsSimulationActive());
    EXPECT_TRUE(garment.Pair().IsActive());
    EXPECT_TRUE(SeamSpringsActive(cloth, garment.Pair()));
    EXPECT_TRUE(cloth.GetSavedSeamActive().empty());
}

TEST(ClothControllerStepping, FreezeAndActivateReportTheChangedPatterns)
{
    TwoSquareGarment garment;
    ClothController& cloth = garment.Build();
    garment.A().Select();
    std::vector<Pattern*> changed;
    std::vector<bool> oldActive;
    std::vector<bool> oldFrozen;
    cloth.FreezeSelectedPatterns(changed, oldActive, oldFrozen, true);
    ASSERT_EQ(changed, (std::vector<Pattern*> {&garment.A()}));
    EXPECT_EQ(oldActive, (std::vector<bool> {true}));
    EXPECT_EQ(oldFrozen, (std::vector<bool> {false}));
    EXPECT_TRUE(garment.A().IsFrozen());
    EXPECT_FALSE(garment.A().IsSimulationActive());

    changed.clear();
    oldActive.clear();
    oldFrozen.clear();
    cloth.FreezeSelectedPatterns(changed, oldActive, oldFrozen, true);
    EXPECT_TRUE(changed.empty()) << "already frozen";

    cloth.FreezeSelectedPatterns(changed, oldActive, oldFrozen, false);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(oldFrozen, (std::vector<bool> {true}));
    EXPECT_TRUE(garment.A().IsSimulationActive()) << "unfreezing activates";

    changed.clear();
    oldActive.clear();
    oldFrozen.clear();
    cloth.ActivateSelectedPatterns(true, changed, oldActive, oldFrozen);
    EXPECT_TRUE(changed.empty()) << "already active";
    cloth.ActivateSelectedPatterns(false, changed, oldActive, oldFrozen);
    ASSERT_EQ(changed, (std::vector<Pattern*> {&garment.A()}));
    EXPECT_EQ(oldActive, (std::vector<bool> {true}));
    EXPECT_FALSE(garment.A().IsSimulationActive());
    EXPECT_TRUE(garment.B().IsSimulationActive()) << "not selected";
}
