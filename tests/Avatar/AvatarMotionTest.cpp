/*
 * Plays BVH motions and morphs on the small three-joint avatar and checks the joints' local
 * matrices, the skinned vertices and the list of animation instances. An import puts instances
 * into the scene root's motion controller; setting the controller's time writes the joint
 * matrices, and UpdateSkinControllers then carries them to the vertices, so the tests take the
 * steps in that order. Avatar, motion and skin controllers all hang off the one g_Library, so
 * state would leak between tests if the fixture did not reset the scene root.
 */
#include "Avatar/Avatar.h"

#include "Avatar/AvatarFixture.h"
#include "Avatar/SkinController.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace Tandrel;

namespace {

QString Bvh(const char* name)
{
    return TandrelTest::DataFolder() + QStringLiteral("/bvh/") + QString::fromLatin1(name);
}

// A TestAvatar is local to the test body, so it is destroyed, and the avatar cleared, before
// TearDown resets the scene root that lists its shapes and controllers. Messages are emptied
// beforehand because some tests count them.
class AvatarMotionTest : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }
};

} // namespace

TEST_F(AvatarMotionTest, ABvhMotionDrivesTheJointsOfTheSameNames)
{
    TandrelTest::TestAvatar model;
    Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.LoadBvhFile(Bvh("chain.bvh"), false, 1.0f, 0, 1, 2, false, false, false));
    AnimationController& motion = g_Library.GetMotion();
    ASSERT_EQ(motion.GetInstanceCount(), 1u);
    EXPECT_EQ(motion.GetCurrentTime(), 0.0f);
    EXPECT_FLOAT_EQ(motion.GetEndTime(), 0.12f);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), Bvh("chain.bvh"));
    EXPECT_FALSE(g_Library.GetMotionBlend());

    motion.SetTime(AnimationController::AllAnimations, 0.08f, 0.0f);
    // The hips rest at 900 mm, so the motion has raised them by 20 mm at this time; the first
    // vertex has to rise by the same amount below.
    EXPECT_FLOAT_EQ(model.m_Hips->GetLocalMatrix()[13], 920.0f);
    mat4 spine = TandrelTest::Rotation(20.0f * 3.1415927f / 180.0f, vec3(0, 0, 1));
    // Element 13 is the y translation: the motion turns the spine by 20 degrees but leaves it 200
    // mm above the hips.
    spine[13] = 200.0f;
    EXPECT_TRUE(TandrelTest::MatricesNear(model.m_Spine->GetLocalMatrix(), spine, 1e-4f));

    // The skin follows: a vertex on the hips moves up with them.
    const vec3 before = model.m_Skin->m_Positions[0];
    // Setting the time moved only the joints. The vertices change here, which is why the old
    // position could still be read after SetTime.
    g_Library.UpdateSkinControllers();
    EXPECT_NEAR(model.m_Skin->m_Positions[0].y, before.y + 20.0f, 1e-3f);
}

TEST_F(AvatarMotionTest, BlendingLeadsFromThePresentPoseIntoTheMotion)
{
    TandrelTest::TestAvatar model;
    // The 40 mm in x marks the present pose: the motion's first frame has the spine at x 0, so the
    // two ends of the transition can be told apart.
    model.m_Spine->SetLocalMatrix(TandrelTest::Translation(40, 200, 0));
    ASSERT_TRUE(g_Library.GetAvatar().LoadBvhFile(Bvh("chain.bvh"), true, 1.0f, 0, 1, 2, false, false, false));
    AnimationController& motion = g_Library.GetMotion();
    ASSERT_EQ(motion.GetInstanceCount(), 2u);
    // Instance 0 is the motion, pushed back by the length of the transition; instance 1 is the
    // transition itself, which starts at 0.
    EXPECT_FLOAT_EQ(motion.GetInstance(0).m_StartTime, Avatar::PoseTransitionTime);
    EXPECT_EQ(motion.GetInstance(1).m_StartTime, 0.0f);
    EXPECT_EQ(motion.GetStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(motion.GetEndTime(), Avatar::PoseTransitionTime + 0.12f);
    EXPECT_TRUE(g_Library.GetMotionBlend());
    // At 0 the pose is the present one, at the end of the transition the
    // motion's first frame.
    motion.SetTime(AnimationController::AllAnimations, 0.0f, 0.0f);
    EXPECT_NEAR(model.m_Spine->GetLocalMatrix()[12], 40.0f, 1e-4f);
    motion.SetTime(AnimationController::AllAnimations, Avatar::PoseTransitionTime, 0.0f);
    EXPECT_NEAR(model.m_Spine->GetLocalMatrix()[12], 0.0f, 1e-4f);
}

TEST_F(AvatarMotionTest, AFileThatCannotBeReadKeepsTheMotion)
{
    TandrelTest::TestAvatar model;
    Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.LoadBvhFile(Bvh("chain.bvh"), false, 1.0f, 0, 1, 2, false, false, false));
    // Comparing this pointer as well as the count shows that the same animation object stays in
    // place after a refusal.
    const Animation* kept = g_Library.GetMotion().GetInstance(0).m_Animation;
    for (const char* name : {"broken/short_frame.bvh", "broken/huge_frames.bvh", "missing.bvh"}) {
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(avatar.LoadBvhFile(Bvh(name), false, 1.0f, 0, 1, 2, false, false, false)) << name;
        ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u) << name;
        EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text, "Failed to Load BVH!!!");
        ASSERT_EQ(g_Library.GetMotion().GetInstanceCount(), 1u);
        EXPECT_EQ(g_Library.GetMotion().GetInstance(0).m_Animation, kept);
    }
}

TEST_F(AvatarMotionTest, WithoutASkinRootNothingIsLoadedOrBuilt)
{
    Avatar& avatar = g_Library.GetAvatar();
    // No TestAvatar is built here, so there is no skin root. This refusal is silent, while an
    // unreadable file raises a message box.
    EXPECT_FALSE(avatar.LoadBvhFile(Bvh("chain.bvh"), true, 1.0f, 0, 1, 2, false, false, false));
    EXPECT_EQ(g_Library.GetMotion().GetInstanceCount(), 0u);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_EQ(avatar.BuildPoseTransition(1.0f), nullptr);
}

// Each way a morph that drove the skin leaves: a BVH import in its place,
// an animation file in its place, and a damaged animation file whose first
// record named the skin. Afterwards nothing drives the skin but its joints.
TEST_F(AvatarMotionTest, OnceNoMorphDrivesTheSkinAJointMoveMovesItAgain)
{
    TandrelTest::TestAvatar model;
    SkinController& skin = *model.m_Skin;
    AnimationController& motion = g_Library.GetMotion();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Adds a morph towards a copy of the skin 1.2 times as wide. Mode 1 marks the skin as driven
    // by it, the state that each route below has to undo.
    const auto addMorph = [&] {
        std::vector<vec3> wider = skin.m_Positions;
        for (vec3& p : wider)
            p.x *= 1.2f;
        motion.AddInstance(new DeformableBodyAnimation(&skin, wider, 1.0f), true);
        ASSERT_EQ(skin.m_AnimationMode, 1);
    };
    // Raises the hips by 25 mm and expects the first vertex to follow, then restores the pose and
    // skins again so that the next call starts from where this one did. World matrices are
    // refreshed after each local change, before the skin is updated from them.
    const auto expectSkinFollowsTheHips = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(skin.m_AnimationMode, 0);
        const mat4 rest = model.m_Hips->GetLocalMatrix();
        mat4 raised = rest;
        raised[13] += 25.0f;
        model.m_Hips->SetLocalMatrix(raised);
        model.m_Root->UpdateWorldMatrix();
        const vec3 before = skin.m_Positions[0];
        g_Library.UpdateSkinControllers();
        EXPECT_NEAR(skin.m_Positions[0].y, before.y + 25.0f, 1e-3f);
        model.m_Hips->SetLocalMatrix(rest);
        model.m_Root->UpdateWorldMatrix();
        g_Library.UpdateSkinControllers();
    };

    addMorph();
    ASSERT_TRUE(g_Library.GetAvatar().LoadBvhFile(Bvh("chain.bvh"), false, 1.0f, 0, 1, 2, false, false, false));
    expectSkinFollowsTheHips("a BVH import");

    const QString motionOnly = folder.filePath(QStringLiteral("motion.anm"));
    // Saved before the next morph is added, so the file holds the joint motion alone and loading
    // it has to push the morph out.
    ASSERT_TRUE(motion.SaveAnimFile(motionOnly, true));
    addMorph();
    SceneGraph scene;
    scene.LoadAnimFile(motionOnly, false);
    ASSERT_EQ(motion.GetInstanceCount(), 1u);
    expectSkinFollowsTheHips("an animation file");

    // Two morphs written, then the second record cut short.
    motion.DeleteAllInstances();
    addMorph();
    addMorph();
    const QString damaged = folder.filePath(QStringLiteral("damaged.anm"));
    ASSERT_TRUE(motion.SaveAnimFile(damaged, true));
    motion.DeleteAllInstances();
    // With the mode back at 0 before the damaged file is loaded, a mode of 1 afterwards could only
    // come from that load.
    EXPECT_EQ(skin.m_AnimationMode, 0) << "the last morph gone";
    {
        // The file object closes at the end of this block, so the shortened file is on disk before
        // it is loaded.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 100));
    }
    TandrelTest::MessageBoxes().Clear();
    scene.LoadAnimFile(damaged, false);
    EXPECT_FALSE(TandrelTest::MessageBoxes().Messages().empty()) << "the damaged file is refused";
    EXPECT_EQ(motion.GetInstanceCount(), 0u);
    expectSkinFollowsTheHips("a damaged animation file");
}
