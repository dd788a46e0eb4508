#include "PatternEditor/Shapes/TextureShape.h"

#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Content/Texture.h"

#include <gtest/gtest.h>

namespace {

using Tandrel::TextureShape;

const std::vector<vec2> RECTANGLE {{10, 10}, {50, 10}, {50, 30}, {10, 30}};

TEST(TextureShape, DefaultImageBesideTheProgramIsLoaded)
{
    Tandrel::ImageLibrary images;
    Tandrel::Texture::SetImageLibrary(&images);
    {
        TextureShape shape(RECTANGLE, nullptr, nullptr, true);
        EXPECT_EQ(shape.GetType(), TextureShape::ELEMENT_TYPE);
        EXPECT_EQ(shape.GetLineList().Size(), 4u);
        EXPECT_FALSE(shape.IsHole());
        ASSERT_NE(shape.GetTexture(), nullptr);
        EXPECT_EQ(shape.GetTexture()->GetReferenceCount(), 1);

        TextureShape copy(shape, false, vec2(5, 0));
        EXPECT_EQ(copy.GetType(), TextureShape::ELEMENT_TYPE);
        EXPECT_EQ(copy.GetTexture(), nullptr);
        EXPECT_EQ(copy.GetPointList().Size(), 4u);
    }
    Tandrel::Texture::SetImageLibrary(nullptr);
}

TEST(TextureShape, WithoutTheImageTheShapeHasNoTexture)
{
    int releases = 0;
    TextureShape::SetLibraryHooks({[](const QString&, const QString& name) -> Tandrel::Texture* {
                                       EXPECT_TRUE(name.isEmpty());
                                       return nullptr;
                                   },
        [&releases](Tandrel::Texture*) { ++releases; }});
    {
        TextureShape shape(RECTANGLE, nullptr, nullptr, true);
        EXPECT_EQ(shape.GetTexture(), nullptr);
        EXPECT_EQ(shape.GetPointList().Size(), 4u);
    }
    EXPECT_EQ(releases, 0);
    TextureShape::SetLibraryHooks({});
}

} // namespace
