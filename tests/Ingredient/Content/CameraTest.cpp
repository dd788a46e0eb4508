#include "Common/TDGL.h"

#include "Ingredient/Content/Camera.h"

#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tandrel;

namespace {

constexpr float kHalfPi = 1.5707964f;

void ExpectNear(const vec3& actual, const vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const vec2& actual, const vec2& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

bool IsFinite(const mat4& m)
{
    for (float v : m.m) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

mat4 CurrentMatrix(GLenum which)
{
    mat4 m;
    glGetFloatv(which, m.m);
    return m;
}

// SetViewport touches GL and leaves the projection matrix mode selected.
class CameraGL : public TandrelTest::GLTestFixture {
protected:
    void TearDown() override { glMatrixMode(GL_MODELVIEW); }

    void SetOrtho(float halfWidth, int width = 800, int height = 600)
    {
        m_Camera.SetViewport(true, 0, 0, width, height, halfWidth, false, false);
    }

    Camera m_Camera;
};

} // namespace

TEST(Camera, NewCameraLooksDownMinusZFromTheOrigin)
{
    Camera camera;
    EXPECT_EQ(camera.GetType(), ElementTypeCamera);
    EXPECT_EQ(camera.GetName(), "Camera");
    EXPECT_EQ(camera.GetLocalMatrix(), mat4::Identity());
    ExpectNear(camera.GetEyePosition(), {0, 0, 0});
    ExpectNear(camera.GetViewDirection(), {0, 0, -1});
    EXPECT_FALSE(camera.IsOrthographic());
    EXPECT_EQ(camera.GetFieldOfView(), 40);
    EXPECT_EQ(camera.GetNear(), 10);
    EXPECT_EQ(camera.GetFar(), 100000);
    EXPECT_EQ(camera.GetFocalLength(), 2000);
    EXPECT_EQ(camera.GetEyeSeparation(), 30);
}

TEST(Camera, PoseOperationsKeepWhatTheyDoNotSet)
{
    Camera camera;
    camera.SetEyePosition({100, 50, 0});
    camera.SetRotation({0, 1, 0}, kHalfPi);
    ExpectNear(camera.GetEyePosition(), {100, 50, 0});
    ExpectNear(camera.GetViewDirection(), {-1, 0, 0});
    ExpectNear(camera.EyeToWorldDirection({0, 0, -2}), {-2, 0, 0});

    camera.MoveEye({0, 0, 10});
    ExpectNear(camera.GetEyePosition(), {100, 50, 10});
    ExpectNear(camera.GetViewDirection(), {-1, 0, 0});
    EXPECT_NEAR(camera.DistanceToEye({103, 54, 10}), 5, 1e-4f);

    // Dolly moves along the viewing axis.
    camera.Dolly(20);
    ExpectNear(camera.GetEyePosition(), {80, 50, 10});
}

TEST(Camera, EyesSitHalfTheSeparationEitherSideAlongTheCameraX)
{
    Camera camera;
    camera.SetRotation({0, 1, 0}, kHalfPi);
    // The camera's x axis is now world -z.
    ExpectNear(camera.GetEyeMatrix(true).GetTranslation(), {0, 0, 15});
    ExpectNear(camera.GetEyeMatrix(false).GetTranslation(), {0, 0, -15});
}

TEST_F(CameraGL, ProjectToNearPlane)
{
    struct Case {
        const char* what;
        bool orthographic;
        vec3 point;
        bool inFront;
        vec3 projected;
    } const cases[] = {
        {"behind the eye", false, {0, 0, 100}, false, {0, 0, 100}},
        {"between eye and near plane", false, {0, 0, -5}, false, {0, 0, -5}},
        {"on the near plane", false, {0, 0, -10}, false, {0, 0, -10}},
        {"perspective", false, {100, 50, -1000}, true, {1, 0.5f, -10}},
        {"orthographic", true, {100, 50, -1000}, true, {100, 50, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Camera.SetViewport(c.orthographic, 0, 0, 800, 600, 500, false, false);
        vec3 point = c.point;
        EXPECT_EQ(m_Camera.ProjectToNearPlane(point), c.inFront);
        ExpectNear(point, c.projected);
    }
}

TEST(Camera, ProjectToNearPlaneGivesEyeSpaceOfAMovedCamera)
{
    Camera camera;
    camera.SetEyePosition({0, 0, 500});
    vec3 point(0, 0, 600);
    EXPECT_FALSE(camera.ProjectToNearPlane(point));
    ExpectNear(point, {0, 0, 100});
}

TEST(Camera, NavigateMovesAndTurnsThePose)
{
    constexpr int w = 800;
    constexpr int h = 600;
    const vec3 up(0, 1, 0);
    {
        SCOPED_TRACE("dolly across the whole height");
        Camera camera;
        camera.Navigate(Camera::NavigateDolly, w, h, {0, h}, {0, 0, 0}, up);
        ExpectNear(camera.GetEyePosition(), {0, 0, -4000});
        ExpectNear(camera.GetViewDirection(), {0, 0, -1});
    }
    {
        SCOPED_TRACE("pan");
        Camera camera;
        camera.Navigate(Camera::NavigatePan, w, h, {w / 2.0f, h / 4.0f}, {0, 0, 0}, up);
        ExpectNear(camera.GetEyePosition(), {-2000, 1000, 0});
    }
    {
        SCOPED_TRACE("orbit a quarter turn about the pivot");
        Camera camera;
        camera.SetEyePosition({0, 0, 1000});
        camera.Navigate(Camera::NavigateOrbit, w, h, {w * kHalfPi / 6, 0}, {0, 0, 0}, up);
        ExpectNear(camera.GetEyePosition(), {1000, 0, 0}, 0.05f);
        ExpectNear(camera.GetViewDirection(), {-1, 0, 0});
    }
    {
        SCOPED_TRACE("turn on the spot about the camera's own axis");
        Camera camera;
        camera.SetEyePosition({5, 6, 7});
        camera.SetRotation({1, 0, 0}, kHalfPi);
        // Looking up world +y now; the camera's own y is world z.
        camera.Navigate(Camera::NavigateTurn, w, h, {0, h * kHalfPi / 6}, {0, 0, 0}, up);
        ExpectNear(camera.GetEyePosition(), {5, 6, 7});
        ExpectNear(camera.GetViewDirection(), {-1, 0, 0});
    }
    {
        SCOPED_TRACE("unknown mode stores the same matrix");
        Camera camera;
        camera.SetEyePosition({1, 2, 3});
        camera.Navigate(7, w, h, {10, 10}, {0, 0, 0}, up);
        ExpectNear(camera.GetEyePosition(), {1, 2, 3});
        EXPECT_FALSE(camera.IsMatrixChanged());
    }
}

TEST(Camera, NavigateInAZeroSizedViewStaysFinite)
{
    for (int mode = 0; mode < 4; ++mode) {
        Camera camera;
        camera.Navigate(mode, 0, 0, {3, 4}, {0, 0, 0}, {0, 1, 0});
        EXPECT_TRUE(IsFinite(camera.GetLocalMatrix())) << "mode " << mode;
    }
}

TEST(Camera, RotateAboutTurnsThePoseAroundTheWorldPivot)
{
    Camera camera;
    camera.SetEyePosition({100, 0, 0});
    camera.RotateAbout(kHalfPi, {100, 0, -100}, {0, 1, 0});
    ExpectNear(camera.GetEyePosition(), {200, 0, -100});
    ExpectNear(camera.GetViewDirection(), {-1, 0, 0});
}

TEST_F(CameraGL, OrthographicHalfHeightFollowsTheViewportAspect)
{
    SetOrtho(500);
    EXPECT_FLOAT_EQ(m_Camera.GetHalfWidth(), 500);
    EXPECT_FLOAT_EQ(m_Camera.GetHalfHeight(), 375);
    EXPECT_FLOAT_EQ(m_Camera.PixelsToWorld(8), 10);

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    const mat4 projection = CurrentMatrix(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(projection[0], 1.0f / 500, 1e-7f);
    EXPECT_NEAR(projection[5], 1.0f / 375, 1e-7f);
}

TEST_F(CameraGL, PerspectiveHalfExtentsLieOnTheNearPlane)
{
    m_Camera.SetViewport(false, 0, 0, 800, 400, 0, false, false);
    const float halfHeight = 10 * std::tan(20 * 3.1415927f / 180);
    EXPECT_NEAR(m_Camera.GetHalfHeight(), halfHeight, 1e-5f);
    EXPECT_NEAR(m_Camera.GetHalfWidth(), 2 * halfHeight, 1e-5f);
    const mat4 projection = CurrentMatrix(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(projection[5], 1 / std::tan(20 * 3.1415927f / 180), 1e-4f);
    EXPECT_NEAR(projection[0], projection[5] / 2, 1e-4f);
}

TEST_F(CameraGL, ZeroSizedViewportStoresNoNaN)
{
    struct Case {
        bool orthographic;
        int width, height;
    } const cases[] = {{true, 0, 600}, {true, 800, 0}, {true, 0, 0}, {false, 0, 400}, {false, 800, 0}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ortho " << c.orthographic << " " << c.width << "x" << c.height);
        m_Camera.SetViewport(c.orthographic, 0, 0, c.width, c.height, 500, false, false);
        EXPECT_TRUE(std::isfinite(m_Camera.GetHalfWidth()));
        EXPECT_TRUE(std::isfinite(m_Camera.GetHalfHeight()));
        EXPECT_TRUE(std::isfinite(m_Camera.PixelsToWorld(8)));
        const vec2 ndc = m_Camera.ScreenToNdc(10, 10);
        EXPECT_TRUE(std::isfinite(ndc.x) && std::isfinite(ndc.y));
        EXPECT_TRUE(IsFinite(CurrentMatrix(GL_PROJECTION_MATRIX)));
    }
}

TEST_F(CameraGL, ZoomOrthoKeepsTheAspectWithinItsLimits)
{
    struct Case {
        float halfWidth;
        int16_t direction;
        float step;
        float expected;
    } const cases[] = {
        {4950, 1, 100, 5000},
        {1000, 1, 100, 1100},
        {120, -1, 100, 50},
        {1000, 0, 100, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.halfWidth << " by " << c.direction << " x " << c.step);
        SetOrtho(c.halfWidth);
        const float halfHeight = m_Camera.GetHalfHeight();
        m_Camera.ZoomOrtho(c.direction, c.step);
        EXPECT_FLOAT_EQ(m_Camera.GetHalfWidth(), c.expected);
        EXPECT_FLOAT_EQ(m_Camera.GetHalfHeight(), halfHeight * c.expected / c.halfWidth);
    }
}

TEST_F(CameraGL, FitOrthoFitsTheLimitingSideWithAMargin)
{
    struct Case {
        float width, height;
        float halfWidth, halfHeight;
    } const cases[] = {
        {1000, 500, 600, 450},
        {500, 1000, 1000 * 0.5f / 0.75f + 100, (1000 * 0.5f / 0.75f + 100) * 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SetOrtho(500); // aspect 0.75
        EXPECT_FLOAT_EQ(m_Camera.FitOrtho(c.width, c.height), c.height / c.width);
        EXPECT_FLOAT_EQ(m_Camera.GetHalfWidth(), c.halfWidth);
        EXPECT_FLOAT_EQ(m_Camera.GetHalfHeight(), c.halfHeight);
    }
}

TEST_F(CameraGL, ScreenAndNdcConversionsOfTheViewport)
{
    m_Camera.SetViewport(true, 10, 20, 800, 600, 500, false, false);
    ExpectNear(m_Camera.ScreenToNdc(410, 320), {0, 0});
    ExpectNear(m_Camera.ScreenToNdc(810, 620), {1, 1});
    ExpectNear(m_Camera.ScreenToNdc(10, 20), {-1, -1});

    m_Camera.SetEyePosition({100, 50, 1000});
    ExpectNear(m_Camera.NdcToPlane({1, -1}), {600, -325});
    ExpectNear(m_Camera.NdcToWorld({1, -1}), {600, -325, 1000 - 10 - 1e-4f});
    ExpectNear(m_Camera.NdcToWorldOffset({0.5f, 0.5f}), {250, 187.5f, 0});
    ExpectNear(m_Camera.WorldToNdc({350, 237.5f, 0}), {0.5f, 0.5f});
    ExpectNear(m_Camera.WorldToScreen({350, 237.5f, 0}), {610, 470});
}

TEST_F(CameraGL, WorldToScreenOfAPointAheadIsTheViewportCentre)
{
    m_Camera.SetViewport(false, 0, 0, 800, 600, 0, false, false);
    ExpectNear(m_Camera.WorldToScreen({0, 0, -100}), {400, 300});
}

TEST_F(CameraGL, NdcToWorldAndBackRoundTrips)
{
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        m_Camera.SetViewport(orthographic, 0, 0, 800, 600, 500, false, false);
        m_Camera.SetEyePosition({30, -40, 70});
        m_Camera.SetRotation({0, 1, 0}, 0.3f);
        const vec2 ndc(0.5f, -0.25f);
        ExpectNear(m_Camera.WorldToNdc(m_Camera.NdcToWorld(ndc)), ndc);
    }
}

// Drawing a point through the camera's own projection and view matrix lights
// the pixel that WorldToScreen predicts.
TEST_F(CameraGL, DrawnPointLandsWhereWorldToScreenSays)
{
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        BeginFrame();
        constexpr int size = kFramebufferSize;
        m_Camera.SetViewport(orthographic, 0, 0, size, size, 100, false, false);
        m_Camera.SetEyePosition({0, 0, 200});
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        m_Camera.ApplyViewMatrix(false, false);
        const vec3 point(30, -20, 0);
        glPointSize(3);
        glColor3f(1, 1, 1);
        glBegin(GL_POINTS);
        glVertex3f(point.x, point.y, point.z);
        glEnd();
        const vec2 pixel = m_Camera.WorldToScreen(point);
        EXPECT_EQ(ReadPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y))[0], 255)
            << "at " << pixel.x << ", " << pixel.y;
    }
}

TEST_F(CameraGL, StereoEyesGetMirroredFrustaAndShiftedViews)
{
    m_Camera.SetViewport(false, 0, 0, 800, 400, 0, true, true);
    const mat4 left = CurrentMatrix(GL_PROJECTION_MATRIX);
    m_Camera.SetViewport(false, 0, 0, 800, 400, 0, true, false);
    const mat4 right = CurrentMatrix(GL_PROJECTION_MATRIX);
    // (r + l) / (r - l) = shift / right
    const double top = 10 * std::tan(20 * 0.0174532925);
    const double shift = 30 * 0.5 * 10 / 2000;
    EXPECT_NEAR(left[8], shift / (2 * top), 1e-5);
    EXPECT_NEAR(right[8], -shift / (2 * top), 1e-5);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_Camera.ApplyViewMatrix(true, true);
    // The left eye sits at x = -15, so the world shifts by +15.
    EXPECT_NEAR(CurrentMatrix(GL_MODELVIEW_MATRIX)[12], 15, 1e-4f);
    glLoadIdentity();
}
