#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"

#include "Ingredient/Scene/Transformer.h"

#include <gtest/gtest.h>

using Tandrel::HierarchyDeposit;
using Tandrel::Transformer;

TEST(HierarchyDeposit, RestoresTheChildrenInOrderAnyNumberOfTimes)
{
    Transformer root;
    Transformer a;
    Transformer b;
    Transformer c;
    Transformer grandChild;
    for (Transformer* child : {&a, &b, &c})
        root.AddChild(child);
    b.AddChild(&grandChild);
    HierarchyDeposit deposit(&root);

    root.RemoveChild(&b);
    root.RemoveChild(&a);
    b.RemoveChild(&grandChild);
    root.AddChild(&grandChild);
    for (int round = 0; round < 2; ++round) {
        deposit.Restore();
        ASSERT_EQ(root.GetChildren().Size(), 3u);
        EXPECT_EQ(root.GetChildren()[0], &a);
        EXPECT_EQ(root.GetChildren()[1], &b);
        EXPECT_EQ(root.GetChildren()[2], &c);
        EXPECT_EQ(b.GetParent(), &root);
        ASSERT_EQ(b.GetChildren().Size(), 1u);
        EXPECT_EQ(b.GetChildren()[0], &grandChild);
        EXPECT_EQ(grandChild.GetParent(), &b);
    }
    for (Transformer* node : {&root, &a, &b, &c})
        node->GetChildren().Clear();
}
