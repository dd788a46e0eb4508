#include "Common/TDGL.h"

#include "Ingredient/Content/Light.h"

#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tandrel;

namespace {

constexpr vec4 kGrey(0.5f, 0.5f, 0.5f, 1.0f);

Light MakeLight(const vec4& position, bool eyeFixed = false)
{
    return Light(position, kGrey, kGrey, kGrey, eyeFixed, false);
}

vec3 Column(const mat4& m, int column)
{
    return {m(0, column), m(1, column), m(2, column)};
}

void ExpectNear(const vec3& actual, const vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

void ExpectNear(const vec4& actual, const vec4& expected)
{
    ExpectNear(vec3(actual.x, actual.y, actual.z), vec3(expected.x, expected.y, expected.z));
    EXPECT_EQ(actual.w, expected.w);
}

// The gizmos are some 100 units across: a view of 640 x 640 units with a deep
// depth range shows them whole in the 64-pixel frame.
class LightGL : public TandrelTest::GLTestFixture {
protected:
    void BeginGizmoFrame()
    {
        BeginFrame();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-320, 320, -320, 320, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
    }

    // The first name the selection pass records, 0 when nothing was hit.
    GLuint PickedName(Light& light)
    {
        GLuint buffer[64] = {};
        glSelectBuffer(64, buffer);
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        light.DrawForPicking();
        const GLint hits = glRenderMode(GL_RENDER);
        return hits > 0 ? buffer[3] : 0;
    }
};

} // namespace

TEST(Light, ConstructionFramesTheLight)
{
    struct Case {
        const char* what;
        vec4 position;
        bool directional;
        vec3 x, y, z;
        vec4 glPosition;
    } const cases[] = {
        {"along z", {0, 0, 1, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1, 0}},
        {"along x takes the second completion", {1, 0, 0, 0}, true, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0, 0}},
        {"no direction falls back to x", {0, 0, 0, 0}, true, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0, 0}},
        {"positional", {100, 200, 300, 1}, false, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {100, 200, 300, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Light light = MakeLight(c.position);
        EXPECT_EQ(light.IsDirectional(), c.directional);
        const mat4& m = light.GetLocalMatrix();
        ExpectNear(Column(m, 0), c.x);
        ExpectNear(Column(m, 1), c.y);
        ExpectNear(Column(m, 2), c.z);
        ExpectNear(m.GetTranslation(), {c.position.x, c.position.y, c.position.z});
        ExpectNear(light.GetGLPosition(), c.glPosition);
    }
}

TEST(Light, DirectionalFrameIsRightHandedAndOrthonormal)
{
    const vec4 directions[] = {{3, -4, 12, 0}, {-0.2f, 1, 0.1f, 0}, {-1, 0, 0, 0}, {0.99999f, 0.001f, 0, 0}};
    for (const vec4& d : directions) {
        const mat4 m = MakeLight(d).GetLocalMatrix();
        const vec3 x = Column(m, 0);
        const vec3 y = Column(m, 1);
        const vec3 z = Column(m, 2);
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y << ", " << d.z);
        ExpectNear(x.Cross(y), z);
        EXPECT_NEAR(x.Length(), 1, 1e-5f);
        EXPECT_NEAR(y.Length(), 1, 1e-5f);
        EXPECT_NEAR(x.Dot(y), 0, 1e-5f);
        vec3 expected(d.x, d.y, d.z);
        expected.Normalize();
        ExpectNear(z, expected);
    }
}

TEST(Light, IsANamedSceneNodeWithItsColours)
{
    const vec4 ambient(0.1f, 0.2f, 0.3f, 1);
    const vec4 diffuse(0.4f, 0.5f, 0.6f, 1);
    const vec4 specular(0.7f, 0.8f, 0.9f, 1);
    const Light light({1, 2, 3, 1}, ambient, diffuse, specular, true, true);
    EXPECT_EQ(light.GetType(), ElementTypeLight);
    EXPECT_EQ(light.GetName(), "Light");
    EXPECT_TRUE(light.IsActive());
    EXPECT_TRUE(light.IsEyeFixed());
    EXPECT_TRUE(light.CastsShadow());
    EXPECT_EQ(light.GetAmbient(), ambient);
    EXPECT_EQ(light.GetDiffuse(), diffuse);
    EXPECT_EQ(light.GetSpecular(), specular);
    ExpectNear(light.GetPosition(), {1, 2, 3});
}

TEST(Light, RotateTurnsAboutTheLightsOwnPosition)
{
    Light spot = MakeLight({100, 0, 0, 1});
    spot.UpdateWorldMatrix();
    spot.Rotate({0, 1, 0}, 1.5707964f, {999, 999, 999});
    ExpectNear(spot.GetPosition(), {100, 0, 0});
    ExpectNear(Column(spot.GetLocalMatrix(), 2), {1, 0, 0});
    ExpectNear(spot.WorldMatrix().GetTranslation(), {100, 0, 0});

    Light sun = MakeLight({0, 0, 1, 0});
    sun.UpdateWorldMatrix();
    sun.Rotate({1, 0, 0}, 1.5707964f, {0, 0, 0});
    ExpectNear(sun.GetGLPosition(), {0, -1, 0, 0});
    EXPECT_TRUE(sun.IsMatrixChanged());
}

TEST_F(LightGL, ApplyTakesEyeFixedPositionsInEyeCoordinates)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(10, 20, 30);
    for (bool eyeFixed : {false, true}) {
        SCOPED_TRACE(eyeFixed ? "eye-fixed" : "in the world");
        Light light = MakeLight({1, 2, 3, 1}, eyeFixed);
        light.Apply(2);
        EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
        GLfloat position[4];
        glGetLightfv(GL_LIGHT2, GL_POSITION, position);
        // GL keeps the position in eye coordinates.
        const vec3 expected = eyeFixed ? vec3(1, 2, 3) : vec3(11, 22, 33);
        ExpectNear(vec3(position[0], position[1], position[2]), expected);
        EXPECT_EQ(position[3], 1);
        GLfloat diffuse[4];
        glGetLightfv(GL_LIGHT2, GL_DIFFUSE, diffuse);
        EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
        GLfloat modelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        EXPECT_FLOAT_EQ(modelView[12], 10) << "the current matrix is restored";
    }
    glDisable(GL_LIGHT2);
    glLoadIdentity();
}

TEST_F(LightGL, DrawSkipsTheTransparentPassAndHiddenLights)
{
    struct Case {
        unsigned mode;
        bool visible;
        int red;
    } const cases[] = {{0, true, 230}, {2, true, 230}, {1, true, 0}, {0, false, 0}};
    for (const vec4& position : {vec4(0, 0, 0, 1), vec4(0, 0, 1, 0)}) {
        Light light = MakeLight(position);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "w " << position.w << " mode " << c.mode << " visible " << c.visible);
            light.SetVisible(c.visible);
            BeginGizmoFrame();
            glLoadIdentity();
            light.Draw(c.mode, nullptr);
            EXPECT_NEAR(ReadPixel(32, 32)[0], c.red, 2);
        }
    }
}

TEST_F(LightGL, DrawForPickingNamesTheLight)
{
    BeginGizmoFrame();
    glLoadIdentity();
    Light light = MakeLight({0, 0, 0, 1});
    EXPECT_EQ(PickedName(light), static_cast<GLuint>(light.GetId()));
    light.SetVisible(false);
    EXPECT_EQ(PickedName(light), 0u);
}
