#include "GuiBase/SceneGraph.h"

#include "Cloth/ClothController.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

class SceneGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_SavedMode = g_RunMode;
        g_RunMode = 1;
        m_Cloth = new ClothController();
        const float coordinates[] = {0, 0, 0, 0, 1, 0, 0, 0, 1};
        const uint32_t triangle[] = {0, 1, 2};
        m_Cloth->Mesh::Build(3, coordinates, 3, 1, triangle);
        m_Cloth->SetEnabled(true);
        g_Library.AddController(m_Cloth);
    }
    void TearDown() override
    {
        g_RunMode = m_SavedMode;
        TandrelTest::ResetSceneRoot();
    }

    int m_SavedMode = 0;
    ClothController* m_Cloth = nullptr;
    SceneGraph m_SceneGraph;
};

} // namespace

TEST_F(SceneGraphTest, RecordingStartsWithAFrameOfTheGarmentAtTheMotionsTime)
{
    AnimationController& motion = g_Library.GetMotion();
    AnimationController& recording = g_Library.GetClothRecording();
    ToggleClothRecording(m_SceneGraph, true);
    EXPECT_TRUE(motion.IsRecording());
    EXPECT_EQ(m_SceneGraph.GetRecordingStartTime(), 0.0f);
    ASSERT_EQ(recording.GetInstanceCount(), 1u);
    const auto* frames = dynamic_cast<const DeformableBodyAnimation*>(recording.GetInstance(0).m_Animation);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->GetMesh(), m_Cloth);
    EXPECT_EQ(frames->GetFrameTimes(), std::vector<float> {0.0f});
    // Switching on again adds nothing.
    ToggleClothRecording(m_SceneGraph, true);
    EXPECT_EQ(recording.GetInstanceCount(), 1u);

    recording.AdvanceAndRecord(0.5f);
    ToggleClothRecording(m_SceneGraph, false);
    EXPECT_FALSE(motion.IsRecording());
    EXPECT_EQ(recording.GetInstanceCount(), 0u);
    ASSERT_EQ(motion.GetInstanceCount(), 1u);
    EXPECT_EQ(motion.GetInstance(0).m_Animation, frames);
    EXPECT_EQ(motion.GetInstance(0).m_StartTime, 0.0f);
    EXPECT_FALSE(m_Cloth->IsActive());
    EXPECT_TRUE(motion.HasClothAnimation());
}

TEST_F(SceneGraphTest, RecordingStartsAtTheCurrentTimeOfAMotion)
{
    AnimationController& motion = g_Library.GetMotion();
    motion.AddInstance(new ArticulatedBodyAnimation(), false);
    motion.SetCurrentTime(1.25f);
    ToggleClothRecording(m_SceneGraph, true);
    EXPECT_EQ(m_SceneGraph.GetRecordingStartTime(), 1.25f);
    const auto* frames
        = dynamic_cast<const DeformableBodyAnimation*>(g_Library.GetClothRecording().GetInstance(0).m_Animation);
    EXPECT_EQ(frames->GetFrameTimes(), std::vector<float> {1.25f});
}

TEST_F(SceneGraphTest, RecordingSwitchesOnlyInSimulationMode)
{
    for (const int mode : {0, 2}) {
        g_RunMode = mode;
        ToggleClothRecording(m_SceneGraph, true);
        EXPECT_FALSE(g_Library.GetMotion().IsRecording()) << mode;
        EXPECT_EQ(g_Library.GetClothRecording().GetInstanceCount(), 0u) << mode;
    }
}

TEST_F(SceneGraphTest, PlaybackSwitchesTheMotionController)
{
    m_SceneGraph.SetAnimationPlaying(false);
    EXPECT_FALSE(m_SceneGraph.IsAnimationPlaying());
    m_SceneGraph.PlayAnimation();
    EXPECT_TRUE(m_SceneGraph.IsAnimationPlaying());
}
