/*
 * Checks how the avatar passes settings on to the skins, render shapes, materials and joints of
 * its model, and how it finds and reskins them. A TestAvatar puts a small model into the global
 * g_Library, and the tests then work through the avatar that the library holds. Values set through
 * the avatar are read back from the model's own objects, and values set on those objects are read
 * back through the avatar. AddSecondSkin supplies a further skin where a setting has to reach more
 * than one.
 */
#include "Avatar/Avatar.h"

#include "Avatar/AvatarFixture.h"
#include "Common/TDGL.h"
#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/LibraryFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tandrel;

namespace {

class AvatarSkinsTest : public ::testing::Test {
protected:
    // g_Library is shared by all tests, so the scene root is reset after each one. The test body's
    // own TestAvatar has already been destroyed by then.
    void TearDown() override { TandrelTest::ResetSceneRoot(); }

    // A second skin: a copy of the body's shape bound rigidly under Chest.
    SkinController* AddSecondSkin(TandrelTest::TestAvatar& model)
    {
        auto* shape = new Shape();
        auto* positions = new float[3 * model.m_Shape->GetVertexCount()];
        // The copy counts in vec3 while the buffer was sized as three floats for each vertex, so
        // it relies on vec3 being exactly three packed floats.
        std::memcpy(positions, model.m_Shape->GetPositionArray(), sizeof(vec3) * model.m_Shape->GetVertexCount());
        shape->AddSource(new Source(3, model.m_Shape->GetVertexCount(), positions));
        shape->SetPositionSource(0);
        auto* mesh = new IndexedMesh(shape, PrimitiveTriangles);
        const IndexedMesh& body = *model.m_Shape->Meshes()[0];
        mesh->SetIndexCount(body.GetIndexCount());
        // The positions were copied in the same order, so the body's indices fit the new shape
        // unchanged.
        mesh->SetPositionIndices(0, body.GetPositionIndices());
        shape->AddMesh(mesh);
        g_Library.AddShape(shape);
        MatShape* render = TandrelTest::TestAvatar::NewRenderShape(shape);
        // The name sits on the render shape because the avatar's look-ups identify a skin by its
        // render shape's name, not by a name of the controller.
        render->SetName(QStringLiteral("Shirt_Shape"));
        model.m_Chest->AddSceneObject(render);
        auto* skin = new SkinController();
        g_Library.AddController(skin);
        model.m_Chest->AddController(skin);
        skin->BindRigid(render);
        return skin;
    }
};

} // namespace

TEST_F(AvatarSkinsTest, CollisionPropertiesReachEverySkin)
{
    TandrelTest::TestAvatar model;
    Avatar& avatar = g_Library.GetAvatar();
    avatar.SetSkinOffset(0.0f);
    EXPECT_EQ(model.m_Skin->GetSkinOffset(), 0.0f);
    // A negative offset is ignored, so the zero set just before stays.
    avatar.SetSkinOffset(-1.0f);
    EXPECT_EQ(model.m_Skin->GetSkinOffset(), 0.0f);

    SkinController* second = AddSecondSkin(model);
    model.m_Skin->SetSkinOffset(3.0f);
    second->SetSkinOffset(5.0f);
    // When the skins disagree, the getter answers with the first skin's value, here 3 and not 5,
    // and only the uniform test reveals the difference.
    EXPECT_EQ(avatar.GetSkinOffset(), 3.0f);
    EXPECT_FALSE(avatar.IsSkinOffsetUniform());
    avatar.SetSkinOffset(4.0f);
    EXPECT_EQ(second->GetSkinOffset(), 4.0f);
    EXPECT_TRUE(avatar.IsSkinOffsetUniform());
    // A new offset leaves the skin marked for a rebuild that is still to come.
    EXPECT_TRUE(second->IsRebuildPending());

    avatar.SetStaticFriction(0.4f);
    avatar.SetKineticFriction(0.2f);
    // Refused like a negative offset, so 0.2 remains.
    avatar.SetKineticFriction(-0.5f);
    EXPECT_EQ(second->m_StaticFriction, 0.4f);
    EXPECT_EQ(avatar.GetKineticFriction(), 0.2f);
    // Writing the field directly goes past the avatar and changes one skin only. Static friction
    // is then mixed, while kinetic friction still agrees.
    second->m_StaticFriction = 0.9f;
    EXPECT_FALSE(avatar.IsStaticFrictionUniform());
    EXPECT_TRUE(avatar.IsKineticFrictionUniform());
}

// No TestAvatar is built, so there are no skins: values fall back to zero, look-ups to null, and
// the uniform tests hold because no two skins differ.
TEST_F(AvatarSkinsTest, WithoutAvatarTheGettersGiveZeroAndTheTestsTrue)
{
    const Avatar& avatar = g_Library.GetAvatar();
    EXPECT_EQ(avatar.GetSkinOffset(), 0.0f);
    EXPECT_TRUE(avatar.IsSkinOffsetUniform());
    EXPECT_EQ(avatar.GetSkinControllerName(nullptr), QString());
    EXPECT_EQ(avatar.FindSkinControllerByVertexCount(3), nullptr);
}

TEST_F(AvatarSkinsTest, DisplayModesSetPolygonModeAndTextures)
{
    TandrelTest::TestAvatar model;
    Avatar& avatar = g_Library.GetAvatar();
    // The modes are tried from 3 down to 1 so that each step shows one change: 3 draws lines
    // without textures, 2 goes back to filled polygons, and 1 turns the textures on again.
    avatar.SetDisplayMode(3);
    EXPECT_EQ(avatar.GetDisplayMode(), 3);
    EXPECT_EQ(model.m_RenderShape->GetPolygonMode(), static_cast<uint32_t>(GL_LINE));
    EXPECT_FALSE(model.m_RenderShape->GetUseTextures());
    avatar.SetDisplayMode(2);
    EXPECT_EQ(model.m_RenderShape->GetPolygonMode(), static_cast<uint32_t>(GL_FILL));
    EXPECT_FALSE(model.m_RenderShape->GetUseTextures());
    avatar.SetDisplayMode(1);
    EXPECT_TRUE(model.m_RenderShape->GetUseTextures());
}

TEST_F(AvatarSkinsTest, XRayShowsJointsAndMakesTheSkinUnpickable)
{
    TandrelTest::TestAvatar model;
    Avatar& avatar = g_Library.GetAvatar();
    Material* material = model.m_RenderShape->Meshes()[0]->GetMaterial();
    // Starts from a mode other than normal to show that leaving X-ray does not bring the earlier
    // mode back: the material ends as normal, not inactive.
    material->SetDisplayMode(MaterialDisplayInactive);
    avatar.SetXRay(true);
    EXPECT_TRUE(avatar.IsXRay());
    EXPECT_TRUE(model.m_Spine->IsGizmoMode());
    EXPECT_EQ(material->GetDisplayMode(), MaterialDisplayUnpickable);
    avatar.SetXRay(false);
    EXPECT_FALSE(model.m_Chest->IsGizmoMode());
    EXPECT_EQ(material->GetDisplayMode(), MaterialDisplayNormal);
}

TEST_F(AvatarSkinsTest, LookUpsFindSkinsByCountAndRenderShapeName)
{
    TandrelTest::TestAvatar model;
    const Avatar& avatar = g_Library.GetAvatar();
    const int count = static_cast<int>(model.m_Skin->GetVertexCount());
    EXPECT_EQ(avatar.FindSkinControllerByVertexCount(count), model.m_Skin);
    // The vertex count must match exactly; one more finds nothing.
    EXPECT_EQ(avatar.FindSkinControllerByVertexCount(count + 1), nullptr);
    EXPECT_EQ(avatar.FindSkinController(count, QStringLiteral("Body_Shape")), model.m_Skin);
    // With a name given, a matching count is not enough.
    EXPECT_EQ(avatar.FindSkinController(count, QStringLiteral("Other")), nullptr);
    EXPECT_EQ(avatar.GetSkinControllerName(model.m_Skin), "Body_Shape");
}

TEST_F(AvatarSkinsTest, ReskinningFollowsTheJointsAndTheRestSkeletonCopiesTheTree)
{
    TandrelTest::TestAvatar model;
    Avatar& avatar = g_Library.GetAvatar();
    const vec3 before = model.m_Skin->m_Positions[0];
    model.m_Hips->SetLocalMatrix(TandrelTest::Translation(30, TandrelTest::TestAvatar::HipsHeight, 0));
    // Moving a joint does not move the skin by itself; the vertices follow once the skins are
    // updated. Hips moved by 30 in x, so vertex 0 does too.
    avatar.UpdateSkins(true);
    EXPECT_NEAR(model.m_Skin->m_Positions[0].x, before.x + 30.0f, 1e-3f);

    Transformer3D* rest = avatar.GetRestSkeleton();
    ASSERT_NE(rest, nullptr);
    ASSERT_EQ(rest->GetChildren().Size(), 1u);
    EXPECT_EQ(rest->GetChildren()[0]->GetName(), "Hips");
    // The copy is a separate node that keeps the id of the joint it was made from, which ties the
    // rest skeleton back to the live tree.
    EXPECT_EQ(rest->GetChildren()[0]->GetSourceId(), model.m_Hips->GetId());
    Transformer3D extra(QStringLiteral("Hair"));
    // With true the model is added beside the copy of Hips, giving two children.
    avatar.AttachModelCopy(&extra, true);
    EXPECT_EQ(rest->GetChildren().Size(), 2u);
    // A null model with false starts over from the live tree, so Hair is gone and Hips is the only
    // child. The skeleton is fetched anew afterwards instead of through rest.
    avatar.AttachModelCopy(nullptr, false);
    ASSERT_NE(avatar.GetRestSkeleton(), nullptr);
    EXPECT_EQ(avatar.GetRestSkeleton()->GetChildren().Size(), 1u);
}
