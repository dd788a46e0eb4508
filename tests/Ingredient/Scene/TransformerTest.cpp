#include "Ingredient/Scene/Transformer.h"

#include "Ingredient/Scene/Controller.h"
#include "Ingredient/Scene/TransformerList.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace Tandrel;

namespace {

// A leaf that answers picks with a fixed distance (negative: no hit).
class PickableNode : public Transformer {
public:
    explicit PickableNode(float distance)
        : m_Distance(distance)
    {
    }
    Transformer* PickTopmost(const vec2&, float, bool, int) override { return m_Distance >= 0 ? this : nullptr; }
    Transformer* PickNearest(const vec2&, float, float* distance) override
    {
        if (m_Distance < 0)
            return nullptr;
        *distance = m_Distance;
        return this;
    }

private:
    float m_Distance;
};

// root -> a -> (a1, a2), root -> b -> b1; nodes are owned by the fixture.
class TransformerTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.AddChild(&a);
        root.AddChild(&b);
        a.AddChild(&a1);
        a.AddChild(&a2);
        b.AddChild(&b1);
    }
    void SelectEvery()
    {
        for (Transformer* node : {&root, &a, &b, &a1, &a2, &b1})
            node->Select();
    }
    std::vector<bool> Flags()
    {
        std::vector<Transformer*> nodes;
        std::vector<bool> selected;
        root.CollectSelectionFlags(nodes, selected);
        return selected;
    }

    Transformer root, a, b, a1, a2, b1;
};

} // namespace

TEST_F(TransformerTree, AddChildLinksAndIndicesFollowTheOrder)
{
    EXPECT_EQ(a2.GetParent(), &a);
    root.UpdateChildIndices();
    EXPECT_EQ(b.GetIndex(), 1);
    EXPECT_EQ(a2.GetIndex(), 1);
    EXPECT_EQ(b1.GetIndexInParent(), 0u);
    EXPECT_TRUE(root.Contains(&b1));
    EXPECT_FALSE(a.Contains(&b1));
}

TEST_F(TransformerTree, CollectSelectionFlagsIsPreOrder)
{
    a2.Select();
    b.Select();
    EXPECT_EQ(Flags(), (std::vector<bool> {false, false, false, true, true, false}));
}

TEST_F(TransformerTree, SelectNodeDeselectsSiblingSubtreesOnly)
{
    SelectEvery();
    a.SelectNode(false, true, false);
    // root, a, a1, a2, b, b1
    EXPECT_EQ(Flags(), (std::vector<bool> {true, true, true, true, false, false}));
}

TEST_F(TransformerTree, SelectNodeWithParentsSelectsTheAncestorChain)
{
    b.Select();
    a1.SelectNode(true, true, false);
    EXPECT_EQ(Flags(), (std::vector<bool> {true, true, true, false, false, false}));
}

TEST_F(TransformerTree, DeselectOthersKeepsOnlyTheSubtree)
{
    SelectEvery();
    a.DeselectOthers();
    EXPECT_EQ(Flags(), (std::vector<bool> {false, true, true, true, false, false}));
    root.Select();
    root.DeselectOthers();
    EXPECT_TRUE(root.IsSelected());
}

TEST_F(TransformerTree, FindDeepestSelectedNode)
{
    EXPECT_EQ(root.FindDeepestSelectedNode(), nullptr);
    b.Select();
    a2.Select();
    EXPECT_EQ(root.FindDeepestSelectedNode(), &a2);
    b1.Select();
    EXPECT_EQ(root.FindDeepestSelectedNode(), &a2) << "the earlier of equal depths";
    a2.Deselect();
    root.Select();
    EXPECT_EQ(root.FindDeepestSelectedNode(), &b1);
    EXPECT_TRUE(root.IsAnySelected());
}

TEST_F(TransformerTree, RemoveChildOfANonChildLeavesBothAlone)
{
    a.RemoveChild(&b1);
    EXPECT_EQ(b1.GetParent(), &b);
    EXPECT_EQ(b.GetChildren().Size(), 1u);
    b1.DetachFromParent();
    EXPECT_EQ(b1.GetParent(), nullptr);
    EXPECT_TRUE(b.GetChildren().IsEmpty());
}

TEST_F(TransformerTree, IndexOfANodeMissingFromItsParentIsFatal)
{
    Transformer stray;
    stray.SetParent(&a);
    EXPECT_FATAL_CHECK(stray.GetIndexInParent());
    stray.SetParent(nullptr);
}

TEST(TransformerPick, TopmostIsTheLaterChildNearestTheEarlierOnTies)
{
    Transformer parent;
    PickableNode first(2.0f), second(2.0f), miss(-1.0f);
    parent.AddChild(&first);
    parent.AddChild(&second);
    parent.AddChild(&miss);
    float distance = 0;
    EXPECT_EQ(parent.PickTopmost({0, 0}, 1.0f, false, 0), &second);
    EXPECT_EQ(parent.PickNearest({0, 0}, 1.0f, &distance), &first);
    EXPECT_EQ(distance, 2.0f);

    Transformer empty;
    empty.AddChild(&miss);
    EXPECT_EQ(empty.PickNearest({0, 0}, 1.0f, &distance), nullptr);
    EXPECT_EQ(distance, std::numeric_limits<float>::max());
}

TEST(TransformerPattern, GetPatternFindsTheNearestPatternAbove)
{
    Transformer editor;
    Pattern pattern;
    Transformer inner, point, outside;
    editor.AddChild(&pattern);
    pattern.AddChild(&inner);
    inner.AddChild(&point);
    editor.AddChild(&outside);
    EXPECT_EQ(point.GetPattern(), &pattern);
    EXPECT_EQ(pattern.GetPattern(), &pattern);
    EXPECT_EQ(outside.GetPattern(), nullptr);
    EXPECT_EQ(FindParentPattern(&inner), &pattern);
}

TEST(TransformerFind, FindsAControllerOfADeep3DNode)
{
    Transformer3D root, child, grandchild;
    Controller controller;
    root.AddChild(&child);
    child.AddChild(&grandchild);
    grandchild.AddController(&controller);
    EXPECT_EQ(root.Find(controller.GetId()), &controller);
    EXPECT_EQ(root.Find(grandchild.GetId()), &grandchild);
    EXPECT_EQ(root.Find(-7), nullptr);
    grandchild.RemoveController(&controller);
}

TEST(TransformerDelete, DeleteElementsOfTypeKeepsTheOthersInOrder)
{
    Transformer parent;
    Transformer keptFirst, keptSecond;
    parent.AddChild(&keptFirst);
    auto* light = new Transformer;
    light->SetType(ElementTypeLight);
    parent.AddChild(light);
    parent.AddChild(&keptSecond);
    parent.DeleteElementsOfType(ElementTypeLight);
    ASSERT_EQ(parent.GetChildren().Size(), 2u);
    EXPECT_EQ(parent.GetChildren()[1], &keptSecond);
}

TEST(TransformerListTest, GoingOutOfScopeLeavesTheNodesAlive)
{
    auto node = std::make_unique<Transformer>();
    const int id = node->GetId();
    {
        TransformerList list;
        list.push_back(node.get());
    }
    EXPECT_EQ(Element::FindElement(id), node.get());
}
