#include "Ingredient/Scene/ArrayVector.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tandrel;

// The sanitizer build reports a leak or a double free if ownership is wrong.
TEST(ArrayVector, OwningListFreesItsArraysAndSharingListLeavesThem)
{
    auto kept = std::make_unique<unsigned int[]>(4);
    {
        ArrayVector<unsigned int*> owning(true);
        owning.PushBack(new unsigned int[3]);
        owning.PushBack(nullptr);
        ArrayVector<unsigned int*> sharing(false);
        sharing.PushBack(kept.get());
    }
    kept[0] = 1;
    EXPECT_EQ(kept[0], 1u);
}
