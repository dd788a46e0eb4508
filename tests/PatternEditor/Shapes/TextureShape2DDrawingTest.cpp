#include "PatternEditor/Shapes/TextureShape2D.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

namespace {

class TextureShape2DDrawingTest : public TandrelTest::GLTestFixture { };

} // namespace

TEST_F(TextureShape2DDrawingTest, TexturedQuadIsDrawnOnlyWhenEnabledAndTextured)
{
    // No image behind the texture: the quad is filled white, untextured.
    Tandrel::Texture texture(QString("missing.png"), QString());
    Tandrel::TextureShape2D shape;
    TandrelTest::BuildOutline(shape, {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, true);
    struct Case {
        bool textured;
        bool enabled;
        int expected;
    };
    const Case cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 255}};
    for (const Case& c : cases) {
        if (c.textured)
            shape.GetMaterial()->SetTexture(&texture);
        BeginFrame();
        glColor3f(0.0f, 0.0f, 1.0f);
        shape.DrawTextured(c.enabled);
        EXPECT_EQ(ReadPixel(30, 30)[0], c.expected) << c.textured << c.enabled;
        EXPECT_EQ(ReadPixel(5, 5)[0], 0);
        // The colour and polygon state come back as they were.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.0f);
        EXPECT_EQ(colour[2], 1.0f);
    }
    shape.GetMaterial()->ClearTextures();
}
