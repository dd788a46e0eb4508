/*
 * Checks how texture modes and a material flag travel to the shaders through the fixed-function
 * fog state. The tests call an encoder and then read GL_FOG_END or GL_FOG_START back from the
 * context. The encoder also depends on the global unit count, so the fixture saves it before a
 * test and restores it afterwards.
 */
#include "GuiBase/TextureModes.h"

#include "Support/GLTestFixture.h"

namespace {

class TextureModesTest : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        m_SavedUnits = Tandrel::g_TextureUnitCount;
    }
    void TearDown() override { Tandrel::g_TextureUnitCount = m_SavedUnits; }

    static float FogEnd()
    {
        float value = 0.0f;
        glGetFloatv(GL_FOG_END, &value);
        return value;
    }

    int m_SavedUnits = 0;
};

} // namespace

TEST_F(TextureModesTest, ModesAreDigitsFromTheHundredThousandsDown)
{
    struct Case {
        int units;
        std::vector<int> modes;
        float code;
    };
    // The position in the list picks the decimal place and the digit is 9 minus the mode. {0, 2}
    // gives 9 * 100000 + 7 * 10000 + 9 = 970009.
    const Case cases[] = {
        {4, {}, 9.0f},
        {4, {0, 2}, 970009.0f},
        {4, {0, 1, 2, 3, 4}, 9.0f + 900000 + 80000 + 7000 + 600}, // only four units
        {4, {7, 0}, 9.0f + 0 + 90000}, // no digit for a mode beyond 4
        {0, {0}, 9.0f},
    };
    for (const Case& c : cases) {
        Tandrel::g_TextureUnitCount = c.units;
        Tandrel::EncodeTextureModes(nullptr, static_cast<int>(c.modes.size()), c.modes.data());
        EXPECT_FLOAT_EQ(FogEnd(), c.code) << c.units << " units, " << c.modes.size() << " modes";
    }
    Tandrel::g_TextureUnitCount = 4;
    Tandrel::EncodeSingleTextureMode(nullptr);
    EXPECT_FLOAT_EQ(FogEnd(), 900009.0f);
}

TEST_F(TextureModesTest, TheMaterialFlagIsTheFogStart)
{
    float start = -1.0f;
    Tandrel::SetShaderFlag(nullptr, true);
    glGetFloatv(GL_FOG_START, &start);
    EXPECT_EQ(start, 1.0f);
    Tandrel::SetShaderFlag(nullptr, false);
    glGetFloatv(GL_FOG_START, &start);
    EXPECT_EQ(start, 0.0f);
}
