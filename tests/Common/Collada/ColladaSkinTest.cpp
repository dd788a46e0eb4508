// Skin controllers: both joint array forms, the bind shape, out-of-range
// joint indices, and the damaged skins that stay unbound.
#include "Common/Collada/ColladaFixture.h"

#include "Avatar/SkinController.h"

using namespace Tandrel;
using namespace TandrelTest;

namespace {

class ColladaSkins : public ColladaTest {
protected:
    // The skin controller attached to the node, or null.
    SkinController* Skin(const char* node) const
    {
        Transformer3D* found = Node(QLatin1String(node));
        if (!found)
            return nullptr;
        for (Controller* controller : found->GetControllers()) {
            if (auto* skin = dynamic_cast<SkinController*>(controller))
                return skin;
        }
        return nullptr;
    }
};

TEST_F(ColladaSkins, NameArrayJointsBindBySidAndOutOfRangeIndicesBecomeTheLastJoint)
{
    ASSERT_NE(Load("skin_name_array.dae"), nullptr);
    SkinController* skin = Skin("Body");
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->IsBound());
    ASSERT_EQ(skin->GetJointCount(), 5u);
    EXPECT_TRUE(skin->AreJointNamesSids());
    const char* names[] = {"Root", "Spine", "Chest", "Neck", "Head"};
    for (uint32_t j = 0; j < 5; ++j) {
        ASSERT_NE(skin->GetJoint(j), nullptr) << j;
        EXPECT_EQ(skin->GetJoint(j)->GetName(), QLatin1String(names[j]));
    }
    // Inverse bind matrix 1 moves down one metre: -1000 mm.
    EXPECT_FLOAT_EQ(skin->GetInverseBindMatrix(1)[13], -1000.0f);

    const std::vector<SkinController::JointWeight>& weights = skin->GetJointWeights();
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_EQ(weights[1].m_Count, 2u);
    EXPECT_EQ(weights[1].m_JointIndices, (std::vector<uint32_t> {1, 2}));
    EXPECT_FLOAT_EQ(weights[1].m_Weights[1], 0.75f);
    // The bind-shape index -1 and index 5 of 5 joints both become joint 4.
    EXPECT_EQ(weights[2].m_JointIndices, (std::vector<uint32_t> {4}));
    EXPECT_EQ(weights[3].m_JointIndices, (std::vector<uint32_t> {4}));
    EXPECT_FLOAT_EQ(weights[3].m_Weights[0], 1.0f);

    // "Tail" is no node of the skeleton: that skin stays unbound.
    SkinController* lost = Skin("Lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->IsBound());
}

TEST_F(ColladaSkins, IdrefJointsBindAndTheBindShapeMovesTheSkin)
{
    ASSERT_NE(Load("skin_idref_array.dae"), nullptr);
    SkinController* skin = Skin("good");
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->IsBound());
    EXPECT_FALSE(skin->AreJointNamesSids());
    ASSERT_EQ(skin->GetJointCount(), 3u);
    EXPECT_EQ(skin->GetJoint(2)->GetName(), QStringLiteral("joint3"));
    // The bind shape translates x by 0.5 m.
    ASSERT_FALSE(skin->GetRestPositions().empty());
    float smallestX = 1e9f;
    for (const vec3& p : skin->GetRestPositions())
        smallestX = std::min(smallestX, p.x);
    EXPECT_NEAR(smallestX, 500.0f, 1e-3f);
}

TEST_F(ColladaSkins, DamagedOrMismatchedSkinsStayUnbound)
{
    ASSERT_NE(Load("skin_idref_array.dae"), nullptr);
    // 47 bind matrix values for 3 joints, short v, a weight index past the
    // array, short vcount, a weight count that is not the vertex count, an
    // IDREF joint on a plain node and an IDREF that leads nowhere.
    for (const char* node :
        {"bind47", "shortV", "weightPast", "shortVcount", "countMismatch", "plainNode", "unresolved"}) {
        SkinController* skin = Skin(node);
        ASSERT_NE(skin, nullptr) << node;
        EXPECT_FALSE(skin->IsBound()) << node;
    }
    EXPECT_TRUE(Skin("good")->IsBound());
}

TEST_F(ColladaSkins, OwnSkinsGiveEveryUnskinnedShapeARigidBinding)
{
    ASSERT_NE(Load("primitives.dae", true), nullptr);
    std::map<int, MatShape*> shapes;
    m_Root->CollectMatShapes(shapes);
    ASSERT_FALSE(shapes.empty());
    size_t bound = 0;
    for (const auto& [id, shape] : shapes) {
        // Lines cannot be triangulated, so they cannot be skinned.
        bool lines = false;
        for (const IndexedMesh* mesh : shape->GetShape()->Meshes())
            lines = lines || mesh->GetKind() == PrimitiveLines || mesh->GetKind() == PrimitiveLineStrip;
        auto* owner = dynamic_cast<SkinController*>(shape->GetShape()->GetOwnerController());
        EXPECT_EQ(owner != nullptr, !lines) << shape->GetName().toStdString();
        bound += owner ? 1 : 0;
    }
    EXPECT_GT(bound, 0u);
}

} // namespace
