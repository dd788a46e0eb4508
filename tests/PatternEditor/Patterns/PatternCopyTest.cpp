#include "PatternEditor/Patterns/Pattern.h"

#include "Ingredient/Content/Material.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "PatternEditor/Shapes/TextureShape.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::DummyShape2D;
using Tandrel::Pattern;
using Tandrel::PrintTexture;
using Tandrel::Shape2D;
using Tandrel::TextureShape;
using TandrelTest::BuildOutline;

// A 100 x 50 pattern at x = 200 whose children are, in order: inner shape,
// print, inner shape, texture shape, print, inner shape; with a base line,
// two pins, fabric, material values and a mesh.
class PatternCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildOutline(m_Source, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true);
        m_Source.SetLocalMatrix(mat3 {{1, 0, 0, 0, 1, 0, 200, 0, 1}});
        m_Source.SetName("Back");
        AddInner({{10, 10}, {20, 10}, {20, 20}});
        AddPrint(5, 45);
        AddInner({{30, 10}, {40, 10}, {40, 20}});
        auto* texture = new TextureShape({{50, 5}, {60, 5}, {60, 15}, {50, 15}}, &m_Source, nullptr, true);
        Adopt(texture, m_Source.GetTextureShapes(), m_Source.GetTextureShapeOwners());
        AddPrint(70, 45);
        AddInner({{80, 30}, {90, 30}});
        m_Source.GetInternalShapeOwners().SetOwns(true);
        m_Source.GetTextureShapeOwners().SetOwns(true);
        m_Source.GetPrintTextureOwners().SetOwns(true);

        auto* baseLine = new DummyShape2D(
            {{0, 60}, {100, 60}}, &m_Source, nullptr, DummyShape2D::DUMMY_TYPE_REFERENCE, false, false);
        m_Source.GetBaseLines().PushBack(baseLine);
        m_Source.GetBaseLineOwners().PushBack(baseLine);
        m_Source.GetBaseLineOwners().SetOwns(true);
        for (const std::int32_t vertex : {3, 8}) {
            auto* pin = new Tandrel::Pin(vec2(1.0f, 2.0f), vertex);
            pin->SetStoredPosition(vec3(1, 2, 3));
            m_Source.GetPins().PushBack(pin);
            m_Source.GetPinOwners().PushBack(pin);
        }
        m_Source.GetPinOwners().SetOwns(true);
        m_Source.SetDensity(0.5f, nullptr);
        m_Source.SetMeshResolution(7.0f);
        m_Source.GetMaterial()->SetShininess(33.0f);
        m_Source.GetNotchPoints() = {{1, 0}, {1, 2}};
        m_Source.GetArrangement().SetName("Front");
        m_Source.SetMesh(3, 1, new std::uint32_t[3] {0, 1, 2}, new vec3[3], new vec2[3]);
    }

    template <typename List, typename Item> void Adopt(Item* shape, List& list, List& owners)
    {
        m_Source.AddChild(shape);
        list.PushBack(shape);
        owners.PushBack(shape);
    }
    void AddInner(const std::vector<vec2>& outline)
    {
        auto* shape = new Shape2D;
        BuildOutline(*shape, outline, outline.size() > 2);
        Adopt(shape, m_Source.GetInternalShapes(), m_Source.GetInternalShapeOwners());
    }
    void AddPrint(float x, float y)
    {
        auto* print = new PrintTexture(nullptr, &m_Source, 10.0f, 10.0f, x, y);
        Adopt(print, m_Source.GetPrintTextures(), m_Source.GetPrintTextureOwners());
    }

    Pattern m_Source;
};

std::vector<int> ChildKinds(const Pattern& pattern)
{
    std::vector<int> kinds;
    for (const Tandrel::Transformer* child : pattern.GetChildren())
        kinds.push_back(child->GetType());
    return kinds;
}

TEST_F(PatternCopy, FullCopyTakesChildrenInOrderWithOwnersAndMembers)
{
    m_Source.UpdateBoundingBox(false);
    m_Source.UpdateTextureCoordinates();
    Pattern copy(m_Source, false, vec2(0, 0), Pattern::CopyKind::Full);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Back"));
    EXPECT_EQ(ChildKinds(copy), ChildKinds(m_Source));
    EXPECT_EQ(ChildKinds(copy), std::vector<int>({16, 23, 16, 24, 23, 16}));
    EXPECT_EQ(copy.GetInternalShapes().Size(), 3u);
    EXPECT_EQ(copy.GetTextureShapes().Size(), 1u);
    EXPECT_EQ(copy.GetPrintTextures().Size(), 2u);
    EXPECT_EQ(copy.GetInternalShapeOwners().Items(), copy.GetInternalShapes().Items());
    EXPECT_EQ(copy.GetTextureShapeOwners().Items(), copy.GetTextureShapes().Items());
    EXPECT_EQ(copy.GetPrintTextureOwners().Items(), copy.GetPrintTextures().Items());
    EXPECT_TRUE(copy.GetInternalShapeOwners().Owns() && copy.GetTextureShapeOwners().Owns()
        && copy.GetPrintTextureOwners().Owns() && copy.GetBaseLineOwners().Owns() && copy.GetPinOwners().Owns());
    for (const Tandrel::Transformer* child : copy.GetChildren()) {
        EXPECT_EQ(child->GetParent(), &copy);
        EXPECT_FALSE(m_Source.GetChildren().Contains(const_cast<Tandrel::Transformer*>(child)));
    }
    ASSERT_EQ(copy.GetBaseLines().Size(), 1u);
    EXPECT_NE(copy.GetBaseLines()[0], m_Source.GetBaseLines()[0]);

    ASSERT_EQ(copy.GetPins().Size(), 2u);
    EXPECT_NE(copy.GetPins()[0], m_Source.GetPins()[0]);
    EXPECT_EQ(copy.GetPins()[1]->GetVertex(), 8);
    EXPECT_TRUE(copy.GetPins()[1]->HasStoredPosition());
    EXPECT_EQ(copy.GetPins()[1]->GetStoredPosition(), vec3(1, 2, 3));
    EXPECT_EQ(copy.GetPinOwners().Items(), copy.GetPins().Items());

    EXPECT_EQ(copy.GetDensity(), 0.5f);
    EXPECT_EQ(copy.GetMeshResolution(), 7.0f);
    EXPECT_EQ(copy.GetMaterial()->GetShininess(), 33.0f);
    EXPECT_NE(copy.GetMaterial(), m_Source.GetMaterial());
    EXPECT_EQ(copy.GetNotchPoints(), m_Source.GetNotchPoints());
    EXPECT_NE(m_Source.GetCornerTextureCoordinates()[2], vec2(0, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy.GetCornerTextureCoordinates()[i], m_Source.GetCornerTextureCoordinates()[i]);
    // What meshing and placement rebuild is left behind.
    EXPECT_EQ(copy.GetMeshVertexCount(), 0u);
    EXPECT_NE(copy.GetArrangement().GetName(), QStringLiteral("Front"));
    EXPECT_TRUE(copy.IsPlacementPending());
}

TEST_F(PatternCopy, MirrorMovesOnlyTheOutlineAndChildrenFollowThePattern)
{
    Pattern copy(m_Source, true, vec2(0, 500), Pattern::CopyKind::Full);
    const mat3 world = copy.GetWorldMatrix();
    for (std::size_t i = 0; i < 3; ++i) {
        const Shape2D& inner = *copy.GetInternalShapes()[i];
        const Shape2D& original = *m_Source.GetInternalShapes()[i];
        EXPECT_EQ(inner.GetLocalMatrix()[0], original.GetLocalMatrix()[0]);
        EXPECT_EQ(inner.GetPointList()[0]->GetPosition(), original.GetPointList()[0]->GetPosition());
        const mat3 expected = world * inner.GetLocalMatrix();
        const mat3 actual = inner.GetWorldMatrix();
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(actual[k], expected[k]);
    }
    // The outline itself is mirrored about its centre and moved.
    copy.UpdateBoundingBox(false);
    EXPECT_NEAR(copy.GetBoundingRectangle().m_MinY, 500.0f, 1e-3f);
    EXPECT_LT(copy.GetWorldMatrix()[0], 0.0f);
}

TEST_F(PatternCopy, OutlineCopyTakesNoChildren)
{
    Pattern copy(m_Source, false, vec2(0, 0));
    EXPECT_TRUE(copy.GetChildren().IsEmpty());
    EXPECT_TRUE(copy.GetPins().IsEmpty());
    EXPECT_NE(copy.GetName(), QStringLiteral("Back"));
}

} // namespace
