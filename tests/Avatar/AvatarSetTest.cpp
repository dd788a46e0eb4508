// Loading a shipped avatar by name: the node tree the pose file expects, and
// a folder that holds no avatar.
#include "Avatar/ShippedAvatar.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothHooksScope.h"
#include "Cloth/SampleDrape.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation/AnimationController.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

TEST_F(ShippedAvatarTest, TheModelHangsUnderTheAvatarRootWithItsRootJoint)
{
    ASSERT_TRUE(LoadAvatar(QStringLiteral("kid")));
    Avatar& avatar = TheAvatar();
    Transformer3D* root = avatar.GetSkinRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), QStringLiteral("Avatar"));
    // One child only: the model's own node sits between the avatar root and the joints.
    ASSERT_EQ(root->GetChildren().Size(), 1u);
    EXPECT_EQ(root->GetChildren()[0]->GetName(), QStringLiteral("kid"));
    ASSERT_NE(avatar.GetRootJoint(), nullptr);
    EXPECT_EQ(avatar.GetRootJoint()->GetName(), QStringLiteral("j_c_hips"));
    EXPECT_NE(avatar.GetRestSkeleton(), nullptr);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePose).FileName(), QStringLiteral("kid.pos"));
}

TEST_F(ShippedAvatarTest, AFolderWithoutTheAvatarLeavesNone)
{
    EXPECT_FALSE(LoadAvatar(QStringLiteral("nobody")));
    EXPECT_EQ(TheAvatar().GetSkinRoot(), nullptr);
    EXPECT_FALSE(TheAvatar().HasSizePresets());
}

// The sample skirt draped on the avatar itself: its skin is the collider,
// the cloth stays outside it, and the cloth follows the swaying hips.
TEST_F(ShippedAvatarTest, TheSkirtDrapesOnTheSkinAndFollowsTheMotion)
{
    const ClothHooksScope hooks;
    // Puts the global g_RunMode back on the way out, also when an ASSERT returns early, because
    // the test sets it to 1 further down. Locals are destroyed in reverse order, so the drape goes
    // first, then the run mode is restored, and the hooks go last.
    struct RunMode {
        int saved = g_RunMode;
        ~RunMode() { g_RunMode = saved; }
    } runMode;
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    SampleDrape drape(SampleGarment::DefaultParticleDistance, true);
    ASSERT_TRUE(drape.Build());
    ClothController* cloth = drape.GetCloth();
    ASSERT_NE(cloth, nullptr);
    ASSERT_FALSE(cloth->GetColliders().empty());
    // The collider has to be the skin object itself: the motion moves this skin's vertices, and
    // the cloth must meet them there.
    EXPECT_EQ(cloth->GetColliders()[0], static_cast<Mesh*>(MainSkin()));
    drape.Run(SampleDrape::DefaultMaxTicks, [](const QString&) {});
    EXPECT_LE(drape.MaxSeamGap(), SampleDrape::SeamTolerance);

    float high = -1e9f;
    for (const vec3& p : cloth->m_Positions)
        high = std::max(high, p.y);
    // Neither check is enough alone: a skirt that had slid to the floor would also have few
    // vertices inside the body, so its highest point must stay above 900 mm. With 5000 vertices,
    // up to 49 may lie inside.
    const int inside = drape.CountVerticesInsideBody(5.0f);
    EXPECT_LT(static_cast<double>(inside), 0.01 * static_cast<double>(cloth->m_Positions.size())) << inside;
    EXPECT_GT(high, 900.0f);

    const auto clothCentreX = [cloth] {
        double sum = 0.0;
        for (const vec3& p : cloth->m_Positions)
            sum += p.x;
        return sum / static_cast<double>(cloth->m_Positions.size());
    };
    ASSERT_TRUE(TheAvatar().LoadBvhFile(
        AvatarFolder(QStringLiteral("../Motion")) + QStringLiteral("/woman_west_sway.bvh"), false, 1.0f, 0, 1, 2,
        false, false, false));
    // Both starting points are taken at the same moment, before the first tick, so any offset
    // between hips and cloth drops out of the later differences.
    const float hipsStart = TheAvatar().GetRootJointPosition().x;
    const double clothStart = clothCentreX();
    float widest = 0.0f;
    double followed = 0.0;
    g_RunMode = 1;
    drape.GetView().SetSimulating(true);
    AnimationController& motion = g_Library.GetMotion();
    for (int tick = 0; tick < 60 && motion.IsAnyMotionEnabled(); ++tick) {
        drape.GetView().OnTimer();
        const float hips = TheAvatar().GetRootJointPosition().x - hipsStart;
        // Keeps the cloth's shift at the tick where the hips were furthest out, not the cloth's
        // own largest shift.
        if (std::abs(hips) > std::abs(widest)) {
            widest = hips;
            followed = clothCentreX() - clothStart;
        }
    }
    drape.GetView().SetSimulating(false);
    motion.DeleteAllInstances();
    EXPECT_GT(std::abs(widest), 20.0f);
    // A positive product means the same direction, whichever side the hips went to. Hips at -40
    // and cloth at -15 give 600, and 15 exceeds the 12 that the next line asks for.
    EXPECT_GT(followed * widest, 0.0) << followed << " for " << widest;
    EXPECT_GT(std::abs(followed), 0.3 * std::abs(widest)) << followed << " for " << widest;
}

} // namespace
