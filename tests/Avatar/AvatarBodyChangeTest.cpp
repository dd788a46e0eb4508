// A change of body from another avatar's shape: a body whose skin has that
// shape's triangles starts vertex for vertex where that skin was; a body of
// other triangles starts brought to the other body's height and within its
// outline seen from its axis. Either way the steps end in the body's own
// shape, and the change ends by itself; a size set on the way leaves the
// body where it stands, and the change goes on from there to the body's own
// shape at that size.
#include "Avatar/ShippedAvatar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using TandrelTest::ShippedAvatarTest;

constexpr float kFrames = 10.0f;
// The height to the neck set on the change's way is this much longer (mm).
constexpr float kLongerNeck = 30.0f;

struct Extent {
    float bottom = 1e9f;
    float top = -1e9f;
    // The farthest a vertex lies from the vertical axis through the centre
    // of the box, at the height band's middle.
    float widest = 0.0f;
};

Extent ExtentOf(const std::vector<vec3>& positions)
{
    Extent e;
    float left = 1e9f, right = -1e9f, back = 1e9f, front = -1e9f;
    for (const vec3& p : positions) {
        e.bottom = std::min(e.bottom, p.y);
        e.top = std::max(e.top, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        back = std::min(back, p.z);
        front = std::max(front, p.z);
    }
    for (const vec3& p : positions)
        e.widest = std::max(e.widest, std::hypot(p.x - (left + right) / 2, p.z - (back + front) / 2));
    return e;
}

// The largest distance between two vertices of the same index (mm).
float FarthestApart(const std::vector<vec3>& a, const std::vector<vec3>& b)
{
    float farthest = 0.0f;
    for (size_t v = 0; v < a.size() && v < b.size(); ++v)
        farthest = std::max(farthest, (a[v] - b[v]).Length());
    return farthest;
}

class AvatarBodyChange : public ShippedAvatarTest, public ::testing::WithParamInterface<bool> {
protected:
    // man_east's shape, taken before woman_west comes in his place; with
    // otherTriangles one of its triangles turned, so that no skin of hers
    // has its triangles.
    std::vector<Tandrel::Avatar::SkinShape> ManEastShape(bool otherTriangles)
    {
        EXPECT_TRUE(LoadAvatar(QStringLiteral("man_east")));
        std::vector<Tandrel::Avatar::SkinShape> shape = TheAvatar().CaptureBodyShape();
        TheAvatar().Clear();
        EXPECT_FALSE(shape.empty());
        if (otherTriangles && !shape.empty())
            std::swap(shape[0].indices[0], shape[0].indices[1]);
        return shape;
    }
};

TEST_P(AvatarBodyChange, TheBodyStartsInTheOtherShapeOrWithinItsOutlineAndEndsInItsOwn)
{
    const bool otherTriangles = GetParam();
    const std::vector<Tandrel::Avatar::SkinShape> from = ManEastShape(otherTriangles);
    ASSERT_FALSE(from.empty());
    const Extent man = ExtentOf(from[0].positions);
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    const std::vector<vec3> own = MainSkin()->m_Positions;
    const Extent woman = ExtentOf(own);
    ASSERT_GT(man.top - woman.top, 20.0f) << "he is taller";

    ASSERT_TRUE(TheAvatar().StartBodyChange(from, kFrames, 7));
    EXPECT_TRUE(TheAvatar().IsBodyChangeActive());
    EXPECT_EQ(TheAvatar().GetBodyChangeClothId(), 7);
    const std::vector<vec3>& skin = MainSkin()->m_Positions;
    const Extent start = ExtentOf(skin);
    EXPECT_NEAR(start.top, man.top, 1.0f) << "at his height";
    EXPECT_NEAR(start.bottom, man.bottom, 1.0f);
    if (otherTriangles) {
        EXPECT_LT(start.widest, man.widest) << "within his outline";
    } else {
        EXPECT_LT(FarthestApart(skin, from[0].positions), 0.5f) << "vertex for vertex where his skin was (mm)";
    }

    int steps = 0;
    while (TheAvatar().StepBodyChange() && steps <= kFrames)
        ++steps;
    EXPECT_EQ(steps, static_cast<int>(kFrames)) << "the change ends by itself after its frames";
    EXPECT_FALSE(TheAvatar().IsBodyChangeActive());
    EXPECT_LT(FarthestApart(MainSkin()->m_Positions, own), 0.5f) << "in her own shape (mm)";
}

INSTANTIATE_TEST_SUITE_P(SameOrOtherTriangles, AvatarBodyChange, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OtherTriangles" : "SameTriangles"; });

TEST_F(AvatarBodyChange, ASizeSetOnTheWayGoesOnFromTheShapeReachedToTheBodysOwnAtThatSize)
{
    const std::vector<Tandrel::Avatar::SkinShape> from = ManEastShape(false);
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    // Her own shape at the new size, where the change has to end.
    const float neck = TheAvatar().GetBody().GetHeightToNeck();
    TheAvatar().SetHeightToNeck(neck + kLongerNeck);
    const std::vector<vec3> sized = MainSkin()->m_Positions;
    TheAvatar().SetHeightToNeck(neck);
    ASSERT_GT(FarthestApart(MainSkin()->m_Positions, sized), kLongerNeck / 2) << "the size shows in her shape";

    ASSERT_TRUE(TheAvatar().StartBodyChange(from, kFrames, 7));
    ASSERT_TRUE(TheAvatar().StepBodyChange());
    const std::vector<vec3> reached = MainSkin()->m_Positions;
    TheAvatar().SetHeightToNeck(neck + kLongerNeck);
    EXPECT_TRUE(TheAvatar().IsBodyChangeActive());
    EXPECT_EQ(TheAvatar().GetBodyChangeClothId(), 7);
    EXPECT_LT(FarthestApart(MainSkin()->m_Positions, reached), 0.5f) << "the body stays where the change had it (mm)";

    int steps = 0;
    while (TheAvatar().StepBodyChange() && steps <= kFrames)
        ++steps;
    EXPECT_EQ(steps, static_cast<int>(kFrames)) << "the change goes on over its frames from there";
    EXPECT_FALSE(TheAvatar().IsBodyChangeActive());
    EXPECT_LT(FarthestApart(MainSkin()->m_Positions, sized), 0.5f) << "in her own shape at the new size (mm)";
}

} // namespace
