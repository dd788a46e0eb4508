#include "Common/TDGL.h"

#include "Ingredient/Content/WindController.h"

#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Tandrel;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kInvSqrt2 = 0.70710677f;

vec3 Column(const mat4& m, int column)
{
    return {m(0, column), m(1, column), m(2, column)};
}

void ExpectNear(const vec3& actual, const vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class WindControllerGL : public TandrelTest::GLTestFixture {
protected:
    // The gizmo is some 150 units long; the view shows 640 x 640 units.
    void BeginGizmoFrame()
    {
        BeginFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-320, 320, -320, 320, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // A wind gizmo at the origin, drawn as a sphere facing the viewer.
    void PlacePointWind()
    {
        m_Wind.WindProperties::m_Type = 0;
        m_Wind.m_Position = {0, 0, 0};
        m_Wind.BuildPlacement();
    }

    WindController m_Wind;
};

} // namespace

TEST(WindController, StartsAsHiddenEnabledDefaultWind)
{
    WindController wind;
    EXPECT_EQ(wind.GetType(), ElementTypeWindController);
    EXPECT_EQ(wind.GetName(), "Wind Controller");
    EXPECT_FALSE(wind.IsVisible());
    EXPECT_TRUE(wind.IsActive());
    EXPECT_FALSE(wind.WindProperties::m_Active);
    EXPECT_EQ(wind.GetTime(), 0);
    EXPECT_EQ(wind.GetMaterial(), nullptr);

    const mat4& m = wind.GetPlacementMatrix();
    ExpectNear(m.GetTranslation(), {-700, 1000, 300});
    ExpectNear(Column(m, 2), {kInvSqrt2, 0, -kInvSqrt2});
    ExpectNear(Column(m, 0).Cross(Column(m, 1)), Column(m, 2));
    ExpectNear(wind.GetPosition(), {-700, 1000, 300});
    EXPECT_EQ(wind.GetWorldMatrix(), m);
}

TEST(WindController, UpwardWindFramesAgainstTheXAxis)
{
    WindController wind;
    wind.m_Direction = {0, 1, 0};
    wind.BuildPlacement();
    const mat4& m = wind.GetPlacementMatrix();
    ExpectNear(Column(m, 0), {0, 0, 1});
    ExpectNear(Column(m, 1), {1, 0, 0});
    ExpectNear(Column(m, 2), {0, 1, 0});
}

TEST(WindController, PulseScalesTheStrengthStepByStep)
{
    struct Case {
        const char* what;
        float frequency;
        std::vector<float> strengths;
    } const cases[] = {
        {"steady", 0, {1000, 1000, 1000}},
        {"period 2 s", 2, {1500, 500, -500}},
        {"period below 0.1 s is steady", 0.05f, {1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindController wind;
        wind.m_Frequency = c.frequency;
        wind.m_Turbulence = 0;
        for (float expected : c.strengths) {
            EXPECT_TRUE(wind.Update(0.5, nullptr));
            EXPECT_NEAR(wind.m_CurrentStrength, expected, 1e-2f);
        }
        EXPECT_FLOAT_EQ(wind.GetTime(), 1.5f);
    }
}

TEST(WindController, TurbulenceTakesOneRandomDrawPerStep)
{
    WindController wind;
    constexpr unsigned seed = 1234;
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < 20; ++i)
        draws.push_back(std::rand());
    std::srand(seed);
    for (int draw : draws) {
        wind.Update(0.1, nullptr);
        const float spread = static_cast<float>(draw % 100 - 50) / 50;
        EXPECT_NEAR(wind.m_CurrentStrength, 1000 * (1 + spread * 30 / 25), 1e-2f);
        EXPECT_GE(wind.m_CurrentStrength, 1000 * (1 - 1.2f) - 1e-2f);
        EXPECT_LE(wind.m_CurrentStrength, 1000 * (1 + 1.2f * 49 / 50) + 1e-2f);
    }
}

TEST(WindController, MovingTheGizmoRewritesTheSettings)
{
    WindController wind;
    const vec3 direction = wind.m_Direction;
    wind.Translate({10, 0, 0});
    ExpectNear(wind.m_Position, {-690, 1000, 300});
    ExpectNear(wind.m_Direction, direction);

    // A quarter turn about y through the wind's own position.
    wind.Rotate({0, 1, 0}, kHalfPi, {0, 0, 0});
    ExpectNear(wind.m_Position, {-690, 1000, 300});
    ExpectNear(wind.m_Direction, {-kInvSqrt2, 0, -kInvSqrt2});
    ExpectNear(wind.TransformDirection({0, 0, 1}), wind.m_Direction);

    // The next step blows the new way.
    wind.Update(0.1, nullptr);
    ExpectNear(wind.m_CurrentDirection, wind.m_Direction);
}

TEST(WindController, SyncNormalisesTheDirection)
{
    WindController wind;
    wind.Rotate({0, 0, 1}, 0, {0, 0, 0});
    ExpectNear(wind.m_Direction, {kInvSqrt2, 0, -kInvSqrt2});
    EXPECT_NEAR(wind.m_Direction.Length(), 1, 1e-6f);
}

TEST_F(WindControllerGL, HiddenUntilShownAndSkipsTheTransparentPass)
{
    PlacePointWind();
    glColor3f(1, 1, 1);
    struct Case {
        bool visible;
        unsigned mode;
        bool drawn;
    } const cases[] = {{false, 0, false}, {true, 0, true}, {true, 2, true}, {true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible " << c.visible << " mode " << c.mode);
        m_Wind.SetVisible(c.visible);
        BeginGizmoFrame();
        m_Wind.Draw(c.mode, nullptr);
        EXPECT_EQ(ReadPixel(32, 32)[0] > 0, c.drawn);
    }
}

TEST_F(WindControllerGL, ActiveWindDrawsBlue)
{
    PlacePointWind();
    m_Wind.SetVisible(true);
    // One white light straight from the viewer; ambient 0.04 and specular 0.2
    // come on top of the diffuse colour. The depth test keeps the unlit back
    // of the sphere behind.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat towardsViewer[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    struct Case {
        bool active;
        int red, blue;
    } const cases[] = {{true, 112, 255}, {false, 163, 189}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active ? "active" : "inactive");
        m_Wind.WindProperties::m_Active = c.active;
        BeginGizmoFrame();
        m_Wind.Draw(0, nullptr);
        const auto pixel = ReadPixel(32, 32);
        EXPECT_NEAR(pixel[0], c.red, 6);
        EXPECT_NEAR(pixel[2], c.blue, 6);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

TEST_F(WindControllerGL, DirectionalGizmoIsPickedByItsId)
{
    m_Wind.m_Position = {0, 0, 0};
    m_Wind.BuildPlacement();
    BeginGizmoFrame();
    GLuint buffer[64] = {};
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    m_Wind.DrawForPicking();
    EXPECT_EQ(glRenderMode(GL_RENDER), 0) << "hidden";

    m_Wind.SetVisible(true);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    m_Wind.DrawForPicking();
    ASSERT_EQ(glRenderMode(GL_RENDER), 1);
    EXPECT_EQ(buffer[3], static_cast<GLuint>(m_Wind.GetId()));
}
