#include "Cloth/ClothController.h"

#include "Cloth/ClothRenderFixture.h"
#include "Ingredient/Scene/Library.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

using ClothDrawing = ClothRenderTest;

// The framebuffer's pixel grid with room for the pins' spheres in depth.
void DeepProjection()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -100, 100);
    glMatrixMode(GL_MODELVIEW);
}

void ExpectColour(const vec3& colour, const vec3& expected, float s)
{
    EXPECT_NEAR(colour.x, expected.x, 1e-5f) << "s = " << s;
    EXPECT_NEAR(colour.y, expected.y, 1e-5f) << "s = " << s;
    EXPECT_NEAR(colour.z, expected.z, 1e-5f) << "s = " << s;
}

} // namespace

TEST(ClothMapColour, RampRunsFromVioletOverBlueGreenAndYellowToRed)
{
    struct Case {
        float s;
        vec3 colour;
    };
    const Case cases[] = {{0.0f, {0.627f, 0.125f, 0.941f}}, {0.25f, {0, 0, 1}}, {0.5f, {0, 1, 0}},
        {0.75f, {1, 1, 0}}, {1.0f, {1, 0, 0}}, {0.625f, {0.5f, 1, 0}}};
    for (const Case& c : cases)
        ExpectColour(ClothController::MapColour(c.s), c.colour, c.s);
}

TEST(ClothMapColour, NormalisationClampsAndGivesZeroForAnEmptyRange)
{
    struct Case {
        float value, minimum, maximum, s;
    };
    const Case cases[] = {{1.0f, 0.95f, 1.05f, 0.5f}, {2.0f, 0.95f, 1.05f, 1.0f}, {0.5f, 0.95f, 1.05f, 0.0f},
        {1.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ClothController::NormaliseMapValue(c.value, c.minimum, c.maximum), c.s, 1e-5f)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST_F(ClothDrawing, DefaultRangesAreNotEmpty)
{
    EXPECT_LT(g_Library.GetStrainMinimum(), g_Library.GetStrainMaximum());
    EXPECT_LT(g_Library.GetPressureMinimum(), g_Library.GetPressureMaximum());
}

TEST_F(ClothDrawing, TriangleAtRestIsLabelledOneHundredPercent)
{
    BuildCloth();
    const float strain = m_Cloth->ComputeTriangleMapValue(0, false, true, true, true);
    EXPECT_NEAR(strain, 1.0f, 1e-5f);
    EXPECT_EQ(ClothController::FormatMapLabel(false, strain), QStringLiteral("100.0 %"));
    // At rest nothing is stressed.
    EXPECT_NEAR(m_Cloth->ComputeTriangleMapValue(0, true, true, true, true), 0.0f, 1e-5f);
    // With no component counted: unstretched strain, no stress.
    m_Cloth->m_Positions[1].x += 2.0f;
    EXPECT_FLOAT_EQ(m_Cloth->ComputeTriangleMapValue(0, false, false, false, false), 1.0f);
    EXPECT_FLOAT_EQ(m_Cloth->ComputeTriangleMapValue(0, true, false, false, false), 0.0f);
    // Stretched along the weft only.
    EXPECT_GT(m_Cloth->ComputeTriangleMapValue(0, false, true, false, false), 1.0f);
    EXPECT_GT(m_Cloth->ComputeTriangleMapValue(0, true, true, false, false), 0.0f);
}

TEST_F(ClothDrawing, StressLabelHasTwoDecimalsAndTheUnit)
{
    g_Library.SetPressureUnit(PressureUnitKilopascal);
    EXPECT_EQ(ClothController::FormatMapLabel(true, 1.5f), QStringLiteral("1.50 ") + g_Library.GetPressureUnitName());
}

TEST_F(ClothDrawing, MapValuesAverageOverTrianglesAndAreZeroWithoutTriangles)
{
    BuildCloth();
    std::vector<float> values;
    float picked = -1.0f;
    g_Library.SetStrainRange(0.95f, 1.05f);
    m_Cloth->ComputeMapValues(false, values, picked);
    ASSERT_EQ(values.size(), 18u);
    for (float s : values)
        EXPECT_NEAR(s, 0.5f, 1e-4f);
    // Not picked: the value is left alone.
    EXPECT_EQ(picked, -1.0f);

    g_Library.SetStrainRange(1.0f, 1.0f);
    m_Cloth->ComputeMapValues(false, values, picked);
    for (float s : values)
        EXPECT_EQ(s, 0.0f);

    // A vertex no triangle uses.
    g_Library.SetStrainRange(0.95f, 1.05f);
    m_Cloth->m_Positions.emplace_back(0.0f, 0.0f, 0.0f);
    m_Cloth->ComputeMapValues(false, values, picked);
    ASSERT_EQ(values.size(), 19u);
    EXPECT_EQ(values[18], 0.0f);
    EXPECT_FALSE(std::isnan(values[18]));
}

TEST_F(ClothDrawing, StrainMapDrawsTheClothInItsRampColour)
{
    BuildCloth();
    CreateShape(ClothControllerDisplayState::DisplayFill, false);
    m_Cloth->SetDisplayMode(ClothControllerDisplayState::DisplayStrainMap);
    g_Library.SetStressDisplayMode(0);
    g_Library.SetStrainRange(0.95f, 1.05f);
    m_Cloth->m_ShowSeamLines = false;
    BeginFrame();
    DeepProjection();
    m_Cloth->DrawController(nullptr);
    // At rest: s = 0.5, green; outside the cloth: the black background.
    // The pixel lies clear of the line strips drawn along the mesh lines.
    const std::array<int, 4> inside = ReadPixel(7, 2);
    EXPECT_LT(inside[0], 10);
    EXPECT_GT(inside[1], 245);
    EXPECT_LT(inside[2], 10);
    EXPECT_EQ(ReadPixel(15, 2)[1], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ClothDrawing, PinsAreDrawnAtTheirSolverVertexAndOutOfRangePinsSkipped)
{
    BuildCloth();
    for (int32_t vertex : {4, 99}) {
        Pin* pin = new Pin(vec2 {5, 5}, vertex);
        m_Patterns[1]->GetPins().PushBack(pin);
        m_Patterns[1]->GetPinOwners().PushBack(pin);
    }
    m_Patterns[1]->GetPinOwners().SetOwns(true);
    BeginFrame();
    DeepProjection();
    m_Cloth->DrawPins(m_Cloth->GetPatternList());
    // Solver vertex 13 lies at (25, 5): a sphere of radius 5 in the pin colour.
    const std::array<int, 4> pin = ReadPixel(25, 5);
    EXPECT_GT(pin[0], 150);
    EXPECT_EQ(ReadPixel(5, 5)[0], 0);
}
