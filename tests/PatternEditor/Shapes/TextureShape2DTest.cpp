#include "PatternEditor/Shapes/TextureShape2D.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Tandrel::TextureShape2D;
using Tandrel::LineGeometry::Transform;

// Counts the texture-coordinate slots the placement operations call.
class CountingShape : public TextureShape2D {
public:
    void UpdateTextureCoordinates() override { ++updates; }
    void UploadTextureCoordinates() override { ++uploads; }
    int updates = 0;
    int uploads = 0;
};

mat3 Placed(float degrees, const vec2& t)
{
    const float r = degrees * 3.1415927f / 180.0f;
    return mat3 {{std::cos(r), std::sin(r), 0, -std::sin(r), std::cos(r), 0, t.x, t.y, 1}};
}

class TextureShape2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No image file: the placement fields are all these tests need.
        m_Texture = std::make_unique<Tandrel::Texture>(QString("missing.png"), QString());
        m_Shape.SetLocalMatrix(Placed(0, {100, 50}));
        m_Shape.AssignTexture(m_Texture.get());
        m_Shape.updates = m_Shape.uploads = 0;
    }
    void TearDown() override { m_Shape.GetMaterial()->ClearTextures(); }

    void ExpectTexCoord(const vec2& world, const vec2& expected)
    {
        const vec2 uv = Transform(m_Shape.GetTextureMatrix(), world);
        EXPECT_NEAR(uv.x, expected.x, 1e-4f) << world.x << "," << world.y;
        EXPECT_NEAR(uv.y, expected.y, 1e-4f) << world.x << "," << world.y;
    }

    std::unique_ptr<Tandrel::Texture> m_Texture;
    CountingShape m_Shape;
};

TEST(TextureShape2D, UntexturedShapeAnswersDefaultsAndIgnoresSetters)
{
    CountingShape shape;
    ASSERT_NE(shape.GetMaterial(), nullptr);
    EXPECT_EQ(shape.GetMaterial()->GetReferenceCount(), 1);
    EXPECT_EQ(shape.GetTexture(), nullptr);
    EXPECT_EQ(shape.GetTextureScale(), vec2(1, 1));
    EXPECT_EQ(shape.GetTexturePositionX(), 0.0f);
    EXPECT_EQ(shape.GetTextureAngle(), 0.0f);
    shape.SetTextureScale({5, 5});
    shape.SetTextureAngle(30);
    shape.MoveTexture({1, 1});
    shape.ScaleTexture({1, 1}, {0, 0});
    EXPECT_EQ(shape.GetTextureScale(), vec2(1, 1));
    EXPECT_EQ(shape.updates + shape.uploads, 0);
    EXPECT_EQ(shape.GetMeshVertexCount(), 0u);
    EXPECT_EQ(shape.GetTriangleIndices(), nullptr);
}

TEST_F(TextureShape2DTest, SettersStoreAndRecomputeThenUpload)
{
    m_Shape.SetTextureScale({300, 200});
    m_Shape.SetTexturePositionX(4);
    m_Shape.SetTexturePositionY(5);
    m_Shape.SetTextureAngle(15);
    EXPECT_EQ(m_Shape.GetTextureScaleX(), 300.0f);
    EXPECT_EQ(m_Shape.GetTextureScaleY(), 200.0f);
    EXPECT_EQ(m_Shape.GetTexturePositionY(), 5.0f);
    EXPECT_EQ(m_Shape.GetTextureAngle(), 15.0f);
    EXPECT_EQ(m_Shape.updates, 4);
    EXPECT_EQ(m_Shape.uploads, 4);
}

TEST_F(TextureShape2DTest, TextureMatrixMapsWorldPointsToRepeats)
{
    m_Shape.SetTextureScale({300, 300});
    ExpectTexCoord({100, 50}, {0, 0});
    ExpectTexCoord({400, 50}, {1, 0});
    ExpectTexCoord({100, 350}, {0, 1});
    // Turned with the shape: the texture x axis is the world y axis.
    m_Shape.SetLocalMatrix(Placed(90, {100, 50}));
    ExpectTexCoord({100, 350}, {1, 0});
    ExpectTexCoord({-200, 50}, {0, 1});
    // The texture's own angle adds to the shape's.
    m_Shape.SetTextureAngle(-90);
    ExpectTexCoord({400, 50}, {1, 0});
}

TEST_F(TextureShape2DTest, ZeroScaleGivesFiniteCoordinates)
{
    m_Shape.SetTextureScale({0, 300});
    const vec2 uv = Transform(m_Shape.GetTextureMatrix(), {250, 80});
    EXPECT_TRUE(std::isfinite(uv.x));
    EXPECT_NEAR(uv.y, 0.1f, 1e-5f);
    // A scale edit from or to zero has no defined factor: nothing changes.
    m_Shape.ScaleTexture({10, 0}, {0, 0});
    EXPECT_EQ(m_Shape.GetTextureScale(), vec2(0, 300));
    m_Shape.ScaleTexture({0, -300}, {0, 0});
    EXPECT_EQ(m_Shape.GetTextureScale(), vec2(0, 300));
}

TEST_F(TextureShape2DTest, MoveTextureFollowsTheWorldDrag)
{
    m_Shape.SetLocalMatrix(Placed(90, {100, 50}));
    m_Shape.MoveTexture({10, 0});
    EXPECT_NEAR(m_Shape.GetTexturePositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(m_Shape.GetTexturePositionY(), -10.0f, 1e-4f);
    m_Shape.OffsetTexture({2, 3});
    EXPECT_NEAR(m_Shape.GetTexturePositionX(), 2.0f, 1e-4f);
    EXPECT_NEAR(m_Shape.GetTexturePositionY(), -7.0f, 1e-4f);
    EXPECT_EQ(m_Shape.updates, 2);
    EXPECT_EQ(m_Shape.uploads, 0);
}

TEST_F(TextureShape2DTest, RotateAndScaleAboutTheOriginKeepThePosition)
{
    m_Shape.SetTextureScale({100, 50});
    m_Shape.RotateTexture(30, {100, 50});
    EXPECT_NEAR(m_Shape.GetTextureAngle(), 30.0f, 1e-5f);
    EXPECT_NEAR(m_Shape.GetTexturePositionX(), 0.0f, 1e-4f);
    m_Shape.ScaleTexture({100, 0}, {100, 50});
    EXPECT_EQ(m_Shape.GetTextureScale(), vec2(200, 50));
    EXPECT_NEAR(m_Shape.GetTexturePositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(m_Shape.GetTexturePositionY(), 0.0f, 1e-4f);
}

TEST_F(TextureShape2DTest, RotateAboutAnotherPivotMovesTheOrigin)
{
    // Origin at world (100, 50), pivot 10 to its left: a quarter turn puts
    // the origin 10 above the pivot.
    m_Shape.RotateTexture(90, {90, 50});
    const vec2 world
        = Transform(m_Shape.GetWorldMatrix(), {m_Shape.GetTexturePositionX(), m_Shape.GetTexturePositionY()});
    EXPECT_NEAR(world.x, 90.0f, 1e-4f);
    EXPECT_NEAR(world.y, 60.0f, 1e-4f);
}

TEST_F(TextureShape2DTest, ScaleKeepsTheTexturePointUnderThePivot)
{
    m_Shape.SetTextureScale({100, 100});
    m_Shape.SetTextureAngle(30);
    const vec2 pivot {170, 90};
    const vec2 before = Transform(m_Shape.GetTextureMatrix(), pivot);
    m_Shape.ScaleTexture({50, -20}, pivot);
    const vec2 after = Transform(m_Shape.GetTextureMatrix(), pivot);
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
}

TEST_F(TextureShape2DTest, OldFileConversions)
{
    TandrelTest::BuildOutline(m_Shape, {{10, 20}, {60, 20}, {60, 70}}, true);
    m_Shape.SetTexturePositionX(5);
    m_Shape.SetLocalMatrix(Placed(90, {100, 50}));
    m_Shape.ResetTexturePosition();
    // World minimum corner (30, 60) plus (5, 0) taken into the shape frame.
    const vec2 world
        = Transform(m_Shape.GetWorldMatrix(), {m_Shape.GetTexturePositionX(), m_Shape.GetTexturePositionY()});
    EXPECT_NEAR(world.x, 35.0f, 1e-3f);
    EXPECT_NEAR(world.y, 60.0f, 1e-3f);
    m_Shape.SetTextureAngle(100);
    m_Shape.CompensateTextureAngle();
    EXPECT_NEAR(m_Shape.GetTextureAngle(), 10.0f, 1e-3f);
}

TEST_F(TextureShape2DTest, AssignNullClearsWithoutRecomputingAndAssignRecomputes)
{
    m_Shape.AssignTexture(nullptr);
    EXPECT_EQ(m_Shape.GetTexture(), nullptr);
    EXPECT_EQ(m_Shape.updates, 0);
    m_Shape.AssignTexture(m_Texture.get());
    EXPECT_EQ(m_Shape.GetTexture(), m_Texture.get());
    EXPECT_EQ(m_Shape.updates, 1);
    EXPECT_EQ(m_Shape.uploads, 1);
}

TEST_F(TextureShape2DTest, SelectionQueries)
{
    std::vector<TextureShape2D*> found {&m_Shape};
    m_Shape.CollectSelectedSiblings(found);
    EXPECT_EQ(found.size(), 1u); // no parent: left as it was

    TandrelTest::BuildOutline(m_Shape, TandrelTest::SQUARE, true);
    EXPECT_FALSE(m_Shape.HasSelectedTexture());
    m_Shape.GetPointList()[0]->SetSelected(true);
    EXPECT_TRUE(m_Shape.HasSelectedTexture());

    auto* other = new CountingShape;
    TandrelTest::BuildOutline(*other, TandrelTest::SQUARE, true);
    Tandrel::Shape2D parent;
    parent.AddChild(&m_Shape);
    parent.AddChild(other);
    m_Shape.CollectSelectedSiblings(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &m_Shape);
    other->GetPointList()[1]->SetSelected(true);
    m_Shape.CollectSelectedSiblings(found);
    EXPECT_EQ(found.size(), 2u);
    parent.RemoveChild(&m_Shape);
    parent.RemoveChild(other);
    delete other;
}

} // namespace
