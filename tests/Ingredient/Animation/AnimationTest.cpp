#include "Ingredient/Animation/Animation.h"

#include <gtest/gtest.h>

using namespace Tandrel;

TEST(Animation, EveryAnimationCountsOneUpAndStartsUnset)
{
    const uint32_t before = g_AnimationCounter;
    const Animation animation;
    EXPECT_EQ(g_AnimationCounter, before + 1);
    EXPECT_EQ(animation.GetStartTime(), -1.0f);
    EXPECT_EQ(animation.GetEndTime(), -1.0f);
    EXPECT_TRUE(animation.IsEnabled());
    EXPECT_FALSE(animation.HasDataAt(0.0f));
    EXPECT_FALSE(animation.IsClothAnimation());
}

TEST(Animation, TimesClassifyAgainstTheKeysStrictly)
{
    struct Case {
        float t;
        unsigned matchClass;
        float distance;
        float time;
    };
    for (const Case c : {Case {0.5f, MatchBefore, 0.5f, 1.0f}, Case {1.0f, MatchInside, NoMatchDistance, 1.0f},
             Case {1.5f, MatchInside, NoMatchDistance, 1.5f}, Case {2.0f, MatchInside, NoMatchDistance, 2.0f},
             Case {2.25f, MatchAfter, 0.25f, 2.0f}}) {
        const AnimationMatch match = ClassifyAnimationTime(c.t, 1.0f, 2.0f);
        EXPECT_EQ(match.matchClass, c.matchClass) << c.t;
        EXPECT_EQ(match.distance, c.distance) << c.t;
        EXPECT_EQ(match.time, c.time) << c.t;
    }
}
