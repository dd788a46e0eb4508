#include "Ingredient/Animation/ArticulatedBodyAnimation.h"

#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::ArticulatedBodyAnimation;
using Tandrel::Transformer3D;
using Tandrel::TransformerAnimation;
using TandrelTest::MatricesNear;
using TandrelTest::Translation;

namespace {

// A track of the node with translation keys (time, x).
TransformerAnimation* Track(Transformer3D* node, std::initializer_list<std::pair<float, float>> keys)
{
    auto* track = new TransformerAnimation();
    track->m_Kind = TransformerAnimation::KindLocalMatrix;
    track->m_Target = node;
    for (const auto& [time, x] : keys)
        track->m_Keys.emplace_back(time, Translation(x, 0.0f, 0.0f));
    return track;
}

} // namespace

TEST(ArticulatedBodyAnimation, RangeSpansTheTracksWithKeys)
{
    ArticulatedBodyAnimation animation;
    animation.UpdateRange();
    EXPECT_EQ(animation.GetStartTime(), 3.4028235e38f);
    EXPECT_EQ(animation.GetEndTime(), -1.0f);
    animation.AddTracks({Track(nullptr, {{0.5f, 0.0f}, {2.0f, 1.0f}}), Track(nullptr, {}),
        Track(nullptr, {{1.0f, 0.0f}, {3.0f, 1.0f}})});
    EXPECT_EQ(animation.GetStartTime(), 0.5f);
    EXPECT_EQ(animation.GetEndTime(), 3.0f);
    animation.ShiftKeys(animation.GetStartTime());
    EXPECT_EQ(animation.GetStartTime(), 0.0f);
    EXPECT_EQ(animation.GetEndTime(), 2.5f);
}

TEST(ArticulatedBodyAnimation, RecordingAppendsAKeyPerTargetedTrackOnlyAfterTheEnd)
{
    Transformer3D node;
    ArticulatedBodyAnimation animation;
    animation.AddTrack(Track(&node, {{0.0f, 0.0f}}));
    animation.AddTrack(Track(nullptr, {}));
    node.SetLocalMatrix(Translation(4, 0, 0));
    animation.RecordFrame(0.0f);
    EXPECT_EQ(animation.GetTracks()[0]->m_Keys.size(), 1u);
    animation.RecordFrame(0.5f);
    EXPECT_EQ(animation.GetTracks()[0]->m_Keys.size(), 2u);
    EXPECT_EQ(animation.GetTracks()[1]->m_Keys.size(), 0u);
    EXPECT_EQ(animation.GetTracks()[0]->m_Keys.back().m_Matrix[12], 4.0f);
    EXPECT_EQ(animation.GetEndTime(), 0.5f);
    EXPECT_EQ(animation.GetStartTime(), 0.0f);
}

TEST(ArticulatedBodyAnimation, HasDataWithinTheRangeAndItsTolerance)
{
    ArticulatedBodyAnimation empty;
    EXPECT_FALSE(empty.HasDataAt(0.0f));
    ArticulatedBodyAnimation animation;
    animation.AddTrack(Track(nullptr, {{1.0f, 0.0f}, {2.0f, 1.0f}}));
    EXPECT_TRUE(animation.HasDataAt(1.0f - 0.000005f));
    EXPECT_FALSE(animation.HasDataAt(1.0f - 0.00002f));
    EXPECT_TRUE(animation.HasDataAt(2.0f + 0.000005f));
    EXPECT_FALSE(animation.HasDataAt(2.0f + 0.00002f));
}

TEST(ArticulatedBodyAnimation, DisabledItHoldsStillButRewindStillMoves)
{
    Transformer3D node;
    node.SetLocalMatrix(Translation(9, 0, 0));
    ArticulatedBodyAnimation animation;
    animation.AddTrack(Track(&node, {{0.0f, 1.0f}, {1.0f, 2.0f}}));
    animation.SetEnabled(false);
    animation.SetTime(0.5f, 0.0f);
    animation.ApplyToTargets();
    EXPECT_EQ(node.GetLocalMatrix()[12], 9.0f);
    animation.Rewind();
    node.ApplyAnimatedMatrix();
    EXPECT_EQ(node.GetLocalMatrix()[12], 1.0f);
    animation.SetEnabled(true);
    animation.SetTime(0.5f, 0.0f);
    animation.ApplyToTargets();
    EXPECT_NEAR(node.GetLocalMatrix()[12], 1.5f, 1e-6f);
}

TEST(ArticulatedBodyAnimation, TransitionRunsFromTheCurrentPoseToTheGivenOne)
{
    Transformer3D a, b;
    a.SetLocalMatrix(Translation(1, 0, 0));
    const ArticulatedBodyAnimation transition({&a, &b}, {Translation(3, 0, 0), Translation(0, 5, 0)}, 1.5f);
    ASSERT_EQ(transition.GetTracks().size(), 2u);
    EXPECT_EQ(transition.GetTracks()[0]->m_Keys[0].m_Matrix[12], 1.0f);
    EXPECT_EQ(transition.GetTracks()[0]->m_Keys[1].m_Time, 1.5f);
    EXPECT_EQ(transition.GetTracks()[1]->m_Keys[1].m_Matrix[13], 5.0f);
    EXPECT_EQ(transition.GetEndTime(), 1.5f);
    EXPECT_FATAL_CHECK(ArticulatedBodyAnimation({&a, &b}, {Translation(3, 0, 0)}, 1.0f));
}

TEST(ArticulatedBodyAnimation, BvhFramesGiveKeysAtFrameTimesAndEndOneFrameLater)
{
    const Tandrel::BvhData data(TandrelTest::DataFolder() + QStringLiteral("/bvh/chain.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    Transformer3D spine(QStringLiteral("Spine"));
    Tandrel::JointNameMap joints {{QStringLiteral("Spine"), &spine}};
    const ArticulatedBodyAnimation motion(data, 1.0f, 0, 1, 2, false, false, false, joints);
    ASSERT_EQ(motion.GetTracks().size(), 3u);
    EXPECT_EQ(motion.GetTracks()[0]->m_Target, nullptr);
    EXPECT_EQ(motion.GetTracks()[1]->m_Target, &spine);
    std::vector<float> times;
    for (const auto& key : motion.GetTracks()[1]->m_Keys)
        times.push_back(key.m_Time);
    EXPECT_EQ(times, (std::vector<float> {0.0f, 0.04f, 0.08f}));
    EXPECT_EQ(motion.GetStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(motion.GetEndTime(), 0.12f);
}

TEST(ArticulatedBodyAnimation, PausedMotionHoldsThenResumesLater)
{
    Transformer3D node;
    ArticulatedBodyAnimation animation;
    animation.AddTrack(Track(&node, {{0.0f, 0.0f}, {1.0f, 10.0f}}));
    animation.InsertPause(0.5f, 2.5f);
    EXPECT_EQ(animation.GetEndTime(), 3.0f);
    animation.SetTime(1.5f, 0.0f);
    animation.ApplyToTargets();
    EXPECT_NEAR(node.GetLocalMatrix()[12], 5.0f, 1e-5f);
}
