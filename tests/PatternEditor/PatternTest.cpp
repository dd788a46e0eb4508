#include "PatternEditor/Pattern.h"

#include "PatternEditor/ShapeFixtures.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using TandrelTest::BuildOutline;
using TandrelTest::SQUARE;
using TandrelTest::UNIT_TRIANGLE;

TEST(Pattern, NewPatternIsUnmeshedPendingAndNamedById)
{
    Pattern pattern;
    EXPECT_EQ(pattern.GetType(), Tandrel::ElementType2DPattern);
    EXPECT_EQ(pattern.GetName(), QStringLiteral("Pattern2D_%1").arg(pattern.GetId()));
    EXPECT_EQ(pattern.GetMeshVertexCount(), 0u);
    EXPECT_TRUE(pattern.IsPlacementPending());
    EXPECT_EQ(pattern.GetFirstLabel(), QStringLiteral("Default"));
    EXPECT_EQ(pattern.GetSecondLabel(), QStringLiteral("L0"));
    EXPECT_EQ(pattern.GetPickedTriangle(), -1);
    EXPECT_FALSE(pattern.IsInClothController());
    const vec3 position = pattern.GetPosition();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
}

TEST(Pattern, OutlineCopyTakesItsOwnName)
{
    Pattern source;
    BuildOutline(source, SQUARE, true);
    Pattern copy(source, false, vec2(0, 0));
    EXPECT_EQ(copy.GetName(), QStringLiteral("Pattern2D_%1").arg(copy.GetId()));
    EXPECT_EQ(copy.GetPointList().Size(), 4u);
}

TEST(Pattern, BoxCornersMapTheShorterSideToOne)
{
    struct Case {
        std::vector<vec2> outline;
        vec2 farCorner;
    };
    const Case cases[] = {
        {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}, {2, 1}},
        // A flat box keeps unit scale rather than dividing by zero.
        {{{0, 0}, {200, 0}}, {200, 0}},
    };
    for (const Case& c : cases) {
        Pattern pattern;
        BuildOutline(pattern, c.outline, c.outline.size() > 2);
        pattern.UpdateBoundingBox(false);
        pattern.UpdateTextureCoordinates();
        const vec2 corner = pattern.GetCornerTextureCoordinates()[2];
        EXPECT_FLOAT_EQ(corner.x, c.farCorner.x);
        EXPECT_FLOAT_EQ(corner.y, c.farCorner.y);
        EXPECT_TRUE(std::isfinite(pattern.GetCornerTextureCoordinates()[0].x));
    }
}

TEST(Pattern, MovingMovesMeshPointsScalingDoesNot)
{
    Pattern pattern;
    BuildOutline(pattern, SQUARE, true);
    pattern.SetMesh(3, 1, new std::uint32_t[3] {0, 1, 2}, new vec3[3] {}, new vec2[3] {{0, 0}, {10, 0}, {0, 10}});
    // A fully selected pattern moves as a whole.
    for (std::size_t i = 0; i < pattern.GetPointList().Size(); ++i)
        pattern.GetPointList()[i]->SetSelected(true);
    for (auto& line : pattern.GetLineList())
        line->SetSelectedFlag(true);
    const float move[2] = {5.0f, 7.0f};
    pattern.Transform(0, move, 0, vec2(0, 0));
    EXPECT_FLOAT_EQ(pattern.GetMeshPoints2D()[1].x, 15.0f);
    EXPECT_FLOAT_EQ(pattern.GetMeshPoints2D()[1].y, 7.0f);
    const float scale[2] = {2.0f, 2.0f};
    pattern.Transform(2, scale, 0, vec2(0, 0));
    EXPECT_FLOAT_EQ(pattern.GetMeshPoints2D()[1].x, 15.0f);
}

TEST(Pattern, AngleHelpers)
{
    EXPECT_FLOAT_EQ(Tandrel::AngleDifference(10, 350), 20.0f);
    EXPECT_FLOAT_EQ(Tandrel::AngleDifference(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Tandrel::AngleDifference(-30, 30), 60.0f);
    vec2 a(1, 0);
    vec2 b(0, -1);
    EXPECT_NEAR(Tandrel::AngleBetweenVectors(a, b), 90.0f, 1e-3f);
}
