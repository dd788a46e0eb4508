// The avatar's pose and motion files on a shipped avatar: the pose text it
// writes, a round trip of a posed skeleton, refused versions, and the
// gzip-packed motion file read back.
#include "Avatar/ShippedAvatar.h"

#include "GuiBase/SceneGraph.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Unpacks a gzip file into its text. gzread returns the number of bytes unpacked, 0 at the end and
// -1 on an error, so both end the loop; a file that does not open gives an empty array. zlib also
// passes a file that is not packed straight through, so a good result here does not prove
// compression, and the caller checks the leading bytes itself.
QByteArray Gunzip(const QString& path)
{
    QByteArray text;
    gzFile file = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    int read = 0;
    while ((read = gzread(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, read);
    gzclose(file);
    return text;
}

class AvatarPoseFiles : public WomanWestTest {
protected:
    void TearDown() override
    {
        // Animation tracks hold bare pointers to the avatar's joints, so the instances are deleted
        // before the base class tears down.
        g_Library.GetMotion().DeleteAllInstances();
        WomanWestTest::TearDown();
    }
    // Finds a node under the skin root by name, or gives null. The map is built afresh on each
    // call, so the answer belongs to the avatar as it is at that moment.
    static Transformer3D* Joint(const char* name)
    {
        std::map<QString, Transformer3D*> joints;
        TheAvatar().VisitSkinRootAll(joints);
        const auto found = joints.find(QLatin1String(name));
        return found == joints.end() ? nullptr : found->second;
    }
};

TEST_F(AvatarPoseFiles, APosedSkeletonComesBackFromItsPoseFile)
{
    Transformer3D* arm = Joint("j_l_uparm");
    ASSERT_NE(arm, nullptr);
    mat4 posed = arm->GetLocalMatrix();
    // Overwrites the x and y terms with a quarter turn about z. Element (0, 0) goes from 1 in the
    // rest pose to 0, which is how the reset in the loop is recognised.
    posed(0, 0) = 0.0f;
    posed(1, 0) = 1.0f;
    posed(0, 1) = -1.0f;
    posed(1, 1) = 0.0f;
    arm->SetLocalMatrix(posed);
    TheAvatar().SavePoseFile(Temp("posed.pos"));
    const QByteArray text = ReadAll(Temp("posed.pos"));
    EXPECT_TRUE(text.startsWith("Version: 1.4|^^|JointCount: 69|^^|PelvisCount: 1|^^|BasePose:|^^|")) << text.left(80).constData();

    // Mode 0 sets the stored matrices; mode 1 puts the stored offsets from
    // the base pose on the rest pose, the same here since the base is the
    // rest pose.
    for (int mode : {0, 1}) {
        // Puts the arm back to rest first. Without this the mode 1 pass would start from the
        // result of mode 0 and could succeed without moving anything.
        ASSERT_EQ(TheAvatar().LoadPoseFile(AvatarFile(".pos"), false, 0), nullptr);
        EXPECT_FLOAT_EQ(arm->GetLocalMatrix()(0, 0), 1.0f);
        ASSERT_EQ(TheAvatar().LoadPoseFile(Temp("posed.pos"), false, mode), nullptr);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(arm->GetLocalMatrix()[i], posed[i], mode == 0 ? 1e-6f : 1e-4f) << mode << " " << i;
    }
    // LoadPoseFile returns null for these successful loads and for refused files alike, so the
    // empty message list is what shows that the files were accepted.
    EXPECT_TRUE(MessageBoxes().Messages().empty());
}

TEST_F(AvatarPoseFiles, AsAnimationTheLoadBlendsInFromThePresentPose)
{
    ArticulatedBodyAnimation* transition = TheAvatar().LoadPoseFile(AvatarFile(".pos"), true, 0);
    ASSERT_NE(transition, nullptr);
    EXPECT_FALSE(transition->GetTracks().empty());
    EXPECT_NEAR(transition->GetEndTime() - transition->GetStartTime(), Avatar::PoseTransitionTime, 1e-4f);
    // The returned animation belongs to the caller, and this test hands it to no controller.
    delete transition;
}

TEST_F(AvatarPoseFiles, RefusedPoseFilesChangeNothing)
{
    Transformer3D* hips = Joint("j_c_hips");
    ASSERT_NE(hips, nullptr);
    const mat4 before = hips->GetLocalMatrix();
    QByteArray text = ReadAll(AvatarFile(".pos"));
    QByteArray version13 = text;
    // Replaces as many characters as the new text has, 12, and leaves the joint data whole, so the
    // version alone can cause the refusal.
    version13.replace(0, 12, "Version: 1.3");
    const QByteArray truncated = text.left(text.size() / 2);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"v13.pos", version13, "Failed to load the Pose file because this file is an invalid version."},
        {"truncated.pos", truncated, "Failed to load the Pose file because this file is damaged."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteAll(Temp(c.name), c.bytes));
        MessageBoxes().Clear();
        EXPECT_EQ(TheAvatar().LoadPoseFile(Temp(c.name), false, 0), nullptr);
        ASSERT_FALSE(MessageBoxes().Messages().empty()) << c.name;
        EXPECT_EQ(MessageBoxes().Messages().back().text, QLatin1String(c.message)) << c.name;
        // The matrix is compared exactly, without a tolerance, because a refused file must not
        // write to the joint at all.
        EXPECT_EQ(hips->GetLocalMatrix(), before) << c.name;
    }
}

TEST_F(AvatarPoseFiles, TheMotionFileIsGzippedTextAndReadsBack)
{
    const QString bvh = DataFolder() + QStringLiteral("/../../Data/Model/Avatar/Motion/woman_west_sway.bvh");
    ASSERT_TRUE(TheAvatar().LoadBvhFile(bvh, false, 1.0f, 0, 1, 2, false, false, false));
    AnimationController& motion = g_Library.GetMotion();
    ASSERT_EQ(motion.GetInstanceCount(), 1u);
    const auto* sway = dynamic_cast<const ArticulatedBodyAnimation*>(motion.GetInstance(0).m_Animation);
    ASSERT_NE(sway, nullptr);
    const size_t tracks = sway->GetTracks().size();
    // A copy and not a reference: the animation goes with DeleteAllInstances below, and the keys
    // are compared after the reload.
    const std::vector<KeyPose> hipKeys = sway->GetTracks()[0]->m_Keys;
    TheAvatar().SaveMotionFile(Temp("sway.mtn"));
    const QByteArray packed = ReadAll(Temp("sway.mtn"));
    ASSERT_GT(packed.size(), 2);
    // 0x1f 0x8b opens every gzip stream.
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1fu);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8bu);
    EXPECT_TRUE(Gunzip(Temp("sway.mtn")).startsWith("Tandrel Motion File Format 2|^^|"));

    motion.DeleteAllInstances();
    ASSERT_TRUE(TheAvatar().LoadMotionFile(Temp("sway.mtn"), false));
    ASSERT_EQ(motion.GetInstanceCount(), 1u);
    const auto* read = dynamic_cast<const ArticulatedBodyAnimation*>(motion.GetInstance(0).m_Animation);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetTracks().size(), tracks);
    // The reloaded track has to be bound to the joint object in the avatar's own tree, not just
    // carry the right name.
    EXPECT_EQ(read->GetTracks()[0]->m_Target, Joint("j_c_hips"));
    ASSERT_EQ(read->GetTracks()[0]->m_Keys.size(), hipKeys.size());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(read->GetTracks()[0]->m_Keys.back().m_Matrix[i], hipKeys.back().m_Matrix[i], 1e-3f) << i;
    EXPECT_NEAR(read->GetTracks()[0]->m_Keys.back().m_Time, hipKeys.back().m_Time, 1e-5f);

    // The heading is right and only what follows is not, so the refusal has to come from reading
    // the contents.
    ASSERT_TRUE(WriteAll(Temp("damaged.mtn"), "Tandrel Motion File Format 2|^^|nonsense"));
    EXPECT_FALSE(TheAvatar().LoadMotionFile(Temp("damaged.mtn"), false));
    EXPECT_EQ(MessageBoxes().Messages().back().text,
        QStringLiteral("Failed to load the Motion file because this file is damaged."));
    // The motion read before the damaged file is still there.
    EXPECT_EQ(motion.GetInstanceCount(), 1u);
}

// A BVH motion's range is its frame count x frame time, a frame past its
// last key: saved as a motion file or inside an animation file, it opens
// with the range it was saved with.
TEST_F(AvatarPoseFiles, AMotionReopensWithTheRangeItWasSavedWith)
{
    const QString bvh = DataFolder() + QStringLiteral("/../../Data/Model/Avatar/Motion/woman_west_sway.bvh");
    AnimationController& motion = g_Library.GetMotion();
    SceneGraph scene;
    for (const char* name : {"sway.mtn", "sway.anm"}) {
        // Clears what the previous pass loaded, so that the range measured next is that of the
        // fresh import alone.
        motion.DeleteAllInstances();
        ASSERT_TRUE(TheAvatar().LoadBvhFile(bvh, false, 1.0f, 0, 1, 2, false, false, false));
        const float start = motion.GetStartTime();
        const float end = motion.GetEndTime();
        // 91 / 30 is about 3.033 s, while the last key lies at 90 / 30 = 3.0 s. A range rebuilt
        // from the keys would come back 0.033 s short, far outside the 1e-5 tolerance below.
        ASSERT_NEAR(end, 91.0f / 30.0f, 1e-4f) << "91 frames of 1/30 s";
        const bool motionFile = QLatin1String(name).endsWith(QLatin1String(".mtn"));
        if (motionFile)
            TheAvatar().SaveMotionFile(Temp(name));
        else
            ASSERT_TRUE(motion.SaveAnimFile(Temp(name), true));

        motion.DeleteAllInstances();
        // One entry point opens both kinds of file, so the same checks hold for each.
        scene.LoadAnimation(Temp(name), QString(), 1.0f, 0, 1, 2, false, false, false, false, false, 30.0f, 1.0f);
        ASSERT_EQ(motion.GetInstanceCount(), 1u) << name;
        EXPECT_NEAR(motion.GetStartTime(), start, 1e-5f) << name;
        EXPECT_NEAR(motion.GetEndTime(), end, 1e-5f) << name;
        EXPECT_NEAR(motion.GetInstanceEndTime(0), end, 1e-5f) << name;
    }
}

} // namespace
