#include "Common/TDGL.h"

#include "Ingredient/Scene/Transformer3D.h"

#include "Avatar/SkinController.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace Tandrel;

namespace {

mat4 Translation(float x, float y, float z)
{
    mat4 m = mat4::Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

void ExpectMatrixNear(const mat4& actual, const mat4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
}

// Counts its drawing calls; fills the framebuffer red when a context is
// current and asked to paint.
class CountingObject : public SceneObject {
public:
    void Draw(unsigned, cwc::glShader*) override
    {
        ++m_Draws;
        if (m_Paint) {
            glColor3f(1, 0, 0);
            glRectf(0, 0, 64, 64);
        }
    }
    void DrawForPicking() override { ++m_Picks; }

    int m_Draws = 0;
    int m_Picks = 0;
    bool m_Paint = false;
};

// a -> b -> c, torn down by the fixture.
class Transformer3DChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.SetName("a");
        b.SetName("b");
        c.SetName("c");
        a.AddChild(&b);
        b.AddChild(&c);
    }
    void TearDown() override
    {
        b.RemoveChild(&c);
        a.RemoveChild(&b);
    }

    Transformer3D a, b, c;
};

} // namespace

TEST_F(Transformer3DChain, MatrixChangedFlagsFollowTheAncestors)
{
    a.ClearSubtreeMatrixChanged();
    EXPECT_FALSE(c.IsMatrixChanged());
    a.SetLocalMatrix(Translation(1, 0, 0));
    EXPECT_TRUE(c.IsMatrixChanged());
    EXPECT_TRUE(b.IsSubtreeMatrixChanged());
    c.ResetMatrixChanged();
    EXPECT_FALSE(a.IsMatrixChanged());

    b.SetLocalMatrix(Translation(0, 2, 0));
    b.SetLocalMatrix(Translation(0, 2, 0));
    EXPECT_FALSE(b.IsMatrixChanged()) << "storing the same matrix clears the flag";
    EXPECT_EQ(b.GetLocalMatrix()[13], 2.0f);
}

TEST_F(Transformer3DChain, WorldMatricesComposeDownTheTree)
{
    a.SetLocalMatrix(Translation(1, 0, 0));
    b.SetLocalMatrix(Translation(0, 2, 0));
    c.SetLocalMatrix(Translation(0, 0, 3));
    a.UpdateWorldMatrix();
    ExpectMatrixNear(c.GetWorldMatrix(), Translation(1, 2, 3));

    a.SetLocalMatrix(Translation(5, 0, 0));
    c.ComputeWorldMatrixFromRoot();
    EXPECT_FLOAT_EQ(c.GetPosition().x, 5.0f);
}

TEST_F(Transformer3DChain, TranslateAndRotateWorkInWorldAxes)
{
    mat4 rotated = mat4::Identity();
    rotated.SetRotation(1.5707964f, {0, 0, 1});
    a.SetLocalMatrix(rotated * Translation(10, 0, 0));
    a.UpdateWorldMatrix();
    b.Translate({1, 0, 0});
    EXPECT_NEAR(b.GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.GetPosition().y, 10.0f, 1e-4f);
    // In a's frame the world x offset is a move along -y.
    EXPECT_NEAR(b.GetLocalMatrix()[13], -1.0f, 1e-4f);

    b.Rotate({0, 0, 1}, 1.5707964f, {0, 0, 0});
    EXPECT_NEAR(b.GetPosition().x, 1.0f, 1e-4f);
    const vec3 x = b.GetAxis(0);
    EXPECT_NEAR(x.x, -1.0f, 1e-4f);
    EXPECT_NEAR(c.GetAxis(0).x, -1.0f, 1e-4f) << "children follow";
}

TEST_F(Transformer3DChain, DegenerateParentLeavesTheNodeUnchanged)
{
    mat4 flat = mat4::Identity();
    flat[10] = 0;
    a.SetLocalMatrix(flat);
    a.UpdateWorldMatrix();
    b.SetLocalMatrix(Translation(1, 2, 3));
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 0)
            b.Translate({1, 0, 0});
        else if (pass == 1)
            b.Rotate({0, 1, 0}, 0.5f, {0, 0, 0});
        else
            b.Scale(2.0f, mat3::Identity(), 0);
        ExpectMatrixNear(b.GetLocalMatrix(), Translation(1, 2, 3));
    }
}

TEST(Transformer3DScale, AxisCodesPickTheScaledAxes)
{
    struct Case {
        int axis;
        vec3 diagonal;
    } const cases[] = {{0, {2, 1, 1}}, {1, {1, 2, 1}}, {2, {1, 1, 2}}, {3, {2, 2, 1}}};
    for (const Case& c : cases) {
        Transformer3D node;
        node.Scale(2.0f, mat3::Identity(), c.axis);
        EXPECT_NEAR(node.GetLocalMatrix()[0], c.diagonal.x, 1e-5f) << c.axis;
        EXPECT_NEAR(node.GetLocalMatrix()[5], c.diagonal.y, 1e-5f) << c.axis;
        EXPECT_NEAR(node.GetLocalMatrix()[10], c.diagonal.z, 1e-5f) << c.axis;
    }
}

TEST(Transformer3DAnimation, PriorityAndWeightArbitration)
{
    Transformer3D node;
    node.SetAnimatedMatrix(0, Translation(3, 0, 0), false, 3, 1.0f);
    node.SetAnimatedMatrix(0, Translation(2, 0, 0), false, 2, 0.0f);
    EXPECT_EQ(node.ComposeAnimatedMatrix()[12], 3.0f) << "lower priority is ignored";

    node.SetAnimatedMatrix(0, Translation(7, 0, 0), false, 1, 0.7f);
    node.SetAnimatedMatrix(0, Translation(5, 0, 0), false, 1, 0.5f);
    node.SetAnimatedMatrix(0, Translation(9, 0, 0), false, 1, 0.9f);
    EXPECT_EQ(node.ComposeAnimatedMatrix()[12], 5.0f) << "equal priority: the smaller weight wins";
}

TEST(Transformer3DAnimation, HighLayerOfAnEmptyStackFillsIdentities)
{
    Transformer3D node;
    const mat4 m = Translation(1, 2, 3);
    node.SetAnimatedMatrix(3, m, false, 0, 0.0f);
    ExpectMatrixNear(node.ComposeAnimatedMatrix(), m);
    node.SetAnimatedMatrix(1, Translation(10, 0, 0), false, 0, 0.0f);
    ExpectMatrixNear(node.ComposeAnimatedMatrix(), Translation(11, 2, 3));
}

TEST(Transformer3DAnimation, OverrideThenHigherNonOverrideUsesTheStack)
{
    Transformer3D node;
    node.SetAnimatedMatrix(0, Translation(4, 0, 0), false, 0, 0.0f);
    node.SetAnimatedMatrix(0, Translation(8, 0, 0), true, 1, 0.0f);
    node.ApplyAnimatedMatrix();
    EXPECT_EQ(node.GetLocalMatrix()[12], 8.0f);

    node.SetAnimatedMatrix(0, Translation(8, 0, 0), true, 1, 0.0f);
    node.SetAnimatedMatrix(0, Translation(6, 0, 0), false, 2, 0.0f);
    node.ApplyAnimatedMatrix();
    EXPECT_EQ(node.GetLocalMatrix()[12], 6.0f);

    node.ApplyAnimatedMatrix();
    EXPECT_EQ(node.GetLocalMatrix()[12], 6.0f) << "nothing pending, nothing applied";
}

TEST_F(Transformer3DChain, MarkSubtreesById)
{
    struct Case {
        std::vector<int> ids;
        std::vector<bool> marks;
    } const cases[] = {
        {{a.GetId()}, {false, true, true}},
        {{b.GetId()}, {false, false, true}},
        {{}, {false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<bool> out;
        a.MarkSubtreesById(out, c.ids, false, true);
        EXPECT_EQ(out, c.marks);
    }
    std::vector<bool> single;
    a.MarkSubtreeById(single, a.GetId(), false, true);
    EXPECT_EQ(single, (std::vector<bool> {false, true, true}));
}

TEST_F(Transformer3DChain, CopiesLeaveSkippedSubtreesOut)
{
    b.SetLocalMatrix(Translation(0, 2, 0));
    Transformer3D* clone = nullptr;
    a.CloneHierarchy(&clone);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetChildren().Size(), 1u);
    auto* bCopy = static_cast<Transformer3D*>(clone->GetChildren()[0]);
    EXPECT_EQ(bCopy->GetName(), "b");
    EXPECT_EQ(bCopy->GetSourceId(), b.GetId());
    EXPECT_EQ(bCopy->GetPosition().y, 2.0f) << "world matrix updated on append";
    EXPECT_EQ(clone->GetSourceId(), a.GetId());
    clone->DeleteChildrenRecursive();
    delete clone;

    b.SetSkip(true);
    Transformer3D target;
    CopySubtreeAsTransformers(&b, &target);
    EXPECT_TRUE(target.GetChildren().IsEmpty());
    std::vector<Transformer3D*> unskipped;
    a.CollectUnskippedNodes(unskipped);
    EXPECT_EQ(unskipped, (std::vector<Transformer3D*> {&a, &c}));
}

TEST_F(Transformer3DChain, AClonedHierarchyTakesTheTreesMatricesUntilItsShapeChanges)
{
    Transformer3D* clone = nullptr;
    a.CloneHierarchy(&clone);
    ASSERT_NE(clone, nullptr);
    b.SetLocalMatrix(Translation(0, 7, 0));
    ASSERT_TRUE(a.UpdateClonedHierarchy(*clone));
    const auto* bCopy = static_cast<const Transformer3D*>(clone->GetChildren()[0]);
    EXPECT_EQ(bCopy->GetLocalMatrix()[13], 7.0f);
    EXPECT_EQ(bCopy, clone->GetChildren()[0]) << "the copy keeps its nodes";

    // A skipped node (an accessory) is not part of the copy either way.
    Transformer3D accessory(QStringLiteral("accessory"));
    accessory.SetSkip(true);
    c.AddChild(&accessory);
    EXPECT_TRUE(a.UpdateClonedHierarchy(*clone));
    accessory.SetSkip(false);
    EXPECT_FALSE(a.UpdateClonedHierarchy(*clone)) << "a node the copy lacks";
    accessory.DetachFromParent();
    clone->DeleteChildrenRecursive();
    delete clone;
}

TEST_F(Transformer3DChain, CollectionsByNameAndKind)
{
    c.SetName("a");
    std::map<QString, Transformer3D*> byName;
    CollectTransformersByName(&a, byName);
    EXPECT_EQ(byName.size(), 2u);
    EXPECT_EQ(byName["a"], &c) << "a later node replaces an earlier one";

    SkinController skin, other;
    a.AddController(&skin);
    c.AddController(&skin);
    b.AddController(&other);
    std::vector<SkinController*> skins;
    a.CollectSkinControllers(skins);
    EXPECT_EQ(skins, (std::vector<SkinController*> {&skin, &other}));
    a.SetSkinControllersEnabled(false);
    EXPECT_FALSE(skin.IsActive());
    EXPECT_FALSE(other.IsActive());
    a.RemoveController(&skin);
    c.RemoveController(&skin);
    b.RemoveController(&other);
}

TEST(Transformer3DObjects, AttachCountsAndRemoveReleases)
{
    Transformer3D node;
    SceneObject object, stranger;
    node.AddSceneObject(&object);
    EXPECT_EQ(object.GetParent(), &node);
    EXPECT_EQ(object.GetReferenceCount(), 1);
    node.RemoveSceneObject(&stranger);
    EXPECT_EQ(node.GetSceneObjects().Size(), 1u);
    node.RemoveSceneObject(&object);
    EXPECT_EQ(object.GetReferenceCount(), 0);
    EXPECT_EQ(object.GetParent(), nullptr);
}

TEST(Transformer3DObjects, DestroyedNodeReleasesAndUnlinksItsObjects)
{
    SceneObject survivor;
    Controller controller;
    {
        Transformer3D node;
        node.AddSceneObject(&survivor);
        node.AddController(&controller);
    }
    EXPECT_EQ(survivor.GetReferenceCount(), 0);
    EXPECT_EQ(survivor.GetParent(), nullptr);
    EXPECT_EQ(controller.GetParent(), nullptr);
    survivor.DetachFromParent();
}

TEST(Transformer3DObjects, SelectionWalksIncludeAttachedObjects)
{
    Transformer3D root, child;
    SceneObject object;
    root.AddChild(&child);
    child.AddSceneObject(&object);
    object.Select();
    root.Select();
    std::vector<Element*> selected;
    root.CollectSelected(selected);
    EXPECT_EQ(selected, (std::vector<Element*> {&root, &object}));
    root.DeselectAll();
    EXPECT_FALSE(object.IsSelected());
    child.RemoveSceneObject(&object);
    root.RemoveChild(&child);
}

TEST(Transformer3DDraw, InvisibleNodeDrawsNeitherObjectsNorChildren)
{
    Transformer3D root, child;
    CountingObject own, childObject;
    root.AddChild(&child);
    root.AddSceneObject(&own);
    child.AddSceneObject(&childObject);
    root.SetVisible(false);
    root.Draw(2, nullptr);
    root.DrawForPicking();
    EXPECT_EQ(own.m_Draws + own.m_Picks + childObject.m_Draws, 0);
    root.SetVisible(true);
    root.DrawForPicking();
    EXPECT_EQ(childObject.m_Picks, 1);
    EXPECT_EQ(own.m_Picks, 1);
    root.RemoveSceneObject(&own);
    child.RemoveSceneObject(&childObject);
    root.RemoveChild(&child);
}

namespace {

class Transformer3DGL : public TandrelTest::GLTestFixture { };

} // namespace

TEST_F(Transformer3DGL, DisplayListDrawsOnlyInModes0And2)
{
    Transformer3D node;
    CountingObject painter;
    painter.m_Paint = true;
    node.AddSceneObject(&painter);
    BeginFrame();
    node.BuildDisplayList();
    EXPECT_EQ(painter.m_Draws, 1) << "compiled once";

    struct Case {
        unsigned mode;
        int red;
    } const cases[] = {{1, 0}, {0, 255}, {2, 255}};
    for (const Case& c : cases) {
        BeginFrame();
        node.Draw(c.mode, nullptr);
        EXPECT_EQ(ReadPixel(32, 32)[0], c.red) << "mode " << c.mode;
    }
    EXPECT_EQ(painter.m_Draws, 1) << "the list replays the drawing";
    node.RemoveSceneObject(&painter);
}

TEST_F(Transformer3DGL, JointMarkerColourShowsTheHighlight)
{
    Transformer3D joint;
    joint.SetGizmoMode(true);
    // Centre the marker and flatten it into the depth range of the frame.
    mat4 place = Translation(32, 32, 0);
    place[10] = 0.01f;
    joint.SetLocalMatrix(place);
    joint.UpdateWorldMatrix();

    BeginFrame();
    joint.Draw(0, nullptr);
    const auto green = ReadPixel(32, 32);
    EXPECT_NEAR(green[1], 230, 2);
    EXPECT_NEAR(green[0], 77, 2);

    g_HighlightedNodeIds.push_back(joint.GetId());
    BeginFrame();
    joint.Draw(0, nullptr);
    const auto purple = ReadPixel(32, 32);
    g_HighlightedNodeIds.clear();
    EXPECT_NEAR(purple[0], 119, 2);
    EXPECT_NEAR(purple[2], 184, 2);
}
