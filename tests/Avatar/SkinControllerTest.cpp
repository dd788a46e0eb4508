#include "Avatar/SkinController.h"

#include "Avatar/AvatarFixture.h"

#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tandrel;

namespace {

using TandrelTest::Translation;

// A skin over a triangle fan of the points, bound to joints whose world
// matrices are the inverse binds' inverses.
class SkinFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_Root.GetChildren().Clear(false);
        TandrelTest::ResetSceneRoot();
    }

    void BindTriangle(const std::vector<vec3>& points)
    {
        TandrelTest::AddPositionsAndNormals(m_Shape, points);
        TandrelTest::AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2});
        ASSERT_TRUE(m_Skin.BindShape(&m_Shape));
        m_Root.AddChild(&m_Joint);
        m_Skin.SetJointBindings({QStringLiteral("Joint")}, {mat4::Identity()}, true);
        m_Skin.SetJoint(0, &m_Joint);
        m_Skin.AddSkeletonRoot(&m_Root);
    }

    void Weigh(std::vector<std::vector<std::pair<uint32_t, float>>> influences)
    {
        std::vector<SkinController::JointWeight> weights;
        for (const auto& vertex : influences) {
            SkinController::JointWeight w;
            for (const auto& [joint, weight] : vertex) {
                w.m_JointIndices.push_back(joint);
                w.m_Weights.push_back(weight);
            }
            w.m_Count = static_cast<uint32_t>(vertex.size());
            weights.push_back(w);
        }
        m_Skin.SetJointWeights(weights);
        m_Skin.FinishJointResolution();
    }

    // One pass as the scene root runs it.
    bool Pass()
    {
        const bool updated = m_Skin.Update(0.0, nullptr);
        m_Skin.ClearRebuildFlag();
        m_Skin.ResetJointsChanged();
        return updated;
    }

    Shape m_Shape;
    Transformer3D m_Root;
    Transformer3D m_Joint;
    SkinController m_Skin;
};

} // namespace

TEST_F(SkinFixture, WeightsAreUsedAsStoredAndNoInfluenceLandsAtTheOrigin)
{
    BindTriangle({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Weigh({{{0, 1.0f}}, {{0, 0.25f}, {0, 0.25f}}, {}});
    m_Joint.SetLocalMatrix(Translation(10, 0, 0));
    EXPECT_TRUE(Pass());
    EXPECT_EQ(m_Skin.m_Positions[0], vec3(11, 0, 0));
    EXPECT_EQ(m_Skin.m_Positions[1], vec3(5, 0.5f, 0));
    EXPECT_EQ(m_Skin.m_Positions[2], vec3(0, 0, 0));
    // The shape draws the skinned positions.
    EXPECT_EQ(TandrelTest::PositionAt(m_Shape, 0), vec3(11, 0, 0));
    EXPECT_TRUE(m_Skin.m_MovedBefore);
}

TEST_F(SkinFixture, AStillSkeletonIsNotSkinnedAgainUntilRebuildIsAsked)
{
    BindTriangle({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Weigh({{{0, 1.0f}}, {{0, 1.0f}}, {{0, 1.0f}}});
    EXPECT_TRUE(Pass());
    EXPECT_FALSE(m_Skin.HaveJointsMoved());
    m_Skin.m_Positions[0] = vec3(99, 99, 99);
    EXPECT_TRUE(Pass());
    EXPECT_EQ(m_Skin.m_Positions[0], vec3(99, 99, 99));
    EXPECT_FALSE(m_Skin.CheckJointsMoved());

    m_Skin.SetSkinOffset(5.0f);
    EXPECT_TRUE(m_Skin.HaveJointsMoved());
    EXPECT_TRUE(Pass());
    EXPECT_EQ(m_Skin.m_Positions[0], vec3(1, 0, 0));
    EXPECT_EQ(m_Skin.GetSkinOffset(), 5.0f);

    m_Skin.m_Moved = false;
    m_Joint.SetLocalMatrix(Translation(0, 1, 0));
    EXPECT_TRUE(m_Skin.CheckJointsMoved());
    EXPECT_TRUE(m_Skin.m_Moved);
}

TEST_F(SkinFixture, NoSkinningWhileDisabledOrDrivenByAnAnimation)
{
    BindTriangle({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Weigh({{{0, 1.0f}}, {{0, 1.0f}}, {{0, 1.0f}}});
    m_Skin.m_AnimationMode = 1;
    EXPECT_FALSE(m_Skin.Update(0.0, nullptr));
    m_Skin.m_AnimationMode = 0;
    m_Skin.SetEnabled(false);
    EXPECT_FALSE(m_Skin.Update(0.0, nullptr));
    m_Skin.SetEnabled(true);
    EXPECT_TRUE(m_Skin.Update(0.0, nullptr));
}

TEST_F(SkinFixture, AnUnresolvedJointOrAMissingShapeLeavesItUnbound)
{
    SkinController unresolved;
    Shape shape;
    TandrelTest::AddPositionsAndNormals(shape, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    TandrelTest::AddMesh(shape, PrimitiveTriangles, {0, 1, 2});
    ASSERT_TRUE(unresolved.BindShape(&shape));
    EXPECT_EQ(shape.GetOwnerController(), &unresolved);
    unresolved.SetJointBindings({QStringLiteral("Lost")}, {mat4::Identity()}, true);
    unresolved.FinishJointResolution();
    EXPECT_FALSE(unresolved.IsBound());
    EXPECT_FALSE(unresolved.Update(0.0, nullptr));

    SkinController empty;
    Shape noPositions;
    EXPECT_FALSE(empty.BindShape(&noPositions));
    EXPECT_FALSE(empty.IsBound());
    EXPECT_EQ(empty.GetBoundShape(), &noPositions);
}

TEST_F(SkinFixture, ARigidMeshMovesExactlyWithItsNode)
{
    auto* shape = new Shape();
    TandrelTest::AddPositionsAndNormals(*shape, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    TandrelTest::AddMesh(*shape, PrimitiveTriangles, {0, 1, 2});
    g_Library.AddShape(shape);
    MatShape* renderShape = TandrelTest::TestAvatar::NewRenderShape(shape);
    auto* node = new Transformer3D(QStringLiteral("Prop"));
    node->SetLocalMatrix(Translation(100, 0, 0));
    m_Root.AddChild(node);
    node->AddSceneObject(renderShape);
    auto* skin = new SkinController();
    g_Library.AddController(skin);
    node->AddController(skin);
    skin->BindRigid(renderShape);
    ASSERT_TRUE(skin->IsBound());
    EXPECT_EQ(skin->GetJointCount(), 1u);
    EXPECT_EQ(skin->m_Positions[1], vec3(110, 0, 0));
    EXPECT_EQ(TandrelTest::PositionAt(*shape, 1), vec3(110, 0, 0));

    node->SetLocalMatrix(Translation(100, 25, -5));
    skin->Update(0.0, nullptr);
    EXPECT_EQ(skin->m_Positions[0], vec3(100, 25, -5));
    EXPECT_EQ(skin->m_Positions[2], vec3(100, 35, -5));

    MatShape* orphan = TandrelTest::TestAvatar::NewRenderShape(shape);
    SkinController noParent;
    EXPECT_FATAL_CHECK(noParent.BindRigid(orphan));
    node->DeleteChildrenRecursive();
    m_Root.GetChildren().Clear(false);
    delete node;
}

TEST_F(SkinFixture, ProjectionOntoATriangleGivesEdgeCoordinatesAndPlaneDistance)
{
    BindTriangle({{1, 1, 0}, {3, 1, 0}, {1, 4, 0}});
    float uv[2] = {-7.0f, -7.0f};
    EXPECT_NEAR(m_Skin.ClosestPointOnTriangle(0, vec3(3, 1, 0), uv), 0.0f, 1e-6f);
    EXPECT_NEAR(uv[0], 1.0f, 1e-6f);
    EXPECT_NEAR(uv[1], 0.0f, 1e-6f);
    const vec3 n = m_Skin.m_TriangleNormals[0];
    EXPECT_NEAR(m_Skin.ClosestPointOnTriangle(0, vec3(1, 1, 0) + n * 5.0f, uv), 5.0f, 1e-5f);
    EXPECT_NEAR(uv[0], 0.0f, 1e-6f);
    EXPECT_NEAR(uv[1], 0.0f, 1e-6f);

    SkinController flat;
    Shape line;
    TandrelTest::AddPositionsAndNormals(line, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    TandrelTest::AddMesh(line, PrimitiveTriangles, {0, 1, 2});
    ASSERT_TRUE(flat.BindShape(&line));
    uv[0] = 0.3f;
    uv[1] = 0.4f;
    EXPECT_EQ(flat.ClosestPointOnTriangle(0, vec3(5, 5, 5), uv), 3.4028235e38f);
    EXPECT_EQ(uv[0], 0.3f);
    EXPECT_EQ(uv[1], 0.4f);
}

TEST_F(SkinFixture, AnAnimationCommitStoresItsClaimAndRefreshesTheShape)
{
    BindTriangle({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    Weigh({{{0, 1.0f}}, {{0, 1.0f}}, {{0, 1.0f}}});
    m_Skin.m_Positions[0] = vec3(4, 0, 0);
    m_Skin.SetControllerValue(3, 0.5f);
    EXPECT_EQ(m_Skin.m_ControllerIndex, 3u);
    EXPECT_EQ(m_Skin.m_ControllerValue, 0.5f);
    EXPECT_EQ(TandrelTest::PositionAt(m_Shape, 0), vec3(4, 0, 0));
}
