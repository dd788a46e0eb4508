#include "Simulation/Collision/HashTable.h"

#include <gtest/gtest.h>

using Tandrel::ElementInfo;
using Tandrel::HashTable;

TEST(HashTable, BuildNumbersEdgesInOrderOfFirstAppearance)
{
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
    HashTable table;
    table.Build(2, indices);
    EXPECT_EQ(table.GetEntryCount(), 5u);
    const struct {
        uint32_t a, b;
        int32_t number;
    } edges[] = {{0, 1, 0}, {1, 2, 1}, {0, 2, 2}, {1, 3, 3}, {2, 3, 4}, {2, 1, 1}, {3, 2, 4}};
    for (const auto& edge : edges) {
        ElementInfo found;
        ASSERT_TRUE(table.Find(edge.a, edge.b, found));
        EXPECT_EQ(found.m_Value, edge.number);
        EXPECT_EQ(found.m_First, std::min(edge.a, edge.b));
        EXPECT_EQ(found.m_Second, std::max(edge.a, edge.b));
    }
    ElementInfo untouched(7, 8, 9);
    EXPECT_FALSE(table.Find(0, 3, untouched));
    EXPECT_EQ(untouched.m_Value, 9);
}

TEST(HashTable, InsertKeepsDuplicatesAndFindReturnsTheFirst)
{
    HashTable table;
    table.Resize(4);
    table.Insert(5, 2, 10);
    table.Insert(2, 5, 20);
    EXPECT_EQ(table.GetEntryCount(), 2u);
    ElementInfo found;
    ASSERT_TRUE(table.Find(2, 5, found));
    EXPECT_EQ(found.m_Value, 10);
}

TEST(HashTable, EmptyTableFindsNothing)
{
    HashTable table;
    table.Build(0, nullptr);
    ElementInfo found;
    EXPECT_FALSE(table.Find(0, 1, found));
    EXPECT_EQ(table.GetEntryCount(), 0u);
}
