/*
 * Checks how an AnimationController moves its time and what it shows at that time. Most tests
 * start from a fixture with one motion from 0 to 3 s that moves a node by 10 per second, and
 * meshes recorded at 100 per second join where needed, so an x coordinate tells which time was
 * applied. Update steps the time and applies it, SetTime places and applies it, and AdvanceTime
 * only works out where a step would land. Further tests cover the play range, recording, pauses
 * and the taking out of garments.
 */
#include "Ingredient/Animation/AnimationController.h"

#include "Cloth/ClothController.h"
#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Tandrel;
using TandrelTest::Translation;

namespace {

// A motion of the node moving x from 0 to 30 over 0 ... 3 s.
ArticulatedBodyAnimation* Motion(Transformer3D* node, float start = 0.0f, float end = 3.0f)
{
    auto* motion = new ArticulatedBodyAnimation();
    auto* track = new TransformerAnimation();
    track->m_Kind = TransformerAnimation::KindLocalMatrix;
    track->m_Target = node;
    track->m_Keys = {KeyPose(start, Translation(10 * start, 0, 0)), KeyPose(end, Translation(10 * end, 0, 0))};
    motion->AddTrack(track);
    return motion;
}

void SingleTriangle(InteractiveMesh& mesh, float x)
{
    const float coordinates[] = {x, 0, 0, x, 1, 0, x, 0, 1};
    const uint32_t triangle[] = {0, 1, 2};
    mesh.Build(3, coordinates, 3, 1, triangle);
}

// Frames of the mesh at x = 0 and 100 at times 0 and 1.
DeformableBodyAnimation* Frames(InteractiveMesh& mesh)
{
    auto* animation = new DeformableBodyAnimation(&mesh);
    // Recording leaves the mesh at the last frame, x = 100, and ModesSelectMotionsOrDeformables
    // counts on this to see that a mesh was not touched.
    for (int k = 0; k < 2; ++k) {
        for (vec3& p : mesh.m_Positions)
            p.x = 100.0f * static_cast<float>(k);
        animation->RecordFrame(static_cast<float>(k));
    }
    return animation;
}

class AnimationControllerTest : public ::testing::Test {
protected:
    AnimationControllerTest()
    {
        m_Controller.AddInstance(Motion(&m_Node), true);
        m_Controller.SetCurrentTime(0.0f);
    }
    Transformer3D m_Node;
    AnimationController m_Controller;
};

} // namespace

TEST_F(AnimationControllerTest, WithoutLoopingTheTimeStopsAtTheEnd)
{
    m_Controller.SetCurrentTime(2.99f);
    // 2.99 + 0.0333 passes the end and is cut to 3.0. The time still moved, so Update returns
    // true; the next call finds it at the end and returns false.
    EXPECT_TRUE(m_Controller.Update(1.0 / 30.0, nullptr));
    EXPECT_EQ(m_Controller.GetCurrentTime(), 3.0f);
    EXPECT_FALSE(m_Controller.Update(1.0 / 30.0, nullptr));
    EXPECT_EQ(m_Node.GetLocalMatrix()[12], 30.0f);

    // A step landing within 0.00001 of the end gives the end exactly.
    m_Controller.SetCurrentTime(2.5f);
    EXPECT_EQ(m_Controller.AdvanceTime(0.499995f), 3.0f);
}

TEST_F(AnimationControllerTest, LoopingWrapsToTheStartUnlessRecording)
{
    m_Controller.m_Loop = true;
    m_Controller.SetCurrentTime(2.99f);
    // The overshoot of 0.0233 is dropped: the wrap lands on the start itself. AdvanceTime does not
    // store its result, so the time is still 2.99 when Update is called below and reaches 3.0.
    EXPECT_EQ(m_Controller.AdvanceTime(1.0f / 30.0f), 0.0f);
    m_Controller.SetRecording(true);
    EXPECT_TRUE(m_Controller.Update(1.0 / 30.0, nullptr));
    EXPECT_FALSE(m_Controller.m_Loop);
    EXPECT_EQ(m_Controller.GetCurrentTime(), 3.0f);
}

TEST_F(AnimationControllerTest, SetTimeSnapsWithinToleranceAndIgnoresTimesOutside)
{
    m_Controller.SetTime(AnimationController::AllAnimations, 3.0f + 0.000005f, 0.0f);
    EXPECT_EQ(m_Controller.GetCurrentTime(), 3.0f);
    EXPECT_EQ(m_Node.GetLocalMatrix()[12], 30.0f);
    m_Controller.SetTime(AnimationController::AllAnimations, 1.0f, 0.0f);
    EXPECT_NEAR(m_Node.GetLocalMatrix()[12], 10.0f, 1e-5f);
    m_Controller.SetTime(AnimationController::AllAnimations, 3.001f, 0.0f);
    // A time outside the range is stored but not applied: the node keeps x = 10 from the call
    // before.
    EXPECT_EQ(m_Controller.GetCurrentTime(), 3.001f);
    EXPECT_NEAR(m_Node.GetLocalMatrix()[12], 10.0f, 1e-5f);
}

TEST_F(AnimationControllerTest, ModesSelectMotionsOrDeformables)
{
    InteractiveMesh mesh;
    SingleTriangle(mesh, 0.0f);
    m_Controller.AddInstance(Frames(mesh), true);
    m_Controller.SetTime(AnimationController::MotionsOnly, 0.5f, 0.0f);
    EXPECT_NEAR(m_Node.GetLocalMatrix()[12], 5.0f, 1e-5f);
    EXPECT_EQ(mesh.m_Positions[0].x, 100.0f);
    // Past the last frame at 1.0 the mesh still has x = 100, and the node stays at 5, where the
    // motion's time of 0.5 put it, though 1.5 would give 15.
    m_Controller.SetTime(AnimationController::DeformablesOnly, 1.5f, 0.0f);
    EXPECT_NEAR(m_Node.GetLocalMatrix()[12], 5.0f, 1e-5f);
    EXPECT_EQ(mesh.m_Positions[0].x, 100.0f);
    m_Controller.SetTime(AnimationController::DeformablesOnly, 0.25f, 0.0f);
    EXPECT_NEAR(mesh.m_Positions[0].x, 25.0f, 1e-4f);
}

TEST_F(AnimationControllerTest, RangeAndQueries)
{
    AnimationController empty;
    empty.UpdateTimeRange();
    // With no instances the range is reversed, the largest float as start and -1 as end, so code
    // that reads the range must reckon with a start above the end.
    EXPECT_EQ(empty.GetStartTime(), 3.4028235e38f);
    EXPECT_EQ(empty.GetEndTime(), -1.0f);
    EXPECT_FALSE(empty.IsAllMotionEnabled());
    EXPECT_FALSE(empty.IsPlayable());
    EXPECT_FATAL_CHECK(empty.GetInstanceStartTime(0));
    EXPECT_FATAL_CHECK(empty.GetInstanceEndTime(0));

    // Offsets add to key times: keys from 1 to 2 at offset 5 run from 6 to 7. The shift by 1.5
    // below moves both instances, giving 8.5 for this end and 1.5 for the first start.
    m_Controller.AddInstanceAt(Motion(&m_Node, 1.0f, 2.0f), 5.0f, true);
    EXPECT_EQ(m_Controller.GetStartTime(), 0.0f);
    EXPECT_EQ(m_Controller.GetEndTime(), 7.0f);
    EXPECT_EQ(m_Controller.GetInstanceStartTime(1), 6.0f);
    m_Controller.ShiftTimeLine(1.5f);
    EXPECT_EQ(m_Controller.GetEndTime(), 8.5f);
    EXPECT_EQ(m_Controller.GetInstanceStartTime(0), 1.5f);
    EXPECT_TRUE(m_Controller.HasMotion());
    EXPECT_TRUE(m_Controller.IsAllMotionEnabled());
    m_Controller.SetMotionEnabled(false);
    EXPECT_FALSE(m_Controller.IsAnyMotionEnabled());
    EXPECT_FALSE(m_Controller.HasClothAnimation());
}

TEST_F(AnimationControllerTest, PointCacheQueryLooksAtTheFirstDeformableOnly)
{
    ClothController cloth;
    SingleTriangle(cloth, 0.0f);
    InteractiveMesh mesh;
    SingleTriangle(mesh, 0.0f);
    m_Controller.AddInstance(Frames(cloth), true);
    m_Controller.AddInstance(Frames(mesh), true);
    EXPECT_TRUE(m_Controller.HasClothAnimation());
    // The garment was added first, so the point cache behind it goes unseen here; once the
    // garments are removed it is the first deformable and the query finds it.
    EXPECT_FALSE(m_Controller.HasPointCacheAnimation());
    std::vector<DeformableBodyAnimation*> cloths;
    m_Controller.CollectClothAnimations(cloths);
    EXPECT_EQ(cloths.size(), 1u);

    m_Controller.RemoveClothAnimations();
    EXPECT_FALSE(m_Controller.HasClothAnimation());
    EXPECT_TRUE(m_Controller.HasPointCacheAnimation());
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), "NULL");
    m_Controller.SetRecording(true);
    // This call removes the point cache along with the motion, so no instance is left, and it ends
    // the recording.
    m_Controller.RemoveMotions();
    EXPECT_FALSE(m_Controller.IsRecording());
    EXPECT_EQ(m_Controller.GetInstanceCount(), 0u);
}

TEST_F(AnimationControllerTest, ClothRangeGivesTheFramesInThePlayRegion)
{
    ClothController cloth;
    SingleTriangle(cloth, 0.0f);
    auto* animation = new DeformableBodyAnimation(&cloth);
    for (int k = 0; k <= 10; ++k)
        animation->RecordFrame(0.1f * static_cast<float>(k));
    AnimationController controller;
    controller.AddInstanceAt(animation, 1.0f, true);
    // On the time line the eleven frames lie at 1.0 to 2.0. The region 1.25 to 1.5 is 0.25 to 0.5
    // in the recording's own time: frame 3 at 0.3 is the first inside, frame 5 at 0.5 the last.
    // The region 3 to 4 holds none.
    unsigned first = 0, last = 0;
    controller.SetStartTime(1.25f);
    controller.SetEndTime(1.5f);
    ASSERT_TRUE(controller.GetClothAnimationRange(first, last));
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 5u);
    controller.SetStartTime(3.0f);
    controller.SetEndTime(4.0f);
    EXPECT_FALSE(controller.GetClothAnimationRange(first, last));
}

// A playback's ticks advance the time by Update; the time line and Go to
// Start or End place it by SetTime, a loader by SetCurrentTime.
TEST_F(AnimationControllerTest, TheTimeCountsAsAdvancedByUpdateUntilItIsPlaced)
{
    EXPECT_FALSE(m_Controller.IsTimeAdvancedByUpdate());
    ASSERT_TRUE(m_Controller.Update(0.5, nullptr));
    EXPECT_TRUE(m_Controller.IsTimeAdvancedByUpdate());
    m_Controller.SetTime(AnimationController::AllAnimations, 1.0f, 0.0f);
    EXPECT_FALSE(m_Controller.IsTimeAdvancedByUpdate());
    ASSERT_TRUE(m_Controller.Update(0.5, nullptr));
    m_Controller.SetCurrentTime(3.0f);
    EXPECT_FALSE(m_Controller.IsTimeAdvancedByUpdate());
    EXPECT_FALSE(m_Controller.Update(0.5, nullptr)) << "at the end the time does not move";
    EXPECT_FALSE(m_Controller.IsTimeAdvancedByUpdate());
}

// Two recordings of the garment on the time line, from 1 to 2 s and from
// 4 to 5 s, and a point cache of another mesh: the garment shows the frame
// of the time within a recording, the nearer end of the one that ended
// before it, else the start of the nearer one after it; the time of that
// frame is what the query gives, and a switched-off recording offers none.
TEST(AnimationControllerShownCloth, TheTimeOfTheFrameTheGarmentShows)
{
    ClothController cloth;
    SingleTriangle(cloth, 0.0f);
    InteractiveMesh other;
    SingleTriangle(other, 0.0f);
    AnimationController controller;
    float shown = -1.0f;
    EXPECT_FALSE(controller.GetShownClothTime(1.5f, shown)) << "no recording";
    controller.AddInstanceAt(Frames(other), 0.0f, false);
    EXPECT_FALSE(controller.GetShownClothTime(1.5f, shown)) << "a point cache is no recording of the garment";
    controller.AddInstanceAt(Frames(cloth), 1.0f, false);
    controller.AddInstanceAt(Frames(cloth), 4.0f, false);
    // The instances were added without updating the range, so it is set by hand; it has to reach
    // 6.0 because SetTime does not apply times outside.
    controller.SetStartTime(0.0f);
    controller.SetEndTime(6.0f);
    struct Case {
        float t;
        float shown;
    };
    // The recordings cover 1 to 2 and 4 to 5. At 0.0 none has ended yet, so the start of the first
    // counts; at 3.9 the second is only 0.1 away, yet the end of the first at 2.0 is still shown,
    // since an ended recording goes before a coming one.
    const Case cases[]
        = {{0.0f, 1.0f}, {1.5f, 1.5f}, {2.0f, 2.0f}, {3.0f, 2.0f}, {3.9f, 2.0f}, {4.5f, 4.5f}, {6.0f, 5.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(controller.GetShownClothTime(c.t, shown)) << c.t;
        EXPECT_FLOAT_EQ(shown, c.shown) << c.t;
        // The garment shows the frame of that time: x = 100 per second into
        // its recording.
        controller.SetTime(AnimationController::DeformablesOnly, c.t, 0.0f);
        // 3.0 lies in the gap, so it tells which recording the shown time belongs to; subtracting
        // that recording's offset gives its own time.
        const float local = shown < 3.0f ? shown - 1.0f : shown - 4.0f;
        EXPECT_NEAR(cloth.m_Positions[0].x, 100.0f * local, 1e-3f) << c.t;
    }
    // Index 0 is the point cache, so 2 is the later recording of the garment. With it off, 6.0
    // falls back to the end of the earlier one at 2.0.
    controller.GetInstance(2).m_Animation->SetEnabled(false);
    ASSERT_TRUE(controller.GetShownClothTime(6.0f, shown));
    EXPECT_FLOAT_EQ(shown, 2.0f) << "the recording switched off offers no frame";
    controller.GetInstance(1).m_Animation->SetEnabled(false);
    EXPECT_FALSE(controller.GetShownClothTime(6.0f, shown));
}

TEST_F(AnimationControllerTest, FlaggingMarksTheMeshesThatWillMove)
{
    InteractiveMesh mesh;
    SingleTriangle(mesh, 0.0f);
    m_Controller.AddInstance(Frames(mesh), true);
    // Cleared by hand so that a true value can only come from the call under test, which looks one
    // step ahead without moving the time.
    mesh.m_Moved = false;
    m_Controller.FlagAnimatedMeshes(0.1f);
    EXPECT_TRUE(mesh.m_Moved);
    EXPECT_EQ(m_Controller.GetCurrentTime(), 0.0f);
    mesh.m_Moved = false;
    m_Controller.SetCurrentTime(3.0f);
    m_Controller.FlagAnimatedMeshes(0.1f);
    EXPECT_FALSE(mesh.m_Moved);
}

TEST_F(AnimationControllerTest, MotionPauseHoldsTheMotionDuringARecording)
{
    m_Controller.AddInstanceAt(Motion(nullptr, 0.0f, 1.0f), 4.0f, true);
    m_Controller.SetPauseStartTime(1.0f);
    m_Controller.SetCurrentTime(2.5f);
    // The pause runs from the pause start to the current time, 1.0 to 2.5, so both are set first.
    // Its 1.5 s push the later motion from 4.0 to 5.5 and the end from 5.0 to 6.5. Without it the
    // node would be at x = 20 at the time 2.0.
    m_Controller.InsertMotionPause();
    // The first motion holds x = 10 from 1 to 2.5; the later one moves on.
    m_Controller.SetTime(AnimationController::AllAnimations, 2.0f, 0.0f);
    EXPECT_NEAR(m_Node.GetLocalMatrix()[12], 10.0f, 1e-5f);
    EXPECT_EQ(m_Controller.GetInstanceStartTime(1), 5.5f);
    EXPECT_EQ(m_Controller.GetEndTime(), 6.5f);
}

TEST_F(AnimationControllerTest, TheTimeIsAtTheEndWithinToleranceOrPastIt)
{
    struct Case {
        float current;
        bool atEnd;
    };
    for (const Case c :
        {Case {2.99f, false}, Case {2.999995f, true}, Case {3.0f, true}, Case {3.5f, true}, Case {-1.0f, false}}) {
        m_Controller.SetCurrentTime(c.current);
        EXPECT_EQ(m_Controller.IsAtEnd(), c.atEnd) << c.current;
    }
}

// The recorded garments taken out leave the other rows in order and the
// range as it was; put back they take their places again, or follow the
// rows that are left; held ones that are never put back are deleted with
// their cache files.
TEST_F(AnimationControllerTest, TakenClothAnimationsComeBackAtTheirPlaces)
{
    ClothController cloth;
    SingleTriangle(cloth, 0.0f);
    InteractiveMesh mesh;
    SingleTriangle(mesh, 0.0f);
    Animation* motion = m_Controller.GetInstance(0).m_Animation;
    DeformableBodyAnimation* first = Frames(cloth);
    DeformableBodyAnimation* cache = Frames(mesh);
    DeformableBodyAnimation* second = Frames(cloth);
    m_Controller.AddInstanceAt(first, 0.5f, false);
    m_Controller.AddInstance(cache, false);
    m_Controller.AddInstanceAt(second, 2.0f, false);
    m_Controller.UpdateTimeRange();
    const float start = m_Controller.GetStartTime(), end = m_Controller.GetEndTime();
    const std::vector<Animation*> rows = {motion, first, cache, second};
    const auto shown = [this] {
        std::vector<Animation*> animations;
        for (size_t i = 0; i < m_Controller.GetInstanceCount(); ++i)
            animations.push_back(m_Controller.GetInstance(i).m_Animation);
        return animations;
    };

    HeldAnimations held = m_Controller.TakeClothAnimations();
    EXPECT_EQ(shown(), (std::vector<Animation*> {motion, cache}));
    EXPECT_FALSE(m_Controller.HasClothAnimation());
    EXPECT_EQ(m_Controller.GetStartTime(), start);
    EXPECT_EQ(m_Controller.GetEndTime(), end);
    m_Controller.PutBack(held);
    EXPECT_TRUE(held.IsEmpty());
    EXPECT_EQ(shown(), rows);
    EXPECT_EQ(m_Controller.GetInstanceStartTime(1), 0.5f);
    EXPECT_EQ(m_Controller.GetInstanceStartTime(3), 2.0f);

    held = m_Controller.TakeClothAnimations();
    // This also removes the point cache and leaves no rows, so the old places 1 and 3 no longer
    // exist and the two recordings follow in their old order.
    m_Controller.RemoveMotions();
    m_Controller.PutBack(held);
    EXPECT_EQ(shown(), (std::vector<Animation*> {first, second}));

    // Copied now because the animation is deleted with the dropped holder below; after that block
    // its pointer must not be used.
    const QString cachePath = second->GetCachePath();
    ASSERT_TRUE(QFile::exists(cachePath));
    {
        HeldAnimations dropped = m_Controller.TakeClothAnimations();
        EXPECT_FALSE(dropped.IsEmpty());
    }
    EXPECT_FALSE(QFile::exists(cachePath));
    EXPECT_EQ(m_Controller.GetInstanceCount(), 0u);
}

TEST(RoundToNearestMultiple, SnapsToTheNearerMultipleTheUpperOneOnATie)
{
    struct Case {
        float value, step, expected;
    };
    // 0.05 lies midway between 0 and 0.1 and goes up. A step of 0 means no grid, and 1.7 comes
    // back unchanged.
    for (const Case c : {Case {0.05f, 0.1f, 0.1f}, Case {0.04f, 0.1f, 0.0f}, Case {-0.04f, 0.1f, 0.0f},
             Case {0.26f, 0.1f, 0.3f}, Case {1.7f, 0.0f, 1.7f}}) {
        EXPECT_FLOAT_EQ(RoundToNearestMultiple(c.value, c.step), c.expected) << c.value << " " << c.step;
    }
}

TEST(AnimationControllerRecording, AGarmentOfAnotherVertexCountStopsTheRecording)
{
    InteractiveMesh mesh;
    SingleTriangle(mesh, 0.0f);
    AnimationController recording;
    auto* frames = new DeformableBodyAnimation(&mesh);
    recording.AddInstance(frames, true);
    EXPECT_TRUE(recording.SetTimeAndRecord(0.0f));
    EXPECT_TRUE(recording.AdvanceAndRecord(0.1f));
    const float coordinates[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const uint32_t triangles[] = {0, 1, 2, 1, 3, 2};
    // The frames stored so far have three vertices, so the mesh of four is refused: the frame
    // count stays at 2 and the range ends at the last stored frame, 0.1, while the current time
    // has already moved on to 0.2.
    mesh.Build(4, coordinates, 3, 2, triangles);
    EXPECT_FALSE(recording.AdvanceAndRecord(0.1f));
    EXPECT_EQ(frames->GetFrameTimes().size(), 2u);
    EXPECT_FLOAT_EQ(recording.GetCurrentTime(), 0.2f);
    EXPECT_FLOAT_EQ(recording.GetEndTime(), 0.1f);
}
