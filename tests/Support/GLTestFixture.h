// Fixture for tests that draw: a current OpenGL compatibility-profile
// context on an offscreen surface, GLEW initialised, and a framebuffer
// object to render into and read back. Shared by all tests of a suite.
#pragma once

#include "Common/TDGL.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOffscreenSurface>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace TandrelTest {

class GLTestFixture : public ::testing::Test {
public:
    static constexpr int kFramebufferSize = 64;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Destroys the shared context; the test main calls it before the Qt
    // application goes away.
    static void ReleaseSharedContext();

protected:
    void SetUp() override;

    // Binds the framebuffer, sets a pixel-aligned orthographic projection
    // (0..size in x and y) and clears to black.
    void BeginFrame();
    // RGBA of one pixel of the framebuffer, 0..255.
    std::array<int, 4> ReadPixel(int x, int y) const;

    static QOpenGLContext* Context();

private:
    static std::unique_ptr<QOffscreenSurface> s_Surface;
    static std::unique_ptr<QOpenGLContext> s_Context;
    static std::unique_ptr<QOpenGLFramebufferObject> s_Framebuffer;
};

} // namespace TandrelTest
