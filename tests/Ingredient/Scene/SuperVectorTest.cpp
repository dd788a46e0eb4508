#include "Ingredient/Scene/SuperVector.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tandrel;

namespace {

// Records the order in which items are deleted.
struct Item {
    Item(int id, std::vector<int>* deleted)
        : m_Id(id)
        , m_Deleted(deleted)
    {
    }
    ~Item() { m_Deleted->push_back(m_Id); }
    int m_Id;
    std::vector<int>* m_Deleted;
};

} // namespace

TEST(SuperVector, OwningListDeletesInOrderAndSkipsNulls)
{
    std::vector<int> deleted;
    {
        SuperVector<Item*> list(true);
        list.PushBack(new Item(1, &deleted));
        list.PushBack(nullptr);
        list.PushBack(new Item(2, &deleted));
    }
    EXPECT_EQ(deleted, (std::vector<int> {1, 2}));
}

TEST(SuperVector, ClearDeletesOnlyWhenOwningOrAsked)
{
    std::vector<int> deleted;
    Item kept(1, &deleted);
    SuperVector<Item*> shared;
    shared.PushBack(&kept);
    shared.Clear(false);
    EXPECT_TRUE(shared.IsEmpty());
    EXPECT_TRUE(deleted.empty());

    shared.PushBack(new Item(2, &deleted));
    shared.Clear(true);
    EXPECT_EQ(deleted, (std::vector<int> {2}));
}

TEST(SuperVector, EraseAtDeletesExactlyThatSlot)
{
    std::vector<int> deleted;
    SuperVector<Item*> list(true);
    for (int id = 0; id < 3; ++id)
        list.PushBack(new Item(id, &deleted));
    list.EraseAt(1);
    EXPECT_EQ(deleted, (std::vector<int> {1}));
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[1]->m_Id, 2);
}

TEST(SuperVector, EraseOfAbsentPointerChangesNothing)
{
    std::vector<int> deleted;
    Item outsider(9, &deleted);
    SuperVector<Item*> list(true);
    list.PushBack(new Item(1, &deleted));
    list.Erase(&outsider);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_TRUE(deleted.empty());
}
