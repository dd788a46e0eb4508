#include "Ingredient/Scene/ElementVector.h"

#include "Ingredient/Scene/Element.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tandrel;

TEST(ElementVector, DeleteUnreferencedKeepsCountedElementsInOrder)
{
    ElementVector<Element*> list;
    std::vector<Element*> elements;
    for (int i = 0; i < 5; ++i) {
        elements.push_back(new Element);
        list.PushBack(elements.back());
        if (i != 1 && i != 3)
            elements.back()->AddReference();
    }
    list.DeleteUnreferenced();
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0], elements[0]);
    EXPECT_EQ(list[1], elements[2]);
    EXPECT_EQ(list[2], elements[4]);

    list.DeleteUnreferenced();
    EXPECT_EQ(list.Size(), 3u);
    for (Element* e : list) {
        e->ReleaseReference();
        delete e;
    }
}

TEST(ElementVector, FindByNameIsExactAndDeselectAllClearsEvery)
{
    Element a;
    Element b;
    a.SetName("Front");
    b.SetName("Back");
    a.Select();
    b.Select();
    ElementVector<Element*> list;
    list.PushBack(&a);
    list.PushBack(&b);
    EXPECT_EQ(list.FindByName("Back"), &b);
    EXPECT_EQ(list.FindByName("back"), nullptr);
    list.DeselectAll();
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(b.IsSelected());
}
