#include "Ingredient/Scene/Library.h"

#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/LibraryFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tandrel;

namespace {

using Log = std::vector<std::string>;

class RecordingSkin : public SkinController {
public:
    explicit RecordingSkin(Log& log)
        : m_Log(log)
    {
    }
    bool Update(double, void*) override
    {
        m_Log.push_back("skin update");
        return true;
    }
    bool HaveJointsMoved() const override { return m_Moved; }
    bool CheckJointsMoved() override
    {
        m_Log.push_back("skin check");
        return m_Moved;
    }
    void ClearRebuildFlag() override { m_Log.push_back("skin clear"); }
    void ResetJointsChanged() override { m_Log.push_back("skin reset"); }

    bool m_Moved = false;

private:
    Log& m_Log;
};

class RecordingWind : public WindController {
public:
    explicit RecordingWind(Log& log)
        : m_Log(log)
    {
    }
    bool Update(double, void*) override
    {
        m_Log.push_back("wind update");
        return true;
    }

private:
    Log& m_Log;
};

class RecordingCloth : public ClothController {
public:
    explicit RecordingCloth(Log& log)
        : m_Log(log)
    {
    }
    bool Update(double, void* settings) override
    {
        m_Log.push_back("cloth update");
        m_Received = *static_cast<DeforZelmProperties*>(settings);
        return true;
    }

    DeforZelmProperties m_Received;

private:
    Log& m_Log;
};

class RecordingCollider : public Mesh {
public:
    explicit RecordingCollider(Log& log)
        : m_Log(log)
    {
    }
    void PrepareCollision(bool) override { m_Log.push_back("prepare"); }
    void ClearMovedFlag() override { m_Log.push_back("clear moved"); }
    void LatchMovedFlag() override { m_Log.push_back("latch moved"); }
    void SavePreviousState() override { m_Log.push_back("save previous"); }
    void AdvanceMotion(float) override { m_Log.push_back("advance motion"); }

private:
    Log& m_Log;
};

class LibrarySteppingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Skin = new RecordingSkin(m_Log);
        g_Library.AddController(m_Skin);
    }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }

    // An active current cloth controller with one collider.
    RecordingCloth* AddCloth()
    {
        auto* cloth = new RecordingCloth(m_Log);
        cloth->m_Colliders.push_back(&m_Collider);
        cloth->SetEnabled(true);
        g_Library.AddController(cloth);
        return cloth;
    }

    Log m_Log;
    RecordingCollider m_Collider {m_Log};
    RecordingSkin* m_Skin = nullptr;
};

} // namespace

TEST_F(LibrarySteppingTest, FrameStepsCollidersSkinWindAndClothInTheFixedOrder)
{
    AddCloth();
    g_Library.AddController(new RecordingWind(m_Log));
    bool motionEnded = true;
    g_Library.StepControllers(1, 0.01, 1, motionEnded);
    EXPECT_FALSE(motionEnded);
    const Log expected = {"prepare", "clear moved", "skin check", "save previous", "skin update", "advance motion",
        "wind update", "cloth update", "latch moved", "skin clear", "skin reset"};
    EXPECT_EQ(m_Log, expected);
}

TEST_F(LibrarySteppingTest, AnimationModeSkipsPreparationSavingAndMotion)
{
    AddCloth();
    bool motionEnded = true;
    g_Library.StepControllers(1, 0.01, 0, motionEnded);
    const Log expected
        = {"clear moved", "skin check", "skin update", "cloth update", "latch moved", "skin clear", "skin reset"};
    EXPECT_EQ(m_Log, expected);
}

TEST_F(LibrarySteppingTest, NoFramesOnlyPreparesCollisionInSimulationModes)
{
    AddCloth();
    bool motionEnded = true;
    g_Library.StepControllers(0, 0.01, 0, motionEnded);
    EXPECT_FALSE(motionEnded);
    EXPECT_TRUE(m_Log.empty());
    g_Library.StepControllers(0, 0.01, 2, motionEnded);
    EXPECT_EQ(m_Log, Log {"prepare"});
}

TEST_F(LibrarySteppingTest, WithoutCurrentClothNoHookRunsButEveryControllerSteps)
{
    // Listed, but never made current.
    auto* cloth = new RecordingCloth(m_Log);
    cloth->m_Colliders.push_back(&m_Collider);
    g_Library.GetControllers().PushBack(cloth);
    g_Library.AddController(new RecordingWind(m_Log));
    bool motionEnded = true;
    g_Library.StepControllers(2, 0.01, 1, motionEnded);
    const Log frame = {"skin update", "wind update", "cloth update", "skin clear", "skin reset"};
    Log expected = frame;
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(m_Log, expected);
}

TEST_F(LibrarySteppingTest, ClothGetsSceneSettingsAndDefaultWindWithoutWindController)
{
    RecordingCloth* cloth = AddCloth();
    g_Library.GetSimulationProperties().GetSolverProperties().m_AirDamping = 3.5f;
    g_Library.GetSimulationProperties().GetSolverProperties().m_Wind.m_Strength = 77.0f;
    bool motionEnded = false;
    g_Library.StepControllers(1, 0.01, 1, motionEnded);
    EXPECT_FLOAT_EQ(cloth->m_Received.m_AirDamping, 3.5f);
    EXPECT_FLOAT_EQ(cloth->m_Received.m_Wind.m_Strength, WindProperties().m_Strength);
    EXPECT_EQ(cloth->m_Received.m_Wind.m_Active, WindProperties().m_Active);
}

TEST_F(LibrarySteppingTest, ClothGetsTheCurrentWindControllersWind)
{
    RecordingCloth* cloth = AddCloth();
    auto* wind = new RecordingWind(m_Log);
    wind->WindProperties::m_Active = true;
    wind->m_Strength = 250.0f;
    wind->m_Direction = vec3(0, 0, 1);
    g_Library.AddController(wind);
    bool motionEnded = false;
    g_Library.StepControllers(1, 0.01, 1, motionEnded);
    EXPECT_TRUE(cloth->m_Received.m_Wind.m_Active);
    EXPECT_FLOAT_EQ(cloth->m_Received.m_Wind.m_Strength, 250.0f);
    EXPECT_FLOAT_EQ(cloth->m_Received.m_Wind.m_Direction.z, 1.0f);
}

TEST_F(LibrarySteppingTest, PosedSkinIsUpdatedOnlyWhenItsJointsMoved)
{
    g_Library.UpdateSkinControllers();
    EXPECT_EQ(m_Log, (Log {"skin clear", "skin reset"}));
    EXPECT_FALSE(g_Library.HasSkinUpdatePending());

    m_Log.clear();
    m_Skin->m_Moved = true;
    EXPECT_TRUE(g_Library.HasSkinUpdatePending());
    g_Library.UpdateSkinControllers();
    EXPECT_EQ(m_Log, (Log {"skin update", "skin clear", "skin reset"}));
}

TEST_F(LibrarySteppingTest, SimulationPresetsLoadFromTheApplicationFolder)
{
    g_Library.LoadSimulationPresets();
    const auto& presets = g_Library.GetSimulationPresets();
    ASSERT_EQ(presets.size(), 4u);
    for (const char* name : {"Fast", "Normal", "Complete", "Best"})
        EXPECT_GE(g_Library.FindSimulationPreset(name), 0) << name;
    // Case-sensitive.
    EXPECT_EQ(g_Library.FindSimulationPreset("fast"), -1);

    const SimulationProperties& best = presets[static_cast<std::size_t>(g_Library.FindSimulationPreset("Best"))];
    EXPECT_EQ(best.GetSubStepCount(), 3u);
    EXPECT_EQ(best.GetSolverProperties().m_CGIterationCount, 100);
    EXPECT_FLOAT_EQ(best.GetSolverProperties().m_Gravity.y, -9800.0f);
    EXPECT_NEAR(best.GetFrameTime(), 1.0f / 30.0f, 1e-5f);

    g_Library.ApplySimulationPreset(static_cast<unsigned>(g_Library.FindSimulationPreset("Best")));
    EXPECT_EQ(g_Library.GetSimulationProperties().GetPresetName(), "Best");
    EXPECT_EQ(g_Library.GetSimulationProperties().GetSubStepCount(), 3u);
}

TEST_F(LibrarySteppingTest, PresetIndexPastTheEndChangesNothing)
{
    g_Library.LoadSimulationPresets();
    g_Library.GetSimulationProperties().SetPresetName("Mine");
    g_Library.ApplySimulationPreset(static_cast<unsigned>(g_Library.GetSimulationPresets().size()));
    EXPECT_EQ(g_Library.GetSimulationProperties().GetPresetName(), "Mine");
}

TEST_F(LibrarySteppingTest, ApplyingSettingsClampsCountsMovesGroundAndKeepsUnfiledValues)
{
    SimulationProperties record;
    record.SetPresetName("Edited");
    DeforZelmProperties& solver = record.GetSolverProperties();
    solver.m_CGIterationCount = 0;
    solver.m_SelfCollisionIterationCount = 9;
    solver.m_AirDamping = 2.0f;
    solver.m_SeamStiffness = 1.0f;
    solver.m_ExtraIntersectionPass = true;
    solver.m_GroundCollision = false;
    solver.m_GroundHeight = 12.0f;

    g_Library.ApplySimulationProperties(record);
    const DeforZelmProperties& applied = g_Library.GetSimulationProperties().GetSolverProperties();
    EXPECT_EQ(g_Library.GetSimulationProperties().GetPresetName(), "Edited");
    EXPECT_EQ(applied.m_CGIterationCount, 1);
    EXPECT_EQ(applied.m_SelfCollisionIterationCount, 5);
    EXPECT_FLOAT_EQ(applied.m_AirDamping, 2.0f);
    EXPECT_FLOAT_EQ(applied.m_SeamStiffness, DeforZelmProperties().m_SeamStiffness);
    EXPECT_FALSE(applied.m_ExtraIntersectionPass);
    EXPECT_FLOAT_EQ(g_Library.GetGround().GetHeight(), 12.0f);

    // Back to the defaults for the next test.
    g_Library.ApplySimulationProperties(SimulationProperties());
    EXPECT_FLOAT_EQ(g_Library.GetGround().GetHeight(), 0.0f);
}
