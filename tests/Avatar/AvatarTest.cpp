/*
 * Checks the avatar's own state: its defaults, the choice of root joint, what clearing removes or
 * keeps, and the conversion of measurements. Some tests use a free-standing Avatar, which has no
 * size data and so stores measurements without rebuilding. The clearing test needs the library's
 * avatar with a TestAvatar model behind it, because file records and render shapes live in
 * g_Library.
 */
#include "Avatar/Avatar.h"

#include "Avatar/AvatarFixture.h"
#include "Common/Units.h"
#include "Ingredient/Scene/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

class AvatarTest : public ::testing::Test {
protected:
    void TearDown() override { TandrelTest::ResetSceneRoot(); }
};

// Makes a heap node with an identity local matrix. A null parent leaves it as a root, which the
// caller must delete along with its children.
Transformer3D* Node(Transformer3D* parent, const char* name, int type)
{
    auto* node = new Transformer3D();
    node->Init(type, name, mat4::Identity());
    if (parent)
        parent->AddChild(node);
    return node;
}

} // namespace

TEST_F(AvatarTest, ANewAvatarHasTheDefaults)
{
    const Avatar avatar;
    EXPECT_EQ(avatar.GetTargetHeight(), 1800.0f);
    EXPECT_EQ(avatar.GetTargetWaist(), 700.0f);
    EXPECT_EQ(avatar.GetDisplayMode(), 1);
    // The cast gives access to the list getters and is used for reading only; changing a const
    // object through it would be undefined behaviour.
    Avatar& fresh = const_cast<Avatar&>(avatar);
    EXPECT_EQ(fresh.GetLengthMeasurements().size(), 11u);
    EXPECT_EQ(fresh.GetGirthMeasurements().size(), 17u);
    // The range for the upper arm is taken from the left arm's entry and stands for both sides.
    EXPECT_EQ(fresh.GetUpperArmLengthRange().m_Name, "Left Upper Arm Length");
    EXPECT_EQ(fresh.GetFootWidthRange().m_Max, 350.0f);
    EXPECT_TRUE(fresh.GetSizePresets().empty());
    EXPECT_FALSE(avatar.HasSizePresets());
    EXPECT_EQ(avatar.GetSkinRoot(), nullptr);
    EXPECT_EQ(avatar.GetRootJointPosition(), vec3(0, 0, 0));
    EXPECT_FALSE(avatar.IsXRay());
}

TEST_F(AvatarTest, TheRootJointIsTheFirstJointDepthFirstOrTheModelRoot)
{
    Avatar avatar;
    Transformer3D* skinRoot = Node(nullptr, "Avatar", ElementTypeTransformer);
    avatar.SetSkinRoot(skinRoot);
    // Passing null does not clear the root; the earlier one stays.
    avatar.SetSkinRoot(nullptr);
    EXPECT_EQ(avatar.GetSkinRoot(), skinRoot);
    EXPECT_TRUE(avatar.IsSkinRoot(skinRoot));
    EXPECT_FALSE(avatar.IsSkinRoot(nullptr));

    Transformer3D* plain = Node(skinRoot, "Model", ElementTypeTransformer);
    Node(plain, "Mesh", ElementTypeTransformer);
    avatar.SelectRootJoint(plain);
    // With no joint anywhere below it, the model node itself serves as the root joint.
    EXPECT_EQ(avatar.GetRootJoint(), plain);

    Transformer3D* group = Node(plain, "Group", ElementTypeTransformer);
    Transformer3D* hips = Node(group, "Hips", ElementTypeJoint);
    Node(hips, "Spine", ElementTypeJoint);
    // Later is a direct child of plain and so lies higher than Hips, but it comes after Group. A
    // search by levels would pick Later; the depth-first one enters Group and finds Hips first.
    Node(plain, "Later", ElementTypeJoint);
    avatar.SelectRootJoint(plain);
    EXPECT_EQ(avatar.GetRootJoint(), hips);
    skinRoot->DeleteChildrenRecursive();
    delete skinRoot;
}

TEST_F(AvatarTest, ClearDeletesTheModelsResetsTheFilesAndKeepsTheBody)
{
    Avatar& avatar = g_Library.GetAvatar();
    {
        // The inner scope destroys the model's helper object before the checks that follow it.
        TandrelTest::TestAvatar model;
        EXPECT_EQ(avatar.GetRootJoint(), model.m_Hips);
        EXPECT_EQ(avatar.GetRootJointPosition(), vec3(0, TandrelTest::TestAvatar::HipsHeight, 0));
        ASSERT_NE(avatar.GetRestSkeleton(), nullptr);
        EXPECT_EQ(avatar.GetRestSkeleton()->GetName(), "Avatar");
        avatar.GetBody().SetHeightToNeck(1450.0f);
        avatar.GetSizePresets().resize(2);
        g_Library.GetFileRecord(SceneFilePose).SetFile(QStringLiteral("pose.pos"));
        g_Library.GetFileRecord(SceneFileGarment).SetFile(QStringLiteral("skirt.pac"));
        // The id is saved beforehand because Clear deletes the skin, after which model.m_Skin may
        // no longer be followed.
        const int skinId = model.m_Skin->GetId();
        avatar.Clear();
        EXPECT_EQ(Element::FindElement(skinId), nullptr);
    }
    EXPECT_EQ(avatar.GetSkinRoot(), nullptr);
    EXPECT_EQ(avatar.GetRestSkeleton(), nullptr);
    EXPECT_EQ(avatar.GetRootJoint(), nullptr);
    EXPECT_TRUE(avatar.GetSizePresets().empty());
    EXPECT_EQ(avatar.GetLengthMeasurements().size(), 11u);
    EXPECT_EQ(avatar.GetBody().GetHeightToNeck(), 1450.0f);
    // The pose belongs to the avatar, so its record goes back to "NULL", while the garment's
    // record keeps its path.
    EXPECT_EQ(g_Library.GetFileRecord(SceneFilePose).FilePath(), "NULL");
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), "skirt.pac");
    EXPECT_TRUE(g_Library.GetMatShapes().IsEmpty());

    // Without a skin root nothing changes.
    avatar.GetSizePresets().resize(3);
    avatar.Clear();
    EXPECT_EQ(avatar.GetSizePresets().size(), 3u);
}

TEST_F(AvatarTest, MeasurementsCrossInTheCallersUnit)
{
    Avatar avatar;
    std::vector<float> inches(Avatar::MeasurementCount);
    // Every slot gets its own value, 1 to 25 in, so a measurement written to the wrong place shows
    // up.
    for (int i = 0; i < Avatar::MeasurementCount; ++i)
        inches[static_cast<size_t>(i)] = static_cast<float>(i + 1);
    EXPECT_FALSE(avatar.SetMeasurements(std::vector<float>(24, 1.0f), UnitInch));
    // Stored and collected; without size data nothing is rebuilt.
    EXPECT_FALSE(avatar.SetMeasurements(inches, UnitInch));
    EXPECT_FLOAT_EQ(avatar.GetBody().GetHeightToNeck(), 25.4f);
    EXPECT_FLOAT_EQ(avatar.GetBody().GetHeightToHip(), 3 * 25.4f);
    // Slot 6 holds 7 in, which is 177.8 mm and reaches the right arm too.
    EXPECT_FLOAT_EQ(avatar.GetBody().m_Lengths[Body::RightArmLength], 7 * 25.4f);
    EXPECT_FLOAT_EQ(avatar.GetBody().GetFootWidth(), 25 * 25.4f);
    ASSERT_EQ(avatar.GetCollectedMeasurements().size(), 25u);
    for (int i = 0; i < Avatar::MeasurementCount; ++i)
        EXPECT_NEAR(avatar.GetCollectedMeasurements()[static_cast<size_t>(i)], i + 1.0f, 1e-4f) << i;
}
